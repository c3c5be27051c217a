// CascadingSymbolsStage: the drop of a spin's result, the evaluations, the win display of a pending
// cascade, the collapse and refill, the reports, and the end of the last cascade.

#include <algorithm>
#include <cmath>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "machines/hosts/CascadingSymbolSprite.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "stage/DrawLine.h"
#include "stage/LineSystemInfo.h"
#include "stage/RotatingEventsService.h"
#include "stage/SymbolInfo.h"
#include "stage/WinInfo.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"

using namespace qx;

namespace {

// Seconds on the win display's clock, which moves by the step at each onMatchDisp. A win is drawn
// until 0.7 and hidden until 0.85, so two wins in a row are seen as separate. The settle delay is
// the pause between the last landing and the evaluation.
constexpr float kDisplayStep = 0.05f;
constexpr float kDisplayPhaseEnd = 0.85f;
constexpr float kDisplayShownUntil = 0.7f;
constexpr float kSettleDelay = 0.25f;

// A range test, so it holds only while the special types stand next to each other in the enum.
// generateRandomIdxNormalOnly depends on the same range.
bool isSpecialWinType(int type) {
    return type >= SCATTER_SYMBOL && type <= MYSTERYBOX_SYMBOL;
}

// An empty record, or one without symbol info, counts as RANDOM_SYMBOL, so the loops over the wins
// can pass in what they find.
int winType(Ref* object) {
    auto* win = static_cast<WinInfo*>(object);
    return win && win->getSymInfo() ? win->getSymInfo()->getNType() : RANDOM_SYMBOL;
}

}  // namespace

// ---- symbols on the strips ------------------------------------------------------------------------------------

void CascadingSymbolsStage::discardSymbol(SymbolSprite*& slot) {
    // The slot is emptied before the symbol goes, so the strip does not point at a released symbol
    // at any moment.
    SymbolSprite* symbol = slot;
    slot = nullptr;
    if (!symbol) return;
    // The tumbling symbols' pictures move by themselves, so they are not handed to the base's reel fill.
    if (dynamic_cast<CascadingSymbolSprite*>(symbol)) {
        // Removal with cleanup also ends a fall still running on the picture. Its closing callback
        // holds the bare picture pointer and must not run once the picture is gone.
        if (Sprite* picture = symbol->getM_sprite()) picture->removeFromParentAndCleanup(true);
        symbol->release();
    } else {
        recycleReelSymbol(symbol);
    }
}

CascadingSymbolSprite* CascadingSymbolsStage::addSymbolAt(int position, SymbolSprite** strip, int reelNumber,
                                                          int type) {
    // Positions count from 0 but reels from 1, so callers pass reel + 1. Every failure returns
    // before the strip is touched and leaves the old symbol in its place.
    if (!strip || position < 0 || position >= kStripLength || reelNumber < 1 || reelNumber > kReelCount) return nullptr;
    SymbolInfo* info = getSymbolInfoAt(type);
    CascadingSymbolSprite* symbol = info ? CascadingSymbolSprite::create(info) : nullptr;
    if (!symbol) {
        SmartLogger::log("CascadingSymbolsStage::addSymbolAt - no symbol %d for reel %d", type, reelNumber);
        return nullptr;
    }
    const Vec2 centre = cellCentre(reelNumber - 1, position);
    symbol->setM_anchorPt(Vec2(0.5f, 0.5f));
    symbol->setM_pt(centre);
    symbol->setM_fVisible(true);
    if (Sprite* picture = symbol->getM_sprite()) {
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(centre);
        addChild(picture, 2);
    }
    // The old symbol goes only now that its successor is complete. The strip then holds the new
    // symbol's reference until discardSymbol gives it up.
    discardSymbol(strip[position]);
    strip[position] = symbol;
    return symbol;
}

int CascadingSymbolsStage::generateRandomIdxNormalOnly() {
    const int drawn = generateRandomIdx();
    // Scatter, bonus, jackpot and mystery box never fall in: 11 to 14 become 7 to 4.
    return isSpecialWinType(drawn) ? 18 - drawn : drawn;
}

