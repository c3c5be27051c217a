// The steps both grid machines take the same way: the hint, the music and the save; the level progress text
// and the tooltips' switches; the bet index's range, the bet and the bet buttons; the shown gem and
// black-diamond counts and the wallet's steps; the touches; the round's owed win and the win label; the
// out-of-coins popup's close, the watch over its pictures and the store's close.

#include "machines/grid/GridMachine.h"

#include <string>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineBets.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/MenuItem.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string amountText(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

}  // namespace

void GridMachine::updateGemsDisplay() {
    if (m_lShownGems == g_rMyGems) return;
    m_lShownGems = GridMachineBets::nextShownCount(m_lShownGems, g_rMyGems);
    dispGemsLabel(static_cast<long>(m_lShownGems));
}

void GridMachine::updateBlackDiamondDisplay() {
    if (m_lShownBlackDiamonds == g_rMyBlackDiamonds) return;
    m_lShownBlackDiamonds = GridMachineBets::nextShownCount(m_lShownBlackDiamonds, g_rMyBlackDiamonds);
    dispBlackDiamondLabel(static_cast<long>(m_lShownBlackDiamonds));
}

void GridMachine::addToBalanceAndSave(double amount) {
    Wallet::addToBalance(amount, (std::string(m_pName) + "::addToBalanceAndSave").c_str());
}

void GridMachine::addToGemsAndSave(double amount) {
    GridMachineBets::addGemsAndSave(amount, (std::string(m_pName) + "::addToGemsAndSave").c_str());
}

void GridMachine::addToBlackDiamondsAndSave(long long amount) {
    Wallet::addToBlackDiamonds(amount, (std::string(m_pName) + "::addToBlackDiamondsAndSave").c_str());
}

void GridMachine::calculateMaxBetIndex() {
    GridMachineBets::maxBetIndexForLevel(m_nBetCurrency, g_nLevel, m_nMaxBetIndex);
}

int GridMachine::getMaxBetIndexAllowed() const {
    if (m_nBetCurrency < CURRENCY_COINS || m_nBetCurrency > CURRENCY_BLACK_DIAMONDS) return 0;
    const int cap = GridMachineBets::currencyCap(m_nBetCurrency);
    return m_nMaxBetIndex < cap ? m_nMaxBetIndex : cap;
}

int GridMachine::getMinBetIndexAllowed() const {
    if (m_nBetCurrency == CURRENCY_GEMS || m_nBetCurrency == CURRENCY_BLACK_DIAMONDS) {
        return AppSettings::getMinBetIdxByStage(g_sCurrentTheme);
    }
    return coinMinBetIndex();
}

void GridMachine::setCurrentBetFromBetIndexArray() {
    double bet = 0.0;
    if (!GridMachineBets::betAt(m_nBetCurrency, m_nBetIndex, bet)) return;
    m_dBet = bet;
    m_dTotalBet = GridMachineBets::totalBetFor(m_nBetCurrency, bet, m_nLineCount);
    onBetSet();
    followNoMoneyChance();
}

void GridMachine::followNoMoneyChance() {
    if (!m_noMoneyPictures) return;
    // Only a coin bet the balance cannot pay opens the out-of-coins popup.
    m_noMoneyPictures->follow(g_rMyBalance, m_nBetCurrency == CURRENCY_COINS ? m_dTotalBet : 0.0);
}

void GridMachine::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (!m_noMoneyPictures) m_noMoneyPictures = StoreHooks::get().watchNoMoneyPictures();
    followNoMoneyChance();
}

void GridMachine::onExitTransitionDidStart() {
    m_noMoneyPictures.reset();
    Layer::onExitTransitionDidStart();
}

void GridMachine::updateButtonsBetState() {
    GridMachineBets::setBetButtons(m_pBetMinusButton, m_pBetPlusButton, m_bTouchEnabled, m_nBetIndex,
                                   getMinBetIndexAllowed(), getMaxBetIndexAllowed());
    updateBetPlusLockStateDueToLevel();
}

void GridMachine::updateBetPlusLockStateDueToLevel() {
    if (m_pBetPlusLock) m_pBetPlusLock->setVisible(isBetPlusLockShouldAppear());
}

