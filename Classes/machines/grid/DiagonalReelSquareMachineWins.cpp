// The diagonal machine from the reels' stop to the next spin: the wins summed, the win show (copies of
// the winning symbols pulsing above the darkened board), the bonus and free spins when a special pattern
// won, the payment, the win screen by the size of the win, the spin report and the next spin.

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/LastSpinResultData.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "net/TaskManager.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The wait between landing and the end-of-spin steps, giving the win show time to be seen: 2 s for
// a bonus or free spin pattern, half a second for other wins.
constexpr float kSpecialWinDelay = 2.f;
constexpr float kWinDelay = 0.5f;
constexpr float kNextSpinDelay = 0.5f;
// About 71% opaque (180 of 255), so the board stays visible under the overlay.
constexpr GLubyte kDarkOpacity = 180;
constexpr float kFadeTime = 0.45f;

}  // namespace

// Headless, everything runs within this call. On screen the next step comes through an action,
// even with no win and a delay of 0.
void DiagonalReelSquareMachine::processMatchingSymbols() {
    m_vWinningPatterns = gatherMatchingSymbolsInPatterns();
    if (!m_bVisualMode) {
        if (!m_vWinningPatterns.empty()) addMatchingSymbolsToWin(m_vWinningPatterns);
        checkIfPreEndOfSpinEventShouldfire();
        return;
    }
    float delay = 0.f;
    if (!m_vWinningPatterns.empty()) {
        addMatchingSymbolsToWin(m_vWinningPatterns);
        playWinSound();
        // addMatchingSymbolsToWin sets m_bSpecialPatternWon, so it has to run before this line and
        // before the show, which reads the flags too.
        delay = m_bSpecialPatternWon ? kSpecialWinDelay : kWinDelay;
        startWinCoroutineOnMatchingSymbols(m_vWinningPatterns);
    }
    runAction(Sequence::create(DelayTime::create(delay),
                               TZFuncHelper::create([this] { checkIfPreEndOfSpinEventShouldfire(); }), nullptr));
}

// Sums the wins and counts the special patterns. Two crosses and one winged column give a bonus
// count of 2 and a free spin count of 1, with both flags set.
void DiagonalReelSquareMachine::addMatchingSymbolsToWin(const std::vector<RefPtr<DiagonalReelsPatternWin>>& records) {
    for (const auto& record : records) {
        addToRoundWin(record.get());
        if (!record) continue;
        if (record->getWinPattern() == PATTERN_CROSS) {
            m_bBonusWon = true;
            ++m_nBonusPatternCount;
        } else if (record->getWinPattern() == PATTERN_WINGED_COLUMN) {
            m_bFreeSpinsWon = true;
            ++m_nFreeSpinPatternCount;
        }
    }
    m_bSpecialPatternWon = m_bBonusWon || m_bFreeSpinsWon;
}

void DiagonalReelSquareMachine::startWinCoroutineOnMatchingSymbols(
    const std::vector<RefPtr<DiagonalReelsPatternWin>>& records) {
    // The previous show is stopped first, or two repeating shows would pulse over each other.
    if (m_pWinShowAction) stopAction(m_pWinShowAction.get());
    // The lambda holds its own copy of the records, which keeps the patterns alive after
    // m_vWinningPatterns is replaced.
    auto darken = TZFuncHelper::create([this, records] {
        if (m_pDarkeningOverlay) {
            m_pDarkeningOverlay->setVisible(true);
            m_pDarkeningOverlay->runAction(FadeTo::create(kFadeTime, kDarkOpacity));
        }
        markAllMatchingSymbols(records, 1.5f);
    });
    Action* show = nullptr;
    // A special win darkens and pulses once, as the bonus or the free spins take over next. Other
    // wins repeat until the next spin stops them.
    if (m_bBonusWon || m_bFreeSpinsWon) {
        show = darken;
    } else {
        const float n = static_cast<float>(records.size());
        // One round takes 1.6 + n * 1.1 + 1 s, or 5.9 s for three patterns. The joint pulse lasts
        // 1.5 s, so its copies are gone before the patterns are shown one by one at 1.6 s.
        show = RepeatForever::create(Sequence::create(
            darken, DelayTime::create(1.6f),
            TZFuncHelper::create([this, records] { markAllMatchingSymbolsInPatternsOneByOne(records, 1.1f); }),
            DelayTime::create(n * 1.1f), TZFuncHelper::create([this] {
                if (m_pDarkeningOverlay) m_pDarkeningOverlay->runAction(FadeTo::create(kFadeTime, 0));
            }),
            DelayTime::create(1.f), nullptr));
    }
    // Kept so that stopWinCoroutineIfRunning can reach the show later.
    m_pWinShowAction = show;
    if (show) runAction(show);
}

void DiagonalReelSquareMachine::markAllMatchingSymbols(const std::vector<RefPtr<DiagonalReelsPatternWin>>& records,
                                                       float t) {
    for (const auto& record : records) {
        if (record) markAllMatchingSymbolsInPattern(record->getSymbols(), t);
    }
}