CascadingSymbolSprite* CascadingSymbolsStage::windowSymbol(int gridIndex) const {
    if (gridIndex < 0 || gridIndex > 14) return nullptr;
    // Grid index 7 is reel 2 at position 1, the middle row; 14 is reel 4 at position 0, the bottom
    // row. A symbol that is not a cascading one gives nullptr.
    return dynamic_cast<CascadingSymbolSprite*>(m_pReelSymbols[gridIndex % 5][2 - gridIndex / 5]);
}

std::vector<SymbolSprite*> CascadingSymbolsStage::getAllNextResultSymbolsArray() {
    std::vector<SymbolSprite*> symbols;
    // Empty cells go in as nullptr, so a symbol's index in the result is its grid index.
    for (int g = 0; g < 15; ++g) symbols.push_back(m_pReelSymbols[g % 5][2 - g / 5]);
    return symbols;
}

// ---- the drop --------------------------------------------------------------------------------------------------

void CascadingSymbolsStage::processSpin() {
    // Ends the waits a previous drop or collapse left on the stage, so that its evaluation cannot
    // run in the middle of this spin.
    stopAllActions();
    m_bCascadedThisSpin = m_bShouldCascade = m_bNoWinDelayReached = m_bSpecialWin = false;
    m_bBigWinAfterLevelUp = false;
    m_bWinDisplayRunning = m_bReadyToCollapse = m_bCollapseSoundPlayed = false;
    setShouldOverrideBalanceDisplay(false);
    m_vCascadePositions.clear();
    BaseStage::processSpin();
    SoundHelper* sound = getSharedSoundHelper();
    // A refused spin (no funds) built no result.
    if (!getSpinFlag()) {
        if (sound) sound->fadeOutMusic(this);
        return;
    }
    // Read after the base has taken the bet and before this spin's wins are evaluated: this is the
    // value updateBalanceDisplay counts down to.
    m_dCascadeBalanceAtSpinStart = g_rMyBalance;
    if (sound) {
        if (isNeedToPlayBackgroundMusicFromStart() && !isScatterSoundPlaying()) {
            sound->playBackgroundMusic(m_sThemeTag);
            sound->pauseBackgroundMusic();
        }
        sound->resumeBackgroundMusic(this);
    }
    // The result falls instead of rolling in, so the reel steps are taken off the schedule before
    // they can move the strips rebuilt below.
    for (int reel = 0; reel < kReelCount; ++reel) {
        unschedule(reelStepSelector(reel));
        m_bReelScheduled[reel] = false;
    }

    for (int reel = 0; reel < kReelCount; ++reel) {
        SymbolSprite** strip = m_pReelSymbols[reel];
        const int length = m_nReelLength[reel];
        int types[3] = {0, 0, 0};
        for (int p = 0; p < 3; ++p) {
            // The result stands just below the strip's last entry: with a length of 30 the bottom,
            // middle and top rows are entries 26, 27 and 28. The types are copied out first
            // because the loop below releases these symbols. A missing entry counts as type 0.
            const int entry = length - 4 + p;
            SymbolSprite* result = entry >= 0 ? strip[entry] : nullptr;
            types[p] = result && result->getSymbolInfo() ? result->getSymbolInfo()->getNArrayIdx() : 0;
        }
        // Covers at least the six places used from here on, so a shorter strip leaves no old
        // symbol in the refill's places.
        for (int entry = 0; entry < std::max(length, kStripLength); ++entry) discardSymbol(strip[entry]);
        m_nReelLength[reel] = kStripLength;
        for (int p = 0; p < 3; ++p) {
            CascadingSymbolSprite* symbol = addSymbolAt(p, strip, reel + 1, types[p]);
            if (!symbol) continue;
            // All three start just above the window and fall to their rows.
            const Vec2 start = cellCentre(reel, 3);
            symbol->setM_pt(start);
            if (Sprite* picture = symbol->getM_sprite()) picture->setPosition(start);
            // The offset counts from the common start. With a row step of 100 the bottom symbol
            // falls 300, the middle one 200 and the top one 100.
            symbol->setFallOffset(Vec2(0.f, -static_cast<float>((3 - p) * m_nStepY)));
        }
    }
    dispWinLabel(getLastWin());
    NotificationCenter::getInstance()->postNotification(kProcessSpinEndEvent);
    const float end = dropSymbols();
    Action* landing = Sequence::create(DelayTime::create(end + kSettleDelay),
                                       TZFuncHelper::create(std::function<void()>([this] { spinStopped(); })));
    // immediateStopReels finds the pending landing by this tag, and takes its absence to mean that
    // no drop is under way.
    landing->setTag(kDropActionTag);
    runAction(landing);
}

