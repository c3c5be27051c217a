// The stage factory: the screen of a machine is built, its stage managers attached and the server's free
// spins handed over. Tools::openStage and its entry checks come before it (ToolsStageEntry.cpp). The screens'
// classes, their managers and the free spins' stage sit above the tools: they are reached through ToolsHooks,
// which the application installs.

#include <algorithm>
#include <vector>

#include "base/Director.h"
#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "tools/FreeSpinsStage.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"

using namespace qx;

namespace {

// The open machine's reel stage when it belongs to the scene just built. The open stage alone is not enough:
// after building a screen without reels it still names the previous machine's stage, which must get nothing
// meant for the new machine.
FreeSpinsStage* reelStageOfScene(Scene* scene) {
    FreeSpinsStage* stage = ToolsHooks::get().currentReelStage();
    if (!stage) return nullptr;
    for (Node* node = stage->asNode(); node; node = node->getParent()) {
        if (node == scene) return stage;
    }
    return nullptr;
}

// Server-granted free spins for the machine the caller asked for, given to the reel stage just built. The
// record is used up only when the spins were actually handed over.
void grantAdminFreeSpins(const std::string& theme, Scene* scene, bool reelStage) {
    FreeSpinsStage* stage = reelStage ? reelStageOfScene(scene) : nullptr;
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
    stage->continueFreeSpinsAfter(2.0f);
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
    Scene* scene = screen.build(current);
    if (!scene) {
        SmartLogger::log("Tools::trasitToStage - %s: no scene could be built", current.c_str());
        g_nPageState = pageState;
        return;
    }
    ToolsHooks& hooks = ToolsHooks::get();

    if (!StageFactoryTable::isManagerException(current)) registerStageManagers(scene);
    if (hooks.stageManagerHandlesTheme(StageManagerKind::kSuperCards, current)) {
        SmartLogger::log("'%s' theme has super cards, registering to SuperCardsManager...", current.c_str());
        hooks.registerStageManager(StageManagerKind::kSuperCards, scene);
        SmartLogger::log("SuperCardsManager was registered successfully");
    }

    if (!hooks.isOpeningChallenge()) grantAdminFreeSpins(theme, scene, screen.reelStage);

    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, scene, Color3B::BLACK));
}

void Tools::openStageWithoutEntryChecks(std::string theme) {
    trasitToStage(theme);
}

void Tools::registerStageManagers(Scene* scene) {
    ToolsHooks& hooks = ToolsHooks::get();
    const std::string theme = g_sCurrentTheme;
    for (StageManagerKind manager : StageFactoryTable::stageManagerOrder()) {
        if (hooks.stageManagerHandlesTheme(manager, theme)) hooks.registerStageManager(manager, scene);
    }
}
