/*
 * Evaluates a window of three rows and five reels as all ways and shows the wins one at a time.
 * dispMatchingInfo grows the ways reel by reel, turns the paying ones into WinInfo entries in
 * m_pWinInfoArray and then lets the base carry on. onMatchDisp steps through that same array on a
 * timer, animating the symbols and filling a payline drawing for the current win. Rows passed to
 * getSymbolAtRow count from the bottom, while window positions count from the top; getSymbolIndex
 * converts between them.
 */
#include "machines/reels/AllWaysStage.h"

#include <algorithm>
#include <new>

#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/DrawLine.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The steps of the win display, as the base's (every getTimeInterval()).
constexpr float kTimerStep = 0.05f;
// A display round is measured on m_fMatchDispTimer: the win is drawn up to 0.8, hidden from there
// to 1.1, and past 1.1 the round ends.
constexpr float kPhaseEnd = 1.1f;
constexpr float kShownUntil = 0.8f;

// Returns -1 for a missing symbol or missing info, a value isWaySymbol rejects, so such a cell can
// never join a way.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// The cast yields null for a null or foreign object, so those also end up as -1.
int winTypeOf(Ref* object) {
    auto* win = dynamic_cast<WinInfo*>(object);
    return win && win->getSymInfo() ? win->getSymInfo()->getNType() : -1;
}

// A new array of the same objects (not copies of them).
Array* shallowCopy(const Array* from) {
    // Room for one more, because collectWays appends the next cell to a copied way.
    Array* copy = Array::createWithCapacity(from->count() + 1);
    for (Ref* object : *from) copy->addObject(object);
    return copy;
}

// The count is tested first because it is unsigned: count - 1 on an empty way would wrap round to
// a huge index.
SymbolSprite* lastOf(Array* way) {
    return way && way->count() > 0 ? static_cast<SymbolSprite*>(way->objectAtIndex(way->count() - 1)) : nullptr;
}

}  // namespace

Scene* AllWaysStage::scene() {
    return sceneHoldingStage<AllWaysStage>("AllWaysStage");
}

AllWaysStage* AllWaysStage::create() {
    auto* stage = new (std::nothrow) AllWaysStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    // Reached when allocation or init failed; deleting null does nothing, so one line covers both.
    // The object was not autoreleased yet, so it is freed only once.
    delete stage;
    return nullptr;
}

Array* AllWaysStage::findMatchesForSymbol(SymbolSprite* symbol, int reel) {
    Array* matches = Array::create();
    const int type = typeOf(symbol);
    // Row 2 is the top row, so counting down gives the matches from top to bottom.
    for (int row = 2; row >= 0; --row) {
        SymbolSprite* cell = getSymbolAtRow(row, reel);
        const int cellType = typeOf(cell);
        // Checked before the types are compared, so two scatters, for instance, do not match
        // although their types are equal.
        if (!cell || !isWaySymbol(cellType)) continue;
        if (cellType == type || cellType == kWildType || type == kWildType) matches->addObject(cell);
    }
    return matches;
}

// Wilds are passed over until another type turns up: wild, 3, wild gives 3. An empty or null way
// counts as all wilds.
int AllWaysStage::getMatchSymbolType(Array* way) {
    if (!way) return kWildType;
    for (Ref* object : *way) {
        const int type = typeOf(static_cast<SymbolSprite*>(object));
        if (type != kWildType) return type;
    }
    return kWildType;
}

SymbolInfo* AllWaysStage::getMatchSymbolInfo(Array* way) {
    if (way) {
        for (Ref* object : *way) {
            auto* symbol = static_cast<SymbolSprite*>(object);
            if (typeOf(symbol) != kWildType) return symbol->getSymbolInfo();
        }
    }
    // With nothing but wilds, or no way at all, the info comes from the symbol table and not from
    // a cell.
    return getSymbolInfoAt(kWildType);
}

