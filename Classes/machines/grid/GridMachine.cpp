// The steps both grid machines take the same way: the hint, the music and the save; the level progress text
// and the tooltips' switches; the shown gem and black-diamond counts and the wallet's steps; the out-of-coins
// popup's close and the store's close.

#include "machines/grid/GridMachine.h"

#include <string>

#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineBets.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "tools/Tools.h"

using namespace qx;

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