// The bottom row leaves first and each higher row waits one delay more. At normal speed with a row
// step of 100, the rows land after about 0.42, 0.78 and 1.14 s. The last value is returned, and
// spinStopped follows 0.25 s later.
float CascadingSymbolsStage::dropSymbols() {
    float end = 0.f;
    const float delay = dropDelayForSpeed();
    for (int p = 0; p < 3; ++p) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            auto* symbol = dynamic_cast<CascadingSymbolSprite*>(m_pReelSymbols[reel][p]);
            if (symbol) end = std::max(end, moveCascadeingSymbol(symbol, static_cast<float>(p) * delay));
        }
    }
    return end;
}

float CascadingSymbolsStage::moveCascadeingSymbol(CascadingSymbolSprite* symbol, float delay) {
    if (!symbol) return delay;
    const Vec2 offset = symbol->getFallOffset();
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    const float duration = getMovementDurationForCascadingSymbol(distance);
    Sprite* picture = symbol->getM_sprite();
    // A symbol with no offset gets no action and no landing effect, yet its delay still counts in
    // the returned time.
    if (distance > 0.f && picture) {
        const Vec2 target = symbol->getM_pt() + offset;
        // The ease starts the fall slowly and speeds it up without changing its duration, so the
        // time returned below stays right.
        Action* fall = Sequence::create(DelayTime::create(delay), EaseIn::create(MoveTo::create(duration, target), 2.f),
                                        TZFuncHelper::create(std::function<void()>([this, picture] {
                                            spawnHitEffect(picture);
                                            playDropEffect();
                                        })));
        fall->setTag(kFallActionTag);
        picture->runAction(fall);
    }
    // Used up here, because collapseSymbols adds to the offset row by row and would otherwise
    // count this fall again.
    symbol->setFallOffset(Vec2());
    return delay + duration;
}

void CascadingSymbolsStage::immediateStopReels() {
    // Only a drop still falling can be stopped: a second press, or one after the landing, would evaluate
    // (and pay) the window again.
    if (!getActionByTag(kDropActionTag)) return;
    // Cancelled before spinStopped is called by hand, or the landing would arrive a second time by
    // itself.
    stopActionByTag(kDropActionTag);
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int p = 0; p < 3; ++p) {
            auto* symbol = dynamic_cast<CascadingSymbolSprite*>(m_pReelSymbols[reel][p]);
            if (!symbol) continue;
            const Vec2 centre = cellCentre(reel, p);
            if (Sprite* picture = symbol->getM_sprite()) {
                // Without this the fall would go on moving the picture after it has been put on
                // its cell. The landing effect and sound are part of the same action and are
                // dropped with it.
                picture->stopActionByTag(kFallActionTag);
                picture->setPosition(centre);
            }
            symbol->setM_pt(centre);
            symbol->setFallOffset(Vec2());
            symbol->setM_fVisible(true);
        }
    }
    spinStopped();
}

// ---- evaluations -------------------------------------------------------------------------------------------------

void CascadingSymbolsStage::spinStopped() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SYMBOL_ANIMATION_ENDED");
    // The report says whether the landed window wins, not what the previous evaluation found.
    BaseStage::processMatchingSymbols();
    reportInitialSpinSymbolResult(gatherVisibleSymbols());
    processStopSpin();
    // While something holds the stop, the rest is left to continueStopSpin, which calls this
    // method again from the top.
    if (m_nDelayStopSpinCount > 0) return;
    if (m_bShouldCascade) {
        setSpinFlag(true);
        setBtnStates(false);
    }
}

