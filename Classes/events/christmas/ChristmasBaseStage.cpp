#include "events/christmas/ChristmasBaseStage.h"

#include <new>

#include "bonus/FlyingSantaBonusLayer.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "social/Appirater.h"

using namespace qx;

namespace {

constexpr int kBonusGameZ = 21;

}  // namespace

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

ChristmasBaseStage* ChristmasBaseStage::instance() {
    if (auto* open = dynamic_cast<ChristmasBaseStage*>(BaseStage::Instance())) return open;
    SmartLogger::log("ChristmasBaseStage::instance - no Christmas machine open: a new one");
    return create();
}

ChristmasBaseStage::~ChristmasBaseStage() {
    if (m_pFlyingSantaLayer) m_pFlyingSantaLayer->release();
    m_pFlyingSantaLayer = nullptr;
}

void ChristmasBaseStage::dispChristmasBonusLayer() {
    if (m_pBonusChooser) m_pBonusChooser->removeFromParentAndCleanup(true);
    m_pBonusChooser = nullptr;
    m_nBonusKind = kChristmasBonusKind;
    SmartLogger::log("ChristmasBaseStage::dispChristmasBonusLayer - no Christmas bonus screen yet: the flying Santa");
    removeBonusBoxedLayer(kFlyingSantaChoice);
}

void ChristmasBaseStage::removeBonusBoxedLayer(int choice) {
    if (choice != kFlyingSantaChoice && choice != kFallingGiftsChoice) {
        m_nChristmasBonusChoice = kNoChoice;
        BaseStage::removeBonusBoxedLayer(choice);
        return;
    }
    if (m_pBonusChooser) m_pBonusChooser->removeFromParentAndCleanup(true);
    m_pBonusChooser = nullptr;
    m_nBonusKind = kChristmasBonusKind;
    m_nChristmasBonusChoice = choice;
    if (choice == kFallingGiftsChoice) {
        SmartLogger::log(
            "ChristmasBaseStage::removeBonusBoxedLayer - no falling-gifts game yet: the bonus ends unscored");
        removeBonusLayer(0.0);
        return;
    }
    FlyingSantaBonusLayer* game = FlyingSantaBonusLayer::create();
    if (!game) {
        SmartLogger::log(
            "ChristmasBaseStage::removeBonusBoxedLayer - the flying Santa cannot open: the bonus ends unscored");
        removeBonusLayer(0.0);
        return;
    }
    game->retain();
    if (m_pFlyingSantaLayer) m_pFlyingSantaLayer->release();
    m_pFlyingSantaLayer = game;
    addChild(game, kBonusGameZ);
}

void ChristmasBaseStage::removeBonusLayer(double win) {
    const int choice = m_nChristmasBonusChoice;
    if (choice != kFlyingSantaChoice && choice != kFallingGiftsChoice) {
        BaseStage::removeBonusLayer(win);
        return;
    }
    // Forgotten at once: the next bonus of this machine may be one of the base machine's games.
    m_nChristmasBonusChoice = kNoChoice;
    if (FlyingSantaBonusLayer* game = m_pFlyingSantaLayer) {
        m_pFlyingSantaLayer = nullptr;
        if (game->getParent() == this) removeChild(game, true);
        game->release();
    }
    SmartLogger::log("user won on bonus: %.1f coins", win);
    dispBonusWinLayer(win);
    Appirater::userDidSignificantEvent();
}