// Pulses copies on the overlay and leaves the symbols on the reels untouched. Symbols without a
// picture are skipped.
void DiagonalReelSquareMachine::markAllMatchingSymbolsInPattern(const std::vector<DiagonalReelSymbol*>& symbols,
                                                                float t) {
    if (!m_pDarkeningOverlay) return;
    for (DiagonalReelSymbol* symbol : symbols) {
        if (!symbol || !symbol->getSprite()) continue;
        Sprite* picture = symbol->getSprite();
        // The tag identifies the symbol, so one shared by two patterns reuses its copy instead of
        // getting a second on top.
        const int tag = getUniqueSymbolNumber(symbol);
        Node* copy = m_pDarkeningOverlay->getChildByTag(tag);
        if (!copy) {
            Sprite* sprite = Sprite::createWithTexture(picture->getTexture());
            if (!sprite) continue;
            sprite->setContentSize(picture->getContentSize());
            sprite->setTag(tag);
            sprite->setRotation(symbol->getRotation());
            sprite->setScale(symbol->getScale());
            // Picture and overlay have different parents, so the position goes through world space
            // to land exactly over the original.
            const Vec2 world = picture->getParent()->convertToWorldSpace(picture->getPosition());
            sprite->setPosition(m_pDarkeningOverlay->convertToNodeSpace(world));
            m_pDarkeningOverlay->addChild(sprite);
            copy = sprite;
        }
        // The pulse is relative to the symbol's own scale: at 0.5 it grows to 0.525 and returns to
        // 0.5. The three parts add up to t, after which the copy removes itself.
        const float fit = symbol->getScale();
        copy->runAction(Sequence::create(ScaleTo::create(0.3f * t, 1.05f * fit), DelayTime::create(0.4f * t),
                                         ScaleTo::create(0.3f * t, fit), RemoveSelf::create(true), nullptr));
    }
}

// Pattern k starts after k * (t + 0.1) s; at t = 1.1 that is 0, 1.2 and 2.4 s.
void DiagonalReelSquareMachine::markAllMatchingSymbolsInPatternsOneByOne(
    const std::vector<RefPtr<DiagonalReelsPatternWin>>& records, float t) {
    // These delayed marks are separate actions on the machine, so stopping m_pWinShowAction does
    // not cancel them. The number remembered here makes them do nothing once the show has been
    // stopped.
    const unsigned generation = m_nWinShowGeneration;
    for (size_t k = 0; k < records.size(); ++k) {
        RefPtr<DiagonalReelsPatternWin> record = records[k];
        runAction(Sequence::create(DelayTime::create(static_cast<float>(k) * (t + 0.1f)),
                                   TZFuncHelper::create([this, record, t, generation] {
                                       // A mark of a show that has stopped belongs to an earlier board.
                                       if (generation != m_nWinShowGeneration || !record) return;
                                       markAllMatchingSymbolsInPattern(record->getSymbols(), t);
                                   }),
                                   nullptr));
    }
}

void DiagonalReelSquareMachine::stopWinCoroutineIfRunning() {
    ++m_nWinShowGeneration;
    if (m_pDarkeningOverlay) {
        // Stopped before the opacity is set, or a fade still running would change it again.
        m_pDarkeningOverlay->stopAllActions();
        m_pDarkeningOverlay->setVisible(false);
        m_pDarkeningOverlay->setOpacity(0);
        m_pDarkeningOverlay->removeAllChildrenWithCleanup(true);
    }
    if (m_pWinShowAction) {
        // A special win's show runs once and may already have ended, hence the check before
        // stopping it.
        if (!m_pWinShowAction->isDone()) stopAction(m_pWinShowAction.get());
        m_pWinShowAction = nullptr;
    }
}

// The bonus has precedence: with both won, only the bonus is started from here. Without either,
// the spin goes straight to payment.
void DiagonalReelSquareMachine::checkIfPreEndOfSpinEventShouldfire() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    if (m_bBonusWon) {
        processBonusWon();
        return;
    }
    if (m_bFreeSpinsWon) {
        processFreeSpinsWon();
        return;
    }
    if (m_bSpecialPatternWon) startWinCoroutineOnMatchingSymbols(m_vWinningPatterns);
    onSpinEnded();
}

void DiagonalReelSquareMachine::onSpinEnded() {
    // With the removal of the record that owed it.
    payRoundWin("DiagonalReelSquareMachine::onSpinEnded win");
    // The win is measured against the bet in coins, so gem and black diamond bets are rated on the
    // same scale.
    const std::string screen = winScreenForRatio(GridMachineRewards::winRatio(m_dRoundWin, getBetInCoins()));
    if (!screen.empty()) {
        showWinScreen(screen);
        // Leaves the level-up and the next spin for later, so they do not start behind the win
        // screen.
        return;
    }
    checkIfPostEndOfSpinEventShouldfire();
}

void DiagonalReelSquareMachine::checkIfPostEndOfSpinEventShouldfire() {
    // A level-up that is due comes before the next spin, so an automatic run pauses for it.
    if (m_bLevelUpDue) {
        onLevelUp();
        return;
    }
    onNextSpinActionAvailable();
}

void DiagonalReelSquareMachine::onNextSpinActionAvailable() {
    // Cleared before the next spin is scheduled, since simulateSpin refuses to start while it is
    // set.
    m_bSpinInProgress = false;
    // Simulated spins are not reported.
    LastSpinResultData* report = m_bVisualMode ? LastSpinResultData::create() : nullptr;
    if (report) {
        report->setWinAmount(m_dRoundWin);
        report->setTotalBet(m_dTotalBet);
        report->setOriginalTotalBet(m_dTotalBet);
        report->setLines(m_nLineCount);
        report->setOddsID(m_sOddsId);
        if (TaskManager* tasks = TaskManager::getTaskManager())
            tasks->reportLastSpinResult(g_sCurrentTheme, report, "");
    }
    // Free spins follow one another even with auto spin off. Touch stays off between such spins
    // and returns only when none is due.
    if (m_nFreeSpinsRemaining > 0 || m_bAutoSpin) {
        Action* next = Sequence::create(DelayTime::create(kNextSpinDelay),
                                        TZFuncHelper::create([this] { simulateSpin(); }), nullptr);
        next->setTag(kNextSpinActionTag);
        runAction(next);
        return;
    }
    switchTouch(true);
}
