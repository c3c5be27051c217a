/*
 * Keeps the bars of the diagonal machine in step with the player's balance and bet, and answers
 * what the running round has won. The win is spread over three amounts: m_dRoundWin,
 * m_dRoundLandingWin and m_dBonusWinShown. openRound and beforeRoundPaid clear the landing amount,
 * resetRoundWinAmount clears the round's, and roundWinOwed joins all three. Label sizes come from
 * GridMachineBets, either as a share of the bar or from a ladder of values.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineBets.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemToggle.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string amountText(double amount) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount);
}

}  // namespace

void DiagonalReelSquareMachine::updateBalanceDisplay() {
    // The label trails the real balance: each call moves it one step on through
    // nextDisplayedBalance, and once both are equal the text is left alone.
    if (m_dDisplayedBalance != g_rMyBalance) {
        m_dDisplayedBalance = GridMachineBets::nextDisplayedBalance(m_dDisplayedBalance, g_rMyBalance, false);
        if (m_pLblBalance) m_pLblBalance->setString(amountText(m_dDisplayedBalance));
        scaleLabelBalance();
    }
    const bool red = GridMachineBets::isBetUnaffordable(m_nBetCurrency, m_dBet, m_dTotalBet);
    GridMachineBets::colourBetLabel(m_pLblBet, red);
    // A gem bet is no total bet the gems pay: only the bet label tells it.
    if (m_nBetCurrency != CURRENCY_GEMS) GridMachineBets::colourBetLabel(m_pLblTotalBet, red);
}

void DiagonalReelSquareMachine::dispBlackDiamondLabel() {
    if (m_pLblBlackDiamonds) m_pLblBlackDiamonds->setString(amountText(static_cast<double>(m_lShownBlackDiamonds)));
    scaleLabelBlackDiamonds();
}

void DiagonalReelSquareMachine::resetRoundWinAmount() {
    m_dRoundWin = 0.0;
    m_bLastWinOnLabel = false;
    refreshWinLabel();
}

double DiagonalReelSquareMachine::shownRoundWin() const {
    return m_dRoundWin;
}

void DiagonalReelSquareMachine::openRound() {
    GridMachine::openRound();
    m_dRoundLandingWin = 0.0;
}

double DiagonalReelSquareMachine::roundWinOwed() const {
    // The landing board's win is owed from the charge, before the stop adds it up on the label.
    const double shown = m_bLastWinOnLabel ? 0.0 : m_dRoundWin;
    // The larger of the two is taken, not their sum, because the label may already include the
    // landing win. With 500 on the label, 800 landed and a 200 bonus in its popup, 800 + 200 =
    // 1000 is owed.
    return std::max(shown, m_dRoundLandingWin) + m_dBonusWinShown;
}

double DiagonalReelSquareMachine::roundWinAsItStands() const {
    return m_dRoundWin;
}

bool DiagonalReelSquareMachine::roundPaysBlackDiamonds() const {
    return AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2;
}

// With the landing amount gone, roundWinOwed rests on m_dRoundWin and the bonus win alone.
void DiagonalReelSquareMachine::beforeRoundPaid() {
    m_dRoundLandingWin = 0.0;
}

void DiagonalReelSquareMachine::switchTouch(bool enabled) {
    m_bTouchEnabled = enabled;
    setTouchEnabled(enabled);
    MenuItem* buttons[] = {m_pMenuButton,    m_pSpinButton,      m_pBetMinusButton, m_pBetPlusButton,
                           m_pInfoButton,    m_pCoinStoreButton, m_pGemStoreButton, m_pDoubleOrNothingButton,
                           m_pAutoSpinToggle};
    for (MenuItem* button : buttons) {
        if (button) button->setEnabled(enabled);
    }
    // Goes last, since the loop has just given every listed button the same state.
    updateButtonsBetState();
}

void DiagonalReelSquareMachine::scaleLabelBalance() {
    // The same shares of the bar as the first fit in initUI; the gems and level labels below pair
    // up with it too, so change both places together.
    GridMachineBets::fitLabel(m_pLblBalance, m_pTopBar, 0.12f, 0.41f, false);
}

void DiagonalReelSquareMachine::scaleLabelGems() {
    GridMachineBets::fitLabel(m_pLblGems, m_pTopBar, 0.06f, 0.41f, false);
}

void DiagonalReelSquareMachine::scaleLabelBlackDiamonds() {
    GridMachineBets::fitLabel(m_pLblBlackDiamonds, m_pTopBar, 0.065f, 0.45f, false);
}

void DiagonalReelSquareMachine::scaleLabelLevel() {
    GridMachineBets::fitLabel(m_pLblLevel, m_pTopBar, 0.04f, 0.45f, false);
}

void DiagonalReelSquareMachine::scaleBetLabel() {
    if (!m_pLblBet) return;
    // Sized by the bet's worth in coins rather than by m_dBet, so a bet worth 5000 coins takes 1.2
    // whatever its currency.
    const double shown = GridMachineBets::betInCoins(m_nBetCurrency, m_dBet, m_nLineCount);
    m_pLblBet->setScale(GridMachineBets::scaleByValue(shown, {{1000, 1.3f}, {10000, 1.2f}, {100000, 1.1f}}, 0.9f));
}

void DiagonalReelSquareMachine::scaleTotalBetLabel() {
    GridMachineBets::fitLabel(m_pLblTotalBet, m_pBottomBar, 0.11f, 0.35f, false);
}

void DiagonalReelSquareMachine::scaleLabelWin() {
    if (m_pWinLabel)
        m_pWinLabel->setScale(GridMachineBets::scaleByValue(
            m_dRoundWin, {{1000, 1.3f}, {10000, 1.2f}, {100000, 1.1f}, {10000000, 0.9f}}, 0.8f));
}

double DiagonalReelSquareMachine::getJackpotFactor() const {
    return GridMachineBets::jackpotFactor(m_dTotalBet);
}
