// The diagonal machine's win celebrations after the payment (big, mega, Vellora, by the round win over the
// bet in coins) and the win jingle of the spin's wins.

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"

using namespace qx;

namespace {

// Built from the constants that hasBigWin, hasMegaWin and hasVelloraWin compare with, so the tier
// picked and the three tests move together.
constexpr GridMachineRewards::WinThresholds kThresholds = {DiagonalReelSquareMachine::kBigWinRatio,
                                                           DiagonalReelSquareMachine::kMegaWinRatio,
                                                           DiagonalReelSquareMachine::kVelloraWinRatio};

}  // namespace

// The three tests each check only their own lower bound and can be true together;
// winScreenForRatio picks one tier. The ratio is the round win over the bet in coins: 5000 won on
// a bet of 250 gives 20. Bonus wins count once settleBonusWin has added them to m_dRoundWin.
bool DiagonalReelSquareMachine::hasBigWin() const {
    return GridMachineRewards::winRatio(m_dRoundWin, getBetInCoins()) >= kBigWinRatio;
}

bool DiagonalReelSquareMachine::hasMegaWin() const {
    return GridMachineRewards::winRatio(m_dRoundWin, getBetInCoins()) >= kMegaWinRatio;
}

bool DiagonalReelSquareMachine::hasVelloraWin() const {
    return GridMachineRewards::winRatio(m_dRoundWin, getBetInCoins()) >= kVelloraWinRatio;
}

// The returned words are what showWinScreen compares with and what openWinCelebration stores, so a
// new tier needs the same word in all three. An empty string means the win is below the big tier.
std::string DiagonalReelSquareMachine::winScreenForRatio(double ratio) const {
    switch (GridMachineRewards::winTier(ratio, kThresholds)) {
        case GridMachineRewards::kVelloraWinTier:
            return "vellora";
        case GridMachineRewards::kMegaWinTier:
            return "mega";
        case GridMachineRewards::kBigWinTier:
            return "big";
        default:
            return "";
    }
}

void DiagonalReelSquareMachine::showWinScreen(const std::string& which) {
    if (which == "vellora") {
        dispVelloraWinLayer();
    } else if (which == "mega") {
        dispMegaWinLayer();
    } else if (which == "big") {
        dispBigWinLayer();
    } else {
        // No celebration means no close to wait for, so the spin is carried on here; an unknown
        // word ends up here too.
        checkIfPostEndOfSpinEventShouldfire();
    }
}

void DiagonalReelSquareMachine::dispBigWinLayer() {
    // Reported before the mode test, so a spin without visuals is counted as well.
    AnalyticX::reportQXEvent(
        "BIG_WIN", getCurrentOddsID(), "parameters",
        GridMachineRewards::numbers({{"winAmount", m_dRoundWin}, {"bet", m_dBet}, {"total_bet", m_dTotalBet}}));
    // Without visuals no layer opens whose close would continue the spin, so it continues from
    // here.
    if (!m_bVisualMode) {
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBigWinSound();
    Node* layer = GridMachineRewards::createWinCelebration(
        GridMachineRewards::kBigWinTier, m_dRoundWin, callfunc_selector(DiagonalReelSquareMachine::onWinScreenClosed));
    // A null layer is passed on as it is: openWinCelebration deals with it. Only the entrance from
    // 0.7 to full size in 0.15 seconds needs a layer.
    if (layer) {
        layer->setScale(0.7f);
        layer->runAction(ScaleTo::create(0.15f, 1.f));
    }
    openWinCelebration(layer, GridMachineRewards::kBigWinTier, "big");
}

void DiagonalReelSquareMachine::dispMegaWinLayer() {
    // The win and the total bet go out under two spellings each, with equal values; a change to
    // one must be made to its twin. The big win's report uses winAmount and total_bet alone.
    AnalyticX::reportQXEvent("MEGA_WIN", getCurrentOddsID(), "parameters",
                             GridMachineRewards::numbers({{"winamount", m_dRoundWin},
                                                          {"win_amount", m_dRoundWin},
                                                          {"bet", m_dBet},
                                                          {"totalBet", m_dTotalBet},
                                                          {"total_bet", m_dTotalBet}}));
    if (!m_bVisualMode) {
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    openWinCelebration(
        GridMachineRewards::createWinCelebration(GridMachineRewards::kMegaWinTier, m_dRoundWin,
                                                 callfunc_selector(DiagonalReelSquareMachine::onWinScreenClosed)),
        GridMachineRewards::kMegaWinTier, "mega");
}

void DiagonalReelSquareMachine::dispVelloraWinLayer() {
    AnalyticX::reportQXEvent("VELLORA_WIN", getCurrentOddsID(), "parameters",
                             GridMachineRewards::numbers({{"winamount", m_dRoundWin},
                                                          {"win_amount", m_dRoundWin},
                                                          {"bet", m_dBet},
                                                          {"total_bet", m_dTotalBet},
                                                          {"totalBet", m_dTotalBet}}));
    SmartLogger::log("Got vellora Win");
    if (!m_bVisualMode) {
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    // The layer gets onWinScreenClosed as its callback, so the spin is not carried on in this
    // method once the layer opens.
    openWinCelebration(
        GridMachineRewards::createWinCelebration(GridMachineRewards::kVelloraWinTier, m_dRoundWin,
                                                 callfunc_selector(DiagonalReelSquareMachine::onWinScreenClosed)),
        GridMachineRewards::kVelloraWinTier, "vellora");
}

void DiagonalReelSquareMachine::openWinCelebration(Node* layer, int tier, const char* which) {
    if (!layer) {
        // Without its layer the spin must still end.
        SmartLogger::log("DiagonalReelSquareMachine::openWinCelebration - no celebration layer: the spin goes on");
        checkIfPostEndOfSpinEventShouldfire();
        return;
    }
    // The name is stored and the layer added before the notification goes out, so a listener
    // acting on it at once finds both in place.
    m_sShownWinScreen = which;
    layer->setTag(kWinCelebrationTag);
    addChild(layer, kWinCelebrationZOrder);
    const char* name = GridMachineRewards::winTierNotification(static_cast<GridMachineRewards::WinTier>(tier));
    Dictionary* info = Dictionary::create();
    info->setObject(String::create(name), "notificationName");
    NotificationCenter::getInstance()->postNotification(name, info);
}

int DiagonalReelSquareMachine::winCelebrationTag() const {
    return kWinCelebrationTag;
}

void DiagonalReelSquareMachine::onWinScreenClosing() {
    m_sShownWinScreen.clear();
}

void DiagonalReelSquareMachine::playWinSound() {
    if (!m_bWinSoundOn) return;
    // The jingle is chosen by the same ratio as the celebrations but with its own limits, 200 and
    // 400, so changing kThresholds leaves the sound alone.
    const auto ratio = static_cast<float>(GridMachineRewards::winRatio(m_dRoundWin, getBetInCoins()));
    GridMachineRewards::playWinJingle(GridMachineRewards::winJingle(ratio, 200.f, 400.f), "Sound/AllSound/");
}
