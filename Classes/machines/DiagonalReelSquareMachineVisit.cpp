// Around the diagonal machine's play: the hint over the message strip, the theme's music and leaving for the
// lobby. The machine shows no promotions and takes no back key.

#include "machines/DiagonalReelSquareMachine.h"
#include "machines/GridMachineScreen.h"

using namespace qx;

void DiagonalReelSquareMachine::animateLinesMessage() {
    GridMachineScreen::runHintOnce(this, m_pLblLinesMessage, m_bMessageBusy, m_nBetCurrency, m_windowSize.width);
}

void DiagonalReelSquareMachine::playBackgroundMusic() {
    GridMachineScreen::playThemeMusic(nullptr);
}

void DiagonalReelSquareMachine::fadeoutBackgroundMusic() {
    GridMachineScreen::fadeOutMusic(this);
}

void DiagonalReelSquareMachine::stopBackgroundMusic() {
    GridMachineScreen::stopMusic();
}

void DiagonalReelSquareMachine::saveHistoryVariables() {
    GridMachineScreen::saveWallet();
}

void DiagonalReelSquareMachine::onMenu(Ref*) {
    if (!GridMachineScreen::mayLeave(m_bLeaving, m_bSpinInProgress, "DiagonalReelSquareMachine")) return;
    unscheduleUpdate();
    stopBackgroundMusic();
    saveHistoryVariables();
    GridMachineScreen::leaveToLobby(this, kLobbyFadeSeconds, nullptr);
}
