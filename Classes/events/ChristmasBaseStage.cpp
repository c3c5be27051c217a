/*
 * Wraps the stage in a scene and, when the chest hands over its bonus, takes the chooser down and
 * closes the bonus with a score of 0.
 */
#include "events/ChristmasBaseStage.h"

#include <new>

#include "net/SmartLogger.h"
#include "nodes/Scene.h"

using namespace qx;

Scene* ChristmasBaseStage::scene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    ChristmasBaseStage* stage = ChristmasBaseStage::create();
    if (!stage) {
        SmartLogger::log("ChristmasBaseStage::scene - the stage cannot open");
        return nullptr;
    }
    scene->addChild(stage);
    return scene;
}

ChristmasBaseStage* ChristmasBaseStage::create() {
    return createWith(new (std::nothrow) ChristmasBaseStage());
}

void ChristmasBaseStage::dispChristmasBonusLayer() {
    if (m_pBonusChooser) m_pBonusChooser->removeFromParentAndCleanup(true);
    // Cleared because the removal may have destroyed the chooser, and a later call would otherwise
    // use it again.
    m_pBonusChooser = nullptr;
    m_nBonusKind = kChristmasBonusKind;
    SmartLogger::log(
        "ChristmasBaseStage::dispChristmasBonusLayer - no Christmas bonus screen yet: the bonus ends unscored");
    removeBonusLayer(0.0);
}
