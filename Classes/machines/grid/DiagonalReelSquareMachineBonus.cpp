// The diagonal machine's free spins and bonus games: the winning patterns marked first, the free-spins popup
// and the counter, the chest selection, the bonus game, the bonus win popup and the score's worth in coins.
// Every popup's close goes on once: a close finds its popup by tag, and one that finds none does nothing.

#include <cstdio>

#include "actions/Actions.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusSelectLayer.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "stage/FreeSpinWonLayer.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"

using namespace qx;

namespace {

constexpr GridMachineRewards::FreeSpinRule kFreeSpins = {10, 0, 1, 3};
constexpr GridMachineRewards::BonusRule kBonusWins = {1, {1.0, 5.0, 10.0}};
constexpr const char* kWinSource = "DIAGONAL_REEL_SQUARE_MACHINE_WIN_SOURCE";

}  // namespace

GridMachine::BonusTags DiagonalReelSquareMachine::bonusTags() const {
    // The chest selection and the game it opens share their tag.
    return {kFreeSpinWonLayerTag, kBonusGameTag, kBonusGameTag, kBonusGameZOrder, kBonusWinLayerTag};
}

// Highlights the winning records of one pattern, then runs show. The wait is one second per record
// found, so three records delay show by 3 seconds; with none found the delay is zero and show
// still runs, which keeps the spin from stalling.
void DiagonalReelSquareMachine::markPatternsThenShow(int pattern, const std::function<void()>& show) {
    std::vector<RefPtr<DiagonalReelsPatternWin>> collected;
    for (const auto& record : m_vWinningPatterns) {
        // Null records are skipped here, so collected.size() counts only what is handed on for
        // marking.
        if (record && record->getWinPattern() == pattern) collected.push_back(record);
    }
    markAllMatchingSymbolsInPatternsOneByOne(collected, 1.f);
    runAction(
        Sequence::create(DelayTime::create(static_cast<float>(collected.size())), TZFuncHelper::create(show), nullptr));
}

void DiagonalReelSquareMachine::processFreeSpinsWon() {
    // Lowered before anything else, so it is already down when showScatterRemainingSpinsLayer
    // reaches the end-of-spin check.
    m_bFreeSpinsWon = false;
    if (!m_bVisualMode) {
        showScatterRemainingSpinsLayer();
        return;
    }
    markPatternsThenShow(PATTERN_WINGED_COLUMN, [this] { showScatterWinLayer(); });
}

// Unlike the free spins, the bonus keeps its flag m_bBonusWon up until onBonusEventOver, in which
// both the quiet path and settleBonusWin end.
void DiagonalReelSquareMachine::processBonusWon() {
    if (!m_bVisualMode) {
        // No bonus game runs: the bonus scores a draw and joins the round win at once.
        m_dRoundWin += getActualBonusWinFromBonusScore(GridMachineRewards::simulatedBonusScore());
        refreshWinLabel();
        onBonusEventOver();
        return;
    }
    markPatternsThenShow(PATTERN_CROSS, [this] { showBonusSelectLayer(); });
}

// Worked out anew from m_nFreeSpinPatternCount on each call, so the popup's number and the spins
// added later agree only while that count stays unchanged.
int DiagonalReelSquareMachine::getActualScatterFreeNumberOfSpins() {
    return GridMachineRewards::freeSpinsForTriggers(m_nFreeSpinPatternCount, kFreeSpins);
}