void CascadingSymbolsStage::processMatchingSymbols() {
    BaseStage::processMatchingSymbols();
    // Worked out afresh at each evaluation, so at the end of the spin it speaks of the last window
    // only. It is read before the special wins are taken out of the array below.
    m_bSpecialWin = false;
    if (m_pWinInfoArray) {
        for (Ref* object : *m_pWinInfoArray) {
            if (isSpecialWinType(winType(object))) m_bSpecialWin = true;
        }
    }
    gatherCascadingSymbols();
    if (!m_bShouldCascade || !m_pWinInfoArray) return;
    m_bCascadedThisSpin = true;
    // The special symbols stay in the window and are evaluated again after the cascade.
    std::vector<Ref*> specials;
    // Collected first and removed afterwards, because taking objects out of the array during its
    // own loop would upset the iteration.
    for (Ref* object : *m_pWinInfoArray) {
        if (isSpecialWinType(winType(object))) specials.push_back(object);
    }
    for (Ref* object : specials) m_pWinInfoArray->removeObject(object);
}

void CascadingSymbolsStage::gatherCascadingSymbols() {
    // Only ever raises the cascade flag. processSpin and onCascadeEnd have to lower it before a
    // new evaluation, or a window without wins would count as a cascade.
    if (!m_pWinInfoArray) return;
    for (Ref* object : *m_pWinInfoArray) {
        auto* win = static_cast<WinInfo*>(object);
        if (!win || !win->getSymInfo() || isSpecialWinType(winType(win))) continue;
        LineSystemInfo* line = getLineInfoFromWinInfo(win);
        if (!line) continue;
        const int matched = std::min(win->getNMatchNum(), static_cast<int>(kReelCount));
        for (int reel = 0; reel < matched; ++reel) {
            // The line's cells are counted from 1, the grid from 0. A win of three symbols takes
            // the line's cells on reels 0, 1 and 2.
            const int g = line->getLineSystemInfo(reel) - 1;
            if (g < 0 || g > 14) continue;
            // A cell shared by two lines may go in only once. A second entry would make
            // collapseSymbols remove the symbol that has just moved into the gap.
            if (std::find(m_vCascadePositions.begin(), m_vCascadePositions.end(), g) == m_vCascadePositions.end()) {
                m_vCascadePositions.push_back(g);
            }
        }
        m_bShouldCascade = true;
    }
}

void CascadingSymbolsStage::dispMatchingInfo() {
    BaseStage::dispMatchingInfo();
    // A presentation that took the spin (the genie, the leprechaun, the money train behind the reels) ends it
    // itself, evaluating again once it is over.
    if (m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bBehindReelsDisplayed) return;
    // The fork of the spin: with no cascade pending it ends here; otherwise it stays flagged as
    // running with the buttons off, and onMatchDisp leads on to the collapse.
    if (!m_bShouldCascade) {
        onAllCascadeEnd();
        return;
    }
    setSpinFlag(true);
    setBtnStates(false);
}

// ---- the win display of a pending cascade -------------------------------------------------------------------

