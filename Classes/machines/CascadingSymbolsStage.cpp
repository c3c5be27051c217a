/*
 * Opens a cascading stage in a scene of its own and posts one notification when a spin has its
 * result and another when its cascades are over.
 */
#include "machines/CascadingSymbolsStage.h"

#include <new>

#include "base/NotificationCenter.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "tools/Tools.h"

using namespace qx;

Scene* CascadingSymbolsStage::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    CascadingSymbolsStage* stage = CascadingSymbolsStage::create();
    if (!stage) {
        SmartLogger::log("CascadingSymbolsStage::scene - the machine of %s cannot open", g_sCurrentTheme.c_str());
        // The scene is left to the autorelease pool, so a failed stage leaks nothing.
        return nullptr;
    }
    scene->addChild(stage);
    return scene;
}

CascadingSymbolsStage* CascadingSymbolsStage::create() {
    auto* stage = new (std::nothrow) CascadingSymbolsStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    // Reached after a failed init or allocation; the stage was not autoreleased yet, and deleting
    // null does nothing.
    delete stage;
    return nullptr;
}

CascadingSymbolsStage::~CascadingSymbolsStage() = default;

void CascadingSymbolsStage::processSpin() {
    BaseStage::processSpin();
    // A refused spin (no funds) built no result.
    if (!getSpinFlag()) return;
    // Posted after the base call, so observers find the result ready.
    NotificationCenter::getInstance()->postNotification(kProcessSpinEndEvent);
}

void CascadingSymbolsStage::onAllCascadeEnd() {
    NotificationCenter::getInstance()->postNotification(kEndOfSpinEvent);
}
