#pragma once
// The scene a machine opens in: one stage of the class. A stage that cannot be made leaves the caller where it
// is (nothing to run) instead of an empty screen, and says so once.

#include "data/SmartLogger.h"
#include "nodes/Scene.h"
#include "tools/Tools.h"

template <typename Stage>
qx::Scene* sceneHoldingStage(const char* owner) {
    qx::Scene* scene = qx::Scene::create();
    if (!scene) return nullptr;
    Stage* stage = Stage::create();
    if (!stage) {
        SmartLogger::log("%s::scene - the machine of %s cannot open", owner, g_sCurrentTheme.c_str());
        return nullptr;
    }
    scene->addChild(stage);
    return scene;
}
