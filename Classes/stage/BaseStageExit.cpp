// Leaving a machine: the one road out (a destination, the observers' hold, the clean-up, the exit offer and
// the destination behind the transition layer).

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "data/LobbyScreen.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/TZBlock.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "stage/BaseStage.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageHooks.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kLobbyDestination = "stage_select_layer";
const char* const kVipLoungeDestination = "vip_lounge";

// The match is exact and case-sensitive. A map missing from this list falls through to the last
// branch of exitTo and ends in the lobby.
bool isAdventureMap(const std::string& destination) {
    return destination == "adventure_world" || destination == "adventure_space" || destination == "adventure_easter" ||
           destination == "adventure_halloween";
}

// The effects every machine preloads on entry and unloads on exit (not the machine's own ones).
const char* const kStageEffects[] = {
    "Sound/AllSound/scatter_first_symbol.mp3",
    "Sound/AllSound/scatter_second_symbol.mp3",
    "Sound/AllSound/scatter_third_symbol.mp3",
    "Sound/AllSound/wheel_stop.mp3",
    "Sound/AllSound/button_decrease.mp3",
    "Sound/AllSound/button_increase.mp3",
    "Sound/Genie/genie_turns_wild.mp3",
    "Sound/AllSound/bigwin.mp3",
    "Sound/AllSound/megawin.mp3",
};

// A null scene leaves the running one in place. If only the fade cannot be created, the scene is
// still shown, without an effect.
void replaceSceneWithFade(Scene* scene, float duration) {
    if (!scene) {
        SmartLogger::log("BaseStage::exitTo - the destination scene cannot be built");
        return;
    }
    Scene* transition = TransitionFade::create(duration, scene);
    Director::getInstance()->replaceScene(transition ? transition : scene);
}

}  // namespace

void BaseStage::exitScene() {
    exit();
}

void BaseStage::exit() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopAllEffects();
    // The fallback is written to the member, not just passed on: with the lounge locked,
    // "vip_lounge" becomes "stage_select_layer" and stays so for later exits until something sets
    // m_sExitTo again.
    if (m_sExitTo == kVipLoungeDestination && !AppSettings::getIsVIPUnlocked()) m_sExitTo = kLobbyDestination;
    exitTo(m_sExitTo);
}

// Everything up to the hold check may run more than once for one departure: a held exit comes back
// through continueToExitMachine, which logs and notifies again, and an observer may then hold it
// anew.
void BaseStage::exitTo(const std::string& destination) {
    SmartLogger::log("User exited machine to %s", destination.c_str());
    SmartLogger::log("[ User level: %d - Balance: %.2f - Gems: %d  - Black Diamonds: %lld]", g_nLevel, g_rMyBalance,
                     static_cast<int>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds));

    // An observer may hold the exit from its handler; the flag is read right after.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PREPARE_TO_EXIT_MACHINE", this);
    // A hold returns before the clean-up, so a cancelled exit finds the stage's layers, schedules
    // and actions untouched. The destination is kept for continueToExitMachine; it may already be
    // a reference to m_sExitTo, and then the assignment changes nothing.
    if (m_bDelayExitMachine) {
        m_sExitTo = destination;
        return;
    }

    AppServices::get().setSpinId("EMPTY_SPIN_ID");
    stageCleanup();
    if (GameConstants* constants = GameConstants::sharedGameConstants()) constants->pollServerForCollectInfo();

    PromotionsHook& promotions = PromotionsHook::get();
    // The step can run after this function has returned, so the map branch captures its own copy
    // of destination instead of the caller's reference.
    std::function<void()> open;
    if (destination == kVipLoungeDestination) {
        promotions.getPromoByPlacement("exited_machine");
        open = [] { replaceSceneWithFade(StageHooks::get().createVipLoungeScene(), 0.3f); };
    } else if (isAdventureMap(destination)) {
        // The flag is used up here, so one exit from the menu asks for the promotion once.
        if (m_bExitFromMenu) {
            promotions.getPromoByPlacement("exited_machine");
            m_bExitFromMenu = false;
        }
        // Back to the map the challenge was opened from: it is on the device and open, so no download,
        // lock or entry check stands in the way.
        open = [destination] { Tools::openStageWithoutEntryChecks(destination); };
    } else {
        // Any name that is neither the lounge nor a listed map lands here, "stage_select_layer"
        // included.
        promotions.getPromoByPlacement("exited_machine");
        open = [] { replaceSceneWithFade(LobbyScreen::sceneWithDictionary(nullptr), 0.4f); };
    }
    // The transition keeps the block until its step runs; a stage removed before that frees it unrun.
    TZBlock<void()>* block = TZBlock<void()>::create(std::move(open));
    Tools::addTransitionLayer(this, 29, block, callfunc_selector(TZBlock<void()>::execute));
    promotions.disableDisplay();
}

// Interrupts nothing by itself: it only matters when exitTo reads the flag.
void BaseStage::delayExitMachine() {
    m_bDelayExitMachine = true;
}

void BaseStage::cancelDelayExitMachine() {
    m_bDelayExitMachine = false;
    m_bIsExiting = false;
    setBtnEnabled(true);
    setBtnStates(true);
}

void BaseStage::continueToExitMachine() {
    // Cleared before the call, or exitTo would hold the exit again at once.
    m_bDelayExitMachine = false;
    exitTo(m_sExitTo);
}

void BaseStage::stageCleanup() {
    // Posted first, while the options layer, the schedules and the actions still exist for the
    // observers.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_STAGE_CLEANUP");
    if (m_pSpinOptionsLayer) {
        m_pSpinOptionsLayer->removeFromParentAndCleanup(true);
        // processAutoSpin tests this pointer before using it, so it must not outlive the layer.
        m_pSpinOptionsLayer = nullptr;
    }
    removeEditableInfoScreen();
    // Also ends the stage's own waits, such as resumeRefusedAutoSpin and onMysteryBoxDelay, so
    // neither starts a spin during the exit.
    unscheduleAllSelectors();
    stopAllActions();
    setHiddenReplaceScene();
    saveHistoryVariables();
    removeSceneCache();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->stopBackgroundMusic();
        sound->stopScatterSound();
    }
}

void BaseStage::preloadAllEffects() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    sound->preloadStageBackgroundMusic();
    for (const char* effect : kStageEffects) sound->preloadEffect(effect);
    const std::string folder = Tools::getAssetsPathByStage(m_sThemeTag);
    for (const char* own : {"bigwin.mp3", "megawin.mp3"}) {
        // A machine's own win sounds are optional: a missing file is skipped and only the shared
        // one is loaded.
        if (FileUtils::getInstance()->isFileExist(folder + own)) sound->preloadStageEffect(own, m_sThemeTag);
    }
}

void BaseStage::unloadAllEffects() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    for (const char* effect : kStageEffects) sound->unloadEffect(effect);
}
