// BaseStage: the win display after the evaluation, the symbol animations, the payline nodes with the line
// indicators, and the scatter fire around anticipated reels.
//
// The display cycle runs on one schedule of getTimeInterval() and counts its own timer in steps of 0.05, so
// its phases are counted in ticks, not in seconds: a phase of 1.1 is 22 ticks (0.8 shown, 0.3 hidden). A
// popup hand-off ends the cycle; the popup continues the spin when it closes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/LastSpinResultData.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/BaseStage.h"
#include "stage/DrawLine.h"
#include "stage/LineSystemInfo.h"
#include "stage/PositionSetting.h"
#include "stage/RotatingEventsService.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Timer units per tick, not seconds: onMatchDisp adds this amount on each call, whatever
// getTimeInterval() is. Changing the schedule interval therefore changes the speed of the display,
// while changing these constants changes how many ticks a phase lasts.
constexpr float kTimerStep = 0.05f;
constexpr float kPhaseEnd = 1.1f;
constexpr float kShownUntil = 0.8f;

// A range test, so it depends on the order of the symbol enum: a value placed between
// SCATTER_SYMBOL and MYSTERYBOX_SYMBOL counts as special. Special wins take their cells from the
// slots stored in the record, other wins from a payline.
bool isSpecialType(int type) {
    return type >= SCATTER_SYMBOL && type <= MYSTERYBOX_SYMBOL;
}

// A null record or one without symbol info yields RANDOM_SYMBOL, so callers can compare the result
// without null checks of their own.
int typeOf(WinInfo* win) {
    return win && win->getSymInfo() ? win->getSymInfo()->getNType() : RANDOM_SYMBOL;
}

}  // namespace

// ---- the cycle ---------------------------------------------------------------------------------------------

void BaseStage::dispMatchingInfo() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_DISP_MATCHING_INFO_EVENT");
    setSpinFlag(false);
    // Evaluated once and kept, because the branches below and the choice between the win and the
    // no-win path must agree on the same answer.
    m_bWinningSpin = isWinningSpin();
    // The surprises that may take the place of the result display, on losing spins only; each resumes the
    // spin itself when it ends.
    if (!m_bWinningSpin) {
        processGenie();
        if (m_bGenieDisplayed) return;
        if (m_sThemeTag == g_nLeprechaunThemeTag &&
            !RotatingEventsService::sharedRotatingEventsService()->getLeprechaunThemeTag().empty()) {
            processLeprechaunSurprise();
        }
    }
    // Tested for winning spins too, so either flag still set at this point suppresses the result
    // display.
    if (m_bLeprechaunDisplayed || m_bRotatingSantaDisplayed) return;
    if (!m_bWinningSpin) {
        processBehindReels();
        if (m_bBehindReelsDisplayed) return;
    }
    // Stored after the early returns above, so a surprise that takes over leaves the result data
    // untouched here.
    if (m_pLastSpinResultData) m_pLastSpinResultData->setResultSymbols(getResultSymbols());
    setSpinFlag(false);
    if (m_bWinningSpin) {
        repeatWinRemove();
        calcWinScore();
        dispMatchingInfoEnd();
    } else {
        onNoWin();
        notifyIfSpinEnd();
        // A losing spin has no display cycle. This one-shot delay leads to onDelayNonMatch, which
        // continues the free or automatic play.
        scheduleOnce(schedule_selector(BaseStage::onDelayNonMatch), getNoWinShortDelay());
    }
}