void CascadingSymbolsStage::onMatchDisp(float dt) {
    if (!m_bShouldCascade) {
        BaseStage::onMatchDisp(dt);
        return;
    }
    if (!m_pWinInfoArray || m_pWinInfoArray->count() == 0) {
        // Nothing to show: the symbols go at once.
        unschedule(schedule_selector(BaseStage::onMatchDisp));
        collapseSymbols();
        return;
    }
    const int count = static_cast<int>(m_pWinInfoArray->count());
    // The index may be left from a longer list of wins, so it is brought back into range before it
    // is used.
    if (m_nMatchDispIndex < 0 || m_nMatchDispIndex >= count) m_nMatchDispIndex = 0;
    m_bWinDisplayRunning = true;
    m_fMatchDispTimer += kDisplayStep;

    if (m_fMatchDispTimer > kDisplayPhaseEnd) {
        // Quick and turbo show one phase only and then collapse, however many wins there are.
        if (getSpinSpeedState() != 0) {
            nonVisibleLineSys();
            unschedule(schedule_selector(BaseStage::onMatchDisp));
            m_bWinDisplayRunning = false;
            collapseSymbols();
            return;
        }
        m_fMatchDispTimer = 0.f;
        // At normal speed a round starts with all lines together if the flag is up, then gives
        // each win one phase. With two wins that makes three phases. The end of the last win
        // raises the flag again and asks for the collapse, which the test at the bottom starts in
        // the same call.
        if (m_bShowAllLines) {
            m_bShowAllLines = false;
        } else if (m_nMatchDispIndex + 1 < count) {
            stopSymbolAni(m_nMatchDispIndex);
            ++m_nMatchDispIndex;
        } else {
            stopSymbolAni(m_nMatchDispIndex);
            m_nMatchDispIndex = 0;
            m_bShowAllLines = true;
            m_bReadyToCollapse = true;
        }
    } else if (m_fMatchDispTimer > kDisplayShownUntil) {
        nonVisibleLineSys();
    } else if (m_bShowAllLines) {
        // This branch runs at every step of the phase, so the flag makes sure the animation is
        // started once.
        if (AppSettings::isAnimatedTheme(m_sThemeTag) && !m_bAllLinesAnimated) {
            m_bAllLinesAnimated = true;
            animateAllWinningLinesOnWin();
        }
        displayAllWinningLinesTogether();
    } else {
        displaySpecialWin();
    }

    if (m_bReadyToCollapse && m_bShouldCascade) {
        m_bReadyToCollapse = false;
        m_bWinDisplayRunning = false;
        // Taken off the schedule before the symbols move, so that no further step draws lines over
        // a changing window.
        unschedule(schedule_selector(BaseStage::onMatchDisp));
        collapseSymbols();
    }
}

void CascadingSymbolsStage::displaySpecialWin() {
    if (!m_pWinInfoArray || m_nMatchDispIndex < 0 || m_nMatchDispIndex >= static_cast<int>(m_pWinInfoArray->count())) {
        return;
    }
    auto* record = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(m_nMatchDispIndex)));
    // The display calls this at every step; only the first call for a win carries true into
    // dispSymbolAni.
    const bool first = m_nLastAnimatedWin != m_nMatchDispIndex;
    m_nLastAnimatedWin = m_nMatchDispIndex;
    dispSymbolAni(m_nMatchDispIndex, 1.f, first);
    if (isSpecialWinType(winType(record))) {
        if (DrawLine* line = getDrawLine(record->getNLineIdx() - 1)) {
            for (int k = 0; k < record->getNMatchNum() && k < WinInfo::kSlots; ++k) {
                line->setPixInfo(k, record->getSlotIdx(k) + 1);
            }
        }
    }
    drawSingleLineFromWinInfo(record);
}

// ---- the collapse and the refill -----------------------------------------------------------------------------------

