// The stage factory: the screen of a machine is built, its stage managers attached and the server's free
// spins handed over. Tools::openStage and its entry checks come before it (ToolsStageEntry.cpp). The screens'
// classes, their managers and the free spins' stage sit above the tools: they are reached through the
// builders of StageFactoryTable and through ToolsHooks, which the application fills.

#include "base/Director.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"

using namespace qx;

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
        const StageBuilder plain = StageFactoryTable::plainStage().build;
        scene = plain ? plain(current) : nullptr;
    }
    if (!scene) {
        SmartLogger::log("Tools::trasitToStage - %s: no scene could be built", current.c_str());
        g_nPageState = pageState;
        return;
    }
    const ToolsHooks& hooks = ToolsHooks::get();

    if (!StageFactoryTable::isManagerException(current)) registerStageManagers(scene);
    if (hooks.registerSuperCards) hooks.registerSuperCards(current);

    const bool openingChallenge = hooks.isOpeningChallenge && hooks.isOpeningChallenge();
    if (!openingChallenge && hooks.grantAdminFreeSpins) hooks.grantAdminFreeSpins(theme, scene, screen.reelStage);

    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, scene, Color3B::BLACK));
}

void Tools::openStageWithoutEntryChecks(std::string theme) {
    trasitToStage(theme);
}

void Tools::registerStageManagers(Scene* scene) {
    const ToolsHooks& hooks = ToolsHooks::get();
    if (hooks.registerStageManagers) hooks.registerStageManagers(scene);
}