// Last step of a winning spin: big win handling first, then the win sound, then a reset of the
// cycle state and the start of onMatchDisp. The sound check reads the popup flags after the big
// win step, so a popup that is already up by then keeps the sound silent.
void BaseStage::dispMatchingInfoEnd() {
    if (m_dLastWin > 0.0 && m_bJackpotCounting && m_sThemeTag == g_nHotMachineThemeTag &&
        !RotatingEventsService::sharedRotatingEventsService()->getHotMachineThemeTag().empty()) {
        processHotMachineSurprise();
        // The surprise checks the big win itself, on the win with its bonus, when it runs.
        if (!m_bHotMachineDisplayed && !isHotMachineSurpriseRunning()) processBigWin();
    } else {
        processBigWin();
    }
    if (m_bFreeSpinMode && isScatterSoundPlaying() && m_bBonusPending) {
        m_nScatterMusicState = 1;
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
    notifyIfSpinEnd();
    if (!m_bFreeSpinWonDisplayed && !m_bJackpotIsDisplayed && !m_fBigWin && !m_bMysteryBoxIsDisplayed) playWinSound();
    Tools::logEvent("Winning spin");
    // The cycle state is reset before scheduling, otherwise the new win would start in the middle
    // of the previous win's phase. The value -1 matches no record index, so the first single
    // record counts as not yet animated.
    m_fMatchDispTimer = 0.f;
    m_nMatchDispRepeat = 0;
    m_nMatchDispIndex = 0;
    m_bShowAllLines = true;
    m_bAllLinesAnimated = false;
    m_bLastWinAnimated = false;
    m_nLastAnimatedWin = -1;
    schedule(schedule_selector(BaseStage::onMatchDisp), getTimeInterval());
}

void BaseStage::onDelayNonMatch(float) {
    unschedule(schedule_selector(BaseStage::onDelayNonMatch));
    continueFreeSpinIfNeeded();
}

void BaseStage::playWinSound() {
    // The sound grows with the win measured in line bets. With a line bet of 2, a win of 100 gives
    // 50 and plays win1, 200 gives 100 and plays win2, and 202 gives 101 and plays win3. A line
    // bet of zero skips the division and ends at win1.
    const double lineBet = getLineBetInCurrentCurrency();
    const double ratio = lineBet > 0.0 ? m_dSpinWin / lineBet : 0.0;
    const char* name = ratio <= 50.0 ? "win1.mp3" : (ratio <= 100.0 ? "win2.mp3" : "win3.mp3");
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // An effect id of -1, compared as unsigned, is taken as a failure to play the theme's own
    // sound, and the shared one is played instead.
    if (sound->playStageEffect(name, m_sThemeTag) == static_cast<unsigned int>(-1)) {
        sound->playEffect(std::string("Sound/AllSound/") + name);
    }
}

// One tick of the cycle. A view is either all lines together or the single record at
// m_nMatchDispIndex. Within a phase the timer picks between drawing the view, hiding the lines
// and, at the end, opening a popup or moving to the next view. With an empty win list the tick
// does nothing and the timer stands still.
void BaseStage::onMatchDisp(float) {
    if (!m_pWinInfoArray || m_pWinInfoArray->count() == 0) return;
    const int count = static_cast<int>(m_pWinInfoArray->count());
    if (m_nMatchDispIndex < 0 || m_nMatchDispIndex >= count) m_nMatchDispIndex = 0;
    const bool autoSpinsLeft = isDuringAutoSpin();
    const bool animated = AppSettings::isAnimatedTheme(m_sThemeTag);
    m_fMatchDispTimer += kTimerStep;

    if (m_fMatchDispTimer > kPhaseEnd) {
        m_fMatchDispTimer = 0.f;
        // Without automatic spins a view gets a second phase before the cycle moves on. With
        // automatic spins left this is skipped, so a view lasts one phase and the next spin comes
        // sooner.
        if (m_nMatchDispRepeat < 1 && !autoSpinsLeft) {
            ++m_nMatchDispRepeat;
            m_bAllLinesAnimated = false;
            return;
        }
        m_nMatchDispRepeat = 0;
        WinInfo* record = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(m_nMatchDispIndex)));
        const int type = typeOf(record);
        // The popup branches below test these flags so that a bonus, jackpot or mystery box popup
        // does not open over another one. A refused popup falls through to the normal
        // continuation, and its record gets another chance when its phase ends again.
        const bool noPopupShown = !m_bFreeSpinWonDisplayed && !m_bMysteryBoxIsDisplayed && !m_fBigWin;
        // The record at the current index is examined even while all lines are shown, so a special
        // win at index 0 can open its popup at the end of that first view.
        if (type == SCATTER_SYMBOL && m_bScatterIsDisplayed && !m_bLevelCompleteDisplayed) {
            dispFreeSpinWonLayer(record->getNMatchNum());
            return;
        }
        if (type == BONUS_SYMBOL && m_bBonusPending && noPopupShown && !m_bJackpotIsDisplayed && m_nWaitCount < 1) {
            dispBonusBoxedLayer();
            return;
        }
        if (type == JACKPOT_SYMBOL && m_bJackpotWinPending && noPopupShown && !m_bBonusIsDisplayed &&
            m_nWaitCount < 1) {
            dispJackLayer();
            return;
        }
        if (type == MYSTERYBOX_SYMBOL && m_bMysteryWinPending && !m_bFreeSpinWonDisplayed && !m_bBonusIsDisplayed &&
            !m_fBigWin && !m_bJackpotIsDisplayed && m_nWaitCount < 1) {
            dispMysteryLayer();
            return;
        }
        continueFreeSpinIfNeeded();
        // A spin started by the continuation owns the reels now (and has stopped this cycle).
        if (m_bSpinFlag || !m_pWinInfoArray || m_pWinInfoArray->count() == 0) return;
        // Order of views for two records: all lines, record 0, record 1, all lines again. The
        // index is left alone when the all-lines view ends, so the single views start with the
        // record it already points to.
        if (m_bShowAllLines) {
            m_bShowAllLines = false;
        } else if (m_nMatchDispIndex + 1 < static_cast<int>(m_pWinInfoArray->count())) {
            stopSymbolAni(m_nMatchDispIndex);
            ++m_nMatchDispIndex;
        } else {
            m_nMatchDispIndex = 0;
            m_bShowAllLines = true;
        }
        return;
    }

    if (m_fMatchDispTimer > kShownUntil) {
        // Runs on each tick of the hidden part; clearing flags that are already clear changes
        // nothing.
        nonVisibleLineSys();
        return;
    }

    if (m_bShowAllLines) {
        // In an animated theme the first phase of the all-lines view animates the symbols and the
        // repeat phase draws the lines. Once the last record has had its animation,
        // m_bLastWinAnimated makes later rounds draw lines without animating again.
        if (animated && m_nMatchDispRepeat == 0 && !m_bLastWinAnimated) {
            if (!m_bAllLinesAnimated) {
                // Set before the call so the animation starts once per phase rather than on each
                // tick.
                m_bAllLinesAnimated = true;
                animateAllWinningLinesOnWin();
                // With automatic spins there is no repeat phase in which the lines would be drawn,
                // so they are drawn together with the animation.
                if (autoSpinsLeft) displayAllWinningLinesTogether();
            }
        } else {
            displayAllWinningLinesTogether();
        }
        return;
    }

    WinInfo* record = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(m_nMatchDispIndex)));
    if (!animated) {
        // Reached on each shown tick in a theme that is not animated, so whatever dispSymbolAni
        // triggers must tolerate repeated calls. The animated branch below uses m_nLastAnimatedWin
        // to start a record once.
        dispSymbolAni(m_nMatchDispIndex, 1.f, false);
    } else if (m_nMatchDispRepeat == 0 && m_nLastAnimatedWin != m_nMatchDispIndex && !m_bLastWinAnimated) {
        m_nLastAnimatedWin = m_nMatchDispIndex;
        dispSymbolAni(m_nMatchDispIndex, 1.f, true);
        if (m_nMatchDispIndex == count - 1) m_bLastWinAnimated = true;
    }
    const int type = typeOf(record);
    // A special win does not follow its node's payline, so the node is given the winning cells.
    // Slots count from 0 and the node is passed numbers from 1: slot 7 is handed over as 8.
    if (isSpecialType(type)) {
        if (DrawLine* node = getDrawLine(record->getNLineIdx() - 1)) {
            for (int k = 0; k < record->getNMatchNum() && k < WinInfo::kSlots; ++k) {
                node->setPixInfo(k, record->getSlotIdx(k) + 1);
            }
        }
    }
    drawSingleLineFromWinInfo(record);
}

