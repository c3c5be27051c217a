// The stage factory: the screen of a machine is built, its stage managers attached and the server's free
// spins handed over. Tools::openStage and its entry checks come before it (ToolsStageEntry.cpp).

#include <algorithm>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "base/Director.h"
#include "collections/PuzzleExperienceManager.h"
#include "collections/SuperCardsManager.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "events/ValentineStageManager.h"
#include "features/LotteryDudeManager.h"
#include "features/ProgressiveJackpotManager.h"
#include "features/RainbowJackpotManager.h"
#include "machines/reels/PurchaseDependantManager.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "stage/BaseStage.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"
#include "vip/VIPSuitsStageManager.h"
#include "vip/VipCollectionManager.h"

using namespace qx;

namespace {

// The stage of the scene just built. Instance() alone is not enough: after building a screen without reels
// it still names the previous machine's stage, which must get nothing meant for the new machine.
BaseStage* stageOfScene(Scene* scene) {
    BaseStage* stage = BaseStage::Instance();
    for (Node* node = stage; node; node = node->getParent()) {
        if (node == scene) return stage;
    }
    return nullptr;
}

// Server-granted free spins for the machine the caller asked for, given to the reel stage just built. The
// record is used up only when the spins were actually handed over.
void grantAdminFreeSpins(const std::string& theme, BaseStage* stage) {
    if (AdventureModeChallengeManager::sharedManager()->isCurrentlyOpeningChallenge()) return;
    AdminFreeSpins* record = AppSettings::getAdminFreeSpins();
    if (!record || !AppSettings::isMachine(theme)) return;
    const std::vector<std::string>& tags = record->getThemeTags();
    if (std::find(tags.begin(), tags.end(), theme) == tags.end()) return;
    const int freeSpins = record->getFreeSpins();
    const float bet = record->getBet();
    if (freeSpins < 1 || !(bet > 0.f)) return;
    if (!stage) {
        SmartLogger::log("Tools::trasitToStage - %s has no reels: the free spins stay for later", theme.c_str());
        return;
    }
    // Spins at a bet the machine cannot take would run at whatever bet it has: the grant waits instead.
    if (!stage->hasBetInTable(bet)) {
        SmartLogger::log("Tools::trasitToStage - %s has no bet %.2f: the free spins stay for later", theme.c_str(),
                         bet);
        return;
    }
    stage->simulateFreeSpinsWin(freeSpins);
    stage->setBet(bet);
    stage->showAdminFreeSpins();
    AppSettings::removeAdminFreeSpins();
    stage->setBtnStates(false);
    stage->scheduleOnce(schedule_selector(BaseStage::continueFreeSpinIfNeeded), 2.0f);
}

}  // namespace

void Tools::trasitToStage(std::string theme) {
    if (StageFactoryTable::isKnownTag(theme)) {
        g_sCurrentTheme = theme;
    } else {
        SmartLogger::log("onStage: theme selected is not indexed");
    }
    const std::string current = g_sCurrentTheme;

    const StageScreen& screen = StageFactoryTable::screenForTheme(current);
    if (screen.prepare) screen.prepare();
    // A screen names its page while it is built; one that is not built leaves the page that stays up.
    const int pageState = g_nPageState;
    Scene* scene = nullptr;
    if (screen.build) {
        scene = screen.build(current);
    } else {
        SmartLogger::log("Tools::trasitToStage - %s opens the plain stage until %s exists", current.c_str(),
                         screen.className);
        scene = BaseStage::scene();
    }
    if (!scene) {
        SmartLogger::log("Tools::trasitToStage - %s: no scene could be built", current.c_str());
        g_nPageState = pageState;
        return;
    }
    BaseStage* stage = screen.reelStage ? stageOfScene(scene) : nullptr;

    if (!StageFactoryTable::isManagerException(current)) registerStageManagers(scene);

    if (SuperCardsManager::doesStageManagerHandleTheme(current)) {
        SmartLogger::log("'%s' theme has super cards, registering to SuperCardsManager...", current.c_str());
        SuperCardsManager::sharedManager()->registerStageManager();
        SmartLogger::log("SuperCardsManager was registered successfully");
    }

    grantAdminFreeSpins(theme, stage);

    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, scene, Color3B::BLACK));
}

void Tools::openStageWithoutEntryChecks(std::string theme) {
    trasitToStage(theme);
}

bool Tools::openChallenge(AdventureModeChallenge* challenge) {
    return AdventureModeChallengeManager::sharedManager()->openChallenge(challenge);
}

void Tools::registerStageManagers(Scene* scene) {
    const std::string theme = g_sCurrentTheme;
    if (ValentineStageManager::doesStageManagerHandleTheme(theme)) {
        ValentineStageManager::sharedManager()->registerStageManager(scene);
    }
    if (VIPSuitsStageManager::doesStageManagerHandleTheme(theme)) {
        VIPSuitsStageManager::sharedManager()->registerStageManager();
    }
    if (LotteryDudeManager::doesStageManagerHandleTheme(theme)) {
        LotteryDudeManager::sharedManager()->registerStageManager();
    }
    if (PuzzleExperienceManager::doesStageManagerHandleTheme(theme)) {
        PuzzleExperienceManager::sharedManager()->registerStageManager();
    }
    if (VipCollectionManager::doesStageManagerHandleTheme(theme)) {
        VipCollectionManager::sharedManager()->registerStageManager();
    }
    if (ProgressiveJackpotManager::doesStageManagerHandleTheme(theme)) {
        ProgressiveJackpotManager::sharedManager()->registerStageManager();
    }
    if (RainbowJackpotManager::doesStageManagerHandleTheme(theme)) {
        RainbowJackpotManager::sharedManager()->registerStageManager();
    }
    if (DragonEggsCollectionManager::doesStageManagerHandleTheme(theme)) {
        DragonEggsCollectionManager::sharedManager()->registerStageManager();
    }
    // Made before its question whatever the theme: the bar manager watches the store from its first use.
    PurchaseDependantManager* purchaseBar = PurchaseDependantManager::sharedManager();
    if (PurchaseDependantManager::doesStageManagerHandleTheme(theme)) purchaseBar->registerStageManager();
}
