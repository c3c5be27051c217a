// The video-poker bets: eleven coin bets, the highest the level allows, the index saved from one launch to
// the next, the bet buttons and the bet label's colour.

#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/SoundHelper.h"

using namespace qx;

const int pokerBetArray[kPokerBetCount] = {5000,    10000,   20000,    50000,    100000,   500000,
                                           1000000, 5000000, 10000000, 50000000, 500000000};
const int pokerLevelRaiseBetArray[kPokerBetCount] = {13, 16, 30, 40, 50, 70, 100, 150, 200, 250, 300};

int VideoPokerLayer::maxBetIndexForLevel(int level) {
    int count = 0;
    for (int k = 1; k < kPokerBetCount; ++k) count += pokerLevelRaiseBetArray[k] <= level ? 1 : 0;
    return count;
}

void VideoPokerLayer::calculateMaxBetIndex() {
    maxBetIndex = maxBetIndexForLevel(g_nLevel);
}

void VideoPokerLayer::calcBet() {
    // The index is kept within the table wherever it comes from (a saved value is checked when read).
    if (betIndex < 0 || betIndex >= kPokerBetCount) betIndex = 0;
    currentBet = pokerBetArray[betIndex];
    betSum = currentBet;
    followNoMoneyChance();
}

void VideoPokerLayer::refreshBetLabelWithCurrentBetIndexValue() {
    if (!betLabel || betIndex < 0 || betIndex >= kPokerBetCount) return;
    betLabel->setString(
        ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(pokerBetArray[betIndex]));
}

bool VideoPokerLayer::canAffordCurrentBet() const {
    return Wallet::balanceOf(0) >= static_cast<double>(currentBet);
}

void VideoPokerLayer::updateBetLabelDisplay() {
    if (!betLabel) return;
    betLabel->setColor(canAffordCurrentBet() ? Color3B(255, 255, 255) : Color3B(255, 0, 0));
}

void VideoPokerLayer::saveCurrentBet() {
    AppSettings::setLineBetIndexForVideoPoker(betIndex);
}

void VideoPokerLayer::updatePlusMinusButtonsStates() {
    const auto show = [](Node* node, bool visible) {
        if (node) node->setVisible(visible);
    };
    show(betMinusButton, betIndex > 0);
    show(betMinusDisabled, betIndex == 0);
    show(betPlusButton, betIndex < maxBetIndex);
    show(betPlusDisabled, betIndex == maxBetIndex);
    // A higher bet exists that the level does not allow yet.
    show(betPlusLock, betIndex == maxBetIndex && betIndex < kPokerBetCount - 1);
    saveCurrentBet();
}

void VideoPokerLayer::setPreviousBet() {
    const int saved = AppSettings::getLineBetIndexForVideoPoker();
    // Read as unsigned: a negative index is out of the table as much as one past its end.
    if (static_cast<unsigned>(saved) >= static_cast<unsigned>(kPokerBetCount)) {
        SmartLogger::log("VideoPokerLayer::setPreviousBet - the saved bet index %d is not in the table: bet 0", saved);
        betIndex = 0;
    } else {
        betIndex = saved;
    }
    calcBet();
    refreshBetLabelWithCurrentBetIndexValue();
    updatePlusMinusButtonsStates();
}

void VideoPokerLayer::onBetMinus(Ref*) {
    if (!menuAndBetButtonsEnabled) return;
    if (betIndex > 0) {
        --betIndex;
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("button_decrease.mp3", kThemeTag);
    }
    calcBet();
    refreshBetLabelWithCurrentBetIndexValue();
    updatePlusMinusButtonsStates();
}

void VideoPokerLayer::onBetPlus(Ref*) {
    if (!menuAndBetButtonsEnabled) return;
    if (betIndex < maxBetIndex) {
        ++betIndex;
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect("button_increase.mp3", kThemeTag);
    }
    calcBet();
    refreshBetLabelWithCurrentBetIndexValue();
    updatePlusMinusButtonsStates();
}

void VideoPokerLayer::setCurrentBetCurrencyType(int type) {
    g_eBetCurrencyType = type;
}