// Prepares the record's node and enables it; it stays enabled until something such as
// nonVisibleLineSys clears the flag. Line numbers in records start at 1 and nodes at 0, and a
// number without a node is ignored.
void BaseStage::drawSingleLineFromWinInfo(WinInfo* record) {
    if (!record) return;
    DrawLine* node = getDrawLine(record->getNLineIdx() - 1);
    if (!node) return;
    node->m_nSymbolType = typeOf(record);
    node->m_nMatchCount = record->getNMatchNum();
    node->m_bWinMode = m_bDrawLineWithBoxes;
    node->m_bDrawEnabled = true;
}

void BaseStage::drawSingleLineFromWinInfoWithBlink(WinInfo* record, int times) {
    if (!record) return;
    const int line = record->getNLineIdx();
    if (line < 1 || line > kMaxDrawLines) {
        SmartLogger::log("BaseStage::drawSingleLineFromWinInfoWithBlink - Illegal lineIndex!");
        return;
    }
    drawSingleLineFromWinInfo(record);
    DrawLine* node = getDrawLine(line - 1);
    // With zero or fewer repeats the line has already been enabled above and simply stays on.
    if (!node || times <= 0) return;
    // Builds a callback that holds the node pointer and the wanted state. Three repeats give on,
    // off, on, off, on, off at half-second steps, three seconds in total, and leave the line
    // hidden.
    auto show = [node](bool visible) { return [node, visible]() { node->m_bDrawEnabled = visible; }; };
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < times; ++i) {
        steps.push_back(TZFuncHelper::create(std::function<void()>(show(true))));
        steps.push_back(DelayTime::create(0.5f));
        steps.push_back(TZFuncHelper::create(std::function<void()>(show(false))));
        steps.push_back(DelayTime::create(0.5f));
    }
    // The node lives as long as the stage, which runs the blink.
    runAction(Sequence::create(steps));
}

