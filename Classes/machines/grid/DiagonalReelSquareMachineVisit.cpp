// Around the diagonal machine's play: the theme's music and leaving for the lobby (the hint and the rest of the
// music are GridMachine's). The machine shows no promotions and takes no back key.

#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineScreen.h"

using namespace qx;

void DiagonalReelSquareMachine::playBackgroundMusic() {
    GridMachineScreen::playThemeMusic(nullptr);
}

void DiagonalReelSquareMachine::onMenu(Ref*) {
    if (!GridMachineScreen::mayLeave(m_bLeaving, m_bSpinInProgress, "DiagonalReelSquareMachine")) return;
    unscheduleUpdate();
    stopBackgroundMusic();
    saveHistoryVariables();
    GridMachineScreen::leaveToLobby(this, kLobbyFadeSeconds, nullptr);
}
