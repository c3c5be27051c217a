// Around the diagonal machine's play: the hint over the message strip, the theme's music and leaving for the
// lobby. The machine shows no promotions and takes no back key.

#include "app/GameApplication.h"
#include "labels/LabelBMFont.h"
#include "machines/DiagonalReelSquareMachine.h"
#include "machines/GridMachineScreen.h"
#include "net/SmartLogger.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kCoinHintSeconds = 4.4f;
constexpr float kGemHintSeconds = 4.8f;

}  // namespace

void DiagonalReelSquareMachine::animateLinesMessage() {
    if (m_bMessageBusy || !m_pLblLinesMessage) return;
    m_pLblLinesMessage->setVisible(true);
    m_bMessageBusy = true;
    const float seconds = m_nBetCurrency == 0 ? kCoinHintSeconds : kGemHintSeconds;
    GridMachineScreen::runHintMessage(this, m_pLblLinesMessage, seconds, m_windowSize.width, [this] {
        if (m_pLblLinesMessage) m_pLblLinesMessage->setVisible(false);
        m_bMessageBusy = false;
    });
}

void DiagonalReelSquareMachine::playBackgroundMusic() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    if (!sound->isCurrentBackgroundMusicForTheme(g_sCurrentTheme)) {
        sound->playBackgroundMusic(g_sCurrentTheme);
        sound->pauseBackgroundMusic();
    }
    sound->resumeBackgroundMusic();
}

void DiagonalReelSquareMachine::fadeoutBackgroundMusic() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
}

void DiagonalReelSquareMachine::stopBackgroundMusic() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
}

void DiagonalReelSquareMachine::saveHistoryVariables() {
    if (GameApplication::actionNode) GameApplication::actionNode->saveHistoryVariables();
}

void DiagonalReelSquareMachine::onMenu(Ref*) {
    // A second press would open a second lobby; a press mid-spin would leave the spin's win unpaid.
    if (m_bLeaving) return;
    if (m_bSpinInProgress) {
        SmartLogger::log("DiagonalReelSquareMachine::onMenu - a spin is running: the machine stays");
        return;
    }
    m_bLeaving = true;
    if (GameApplication::actionNode) GameApplication::actionNode->setSpinId("EMPTY_SPIN_ID");
    unscheduleUpdate();
    stopBackgroundMusic();
    saveHistoryVariables();
    GridMachineScreen::leaveToLobby(this, kLobbyFadeSeconds, nullptr);
}