void BaseStage::displayAllWinningLinesTogether() {
    if (!m_pWinInfoArray) return;
    for (size_t i = 0; i < m_pWinInfoArray->count(); ++i) {
        WinInfo* record = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(i));
        if (isSpecialType(typeOf(record))) {
            // A special win has no place in the all-lines view. Clearing the flag makes the next
            // tick of the same phase go on to the single record, while this loop still enables the
            // nodes of the remaining line wins.
            m_bShowAllLines = false;
            continue;
        }
        if (DrawLine* node = getDrawLine(record->getNLineIdx() - 1)) {
            node->m_bWinMode = false;
            node->m_bDrawEnabled = true;
        }
        stopSymbolAni(static_cast<int>(i));
    }
}

void BaseStage::animateAllWinningLinesOnWin() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("all_animationEffect.mp3", m_sThemeTag);
    if (!m_pWinInfoArray) return;
    // The records are animated with their own sounds off, so the one effect above is not overlaid
    // by a sound per record.
    for (size_t i = 0; i < m_pWinInfoArray->count(); ++i) dispSymbolAni(static_cast<int>(i), 1.f, false);
}

// ---- symbol animation ----------------------------------------------------------------------------------------

namespace {

// The cells (0 to 14) a record animates: the recorded ones of a special win, the first `count` cells of the
// payline of a line win.
std::vector<int> recordCells(WinInfo* record, LineSystemInfo* line) {
    std::vector<int> cells;
    if (!record) return cells;
    const int count = record->getNMatchNum();
    if (isSpecialType(typeOf(record))) {
        for (int k = 0; k < count && k < WinInfo::kSlots; ++k) cells.push_back(record->getSlotIdx(k));
    } else if (line) {
        // Payline cells are stored from 1 and the result grid counts from 0. A payline of 6, 7, 8,
        // 9, 10 with three matches gives the cells 5, 6 and 7.
        for (int k = 0; k < count && k < LineSystemInfo::kReels; ++k) cells.push_back(line->getLineSystemInfo(k) - 1);
    }
    return cells;
}

}  // namespace