void CascadingSymbolsStage::collapseSymbols() {
    m_bWinDisplayRunning = false;
    m_bReadyToCollapse = false;
    // The symbols that fall in may add any win to the spin's: the win screens' pictures are decoded while
    // they fall, before the end of the last cascade may open one.
    preloadForThisSpin(preloadWinScreenPictures);
    // The refill waits above the window, drawn row by row from the lowest.
    for (int reel = 0; reel < kReelCount; ++reel) {
        // Emptied first, then filled across all reels one row at a time, which also fixes the
        // order of the random draws.
        for (int p = 3; p < kStripLength; ++p) discardSymbol(m_pReelSymbols[reel][p]);
    }
    for (int p = 3; p < kStripLength; ++p) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            addSymbolAt(p, m_pReelSymbols[reel], reel + 1, generateRandomIdxNormalOnly());
        }
    }

    std::vector<int> positions = m_vCascadePositions;
    // Ascending order takes a reel's cells from the top down, and this matters: a removal shifts
    // only what lies above it. With cells 1 and 11 on reel 1, the top goes first and the bottom is
    // still in place. The other way round, the top symbol would have slid to the middle, and a
    // refill symbol would be removed in its stead.
    std::sort(positions.begin(), positions.end());
    std::fill(std::begin(m_nRemovedPerReel), std::end(m_nRemovedPerReel), 0);
    const float rowStep = static_cast<float>(m_nStepY);
    for (int g : positions) {
        NotificationCenter::getInstance()->postNotification(kSymbolPoofEvent, Integer::create(g));
        const int reel = g % 5;
        const int p = 2 - g / 5;
        SymbolSprite** strip = m_pReelSymbols[reel];
        // Before the discard, because the effect needs the picture's position.
        if (strip[p]) spawnDisappearEffect(strip[p]->getM_sprite());
        discardSymbol(strip[p]);
        ++m_nRemovedPerReel[reel];
        // Everything above the gap moves down one place and gains one row of fall. In the example
        // with cells 1 and 11, the lowest refill symbol moves twice, ends at position 1 and falls
        // two rows. Three refill symbols are enough, since a reel has only three cells to lose.
        for (int above = p + 1; above < kStripLength; ++above) {
            strip[above - 1] = strip[above];
            strip[above] = nullptr;
            if (auto* falling = dynamic_cast<CascadingSymbolSprite*>(strip[above - 1])) {
                falling->setFallOffset(falling->getFallOffset() + Vec2(0.f, -rowStep));
            }
        }
    }

    float end = 0.f;
    const float delay = cascadeDelayForSpeed();
    for (int p = 0; p < 3; ++p) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            auto* symbol = dynamic_cast<CascadingSymbolSprite*>(m_pReelSymbols[reel][p]);
            if (symbol) end = std::max(end, moveCascadeingSymbol(symbol, static_cast<float>(p) * delay));
        }
    }
    // What is still above the window was not needed. It goes without an effect, as it takes no
    // part in the fall.
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int p = 3; p < kStripLength; ++p) discardSymbol(m_pReelSymbols[reel][p]);
    }
    // The next evaluation adds to this list, so the cells just removed must not stay in it.
    m_vCascadePositions.clear();
    NotificationCenter::getInstance()->postNotification(kCollapseEvent);
    // This wait carries no tag, so immediateStopReels finds no drop and leaves a falling cascade
    // alone.
    runAction(Sequence::create(DelayTime::create(end + kSettleDelay),
                               TZFuncHelper::create(std::function<void()>([this] { onCascadeEnd(); }))));
}

void CascadingSymbolsStage::onCascadeEnd() {
    // Lowered before the new evaluation, which can only raise it. If it stayed up, the spin would
    // go on collapsing without a win.
    m_bShouldCascade = false;
    m_bCollapseSoundPlayed = false;
    // The base's evaluation comes first so that the report tells whether this new window wins. The
    // full one follows and gathers the next cells; dispMatchingInfo then either keeps the spin
    // going towards another collapse, which ends here again, or closes it.
    BaseStage::processMatchingSymbols();
    reportAdditionalSpinSymbolResult(gatherAdditionalSymbolsFromCascade());
    processMatchingSymbols();
    dispMatchingInfo();
}

Dictionary* CascadingSymbolsStage::gatherAdditionalSymbolsFromCascade() {
    Dictionary* symbols = Dictionary::create();
    for (int reel = 0; reel < kReelCount; ++reel) {
        // New symbols fill a reel from the top, so with two removed they stand at positions 2 and
        // 1. The counts are those of the last collapse and stay valid until the next one resets
        // them.
        const int fallen = std::min(m_nRemovedPerReel[reel], 3);
        for (int k = 0; k < fallen; ++k) {
            SymbolSprite* symbol = m_pReelSymbols[reel][2 - k];
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (!info) continue;
            char key[16];
            std::snprintf(key, sizeof key, "%d", static_cast<int>(info->getNType()));
            auto* list = static_cast<Array*>(symbols->objectForKey(key));
            if (!list) {
                list = Array::create();
                symbols->setObject(list, key);
            }
            const Sprite* picture = symbol->getM_sprite();
            // The picture's position is preferred, as the picture is what the fall moves; the
            // symbol's own point serves only when there is no picture.
            const Vec2 at = picture ? picture->getPosition() : symbol->getM_pt();
            Dictionary* place = Dictionary::create();
            place->setObject(String::createWithFormat("%f", at.x), "x_pos");
            place->setObject(String::createWithFormat("%f", at.y), "y_pos");
            list->addObject(place);
        }
    }
    return symbols;
}