// Starts one way per way symbol on the first reel, then tries to lengthen every way on each
// following reel. With three matches on every reel this grows to 3 x 3 x 3 x 3 x 3 = 243 ways.
Array* AllWaysStage::collectWays() {
    Array* ways = Array::create();
    for (int row = 2; row >= 0; --row) {
        SymbolSprite* cell = getSymbolAtRow(row, 0);
        if (!cell || !isWaySymbol(typeOf(cell))) continue;
        Array* way = Array::create();
        way->addObject(cell);
        ways->addObject(way);
    }
    for (int reel = 1; reel < kReelCount; ++reel) {
        // The new list starts with all present ways, which keeps those that cannot go on. The loop
        // walks the old list, so ways added for this reel are not extended again on it.
        Array* next = shallowCopy(ways);
        std::vector<Array*> extended;
        for (Ref* object : *ways) {
            auto* way = static_cast<Array*>(object);
            SymbolSprite* last = lastOf(way);
            // A way that stopped on an earlier reel is not adjacent to this one.
            if (!last || !isWaySymbol(typeOf(last)) || static_cast<int>(way->count()) != reel) continue;
            // The last cell alone does not tell the way's type, since it may be a wild standing in
            // for an earlier symbol.
            const int wayType = getMatchSymbolType(way);
            Array* candidates = findMatchesForSymbol(last, reel);
            for (Ref* candidate : *candidates) {
                auto* cell = static_cast<SymbolSprite*>(candidate);
                const int cellType = typeOf(cell);
                // For the way 3, wild, the last cell is a wild and matches a 5 on the next reel;
                // the way's own type 3 rejects it here, while a 3 or a wild passes.
                if (cellType != wayType && cellType != kWildType && wayType != kWildType) continue;
                Array* longer = shallowCopy(way);
                longer->addObject(cell);
                next->addObject(longer);
                // A way may be extended by up to three cells of the reel but is listed once, as it
                // has to be dropped once.
                if (std::find(extended.begin(), extended.end(), way) == extended.end()) extended.push_back(way);
            }
        }
        // The longer versions replace the way they grew from; left in, the shorter one would be
        // evaluated as a win as well. Removal waits until the reel is done.
        for (Array* way : extended) next->removeObject(way);
        ways = next;
    }
    // This last loop only logs the picture position of each cell; the ways are returned unchanged.
    for (Ref* object : *ways) {
        for (Ref* sprite : *static_cast<Array*>(object)) {
            Sprite* picture = static_cast<SymbolSprite*>(sprite)->getM_sprite();
            const Vec2 at = picture ? picture->getPosition() : Vec2::ZERO;
            SmartLogger::log("(%f, %f)", at.x, at.y);
        }
        SmartLogger::log("new");
    }
    return ways;
}

void AllWaysStage::cleanAllNormalLineWins() {
    if (!m_pWinInfoArray) return;
    // Walks backwards so that a removal does not shift entries still to be visited. Only way
    // symbol types go; scatter, bonus and other special wins stay in the array.
    for (size_t k = m_pWinInfoArray->count(); k > 0; --k) {
        const int type = winTypeOf(m_pWinInfoArray->objectAtIndex(k - 1));
        if ((type >= 0 && type < 8) || type == kWildType) m_pWinInfoArray->removeObjectAtIndex(k - 1);
    }
}

int AllWaysStage::getSymbolIndex(SymbolSprite* symbol) {
    if (!symbol) return 0;
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            // Turns the bottom-up row into a top-down position: row 2, reel 3 gives 0 x 5 + 3 = 3,
            // and row 0, reel 0 gives 2 x 5 + 0 = 10.
            if (getSymbolAtRow(row, reel) == symbol) return (2 - row) * kReelCount + reel;
        }
    }
    return 0;
}