void BaseStage::dispSymbolAni(int index, float duration, bool playSound) {
    if (!m_pWinInfoArray || index < 0 || static_cast<size_t>(index) >= m_pWinInfoArray->count()) return;
    WinInfo* record = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(index)));
    // Observers receive the record itself. In a theme that is not animated this goes out on each
    // shown tick of a single record, not once per record.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ANIMATE_LINE", record);
    const int type = typeOf(record);
    const std::vector<int> animatedTypes = AppSettings::getAnimatedSymbolsForTheme(m_sThemeTag);
    // The record's type decides how its whole set of cells is animated, but runAnimationForSymbol
    // takes the pictures from the type of the symbol in the cell. A wild completing a line thus
    // plays the wild's frames.
    const bool frameAnimated = std::find(animatedTypes.begin(), animatedTypes.end(), type) != animatedTypes.end();
    for (int cell : recordCells(record, getLineInfoFromWinInfo(record))) {
        if (cell < 0 || cell >= 15) continue;
        // Cells run row by row with five to a row: cell 7 is row 1, column 2. The range check
        // above keeps the row within 0 to 2.
        SymbolSprite* symbol = getCurrentResultSymbolAtRow(cell / 5, cell % 5);
        if (!symbol) continue;
        if (frameAnimated) {
            runAnimationForSymbol(symbol, duration);
        } else {
            symbol->dispAnimation();
        }
    }
    if (frameAnimated && playSound && g_nNumOfOpenPopups < 1 && !m_bFreeSpinWonDisplayed && !m_bJackpotIsDisplayed &&
        !m_fBigWin && !m_bMysteryBoxIsDisplayed) {
        if (SoundHelper* sound = getSharedSoundHelper()) {
            sound->playStageEffect(AppSettings::getNameForSymbolAnimationEffect(type), m_sThemeTag);
        }
    }
}

void BaseStage::stopSymbolAni(int index) {
    if (!m_pWinInfoArray || index < 0 || static_cast<size_t>(index) >= m_pWinInfoArray->count()) return;
    WinInfo* record = static_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(static_cast<size_t>(index)));
    const int type = typeOf(record);
    // Mystery box symbols keep their animation when the cycle moves on.
    if (type == MYSTERYBOX_SYMBOL) return;
    // The frame animations of an animated theme end by themselves.
    if (!isSpecialType(type) && AppSettings::isAnimatedTheme(m_sThemeTag)) return;
    for (int cell : recordCells(record, getLineInfoFromWinInfo(record))) {
        if (cell < 0 || cell >= 15) continue;
        if (SymbolSprite* symbol = getCurrentResultSymbolAtRow(cell / 5, cell % 5)) symbol->stopAnimation();
    }
}

void BaseStage::runAnimationForSymbol(SymbolSprite* symbol, float duration) {
    if (!symbol || !symbol->getSymbolInfo()) return;
    Sprite* image = symbol->getM_sprite();
    // Also the guard against overlap: a picture still running an action is left alone, so repeated
    // calls do not stack scale actions. Returning here, before the frames are fetched, means there
    // is nothing to release yet.
    if (!image || image->getNumberOfRunningActions() > 0) return;
    Array* frames = getAnimationForSymbol(symbol->getSymbolInfo()->getNType());
    if (!frames) return;
    if (Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, duration)) {
        // Puts the resting picture back after the last frame; otherwise the symbol would stay on
        // the final animation frame.
        animation->setRestoreOriginalFrame(true);
        image->runAction(Animate::create(animation));
    }
    symbol->setHasAnimation(false);
    // A pulse beside the frame animation: up to 1.065, a hold, then back to exactly 1, in 0.38 +
    // 0.42 + 0.25 = 1.05 seconds. It runs even if no animation could be built.
    image->runAction(Sequence::create(EaseSineInOut::create(ScaleTo::create(0.38f, 1.065f)), DelayTime::create(0.42f),
                                      EaseSineIn::create(ScaleTo::create(0.25f, 1.f)), nullptr));
    // Gives up the reference that getAnimationForSymbol retained for its caller.
    frames->release();
}