// ---- reports ----------------------------------------------------------------------------------------------------

namespace {

// The name goes out twice, as the notification and inside the dictionary, so a listener that gets
// only the object can still tell the two reports apart. Without symbols an empty dictionary is
// sent, so the key is there either way.
void postSymbolReport(const char* name, Dictionary* symbols, bool winning) {
    Dictionary* report = Dictionary::create();
    report->setObject(String::create(name), "notificationName");
    report->setObject(String::create("MACHINE_TYPE_CASCADE"), "MACHINE_TYPE");
    report->setObject(symbols ? symbols : Dictionary::create(), "symbolsCountDictionary");
    report->setObject(Bool::create(winning), "isWinningSpin");
    NotificationCenter::getInstance()->postNotification(name, report);
}

}  // namespace

void CascadingSymbolsStage::reportInitialSpinSymbolResult(Dictionary* symbols) {
    // isWinningSpin is read at the moment of the report, so the window has to be evaluated before
    // this is called; the same goes for the report below.
    postSymbolReport(kInitialResultEvent, symbols, isWinningSpin());
}

void CascadingSymbolsStage::reportAdditionalSpinSymbolResult(Dictionary* symbols) {
    postSymbolReport(kAdditionalResultEvent, symbols, isWinningSpin());
}

// ---- the end of the last cascade -------------------------------------------------------------------------------

void CascadingSymbolsStage::onAllCascadeEnd() {
    SoundHelper* sound = getSharedSoundHelper();
    const double lineBet = getLineBetInCurrentCurrency();
    // The bet is tested first, so there is no division by zero. With a factor of 1 and a line bet
    // of 0.5, the whole spin has to win at least 100.
    const bool bigWin = lineBet > 0.0 && getLastWin() / lineBet >= 200.0 * m_fBigWinFactor;
    // With no further spin coming by itself, the music fades and the buttons come back. In auto
    // spin or a free-spin series the buttons are left alone, and the music fades only for a
    // special win, a big win or the level popup.
    if (!isDuringAutoSpin() && getFreeSpinNum() <= 1) {
        if (sound) sound->fadeOutMusic(this);
        setBtnStates(true);
        setBtnEnabled(true);
    } else if (m_bSpecialWin || bigWin || isLevelCompletePopupDisplayed()) {
        if (sound) sound->fadeOutMusic(this);
    }

    if (getLastWin() > 0.0 && !m_bJackpotWinPending && !m_bJackpotIsDisplayed && m_sThemeTag == g_nHotMachineThemeTag &&
        !RotatingEventsService::sharedRotatingEventsService()->getHotMachineThemeTag().empty()) {
        // Called on the base because this class's own override is empty; that way the surprise can
        // start here, at the end of the spin. This path posts the end event itself and skips the
        // big-win part.
        BaseStage::processHotMachineSurprise();
        NotificationCenter::getInstance()->postNotification(kEndOfSpinEvent);
        return;
    }

    // Once per spin, for the win of every cascade together.
    if (bigWin && !m_fBigWin) {
        // Both marks are set even when another layer is in the way. Behind the level popup the win
        // is left to removeLevelComplete. dispBigWinLayer works here only because no cascade is
        // pending any more.
        m_bBigWinPending = true;
        m_bBigWinBalanceHold = true;
        if (!m_bScatterIsDisplayed && !m_bFreeSpinWonDisplayed && !m_bLevelCompleteDisplayed) {
            nonVisibleLineSys();
            dispBigWinLayer(getLastWin());
        } else if (m_bLevelCompleteDisplayed) {
            m_bBigWinAfterLevelUp = true;
        }
    }
    NotificationCenter::getInstance()->postNotification(kEndOfSpinEvent);
}