void AllWaysStage::processWaysIntoWins(Array* ways) {
    if (!m_pWinInfoArray) {
        m_pWinInfoArray = Array::create();
        // The array comes autoreleased, so it is retained to outlive this call as a member.
        m_pWinInfoArray->retain();
    }
    // Runs before the null check, so even a call without ways clears the old line wins, and
    // repeated calls do not pile up duplicates.
    cleanAllNormalLineWins();
    if (!ways) return;
    int lineIndex = 1;
    for (Ref* object : *ways) {
        auto* way = static_cast<Array*>(object);
        const int length = static_cast<int>(way->count());
        if (length < 1) continue;
        const int type = getMatchSymbolType(way);
        // The last argument counts the reels missing from a full way: length 5 asks for 0, length
        // 3 for 2. Without the service the way pays nothing.
        const float value =
            m_pSymbolRatesService ? m_pSymbolRatesService->returnMatchingValueWithType(type, type, 5 - length) : 0.f;
        // The cast drops the fraction, so a value of 0.9 counts as no win.
        if (static_cast<int>(value) < 1) continue;
        WinInfo* win = WinInfo::create();
        if (!win) continue;
        win->setSymInfo(getMatchSymbolInfo(way));
        win->setNMatchNum(length);
        // The index advances only for ways that pay, so the wins are numbered 1, 2, 3 without
        // gaps.
        win->setNLineIdx(lineIndex++);
        for (int i = 0; i < length && i < WinInfo::kSlots; ++i) {
            win->setSlotIdx(i, getSymbolIndex(static_cast<SymbolSprite*>(way->objectAtIndex(static_cast<size_t>(i)))));
        }
        m_pWinInfoArray->addObject(win);
    }
}

void AllWaysStage::dispMatchingInfo() {
    // The wins must be in the array before the base runs, since its display and payment work from
    // them.
    processWaysIntoWins(collectWays());
    BaseStage::dispMatchingInfo();
}

bool AllWaysStage::isSymbolAlreadyMatched(SymbolSprite* symbol, Array* ways) {
    if (!symbol || !ways) return false;
    for (Ref* object : *ways) {
        if (static_cast<Array*>(object)->containsObject(symbol)) return true;
    }
    return false;
}

// Several ways may end on the same cell; it is then reported once, at the place of the first of
// them.
Array* AllWaysStage::getAllMatchingSymbolTips(Array* ways) {
    Array* tips = Array::create();
    if (!ways) return tips;
    for (Ref* object : *ways) {
        SymbolSprite* last = lastOf(static_cast<Array*>(object));
        if (last && !tips->containsObject(last)) tips->addObject(last);
    }
    return tips;
}

int AllWaysStage::drawLineIndexForWin(int lineIndex) const {
    // The floor of 1 keeps the remainder below from dividing by zero on a machine with one
    // payline. With 21 lines there are 20 drawings in turn, so wins 1 and 21 both use drawing 0.
    const int lines = std::max(m_nMaxLines - 1, 1);
    const int index = (lineIndex - 1) % lines;
    // A remainder keeps the sign of its left side in C++, so line index 0 gives -1 % 20 = -1,
    // which is brought back to 19.
    return index < 0 ? index + lines : index;
}

void AllWaysStage::dispSymbolAni(int winIndex) {
    if (!m_pWinInfoArray || winIndex < 0 || static_cast<size_t>(winIndex) >= m_pWinInfoArray->count()) return;
    auto* win = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(winIndex)));
    for (int i = 0; i < win->getNMatchNum() && i < WinInfo::kSlots; ++i) {
        const int position = win->getSlotIdx(i);
        if (position < 0 || position >= 15) continue;
        // Position 7 splits into row 7 / 5 = 1 and reel 7 % 5 = 2, the centre of the window.
        if (SymbolSprite* symbol = getCurrentResultSymbolAtRow(position / kReelCount, position % kReelCount)) {
            symbol->dispAnimation();
        }
    }
}

// The index is ignored: all 15 cells are stopped, so symbols shared between wins are covered
// whatever number is passed.
void AllWaysStage::stopSymbolAni(int) {
    for (int position = 0; position < 15; ++position) {
        if (SymbolSprite* symbol = getCurrentResultSymbolAtRow(position / kReelCount, position % kReelCount)) {
            symbol->stopAnimation();
        }
    }
}