// Returns an array with an extra retain, so the caller must release it. Frames that cannot be
// found are logged and left out, which means the result can be shorter than the picture list, or
// empty, but is still an array to release.
Array* BaseStage::getAnimationForSymbol(int type) {
    Array* frames = Array::create();
    frames->retain();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const std::string& frameName : symbolAnimationPictures(type)) {
        SpriteFrame* frame = cache->spriteFrameByName(frameName);
        if (!frame) {
            // A package without the animation (some machines have none) is asked without a load, which would
            // count each missing frame as a picture decoded in the frame of the win that shows it.
            Sprite* sprite = TextureCache::getInstance()->hasPicture(frameName) ? Sprite::create(frameName) : nullptr;
            frame = sprite ? sprite->displayFrame() : nullptr;
            if (!frame) {
                SmartLogger::log("BaseStage::getAnimationForSymbol - no frame %s", frameName.c_str());
                continue;
            }
            // Registers the frame under its name, so the next request for this symbol finds it in
            // the first lookup and needs no sprite.
            cache->addSpriteFrame(frame, frameName);
        }
        frames->addObject(frame);
    }
    return frames;
}

std::vector<std::string> BaseStage::symbolAnimationPictures(int type) {
    std::vector<std::string> pictures;
    const int count = AppSettings::getNumberOfFramesForSymbolAnimation(type, m_sThemeTag);
    const std::string name = getItemNameForSymbolType(type);
    if (name.empty()) return pictures;
    // Numbering starts at 1 and stops before the count: a count of 4 gives the suffixes _1, _2 and
    // _3, and a count of 1 or less gives no pictures.
    for (int i = 1; i < count; ++i) pictures.push_back(Tools::imageNameByStage(name + "_" + std::to_string(i)));
    return pictures;
}

void BaseStage::preloadSymbolAnimationsOnTheme(const std::string& theme) {
    for (int type : AppSettings::getAnimatedSymbolsForTheme(theme)) {
        // Called for its side effect: the lookup fills the sprite frame cache, which keeps the
        // frames after the array is released. A later win then does not have to load them while it
        // is being shown.
        if (Array* frames = getAnimationForSymbol(type)) frames->release();
    }
}

std::string BaseStage::getItemNameForSymbolType(int type) {
    if (type >= NORMAL_SYMBOL1 && type <= NORMAL_SYMBOL10) {
        char name[16];
        // The number is the type value plus one, padded to two digits: type 4 becomes item_05.
        std::snprintf(name, sizeof name, "item_%02d", type + 1);
        return name;
    }
    switch (type) {
        case SCATTER_SYMBOL:
            return "scatter";
        case BONUS_SYMBOL:
            return "bonus";
        case JACKPOT_SYMBOL:
            return "jackpot";
        case WILD_SYMBOL:
            return "wild";
        default:
            // The empty name tells symbolAnimationPictures that this type has no frames.
            return "";
    }
}

// ---- payline nodes and indicators ----------------------------------------------------------------------------

DrawLine* BaseStage::getDrawLine(int index) const {
    // Callers pass a record's line number minus one without checking it, so a line number of 0
    // arrives as -1 and yields null here.
    return index >= 0 && index < kMaxDrawLines ? m_pDrawLines[index] : nullptr;
}

// Creates the payline nodes that do not exist yet, up to the smaller of the line count and the
// array size. Calling it again keeps existing nodes as they are and fills the gaps.
void BaseStage::drawLineMode() {
    const int lines = std::min(m_nMaxLines, kMaxDrawLines);
    // Textures created while the nodes are built default to 16 bits per pixel. The default is set
    // to RGBA8888 after the loop; leaving it out would lower the colour depth of textures created
    // later.
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    for (int i = 0; i < lines; ++i) {
        if (m_pDrawLines[i]) continue;
        DrawLine* node = DrawLine::create();
        if (!node) continue;
        node->m_nLineCount = m_nMaxLines;
        node->m_pLineSystemInfo =
            m_pLineSystemInfoArray && static_cast<size_t>(i) < m_pLineSystemInfoArray->count()
                ? static_cast<LineSystemInfo*>(m_pLineSystemInfoArray->objectAtIndex(static_cast<size_t>(i)))
                : nullptr;
        node->m_nLineIndex = i;
        addChild(node, 5);
        node->m_bDrawEnabled = false;
        // Spreads the nodes in steps of 1.5 around zero so that neighbouring lines do not
        // coincide. With 20 lines, node 0 gets -15, node 10 gets 0 and node 19 gets 13.5.
        node->setLineSystemNum(1.5f * static_cast<float>(i) - 1.5f * static_cast<float>(m_nMaxLines) / 2.f);
        node->setPositionX(Tools::getLeftMargin());
        m_pDrawLines[i] = node;
    }
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
}

