#include "adventure/AdventureMapLayer.h"

#include <new>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/DragonEggsGallery.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {
AdventureMapLayer* s_instance = nullptr;
}  // namespace

AdventureMapLayer* AdventureMapLayer::create() {
    auto* layer = new (std::nothrow) AdventureMapLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

qx::Scene* AdventureMapLayer::sceneWithTag(const std::string& mapTag) {
    return sceneWithLayer(create(), mapTag);
}

qx::Scene* AdventureMapLayer::sceneWithLayer(AdventureMapLayer* layer, const std::string& mapTag) {
    qx::Scene* scene = qx::Scene::create();
    if (!layer || !scene) return nullptr;
    layer->_mapTag = mapTag;
    AdventureModeChallengeManager::sharedManager()->setCurrentActiveMap(mapTag);
    scene->addChild(layer);
    return scene;
}

bool AdventureMapLayer::init() {
    if (!qx::Layer::init()) return false;
    s_instance = this;
    // Kept from here to the destructor: the gallery may go while the map is off screen, and its exited
    // notice must still find the map.
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::onEnteredDragonEggsGallery),
                        DragonEggsGallery::kEnteredEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::onExitedDragonEggsGallery),
                        DragonEggsGallery::kExitedEvent);

    const qx::Size window = qx::Director::getInstance()->getWinSize();
    const std::string lair = Tools::imageNameByStageWithStage("adventure_map_dragon_lair", kStage);
    _dragonLair = qx::MenuItemImage::create(lair, lair, this, menu_selector(AdventureMapLayer::onDragonLairPressed));
    if (_dragonLair) {
        _dragonLair->setTag(kDragonLairTag);
        _dragonLair->setPosition(qx::Vec2(0.8f * window.width, 0.3f * window.height));
        qx::Menu* menu = qx::Menu::createWithItem(_dragonLair);
        menu->setAnchorPoint(qx::Vec2::ZERO);
        menu->setPosition(qx::Vec2::ZERO);
        addChild(menu, 1);
    }
    // Until the map has its menus, the back key is its way home.
    setKeypadEnabled(true);
    return true;
}

void AdventureMapLayer::keyBackClicked() {
    if (_leaving) return;
    qx::Scene* lobby = StageSelectLayer::scene();
    if (!lobby) {
        SmartLogger::log("AdventureMapLayer::keyBackClicked - the lobby cannot be built: the map stays");
        return;
    }
    _leaving = true;
    SmartLogger::log("AdventureMapLayer::keyBackClicked - back to the lobby");
    qx::Director::getInstance()->replaceScene(lobby);
}

AdventureMapLayer::~AdventureMapLayer() {
    if (s_instance == this) s_instance = nullptr;
    QX_SAFE_RELEASE_NULL(_popUpWindow);
    // Before the children go: a gallery released with the map posts its exited notice on its way out.
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, DragonEggsGallery::kEnteredEvent);
    centre->removeObserver(this, DragonEggsGallery::kExitedEvent);
}

void AdventureMapLayer::onEnter() {
    qx::Layer::onEnter();
    g_nPageState = 4;
    qx::NotificationCenter::getInstance()->addObserver(
        this, notification_selector(AdventureMapLayer::showReadyPromotions), SinglePackPromoLayer::kReadyEvent);
    if (!Tools::isRateUsPromptRequested())
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("adventure_map_opened");
}

void AdventureMapLayer::onEnterTransitionDidFinish() {
    qx::Layer::onEnterTransitionDidFinish();
    showReadyPromotions();
}

void AdventureMapLayer::onExit() {
    qx::NotificationCenter::getInstance()->removeObserver(this, SinglePackPromoLayer::kReadyEvent);
    PromotionsManager::getPromotionsManager()->disableDisplay();
    qx::Layer::onExit();
}

void AdventureMapLayer::showReadyPromotions(qx::Ref*) {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    promotions->enableDisplay();
    promotions->dequeuePromotionsUnder(this, kPromotionZOrder);
}

void AdventureMapLayer::onDragonLairPressed(qx::Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    SmartLogger::log("dragon lair button pressed");
    if (DragonEggsGallery* gallery = DragonEggsGallery::create()) addChild(gallery, kGalleryZOrder);
}

void AdventureMapLayer::onEnteredDragonEggsGallery(qx::Ref*) {
    _musicEnabled = false;
    getSharedSoundHelper()->stopBackgroundMusic();
}

void AdventureMapLayer::onExitedDragonEggsGallery(qx::Ref*) {
    if (_pendingEnterEvents) {
        _pendingEnterEvents = false;
        handleSpecialEventsOnEnter();
        return;
    }
    _musicEnabled = true;
    playBackgroundTuneForChapter(_currentChapter);
}

void AdventureMapLayer::handleSpecialEventsOnEnter() {
    // The unlock and completion shows come with the map's chapters; until then the map only plays its tune.
    SmartLogger::log("AdventureMapLayer::handleSpecialEventsOnEnter");
    _musicEnabled = true;
    playBackgroundTuneForChapter(_currentChapter);
}

void AdventureMapLayer::playBackgroundTuneForChapter(int chapter) {
    if (chapter < 0 || !_musicEnabled) return;
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopBackgroundMusic();
    sound->playStageBackgroundMusic(
        qx::String::createWithFormat("adventure_map_background_sound_for_chapter_%d.mp3", chapter)->getString(), kStage,
        true);
}

AdventureMapLayer* AdventureMapLayer::instance() {
    return s_instance;
}

void AdventureMapLayer::showChallengeSkippedExperience(AdventureModeChallenge* challenge, int reward) {
    SmartLogger::log("AdventureMapLayer::showChallengeSkippedExperience - %s pays %d",
                     challenge ? challenge->getUUID().c_str() : "", reward);
    scheduleOnce([](float) { AdventureModeChallengeManager::sharedManager()->endChallengeSkippedExperience(); },
                 kSkippedExperienceSeconds, "skippedExperience");
}

void AdventureMapLayer::restart() {
    handleSpecialEventsOnEnter();
}

void AdventureMapLayer::registerPopUpWindow(qx::Node* window) {
    if (window == _popUpWindow) return;
    QX_SAFE_RETAIN(window);
    QX_SAFE_RELEASE(_popUpWindow);
    _popUpWindow = window;
}

void AdventureMapLayer::onChallengeWindowClosedWithX() {
    QX_SAFE_RELEASE_NULL(_popUpWindow);
    enableTouch();
}

void AdventureMapLayer::onChallengeWindowClosedWithPlayButton() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    AdventureModeChallenge* challenge = manager->getActiveChallenge();
    if (!challenge) return;
    const std::string& tag = challenge->getThemeTag();
    if (!tag.empty() && !AppSettings::getStageAssetsAvailable(tag)) {
        SmartLogger::log("AdventureMapLayer::onChallengeWindowClosedWithPlayButton - %s is not on the device",
                         tag.c_str());
        return;
    }
    manager->openChallenge(challenge);
}

void AdventureMapLayer::onSkipChallengeWithNoGemsAttempt() {
    SmartLogger::log("AdventureMapLayer::onSkipChallengeWithNoGemsAttempt - short of gems");
}
