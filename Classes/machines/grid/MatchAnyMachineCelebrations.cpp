// The match-any machine's win celebrations after the payment (big, mega, Vellora, by the round win over the
// bet in coins) and the win jingle of each explosion step.

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/MatchAnyMachine.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

// Only a lower bound is tested here and in the two checks below, so one win can pass several of
// them, and the caller has to ask for the highest tier first.
bool MatchAnyMachine::hasBigWin() {
    return GridMachineRewards::winRatio(m_dCurrentWin, getBetInCoins()) >= kBigWinRatio;
}

bool MatchAnyMachine::hasMegaWin() {
    return GridMachineRewards::winRatio(m_dCurrentWin, getBetInCoins()) >= kMegaWinRatio;
}

bool MatchAnyMachine::hasVelloraWin() {
    return GridMachineRewards::winRatio(m_dCurrentWin, getBetInCoins()) >= kVelloraWinRatio;
}

// Takes exactly one way. Without a tier the end-of-spin check runs at once; with one, the disp
// method runs it when nothing is shown, or leaves the end of the spin to the layer and its
// onWinScreenClosed callback.
void MatchAnyMachine::showWinCelebrationOrGoOn() {
    if (hasVelloraWin()) {
        // Counted before the layer is tried, so the session's count also covers wins without
        // visuals.
        ++m_nSessionVelloraWins;
        dispVelloraWinLayer();
    } else if (hasMegaWin()) {
        ++m_nSessionMegaWins;
        dispMegaWinLayer();
    } else if (hasBigWin()) {
        ++m_nSessionBigWins;
        dispBigWinLayer();
    } else {
        checkIfPostEndOfSpinEventShouldfire();
    }
}

void MatchAnyMachine::dispBigWinLayer() {
    Tools::logEvent("Got Big Win");
    // Reported before the visual-mode test, so a win that is never shown still reaches the
    // statistics.
    AnalyticX::reportQXEvent(
        "BIG_WIN", getCurrentOddsID(), "parameters",
        GridMachineRewards::numbers({{"winAmount", m_dCurrentWin}, {"bet", m_dBet}, {"total_bet", m_dTotalBet}}));
    if (!m_bVisualMode) {
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    playAnimationOnBigWin();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBigWinSound();
    Node* layer = GridMachineRewards::createWinCelebration(GridMachineRewards::kBigWinTier, m_dCurrentWin,
                                                           callfunc_selector(MatchAnyMachine::onWinScreenClosed));
    if (layer) {
        layer->setPositionX(Tools::getLeftMargin());
        layer->setScale(0.7f);
        layer->runAction(ScaleTo::create(0.15f, 1.f));
    }
    openWinCelebration(layer, GridMachineRewards::kBigWinTier);
}

void MatchAnyMachine::dispMegaWinLayer() {
    Tools::logEvent("Got Mega Win");
    // The win and the total bet each go out under two keys with the same value; a change to one of
    // a pair belongs in the other too.
    AnalyticX::reportQXEvent("MEGA_WIN", getCurrentOddsID(), "parameters",
                             GridMachineRewards::numbers({{"winAmount", m_dCurrentWin},
                                                          {"win_amount", m_dCurrentWin},
                                                          {"bet", m_dBet},
                                                          {"total_bet", m_dTotalBet},
                                                          {"totalBet", m_dTotalBet}}));
    if (!m_bVisualMode) {
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    // The character has no celebration above huge, so mega and Vellora wins share it.
    playAnimationOnHugeWin();
    Node* layer = GridMachineRewards::createWinCelebration(GridMachineRewards::kMegaWinTier, m_dCurrentWin,
                                                           callfunc_selector(MatchAnyMachine::onWinScreenClosed));
    if (layer) layer->setPositionX(Tools::getLeftMargin());
    openWinCelebration(layer, GridMachineRewards::kMegaWinTier);
}

void MatchAnyMachine::dispVelloraWinLayer() {
    Tools::logEvent("Got Vellora Win");
    // The second key is winamount in lower case here, not winAmount as for the smaller tiers;
    // renaming it would change what the event reports.
    AnalyticX::reportQXEvent("VELLORA_WIN", getCurrentOddsID(), "parameters",
                             GridMachineRewards::numbers({{"win_amount", m_dCurrentWin},
                                                          {"winamount", m_dCurrentWin},
                                                          {"bet", m_dBet},
                                                          {"totalBet", m_dTotalBet},
                                                          {"total_bet", m_dTotalBet}}));
    SmartLogger::log("Got vellora Win");
    if (!m_bVisualMode) {
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    playAnimationOnHugeWin();
    Node* layer = GridMachineRewards::createWinCelebration(GridMachineRewards::kVelloraWinTier, m_dCurrentWin,
                                                           callfunc_selector(MatchAnyMachine::onWinScreenClosed));
    // Placed at the origin, without the left margin the other two tiers use.
    if (layer) layer->setPosition(Vec2(0.f, 0.f));
    openWinCelebration(layer, GridMachineRewards::kVelloraWinTier);
}

// The shared last step for the three tiers. The tier has to be a GridMachineRewards::WinTier
// value, as it is cast back to one to choose the notification.
void MatchAnyMachine::openWinCelebration(Node* layer, int tier) {
    if (!layer) {
        // Without its layer the spin must still end.
        SmartLogger::log("MatchAnyMachine::openWinCelebration - no celebration layer: the spin goes on");
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    layer->setTag(kWinCelebrationTag);
    addChild(layer, kWinCelebrationZOrder);
    // Posted after the layer is added and tagged, so a listener that reacts at once can already
    // find it.
    NotificationCenter::getInstance()->postNotification(
        GridMachineRewards::winTierNotification(static_cast<GridMachineRewards::WinTier>(tier)), Dictionary::create());
}

int MatchAnyMachine::winCelebrationTag() const {
    return kWinCelebrationTag;
}

void MatchAnyMachine::playWinSound() {
    if (!m_bVisualMode) return;
    // Taken from the whole win so far, not from the latest explosion alone, so the ratio rises as
    // a chain of explosions pays more.
    const auto ratio = static_cast<float>(GridMachineRewards::winRatio(m_dCurrentWin, getBetInCoins()));
    GridMachineRewards::playWinJingle(GridMachineRewards::winJingle(ratio, 40.f, 100.f), "");
}