void BaseStage::nonVisibleLineSys() {
    for (DrawLine* node : m_pDrawLines) {
        if (!node) continue;
        node->m_bDrawEnabled = false;
        node->m_bWinMode = false;
    }
}

void BaseStage::dispLineSysInfo(int lines) {
    // Hiding everything first makes the call exact: after dispLineSysInfo(3), nodes 0 to 2 are
    // enabled and a node left over from a larger number is not.
    nonVisibleLineSys();
    for (int i = 0; i < lines && i < kMaxDrawLines; ++i) setLineVisible(true, i);
}

void BaseStage::setLineVisible(bool visible, int index) {
    if (DrawLine* node = getDrawLine(index)) node->m_bDrawEnabled = visible;
}

void BaseStage::dispLineInfos() {
    // Fills one side's flags, clearing them first so that positions past the end of the list read
    // as unlit. An indicator is lit when its payline number is within the lines bet: with 9 lines
    // bet, the numbers 4, 9, 10 give lit, lit, unlit. An entry that is not an Integer stays unlit.
    auto light = [this](Array* indices, bool* lit) {
        for (int i = 0; i < kMaxDrawLines; ++i) lit[i] = false;
        if (!indices) return;
        for (size_t i = 0; i < indices->count() && i < static_cast<size_t>(kMaxDrawLines); ++i) {
            auto* number = dynamic_cast<Integer*>(indices->objectAtIndex(i));
            lit[i] = number && number->getValue() <= m_nNumberOfBetLines;
        }
    };
    light(m_pLeftLineIdxs, m_bLeftLineLit);
    light(m_pRightLineIdxs, m_bRightLineLit);
    // The screen's indicator images: both hidden, then the lit or the unlit one of each indicator.
    const size_t leftCount = m_pLeftLineIdxs ? m_pLeftLineIdxs->count() : 0;
    const size_t rightCount = m_pRightLineIdxs ? m_pRightLineIdxs->count() : 0;
    for (int i = 0; i < kMaxDrawLines; ++i) {
        Node* images[4] = {m_pLeftLineMarkers[i], m_pLeftLineMarkersOff[i], m_pRightLineMarkers[i],
                           m_pRightLineMarkersOff[i]};
        for (Node* image : images) {
            if (image) image->setVisible(false);
        }
        // Positions beyond the side's list keep both images hidden, which differs from an unlit
        // indicator, where the off image shows.
        if (static_cast<size_t>(i) < leftCount) {
            if (Node* image = m_bLeftLineLit[i] ? images[0] : images[1]) image->setVisible(true);
        }
        if (static_cast<size_t>(i) < rightCount) {
            if (Node* image = m_bRightLineLit[i] ? images[2] : images[3]) image->setVisible(true);
        }
    }
}

bool BaseStage::isLineIndicatorLit(bool left, int i) const {
    // The index is the indicator's position in its side's list, not a payline number. The answer
    // is as fresh as the last dispLineInfos call.
    if (i < 0 || i >= kMaxDrawLines) return false;
    return left ? m_bLeftLineLit[i] : m_bRightLineLit[i];
}

// ---- scatter fire --------------------------------------------------------------------------------------------

void BaseStage::loadAllFireWalls() {
    for (Node*& slot : m_pScatterFires) {
        // Existing emitters are kept, so the method can be called again; a slot whose emitter
        // could not be made stays null and is tried anew.
        if (slot) continue;
        ParticleSystemQuad* fire = Tools::emitterForName("scatterFire");
        if (!fire) continue;
        fire->setStartSize(25.f);
        fire->setSpeedVar(0.f);
        // Stopped at once, so the emitter waits in the scene without emitting until
        // processScatterAni resets it.
        fire->stopSystem();
        addChild(fire, 14);
        slot = fire;
    }
}

bool BaseStage::isScatterFireBurning(int reel) const {
    return reel >= 1 && reel <= kReelCount && m_bScatterFireBurning[reel - 1];
}

