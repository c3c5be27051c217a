// Around the match-any machine's play: the hint over the message strip, the theme's music, the promotions
// on entry and every frame, the back key, and leaving for the lobby.

#include "actions/Actions.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/GridMachineScreen.h"
#include "machines/MatchAnyMachine.h"
#include "net/SmartLogger.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// How long the hint runs: 4.4 seconds when the bet currency is 0, 4.8 for any other.
constexpr float kCoinHintSeconds = 4.4f;
constexpr float kGemHintSeconds = 4.8f;

}  // namespace

void MatchAnyMachine::animateLinesMessage() {
    // The busy flag drops calls made while a hint is running, so two runs never move the same
    // label. It is cleared in the callback at the hint's end.
    if (m_bMessageBusy || !m_pLblLinesMessage) return;
    m_pLblLinesMessage->setVisible(true);
    m_bMessageBusy = true;
    const float seconds = m_nBetCurrency == 0 ? kCoinHintSeconds : kGemHintSeconds;
    GridMachineScreen::runHintMessage(this, m_pLblLinesMessage, seconds, m_windowSize.width, [this] {
        if (m_pLblLinesMessage) m_pLblLinesMessage->setVisible(false);
        m_bMessageBusy = false;
    });
}

void MatchAnyMachine::playBackgroundMusic() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // Music of another theme is replaced and paused at once, so both cases end in the same resume
    // call below. When the theme's music is already current it is not restarted, only resumed.
    if (!sound->isCurrentBackgroundMusicForTheme(g_sCurrentTheme)) {
        sound->playBackgroundMusic(g_sCurrentTheme);
        sound->pauseBackgroundMusic();
    }
    sound->resumeBackgroundMusic(this);
}

void MatchAnyMachine::fadeoutBackgroundMusic() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
}

void MatchAnyMachine::stopBackgroundMusic() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
}

void MatchAnyMachine::saveHistoryVariables() {
    if (GameApplication::actionNode) GameApplication::actionNode->saveHistoryVariables();
}

// Leaves in a fixed order: the side experiences and timers stop first, then the music, then the
// history is saved, and the change to the lobby comes last.
void MatchAnyMachine::onMenu(Ref*) {
    // A second press would open a second lobby; a press mid-spin would leave the spin's win unpaid.
    if (m_bLeaving) return;
    // Tested before m_bLeaving is set, so a press refused during a spin does not block a later
    // one.
    if (m_bSpinInProgress) {
        SmartLogger::log("MatchAnyMachine::onMenu - a spin is running: the machine stays");
        return;
    }
    m_bLeaving = true;
    if (GameApplication::actionNode) GameApplication::actionNode->setSpinId("EMPTY_SPIN_ID");
    unregisterSideExperiences();
    unschedule(schedule_selector(MatchAnyMachine::updateJackpot));
    unscheduleAllSelectors();
    // Ends the frame updates, so checkPromos() does not put a promotion on a machine that is
    // fading out.
    unscheduleUpdate();
    stopBackgroundMusic();
    saveHistoryVariables();
    GridMachineScreen::leaveToLobby(this, kLobbyFadeSeconds, nullptr);
}

void MatchAnyMachine::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The promotions wait for kPromotionsDelay after the transition. The manager is fetched inside
    // the callback, when it is needed, and display is enabled before the queue is emptied onto the
    // machine.
    runAction(Sequence::create({DelayTime::create(kPromotionsDelay), TZFuncHelper::create([this] {
                                    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
                                    if (!promotions) return;
                                    promotions->enableDisplay();
                                    promotions->dequeuePromotionsUnderAfterTransition(this, kPromotionsZOrder);
                                })}));
}

// Runs every frame from update(), so the queue is touched only when a promotion reports ready.
void MatchAnyMachine::checkPromos() {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    if (promotions && promotions->isAnyPromoReady()) promotions->dequeuePromotionsUnder(this, kPromotionsZOrder);
}

// Only opens the dialog; the leaving steps of onMenu() are not run from here.
void MatchAnyMachine::keyBackClicked() {
    Tools::showBackDialog();
}

// stub: built with balances and labels
void MatchAnyMachine::update(float) {
    checkPromos();
}