void DiagonalReelSquareMachine::showScatterWinLayer() {
    const int spins = getActualScatterFreeNumberOfSpins();
    FreeSpinWonLayer* layer = FreeSpinWonLayer::create();
    // The popup only announces the spins; they are added in showScatterRemainingSpinsLayer, so a
    // missing popup has to go there directly or the win would be lost.
    if (!layer) {
        SmartLogger::log("DiagonalReelSquareMachine::showScatterWinLayer - no free-spins popup: the spins are added");
        showScatterRemainingSpinsLayer();
        return;
    }
    layer->setTag(kFreeSpinWonLayerTag);
    layer->registerResponder(this, callfunc_selector(DiagonalReelSquareMachine::onFreeSpinWonLayerClosed));
    // Starts at 0.7 of full size; the ScaleTo at the end grows it in 0.15 seconds.
    layer->setScale(0.7f);
    addChild(layer, kFreeSpinZOrder);
    layer->show();
    char text[16];
    std::snprintf(text, sizeof(text), "%d", spins);
    Dictionary* parameters = GridMachineRewards::numbers({{"bet", m_dBet}, {"total_bet", m_dTotalBet}});
    parameters->setObject(String::create(text), "freeSpins");
    parameters->setObject(String::create(kWinSource), "winSource");
    AnalyticX::reportQXEvent("SCATTER", getCurrentOddsID(), "parameters", parameters);
    layer->setLabel(spins);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playScatterWinEffect();
    layer->runAction(ScaleTo::create(0.15f, 1.f));
}

void DiagonalReelSquareMachine::showScatterRemainingSpinsLayer() {
    // Added, not assigned, so spins won during free spins extend the run: 4 left and 10 won make
    // 14. The check below runs in both modes because it carries the spin on.
    m_nFreeSpinsRemaining += getActualScatterFreeNumberOfSpins();
    if (m_bVisualMode) {
        GridMachineRewards::showFreeSpinCounter(this, m_pFreeSpinCounter, m_nFreeSpinsRemaining, kFreeSpinZOrder);
    }
    checkIfPreEndOfSpinEventShouldfire();
}

void DiagonalReelSquareMachine::refreshFreeSpinCounter() {
    GridMachineRewards::refreshFreeSpinCounter(m_pFreeSpinCounter, m_nFreeSpinsRemaining);
}

void DiagonalReelSquareMachine::dispBonusWinLayer(int score) {
    // Has to come first: the report and the popup below read m_dBonusWinShown. While the popup is
    // open the win stays there and roundWinOwed counts it from that field.
    startBonusWin(score);
    Dictionary* parameters =
        GridMachineRewards::numbers({{"bonusWin", m_dBonusWinShown}, {"bet", m_dBet}, {"total_bet", m_dTotalBet}});
    parameters->setObject(Integer::create(m_nBonusPatternCount), "bonusSymbols");
    parameters->setObject(Integer::create(score), "bonusScore:");
    parameters->setObject(String::create(GridMachineRewards::bonusName(m_nChosenBonus)), "bonusName");
    parameters->setObject(String::create(kWinSource), "winSource");
    AnalyticX::reportQXEvent("BONUS_RESULT", getCurrentOddsID(), "parameters", parameters);
    if (GridMachineRewards::openBonusWinPopup(this, m_nChosenBonus, m_dBonusWinShown,
                                              callfunc_selector(DiagonalReelSquareMachine::removeBonusWinLayer),
                                              kBonusWinLayerTag, kBonusWinZOrder)) {
        return;
    }
    SmartLogger::log("DiagonalReelSquareMachine::dispBonusWinLayer - no bonus win popup: the win is added at once");
    settleBonusWin();
}

double DiagonalReelSquareMachine::getActualBonusWinFromBonusScore(int score) {
    return GridMachineRewards::bonusWinForScore(getBetInCoins(), score, m_nBonusPatternCount, kBonusWins,
                                                m_nFreeSpinsRemaining > 0);
}

void DiagonalReelSquareMachine::settleBonusWin() {
    // Out of the popup and into the round's win: owed once, as the round's.
    m_dRoundWin += m_dBonusWinShown;
    // roundWinOwed adds this field to the round's win, so leaving it would count the bonus twice.
    // With a landing win of 300 on the label and a bonus of 200, 500 is owed before and after the
    // move.
    m_dBonusWinShown = 0.0;
    refreshWinLabel();
    onBonusEventOver();
}

void DiagonalReelSquareMachine::onBonusEventOver() {
    // Cleared here as well, since processBonusWon comes straight here without settleBonusWin. Both
    // fields are reset before the check, which may move the spin on at once.
    m_dBonusWinShown = 0.0;
    m_bBonusWon = false;
    checkIfPreEndOfSpinEventShouldfire();
}