// Lights the border of one column. Reels are numbered from 1 and just 3 to 5 have fires, four
// emitters each: reel 4 with k = 2 uses slot (4 - 3) * 4 + 2 = 6. loadAllFireWalls has to run
// first, since empty slots are skipped; the burning flag is set regardless.
void BaseStage::processScatterAni(int reel) {
    if (reel < 3 || reel > 5) return;
    m_bScatterFireBurning[reel - 1] = true;
    const Vec2 step = PositionSetting::returnStep("symbolStep");
    const float w = step.x;
    const float h = 3.f * step.y;
    const float x = getReelColumnX(reel - 1);
    // The column index counts from 0, and row 1 is the middle of the three rows, so x and y are
    // the centre of the column and the border lies half a width and half a height away.
    const float y = getReelRowY(1);
    const float left = x - w / 2.f, right = x + w / 2.f, bottom = y - h / 2.f, top = y + h / 2.f;
    // Four flames run round the column's border, each starting at another corner or edge middle.
    const Vec2 starts[4] = {Vec2(left, top), Vec2(x, bottom), Vec2(right, bottom), Vec2(left, y)};
    for (int k = 0; k < 4; ++k) {
        auto* fire = dynamic_cast<ParticleSystem*>(m_pScatterFires[(reel - 3) * 4 + k]);
        if (!fire) continue;
        // Ends a loop left from an earlier call; two endless loops on one emitter would both move
        // it.
        fire->stopAllActions();
        fire->setPosition(starts[k]);
        fire->setPositionType(ParticleSystem::PositionType::RELATIVE);
        fire->resetSystem();
        ActionInterval* loop = nullptr;
        // The first two flames run clockwise, the other two counterclockwise. A full side takes 1
        // second and a full horizontal edge 1/3, with halves in proportion, so each round lasts
        // 8/3 seconds and the flames keep their spacing. Each path ends where it began, which lets
        // the endless repeat run without a jump.
        switch (k) {
            case 0:  // top edge, right side down, bottom edge, left side up
                loop = Sequence::create(
                    MoveTo::create(1.f / 3.f, Vec2(right, top)), MoveTo::create(1.f, Vec2(right, bottom)),
                    MoveTo::create(1.f / 3.f, Vec2(left, bottom)), MoveTo::create(1.f, Vec2(left, top)), nullptr);
                break;
            case 1:
                loop = Sequence::create(
                    MoveTo::create(1.f / 6.f, Vec2(left, bottom)), MoveTo::create(1.f, Vec2(left, top)),
                    MoveTo::create(1.f / 3.f, Vec2(right, top)), MoveTo::create(1.f, Vec2(right, bottom)),
                    MoveTo::create(1.f / 6.f, Vec2(x, bottom)), nullptr);
                break;
            case 2:
                loop = Sequence::create(
                    MoveTo::create(1.f, Vec2(right, top)), MoveTo::create(1.f / 3.f, Vec2(left, top)),
                    MoveTo::create(1.f, Vec2(left, bottom)), MoveTo::create(1.f / 3.f, Vec2(right, bottom)), nullptr);
                break;
            default:
                loop = Sequence::create(
                    MoveTo::create(0.5f, Vec2(left, bottom)), MoveTo::create(1.f / 3.f, Vec2(right, bottom)),
                    MoveTo::create(1.f, Vec2(right, top)), MoveTo::create(1.f / 3.f, Vec2(left, top)),
                    MoveTo::create(0.5f, Vec2(left, y)), nullptr);
                break;
        }
        fire->runAction(RepeatForever::create(loop));
    }
}

// Counterpart of processScatterAni for the same reels. It stops both the movement and the emission
// but keeps the emitters in their slots, ready to be reset for the next anticipation.
void BaseStage::removeScatterAni(int reel) {
    if (reel < 3 || reel > 5) return;
    m_bScatterFireBurning[reel - 1] = false;
    for (int k = 0; k < 4; ++k) {
        auto* fire = dynamic_cast<ParticleSystem*>(m_pScatterFires[(reel - 3) * 4 + k]);
        if (!fire) continue;
        fire->stopAllActions();
        fire->stopSystem();
    }
}