bool GridMachine::isBetPlusLockShouldAppear() {
    const bool plusOn = m_pBetPlusButton ? m_pBetPlusButton->isEnabled() : false;
    return GridMachineBets::isBetPlusLockShown(m_nBetCurrency, plusOn, m_nBetIndex, m_nMaxBetIndex);
}

void GridMachine::removeFromBalance(double amount) {
    m_dDisplayedBalance =
        GridMachineBets::takeFromBalance(amount, (std::string(m_pName) + "::removeFromBalance").c_str());
    if (m_pLblBalance) m_pLblBalance->setString(amountText(m_dDisplayedBalance));
}

void GridMachine::dispGemsLabel(long amount) {
    if (m_pLblGems) m_pLblGems->setString(amountText(static_cast<double>(amount)));
    scaleLabelGems();
}

void GridMachine::dispBlackDiamondLabel(long amount) {
    if (m_pLblBlackDiamonds) m_pLblBlackDiamonds->setString(amountText(static_cast<double>(amount)));
    dispBlackDiamondLabel();
}

void GridMachine::enableTouch() {
    switchTouch(true);
}

void GridMachine::disableTouch() {
    switchTouch(false);
}

void GridMachine::refreshWinLabel() {
    // The win the label shows is owed from here: a feature that adds to it shows it this way.
    oweRoundWin();
    if (m_pWinLabel) m_pWinLabel->setString(amountText(shownRoundWin()));
    scaleLabelWin();
}

void GridMachine::openRound() {
    m_round.open(g_sCurrentTheme);
}

void GridMachine::oweRoundWin() {
    if (queueRoundWin()) KeyValueStore::getInstance()->flush();
}

bool GridMachine::queueRoundWin() {
    // A simulated run leaves the store alone.
    if (!m_bVisualMode) return false;
    return m_round.queue(roundWinOwed(), roundPaysBlackDiamonds(), (std::string(m_pName) + " round win").c_str());
}

void GridMachine::payRoundWin(const char* source) {
    if (!m_bVisualMode) {
        // A simulated round owes nothing on the way: its win is paid as it stands.
        m_round.payUnrecorded(roundWinAsItStands(), roundPaysBlackDiamonds(), source);
        return;
    }
    // An end of a round that no spin opened (a feature's own end) pays what the round shows all the same.
    if (!m_round.isOpen() && !m_round.wasPaidAtLaunch()) openRound();
    oweRoundWin();
    beforeRoundPaid();
    m_round.pay(source);
}

void GridMachine::scaleLabelScore() {
    if (m_pLblLevelProgress) m_pLblLevelProgress->setScale(1.2f);
}

void GridMachine::calculateLevelPointNeededForNextLevel() {
    m_dLevelPointsNeeded = GridMachineRewards::levelPointsNeeded(GridMachineRewards::neededScore());
}

void GridMachine::dispScoreLabel() {
    m_levelDisplay.showProgressText(GridMachineRewards::currentExperience(), GridMachineRewards::neededScore());
}

void GridMachine::stopLevelProgressSystem() {
    m_levelDisplay.stopParticle();
}

void GridMachine::toggleIsLevelupShownMinimized(Ref*) {
    m_levelDisplay.switchChoice();
}

void GridMachine::onThemeUnlockedLayerTooltipClosed() {
    m_levelDisplay.closeThemeUnlocked();
}

void GridMachine::onNoMoreCoinsLayerClosed() {
    // The popup answers once: a second close must not give the buttons back under a store opened since.
    if (!m_pNoMoneyLayer) {
        SmartLogger::log("%s::onNoMoreCoinsLayerClosed - no popup is shown", m_pName);
        return;
    }
    StoreHooks::removeFromScreen(m_pNoMoneyLayer);
    enableTouch();
}

void GridMachine::onNoMoneyOpenStore() {
    onOpenStore(nullptr);
}

void GridMachine::onStoreClosed(Ref* switching) {
    removeStore(StoreHooks::isSwitching(switching));
}

void GridMachine::animateLinesMessage() {
    GridMachineScreen::runHintOnce(this, m_pLblLinesMessage, m_bMessageBusy, m_nBetCurrency, m_windowSize.width);
}

void GridMachine::fadeoutBackgroundMusic() {
    GridMachineScreen::fadeOutMusic(this);
}

void GridMachine::stopBackgroundMusic() {
    GridMachineScreen::stopMusic();
}

void GridMachine::saveHistoryVariables() {
    GridMachineScreen::saveWallet();
}