// One tick of the win display. The elapsed time passed in is unused; the timer moves by a fixed
// step, so the pace depends on how often this is called.
void AllWaysStage::onMatchDisp(float) {
    if (!m_pWinInfoArray || m_pWinInfoArray->count() == 0) return;
    const int count = static_cast<int>(m_pWinInfoArray->count());
    // The array may have been rebuilt since the last tick, so an index beyond it restarts at the
    // first win.
    if (m_nMatchDispIndex < 0 || m_nMatchDispIndex >= count) m_nMatchDispIndex = 0;
    m_fMatchDispTimer += kTimerStep;

    if (m_fMatchDispTimer > kPhaseEnd) {
        m_fMatchDispTimer = 0.f;
        // Each win is shown for two rounds: the first ending only notes the repeat, and the second
        // goes on to the decisions below.
        if (m_nMatchDispRepeat < 1) {
            ++m_nMatchDispRepeat;
            return;
        }
        m_nMatchDispRepeat = 0;
        auto* win = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(m_nMatchDispIndex)));
        const int type = winTypeOf(win);
        if (type == SCATTER_SYMBOL && m_bScatterIsDisplayed) {
            dispFreeSpinWonLayer(win->getNMatchNum());
            return;
        }
        // A pending special win opens its layer only while no other layer or big win is showing,
        // and returns without moving on, so the index still points at this win when the display
        // resumes.
        if (type == BONUS_SYMBOL && m_bBonusPending && !m_bFreeSpinWonDisplayed && !m_fBigWin &&
            !m_bJackpotIsDisplayed && !m_bMysteryBoxIsDisplayed) {
            dispBonusBoxedLayer();
            return;
        }
        if (type == JACKPOT_SYMBOL && m_bJackpotWinPending && !m_bFreeSpinWonDisplayed && !m_fBigWin &&
            !m_bBonusIsDisplayed && !m_bMysteryBoxIsDisplayed) {
            dispJackLayer();
            return;
        }
        if (type == MYSTERYBOX_SYMBOL && m_bMysteryWinPending && !m_bFreeSpinWonDisplayed && !m_fBigWin &&
            !m_bBonusIsDisplayed && !m_bJackpotIsDisplayed) {
            dispMysteryLayer();
            return;
        }
        continueFreeSpinIfNeeded();
        // A spin started by the continuation owns the reels now.
        if (m_bSpinFlag || !m_pWinInfoArray || m_pWinInfoArray->count() == 0) return;
        if (m_bShowAllLines) {
            m_bShowAllLines = false;
            return;
        }
        // The count is read again instead of using the one from the top, because the continuation
        // above may have changed the array.
        if (m_nMatchDispIndex + 1 < static_cast<int>(m_pWinInfoArray->count())) {
            stopSymbolAni(m_nMatchDispIndex);
            ++m_nMatchDispIndex;
        } else {
            m_nMatchDispIndex = 0;
            // Set after the last win and cleared by the next tick in the shown part, so wrapping
            // round to the first win costs one timer step.
            m_bShowAllLines = true;
            stopSymbolAni(0);
        }
        return;
    }

    if (m_fMatchDispTimer > kShownUntil) {
        nonVisibleLineSys();
        return;
    }

    // Every win of an all-ways machine is shown on its own: the all-lines phase is skipped.
    if (m_bShowAllLines) {
        m_bShowAllLines = false;
        return;
    }
    dispSymbolAni(m_nMatchDispIndex);
    auto* win = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(m_nMatchDispIndex)));
    DrawLine* line = getDrawLine(drawLineIndexForWin(win->getNLineIdx()));
    if (!line) return;
    // The drawing numbers its cells from 1 while window positions start at 0, hence the added one.
    for (int i = 0; i < win->getNMatchNum() && i < WinInfo::kSlots; ++i) line->setPixInfo(i, win->getSlotIdx(i) + 1);
    // Wins can share a drawing, so its type, count and flags are written anew on each shown tick
    // and do not keep another win's values.
    line->m_nSymbolType = winTypeOf(win);
    line->m_nMatchCount = win->getNMatchNum();
    line->m_bWinMode = true;
    line->m_bDrawEnabled = true;
}
