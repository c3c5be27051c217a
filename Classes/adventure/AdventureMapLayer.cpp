#include "adventure/AdventureMapLayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapGatePopup.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeDebugMenu.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeOwedReward.h"
#include "app/ModalLayer.h"
#include "adventure/AdventureModeMapInfoScreen.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "collections/DragonEggsCollectionManager.h"
#include "collections/DragonEggsGallery.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/Plist.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "skeleton/SkeletonAnimation.h"
#include "social/FacebookManager.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {
AdventureMapLayer* s_instance = nullptr;

constexpr const char* kCreatedEvent = "ADVENTURE_MAP_LAYER_CREATED";
constexpr float kDegreesPerRadian = 57.29578f;
// Widths in degrees of chapters 1 to 9 of the main map; every other chapter takes kDefaultChapterWidth.
constexpr float kWorldChapterWidths[] = {40.f, 37.f, 40.f, 38.f, 37.f, 40.f, 38.f, 38.f, 38.f};
constexpr float kDefaultChapterWidth = 25.f;
// A gate is hit inside its box shrunk about the centre to these fractions.
constexpr float kGateHitWidth = 0.83f;
constexpr float kGateHitHeight = 0.8f;
// A stage without a drawn size is hit within a square of this side about its position.
constexpr float kStageTouchSide = 110.f;
constexpr float kMarkerSeconds = 1.f;
constexpr float kRestartFadeSeconds = 0.3f;
constexpr const char* kFacebookDidLogin = "FACEBOOK_DID_LOGIN";
constexpr const char* kFacebookDidLogout = "FACEBOOK_DID_LOGOUT";
// The map's own sound effects, loaded while it is up.
constexpr const char* kMapEffects[] = {"adventure_map_teleport_from_stage.mp3", "adventure_map_teleport_to_stage.mp3",
                                       "adventure_map_build_up_before_lock_destroyed.mp3",
                                       "adventure_map_lock_break.mp3"};

qx::Vec2 rotated(const qx::Vec2& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return qx::Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

float layoutFloat(qx::Dictionary* entry, const char* key) {
    return entry ? entry->valueForKey(key)->floatValue() : 0.f;
}

// Both ends of the touch, from the layer's space into the element's parent's space, inside the rectangle.
bool bothEndsIn(const qx::Node* layer, const qx::Node* element, const qx::Rect& box, const qx::Vec2& began,
                const qx::Vec2& ended) {
    const qx::Node* parent = element->getParent();
    if (!parent) return false;
    const qx::Vec2 a = parent->convertToNodeSpace(layer->convertToWorldSpace(began));
    const qx::Vec2 b = parent->convertToNodeSpace(layer->convertToWorldSpace(ended));
    return box.containsPoint(a) && box.containsPoint(b);
}
}  // namespace

// ---- making and leaving ------------------------------------------------------------------------------

AdventureMapLayer* AdventureMapLayer::create() {
    return createWithTag(kStage);
}

AdventureMapLayer* AdventureMapLayer::createWithTag(const std::string& mapTag) {
    auto* layer = new (std::nothrow) AdventureMapLayer(mapTag);
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

qx::Scene* AdventureMapLayer::sceneWithTag(const std::string& mapTag) {
    return sceneWithLayer(createWithTag(mapTag), mapTag);
}

qx::Scene* AdventureMapLayer::sceneWithLayer(AdventureMapLayer* layer, const std::string& mapTag) {
    qx::Scene* scene = qx::Scene::create();
    if (!layer || !scene) return nullptr;
    AdventureModeChallengeManager::sharedManager()->setCurrentActiveMap(mapTag);
    scene->addChild(layer);
    return scene;
}

bool AdventureMapLayer::init() {
    return initWith(s_MapTag);
}

bool AdventureMapLayer::initWith(const std::string& mapTag) {
    if (!qx::Layer::init()) return false;
    s_MapTag = mapTag;
    s_instance = this;
    f_ResolutionScale = Tools::isHighRes() ? 1.f : 0.5f;
    QX_SAFE_RELEASE(p_Stages);
    QX_SAFE_RELEASE(p_Gates);
    QX_SAFE_RELEASE(p_UIElements);
    QX_SAFE_RELEASE(p_MiscElements);
    p_Stages = qx::Array::create();
    p_Gates = qx::Array::create();
    p_UIElements = qx::Array::create();
    p_MiscElements = qx::Array::create();
    p_Stages->retain();
    p_Gates->retain();
    p_UIElements->retain();
    p_MiscElements->retain();
    // Kept from here to the destructor: the gallery may go while the map is off screen, and its exited
    // notice must still find the map.
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::onEnteredDragonEggsGallery),
                        DragonEggsGallery::kEnteredEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::onExitedDragonEggsGallery),
                        DragonEggsGallery::kExitedEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::onChallengeManagerCompleteChallenges),
                        kChallengesCompletedEvent);
    setKeypadEnabled(true);
    n_TuneChapter = -1;
    b_ChallengeWindowPending = false;
    n_LastVisitedStageIndex = 0;
    setTouchEnabled(true);

    initView();

    scheduleUpdate();
    schedule([this](float dt) { updateChaptersBackgroundAsyncLoading(dt); }, "chaptersLoading");
    AdventureModeChallengeManager::sharedManager()->applyChangesFromServer();
    scheduleOnce(
        [this](float) {
            if (_createdPosted) return;
            _createdPosted = true;
            qx::NotificationCenter::getInstance()->postNotification(kCreatedEvent);
        },
        0.f, "layerCreated");
    return true;
}

void AdventureMapLayer::initView() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    b_GateTouched = false;
    b_IsBusy = true;
    b_IsTouchEnabled = false;
    SmartLogger::log("current map theme %s", s_MapTag.c_str());
    manager->setCurrentActiveMap(s_MapTag);

    qx::Array* chapters = readLayoutChapters();
    const int layoutChapters = static_cast<int>(chapters->count());

    sz_WinSize = qx::Director::getInstance()->getWinSize();
    p_World = qx::Node::create();
    p_World->setPosition(qx::Vec2(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f - kWorldRadius));
    addChild(p_World, 0);
    f_RotationSpeed = 0.f;
    b_IsTouching = false;
    b_RotatingForward = false;
    f_MaxWorldRotation = 0.f;
    f_WorldCircumference = kWorldCircumference;
    f_RotationFriction = 0.8f;
    n_MaxChapterSeen = 0;

    const int completed = manager->getCompletedChapterIndex();
    const int shown = completed >= 1 ? completed : std::max(0, manager->getActiveStageIndex()) / kStagesPerChapter;
    n_ChapterCount = layoutChapters > 1 ? layoutChapters + 1 : layoutChapters;

    int first = n_ChapterCount < 3 ? 0 : shown - 1;
    int last = shown + 1;
    if (first < 0) {
        first = 0;
        last = n_ChapterCount <= 1 ? shown + 1 : shown + 2;
    }
    // A chapter past the wheel is never built (a completed index beyond the layout).
    last = std::min(last, n_ChapterCount - 1);
    first = std::min(first, std::max(0, last));
    n_FirstLoadedChapter = n_FirstPreloadedChapter = first;
    n_LastLoadedChapter = n_LastPreloadedChapter = last;
    n_LoadedChapterCount = 0;
    f_MinWorldRotation = kChapterDegrees - kChapterDegrees * static_cast<float>(n_ChapterCount);
    f_MinWorldRotation = std::min(f_MinWorldRotation, f_MaxWorldRotation);
    b_IsTouchEnabled = true;

    const int slots = (std::max(n_ChapterCount, 2) - 1) * kStagesPerChapter;
    for (int i = 0; i < slots; ++i) {
        if (AdventureMapStage* stage = createStage()) p_Stages->addObject(stage);
    }
    for (int i = 0; i < n_ChapterCount; ++i) p_Gates->addObject(qx::Null::getInstance());
    n_PlayerCurrentStage = 0;

    if (layoutChapters > 0) {
        for (int i = first; i <= last; ++i) loadChapter(i);
    }

    SoundHelper* sound = getSharedSoundHelper();
    for (const char* effect : kMapEffects) sound->preloadStageEffect(effect, kStage);

    if (n_LastUnlockedStageNumber >= 1) {
        if (AdventureMapStage* stage = getStage(n_LastUnlockedStageNumber - 2)) {
            p_World->setRotation(std::clamp(stage->getAngleOnWorldMap(), f_MinWorldRotation, f_MaxWorldRotation));
        }
    }
    f_LastWorldRotation = p_World->getRotation();

    initMenus();
    initSpecialAreas();
    initMapDecorations();
    if (s_MapTag == "adventure_halloween") {
        SoundHelper* sound = getSharedSoundHelper();
        sound->playStageBackgroundMusic("adventure_map_background_sound_for_chapter_0.mp3", s_MapTag, true);
        sound->fadeInMusic(3.f, this, true);
    }

    QX_SAFE_RELEASE_NULL(p_PlayerMarkerImage);
    p_PlayerMarkerImage = createMapSpriteWithName("stage_player_default_pic");
    QX_SAFE_RETAIN(p_PlayerMarkerImage);
    if (p_PlayerMarkerImage) sz_PlayerImage = p_PlayerMarkerImage->getBoundingBox().size;

    const bool pending =
        manager->isNewStageUnlocked() || manager->isNewChapterUnlocked() || manager->isAnyChapterCompleted();
    handleSpecialEventsOnEnter();

    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    if (FacebookManager::getInstance()->isConnectedToFacebook()) {
        didLoginToFacebook();
    } else {
        didLogoutFromFacebook();
    }
    b_NpcFriendsEnabled = s_MapTag == kStage;
    if (s_MapTag == kStage && b_NpcFriendsEnabled) {
        initNpcFriends();
        calcNpcFriendsPosition();
        placeNpcFriends();
    }
    centre->addObserver(this, notification_selector(AdventureMapLayer::didLoginToFacebook), kFacebookDidLogin);
    centre->addObserver(this, notification_selector(AdventureMapLayer::didLogoutFromFacebook), kFacebookDidLogout);

    handleFirstTimeExperiencesOnEntry(pending);
}

void AdventureMapLayer::buildDragonLair() {
    const std::string lair = Tools::imageNameByStageWithStage("adventure_map_dragon_lair", kStage);
    _dragonLair = qx::MenuItemImage::create(lair, lair, this, menu_selector(AdventureMapLayer::onDragonLairPressed));
    if (!_dragonLair) return;
    _dragonLair->setTag(kDragonLairTag);
    _dragonLair->setPosition(qx::Vec2(0.8f * sz_WinSize.width, 0.3f * sz_WinSize.height));
    qx::Menu* menu = qx::Menu::createWithItem(_dragonLair);
    menu->setAnchorPoint(qx::Vec2::ZERO);
    menu->setPosition(qx::Vec2::ZERO);
    addChild(menu, 1);
}

qx::Dictionary* AdventureMapLayer::readLayout() const {
    const std::string path =
        qx::FileUtils::getInstance()->fullPathForFilename(Tools::getMachineInfoPlistByStage(s_MapTag));
    return qx::Plist::readDictionary(path);
}

qx::Array* AdventureMapLayer::readLayoutChapters() const {
    qx::Dictionary* layout = readLayout();
    auto* chapters = layout ? dynamic_cast<qx::Array*>(layout->objectForKey("chapters")) : nullptr;
    if (!chapters) {
        SmartLogger::log("AdventureMapLayer - no chapters in the layout of %s", s_MapTag.c_str());
        return qx::Array::create();
    }
    return chapters;
}

void AdventureMapLayer::keyBackClicked() {
    Tools::showBackDialog();
}

AdventureMapLayer::~AdventureMapLayer() {
    if (s_instance == this) s_instance = nullptr;
    QX_SAFE_RELEASE_NULL(_popUpWindow);
    // Before the children go: a gallery released with the map posts its exited notice on its way out.
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, DragonEggsGallery::kEnteredEvent);
    centre->removeObserver(this, DragonEggsGallery::kExitedEvent);
    centre->removeObserver(this, kFacebookDidLogin);
    centre->removeObserver(this, kFacebookDidLogout);
    centre->removeObserver(this, kChallengesCompletedEvent);
    QX_SAFE_RELEASE_NULL(p_GateParts);
    QX_SAFE_RELEASE_NULL(p_StageCompleteToolTip);
    setUnlockStages(nullptr, nullptr);
    QX_SAFE_RELEASE_NULL(p_PlayerMarkerImage);
    QX_SAFE_RELEASE_NULL(p_Stages);
    QX_SAFE_RELEASE_NULL(p_Gates);
    QX_SAFE_RELEASE_NULL(p_UIElements);
    QX_SAFE_RELEASE_NULL(p_MiscElements);
    if (p_World) {
        SoundHelper* sound = getSharedSoundHelper();
        for (const char* effect : kMapEffects) sound->unloadStageEffect(effect, kStage);
    }
}

void AdventureMapLayer::onEnter() {
    qx::Layer::onEnter();
    g_nPageState = 4;
    qx::NotificationCenter::getInstance()->addObserver(
        this, notification_selector(AdventureMapLayer::showReadyPromotions), SinglePackPromoLayer::kReadyEvent);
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

AdventureMapLayer* AdventureMapLayer::instance() {
    return s_instance;
}

bool AdventureMapLayer::isSpecialChapter(const std::string& tag) {
    return tag == "adventure_space" || tag == "adventure_easter" || tag == "adventure_halloween";
}

float AdventureMapLayer::randomFloatBetween(float a, float b) {
    const float r = static_cast<float>(RandomSource::next() & 0x7fffffffu) * (1.f / 2147483648.f);
    return a + (b - a) * r;
}

void AdventureMapLayer::addDebugMenuToMap() {
#ifdef QX_DEBUG_TOOLS
    if (AdventureModeDebugMenu* menu = AdventureModeDebugMenu::create(1, s_MapTag)) addChild(menu);
#endif
}

// ---- the dragon lair, the entry and the tunes --------------------------------------------------------

void AdventureMapLayer::onDragonLairPressed(qx::Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    SmartLogger::log("dragon lair button pressed");
    if (DragonEggsGallery* gallery = DragonEggsGallery::create()) addChild(gallery, kGalleryZOrder);
}

void AdventureMapLayer::onEnteredDragonEggsGallery(qx::Ref*) {
    b_IsMusicEnabled = false;
    getSharedSoundHelper()->stopBackgroundMusic();
}

void AdventureMapLayer::onExitedDragonEggsGallery(qx::Ref*) {
    if (_pendingEnterEvents) {
        _pendingEnterEvents = false;
        handleSpecialEventsOnEnter();
        return;
    }
    b_IsMusicEnabled = true;
    playBackgroundTuneForChapter(n_CurrentChapter);
}

void AdventureMapLayer::handleSpecialEventsOnEnter() {
    SmartLogger::log("AdventureMapLayer::handleSpecialEventsOnEnter");
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (areThereExternalEvents()) {
        handleExternalEvents();
        return;
    }
    if (manager->isAnyChapterCompleted()) {
        completeChapter();
        manager->resetNewChapterUnlockedFlag();
        return;
    }
    if (manager->isNewChapterUnlocked()) {
        unlockNewChapter();
        return;
    }
    if (manager->isNewStageUnlocked()) {
        unlockNewStage();
        return;
    }
    if (Tools::isRateUsPromptRequested()) {
        Tools::promptRateUs(this);
    } else {
        PromotionsManager::getPromotionsManager()->getPromoByPlacement("adventure_map_opened");
    }
    loadPlayerMarkerAfterNoSpecialEventOccur();
}

void AdventureMapLayer::loadPlayerMarkerAfterNoSpecialEventOccur() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    n_LastVisitedStageIndex = std::max(0, manager->getActiveStageIndex());
    n_PlayerCurrentStage = n_LastUnlockedStageNumber >= 1 ? n_LastUnlockedStageNumber - 1 : 0;
    setPlayerMarker();
    rotateWorldViewToStage(getStage(manager->getActiveStageIndex()), kMarkerSeconds);
    scheduleOnce(
        [this](float) {
            b_IsBusy = false;
            b_IsTouchEnabled = true;
            b_IsMusicEnabled = true;
            playBackgroundTuneForChapter(n_CurrentChapter);
        },
        kMarkerSeconds, "playerMarkerIdle");
}

void AdventureMapLayer::setPlayerMarker() {
    const int chapter = n_PlayerCurrentStage / kStagesPerChapter;
    if (chapter < n_FirstPreloadedChapter) {
        SmartLogger::log("AdventureMapLayer::setPlayerMarker() - Bad n_PlayerCurrentStage value of [%d] !",
                         n_PlayerCurrentStage);
        n_PlayerCurrentStage = kStagesPerChapter * n_FirstPreloadedChapter + 1;
    }
}

void AdventureMapLayer::playBackgroundTuneForChapter(int chapter) {
    if (chapter < 0 || chapter >= n_ChapterCount - 1 || !b_IsMusicEnabled) return;
    // A tune change still on its way is overtaken by this one.
    stopActionByTag(kTuneActionTag);
    qx::Action* change = nullptr;
    const auto fadeIn = qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::playBackgroundTuneFadeInMusic));
    if (n_TuneChapter == -1) {
        change = fadeIn;
    } else {
        change = qx::Sequence::create(
            qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::playBackgroundTuneFadeOutMusic)),
            qx::DelayTime::create(kTuneFadeOutSeconds), fadeIn, nullptr);
    }
    change->setTag(kTuneActionTag);
    runAction(change);
    n_TuneChapter = chapter;
}

void AdventureMapLayer::showChallengeSkippedExperience(AdventureModeChallenge* challenge, int reward) {
    SmartLogger::log("AdventureMapLayer::showChallengeSkippedExperience - %s pays %d",
                     challenge ? challenge->getUUID().c_str() : "", reward);
    scheduleOnce([](float) { AdventureModeChallengeManager::sharedManager()->endChallengeSkippedExperience(); },
                 kSkippedExperienceSeconds, "skippedExperience");
}

void AdventureMapLayer::restart() {
    const std::string tag = s_MapTag;
    exit();
    if (qx::Scene* scene = sceneWithTag(tag))
        qx::Director::getInstance()->replaceScene(
            qx::TransitionFade::create(kRestartFadeSeconds, scene, qx::Color3B::BLACK));
}

void AdventureMapLayer::exit() {
    AppSettings::setMaxChapterSeenOnMap(n_MaxChapterSeen, s_MapTag);
    creditChapterReward();
    unscheduleAllSelectors();
    unscheduleUpdate();
    stopAllActions();
    if (p_World) p_World->stopAllActions();
    setTouchEnabled(false);
    stopSoundBackgroundMusic();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kFacebookDidLogin);
    centre->removeObserver(this, kFacebookDidLogout);
    centre->removeObserver(this, kChallengesCompletedEvent);
    GameConstants::sharedGameConstants()->pollServerForCollectInfo();
    PromotionsManager::getPromotionsManager()->disableDisplay();
}

// ---- the challenge window ----------------------------------------------------------------------------

void AdventureMapLayer::registerPopUpWindow(qx::Node* window) {
    if (window == _popUpWindow) return;
    QX_SAFE_RETAIN(window);
    QX_SAFE_RELEASE(_popUpWindow);
    _popUpWindow = window;
}

void AdventureMapLayer::onChallengeWindowClosedWithX() {
    QX_SAFE_RELEASE_NULL(_popUpWindow);
    b_ChallengeWindowPending = false;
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

// ---- the wheel ---------------------------------------------------------------------------------------

float AdventureMapLayer::getChapterWidth(int chapter) {
    if (s_MapTag == kStage && chapter >= 1 && chapter <= 9) return kWorldChapterWidths[chapter - 1];
    return kDefaultChapterWidth;
}

int AdventureMapLayer::getCurrentVisibleChapter(float rotation) {
    int a = std::abs(static_cast<int>(rotation));
    if (n_ChapterCount < 2) return a > 0 ? std::max(0, n_ChapterCount - 1) : 0;
    float left = static_cast<float>(a);
    for (int c = 0; c <= n_ChapterCount - 2; ++c) {
        left -= getChapterWidth(c);
        if (left <= 0.f) return c;
    }
    return n_ChapterCount - 1;
}

bool AdventureMapLayer::isCurrentVisibleChapterViewIsToTheRightFromCenter() {
    const float r = p_World->getRotation();
    const int c = getCurrentVisibleChapter(r);
    float middle = 0.f;
    for (int i = 0; i <= c; ++i) middle += getChapterWidth(i);
    middle -= getChapterWidth(c) * 0.5f;
    return middle < -r;
}

void AdventureMapLayer::rotateWorldBy(float degrees, bool forward) {
    const float d = forward ? -degrees : degrees;
    f_TouchTravel += std::fabs(d);
    const float r = p_World->getRotation();
    const bool pastMin = forward && r + d < f_MinWorldRotation;
    const bool pastMax = !forward && r + d > f_MaxWorldRotation;
    if (pastMin || pastMax) {
        if (b_IsTouching) {
            p_World->setRotation(pastMin ? f_MinWorldRotation : f_MaxWorldRotation);
        } else {
            bounceWorldBack();
        }
        return;
    }
    p_World->setRotation(r + d);
}

void AdventureMapLayer::moveWorldBy(float dx, bool forward) {
    rotateWorldBy(std::floor(dx) / f_WorldCircumference * 360.f * 0.8f, forward);
}

void AdventureMapLayer::bounceWorldBack() {
    f_RotationSpeed *= 0.2f;
    disableTouch();
    b_RotatingForward = !b_RotatingForward;
    f_RotationFriction = 0.97f;
    scheduleOnce([this](float) { onBounceEnd(); }, kBounceSeconds, "bounceEnd");
}

void AdventureMapLayer::onBounceEnd() {
    enableTouch();
    f_RotationFriction = 0.8f;
}

void AdventureMapLayer::rotateWorldViewToStage(AdventureMapStage* stage, float seconds) {
    if (!stage || !p_World) return;
    const float target = std::clamp(stage->getAngleOnWorldMap(), f_MinWorldRotation, f_MaxWorldRotation);
    p_World->stopActionByTag(kWorldRotationActionTag);
    if (seconds <= 0.f) {
        p_World->setRotation(target);
        return;
    }
    qx::Action* turn = qx::EaseInOut::create(qx::RotateBy::create(seconds, target - p_World->getRotation()), 2.f);
    turn->setTag(kWorldRotationActionTag);
    p_World->runAction(turn);
}

float AdventureMapLayer::calculateAngleFromStartOnWorld(const qx::Vec2& point, int chapter) {
    const qx::Vec2 o = p_World->getParent() ? p_World->getParent()->convertToWorldSpace(p_World->getPosition())
                                            : p_World->getPosition();
    const qx::Vec2 s(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f);
    const qx::Vec2 a = s - o;
    const qx::Vec2 b = point - o;
    const float lengths = a.length() * b.length();
    float cosine = lengths > 0.f ? (a.x * b.x + a.y * b.y) / lengths : 1.f;
    cosine = std::clamp(cosine, -1.f, 1.f);
    const float t = std::acos(cosine) * kDegreesPerRadian;
    const int k = chapter / 9;
    const float turns = 360.f * static_cast<float>(k);
    if (point.x > s.x) return -(turns + t);
    const float v = chapter % 9 == 0 ? t - turns : turns + t;
    return v > 20.f ? v - (turns + 360.f) : v;
}

void AdventureMapLayer::standUpright(qx::Node* node) {
    const float saved = p_World->getRotation();
    p_World->setRotation(0.f);
    const qx::Vec2 world = p_World->getParent() ? p_World->getParent()->convertToWorldSpace(p_World->getPosition())
                                                : p_World->getPosition();
    const qx::Vec2 v = world - node->getParent()->convertToWorldSpace(node->getPosition());
    p_World->setRotation(saved);
    const float parentRotation = node->getParent()->getRotation();
    node->setRotation(270.f - std::atan2(v.y, v.x) * kDegreesPerRadian - parentRotation);
}

void AdventureMapLayer::rotateStageToFaceCenter(AdventureMapStage* stage, qx::Sprite* chapterBg) {
    if (!stage || !chapterBg || !stage->getParent()) return;
    standUpright(stage);
    // The angle is measured with the wheel at its start, as the stage's place on it.
    const float saved = p_World->getRotation();
    p_World->setRotation(0.f);
    const qx::Vec2 onScreen = stage->getParent()->convertToWorldSpace(stage->getPosition());
    p_World->setRotation(saved);
    stage->setAngleOnWorldMap(calculateAngleFromStartOnWorld(onScreen, chapterBg->getTag()));
}

// ---- stages and gates --------------------------------------------------------------------------------

AdventureMapStage* AdventureMapLayer::createStage() {
    return AdventureMapStage::createWithMapTag(s_MapTag);
}

int AdventureMapLayer::getStageSlotCount() const {
    return p_Stages ? static_cast<int>(p_Stages->count()) : 0;
}

AdventureMapStage* AdventureMapLayer::getStage(int index) {
    const int slots = getStageSlotCount();
    if (slots == 0) return nullptr;
    index = std::clamp(index, 0, slots - 1);
    return static_cast<AdventureMapStage*>(p_Stages->objectAtIndex(static_cast<size_t>(index)));
}

AdventureMapStage* AdventureMapLayer::getFirstVisibleStage() {
    for (int i = 0; i < getStageSlotCount(); ++i) {
        AdventureMapStage* stage = getStage(i);
        if (stage->getIsInView()) return stage;
    }
    return nullptr;
}

int AdventureMapLayer::getStageForChapter(int index) const {
    for (int turns = 0; index >= kStagesPerChapter; ++turns) {
        if (turns >= n_ChapterCount) return 0;
        index -= kStagesPerChapter;
    }
    return index;
}

void AdventureMapLayer::markLastStageVisitedByUser(AdventureMapStage* stage) {
    if (!stage) return;
    n_LastVisitedStageIndex = stage->getStageNumber() - 1;
}

void AdventureMapLayer::setStageSlot(int index, AdventureMapStage* stage) {
    if (!stage || index < 0 || index >= getStageSlotCount()) return;
    p_Stages->removeObjectAtIndex(static_cast<size_t>(index));
    p_Stages->insertObject(stage, static_cast<size_t>(index));
}

qx::Sprite* AdventureMapLayer::getGate(int chapter) const {
    if (!p_Gates || chapter < 0 || chapter >= static_cast<int>(p_Gates->count())) return nullptr;
    return dynamic_cast<qx::Sprite*>(p_Gates->objectAtIndex(static_cast<size_t>(chapter)));
}

// ---- touches -----------------------------------------------------------------------------------------

bool AdventureMapLayer::ccTouchBegan(qx::Touch* touch, qx::Event*) {
    pt_TouchBegan = convertTouchToNodeSpace(touch);
    f_TouchTravel = 0.f;
    if (!b_IsTouchEnabled) return false;
    b_IsTouching = true;
    p_World->stopActionByTag(kWorldRotationActionTag);
    n_LastTouchX = n_TouchBeganX = static_cast<int>(pt_TouchBegan.x);
    return true;
}

void AdventureMapLayer::ccTouchMoved(qx::Touch* touch, qx::Event*) {
    if (!b_IsTouchEnabled) return;
    const qx::Vec2 point = convertTouchToNodeSpace(touch);
    const float dx = static_cast<float>(n_LastTouchX) - point.x;
    n_LastTouchX = static_cast<int>(point.x);
    moveWorldBy(std::fabs(dx), dx > 0.f);
}

void AdventureMapLayer::ccTouchEnded(qx::Touch* touch, qx::Event*) {
    pt_TouchEnded = convertTouchToNodeSpace(touch);
    onTouchEnded();
    if (b_IsTouchEnabled) b_IsTouching = false;
}

void AdventureMapLayer::onTouchEnded() {
    if (f_TouchTravel <= kTapDegrees) {
        processAnyElementTouch();
    } else if (b_IsMenuOpen && b_IsMenuIdle) {
        onMenuPressed();
    }
}

bool AdventureMapLayer::processAnyElementTouch() {
    return processUIElementsTouch() || processStageElementsTouch() || processGateElementsTouch() ||
           processMiscElementsTouch();
}

bool AdventureMapLayer::processUIElementsTouch() {
    for (qx::Ref* object : *p_UIElements) {
        auto* element = static_cast<qx::Node*>(object);
        if (!bothEndsIn(this, element, element->getBoundingBox(), pt_TouchBegan, pt_TouchEnded)) continue;
        onUIElementPressed(element);
        return true;
    }
    return false;
}

void AdventureMapLayer::onUIElementPressed(qx::Node* element) {
    if (!b_IsTouchEnabled || !element) return;
    switch (element->getTag()) {
        case kMenuButtonTag:
            onMenuPressed();
            break;
        case kLobbyButtonTag:
            if (b_IsMenuOpen) onLobbyPressed();
            break;
        case kConnectButtonTag:
            if (!b_IsMenuOpen || !b_IsConnectEnabled) break;
            if (!FacebookManager::getInstance()->isConnectedToFacebook()) {
                playSoundUIMenuItemTouched();
                connectToFB();
            }
            onMenuPressed();
            break;
        case kInfoButtonTag:
            if (b_IsMenuOpen) onInfo();
            break;
        case kBuyButtonTag:
            if (!b_IsMenuOpen) break;
            playSoundUIMenuItemTouched();
            onBuy();
            break;
        case kHomeButtonTag:
            if (!b_IsBusy) onHomePressed();
            break;
        case kMoreCoinsButtonTag:
            playSoundUIMenuItemTouched();
            onBuy();
            break;
        case kMoreGemsButtonTag:
            playSoundUIMenuItemTouched();
            onBuyGems();
            break;
        case kMoreBlackDiamondsButtonTag:
            onBuyBlackDiamonds();
            break;
        default:
            break;
    }
}

bool AdventureMapLayer::processStageElementsTouch() {
    for (qx::Ref* object : *p_Stages) {
        auto* stage = static_cast<AdventureMapStage*>(object);
        if (!stage->getIsInView() || !stage->getParent()) continue;
        qx::Rect box = stage->getBoundingBox();
        if (box.size.width <= 0.f || box.size.height <= 0.f) {
            const qx::Vec2 at = stage->getPosition();
            box = qx::Rect(at.x - kStageTouchSide * 0.5f, at.y - kStageTouchSide * 0.5f, kStageTouchSide,
                           kStageTouchSide);
        }
        if (!bothEndsIn(this, stage, box, pt_TouchBegan, pt_TouchEnded)) continue;
        SmartLogger::log("stage pressed %d", stage->getStageNumber());
        if (stage->isLocked()) return false;
        if (stage->isComplete()) {
            showStageCompleteToolTip(stage);
            return true;
        }
        if (b_ChallengeWindowPending) return true;
        markLastStageVisitedByUser(stage);
        getSharedSoundHelper()->playStageEffect("adventure_map_sound_touch_stage.mp3", kStage);
        disableTouch();
        p_SelectedStage = stage;
        stage->showCurrentChallenge();
        b_ChallengeWindowPending = true;
        return true;
    }
    return false;
}

bool AdventureMapLayer::processGateElementsTouch() {
    for (int chapter = 0; chapter < static_cast<int>(p_Gates->count()); ++chapter) {
        qx::Sprite* gate = getGate(chapter);
        if (!gate || !gate->getParent()) continue;
        const qx::Rect box = gate->getBoundingBox();
        const float w = box.size.width * kGateHitWidth;
        const float h = box.size.height * kGateHitHeight;
        const qx::Rect hit(box.origin.x + (box.size.width - w) * 0.5f, box.origin.y + (box.size.height - h) * 0.5f, w,
                           h);
        if (!bothEndsIn(this, gate, hit, pt_TouchBegan, pt_TouchEnded)) continue;
        if (b_GateTouched) return true;
        b_GateTouched = true;
        if (AdventureModeChallengeManager::sharedManager()->isChapterLocked(chapter + 1)) {
            getSharedSoundHelper()->playButtonClickSound();
            showGatePopup(gate, chapter);
        }
        return true;
    }
    return false;
}

bool AdventureMapLayer::processMiscElementsTouch() {
    for (qx::Ref* object : *p_MiscElements) {
        auto* element = static_cast<qx::Node*>(object);
        if (!element->getParent()) continue;
        if (!bothEndsIn(this, element, element->getBoundingBox(), pt_TouchBegan, pt_TouchEnded)) continue;
        onMiscElementPressed(element);
        return true;
    }
    return false;
}

void AdventureMapLayer::onMiscElementPressed(qx::Node*) {}

// ---- the frame ---------------------------------------------------------------------------------------

void AdventureMapLayer::update(float dt) {
    frameUpdateZoom(dt);
    frameUpdateInertia(dt);
    frameUpdateCounters(dt);
    frameUpdateChapterInView();
    frameUpdateDownloads();
}

void AdventureMapLayer::frameUpdateInertia(float dt) {
    const float r = p_World->getRotation();
    if (b_IsTouching) {
        const float delta = f_LastWorldRotation - r;
        b_RotatingForward = delta >= 0.f;
        f_RotationSpeed = dt > 0.f ? std::fabs(delta) / 360.f * f_WorldCircumference / dt : 0.f;
    } else if (f_RotationSpeed > 5.f) {
        rotateWorldBy(std::floor(f_RotationSpeed * dt) / f_WorldCircumference * 360.f * 0.8f, b_RotatingForward);
        f_RotationSpeed *= f_RotationFriction;
    }
    f_LastWorldRotation = r;
}

void AdventureMapLayer::frameUpdateChapterInView() {
    const int c = getCurrentVisibleChapter(p_World->getRotation());
    if (c > n_MaxChapterSeen) n_MaxChapterSeen = std::min(c, std::max(0, n_ChapterCount - 2));
    if (c == n_CurrentChapter || !b_IsMusicEnabled) return;
    if (c < n_ChapterCount - 1) {
        getSharedSoundHelper()->stopBackgroundMusic();
        playBackgroundTuneForChapter(c);
    } else {
        playUnderConstructionTune();
    }
    n_CurrentChapter = c;
}

// ---- chapters ----------------------------------------------------------------------------------------

std::string AdventureMapLayer::getMapImageFullPathWithName(const std::string& name) {
    const std::string path = Tools::imageNameByStageWithStage(name, s_MapTag);
    if (qx::FileUtils::getInstance()->isFileExist(path)) return path;
    return Tools::imageNameByStageWithStage(name, kStage);
}

qx::Sprite* AdventureMapLayer::createMapSpriteWithName(const std::string& name) {
    qx::Sprite* sprite = qx::Sprite::create(getMapImageFullPathWithName(name));
    if (!sprite) SmartLogger::log("AdventureMapLayer - no picture %s for %s", name.c_str(), s_MapTag.c_str());
    return sprite;
}

qx::LabelBMFont* AdventureMapLayer::createMapFontWithName(const std::string& font, const std::string& text) {
    std::string path = Tools::fontNameByStageWithStageWithNoCache(font, s_MapTag);
    if (!qx::FileUtils::getInstance()->isFileExist(path))
        path = Tools::fontNameByStageWithStageWithNoCache(font, kStage);
    return qx::LabelBMFont::create(text, path);
}

qx::ParticleSystemQuad* AdventureMapLayer::createMapParticleSystem(const std::string& name) {
    if (qx::ParticleSystemQuad* particles = Tools::emitterByStageWithStage(name, s_MapTag)) return particles;
    return Tools::emitterByStageWithStage(name, kStage);
}

void AdventureMapLayer::addEffects(qx::Dictionary*, int, qx::Sprite*) {}

void AdventureMapLayer::stopAllScheduleEffectsForChapter(int) {}

qx::Sprite* AdventureMapLayer::getChapterBg(int chapter) const {
    return p_World ? dynamic_cast<qx::Sprite*>(p_World->getChildByTag(chapter)) : nullptr;
}

void AdventureMapLayer::loadChapter(int chapter) {
    qx::Sprite* bg = loadChapterBG(chapter);
    if (!bg) return;
    ++n_LoadedChapterCount;
    qx::Array* chapters = readLayoutChapters();
    const int count = static_cast<int>(chapters->count());
    if (chapter >= count) return;  // the under-construction end: its picture alone
    auto* entry = dynamic_cast<qx::Dictionary*>(chapters->objectAtIndex(static_cast<size_t>(chapter)));
    if (!entry) {
        SmartLogger::log("AdventureMapLayer::loadChapter - chapter %d of %s is no dictionary", chapter,
                         s_MapTag.c_str());
        return;
    }
    if (chapter < count - 1) loadChapterGate(dynamic_cast<qx::Dictionary*>(entry->objectForKey("gate")), bg, chapter);
    loadChapterStages(dynamic_cast<qx::Array*>(entry->objectForKey("stages")), bg, chapter);
    addEffects(dynamic_cast<qx::Dictionary*>(entry->objectForKey("effects")), chapter, bg);
    addSpecialAreasForChapter(chapter, bg);
}

qx::Sprite* AdventureMapLayer::loadChapterBG(int chapter) {
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGB565);
    qx::Sprite* bg = createMapSpriteWithName(qx::String::createWithFormat("world_%d", chapter + 1)->getString());
    qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::RGBA8888);
    if (!bg) return nullptr;
    const bool raised = chapter == 0 && isSpecialChapter(s_MapTag);
    p_World->addChild(bg, raised ? 1 : 0, chapter);
    const qx::Size size = bg->getContentSize();
    bg->setAnchorPoint(qx::Vec2(size.width > 0.f ? kChapterAnchorX / size.width : 0.5f,
                                size.height > 0.f ? kChapterAnchorY / size.height : 0.5f));
    const float b = sz_WinSize.width > kDesignWidth ? -(sz_WinSize.width * 0.5f - kChapterAnchorX) : 0.f;
    const qx::Vec2 pivot(b, 0.f);
    if (chapter > 0) {
        const float radians = -0.6981317f * static_cast<float>(chapter);
        bg->setPosition(pivot + rotated(qx::Vec2(0.f, kWorldRadius), radians));
        bg->setRotation(kChapterDegrees * static_cast<float>(chapter));
    } else {
        bg->setPosition(qx::Vec2(b, kWorldRadius));
    }
    return bg;
}

void AdventureMapLayer::loadChapterGate(qx::Dictionary* gateInfo, qx::Sprite* bg, int chapter) {
    qx::Sprite* gate = createMapSpriteWithName("adventure_map_chapter_gate");
    if (!gate || chapter < 0 || chapter >= static_cast<int>(p_Gates->count())) return;
    gate->setPosition(qx::Vec2(layoutFloat(gateInfo, "x_position"), layoutFloat(gateInfo, "y_position")));
    bg->addChild(gate, 2, kGateTag);
    p_Gates->removeObjectAtIndex(static_cast<size_t>(chapter));
    p_Gates->insertObject(gate, static_cast<size_t>(chapter));

    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    const AdventureModeMedals required = manager->getRequiredProgressToNextChapter(chapter);
    const AdventureModeMedals progress = manager->getProgressToNextChapter(chapter);
    const qx::Size g = gate->getContentSize();
    const struct {
        const char* picture;
        int tag;
        float x, y;
        int held, needed;
    } counters[] = {
        {"adventure_map_chapter_gate_challenge_count_indicator_bronze", 1, 0.2f, 1.3f, progress.bronze,
         required.bronze},
        {"adventure_map_chapter_gate_challenge_count_indicator_silver", 2, 0.5f, 1.35f, progress.silver,
         required.silver},
        {"adventure_map_chapter_gate_challenge_count_indicator_gold", 3, 0.8f, 1.3f, progress.gold, required.gold},
    };
    const bool open = !manager->isChapterLocked(chapter + 1);
    for (const auto& c : counters) {
        qx::Sprite* counter = createMapSpriteWithName(c.picture);
        if (!counter) continue;
        counter->setPosition(qx::Vec2(g.width * c.x, g.height * c.y));
        gate->addChild(counter, 1, c.tag);
        const std::string text =
            qx::String::createWithFormat("%d/%d", std::min(c.held, c.needed), c.needed)->getString();
        if (qx::LabelBMFont* label = createMapFontWithName("adventure_map_stage_number_font", text)) {
            const qx::Size cs = counter->getContentSize();
            label->setScale(f_ResolutionScale);
            label->setPosition(qx::Vec2(cs.width * 0.5f, cs.height * 0.67f));
            counter->addChild(label, 0, 0);
        }
        counter->setVisible(!open);
    }
    if (qx::Sprite* door = createMapSpriteWithName("adventure_map_chapter_gate_1")) {
        door->setPosition(qx::Vec2(g.width * 0.37f, g.height * 0.5f));
        gate->addChild(door, 0, 0);
        qx::Sprite* lock = createMapSpriteWithName(
            manager->isChapterLocked(chapter) ? "adventure_map_chapter_gate_lock_1" : "gem_locked_chapter_icon");
        if (lock) {
            const qx::Size d = door->getContentSize();
            lock->setPosition(qx::Vec2(d.width * 0.5f, d.height * 0.45f));
            door->addChild(lock, 0, 0);
            lock->setVisible(!open);
        }
        door->setVisible(!open);
    }
    standUpright(gate);
}

void AdventureMapLayer::loadChapterStages(qx::Array* stages, qx::Sprite* bg, int chapter) {
    if (!stages) return;
    const int count = std::min(static_cast<int>(stages->count()), kStagesPerChapter);
    for (int k = 0; k < count; ++k) {
        auto* info = dynamic_cast<qx::Dictionary*>(stages->objectAtIndex(static_cast<size_t>(k)));
        AdventureMapStage* stage = createStage();
        if (!stage) continue;
        stage->setIsInView(true);
        stage->setPosition(qx::Vec2(layoutFloat(info, "x_position"), layoutFloat(info, "y_position")));
        stage->setTag(k);
        const int number = kStagesPerChapter * chapter + k + 1;
        stage->setStageNumber(number);
        bg->addChild(stage, 2);
        if (!stage->isLocked()) n_LastUnlockedStageNumber = std::max(n_LastUnlockedStageNumber, number);
        rotateStageToFaceCenter(stage, bg);
        setStageSlot(number - 1, stage);
    }
}

void AdventureMapLayer::asyncLoadChapter(int chapter) {
    const bool locked = AdventureModeChallengeManager::sharedManager()->isChapterLocked(chapter);
    const std::string names[] = {
        qx::String::createWithFormat("world_%d", chapter + 1)->getString(),
        "adventure_map_chapter_gate",
        "adventure_map_chapter_gate_challenge_count_indicator_gold",
        "adventure_map_chapter_gate_challenge_count_indicator_silver",
        "adventure_map_chapter_gate_challenge_count_indicator_bronze",
        "adventure_map_chapter_gate_1",
        locked ? "adventure_map_chapter_gate_lock_1" : "gem_locked_chapter_icon",
        "stage_player_default_pic",
        "stage_location_icon_active",
        "stage_medal_gold",
        "stage_medal_silver",
        "stage_medal_bronze",
        "stage_player_location",
        "stage_medal_locked",
        "stage_location_icon_selected_active",
    };
    for (const std::string& name : names) loadAsyncSprite(getMapImageFullPathWithName(name));
}

void AdventureMapLayer::loadAsyncSprite(const std::string& path) {
    // The outcome is not needed: the build makes its sprites either way, and the map may be gone by then.
    qx::TextureCache::getInstance()->addImageAsync(path, [](qx::Texture2D*) {});
}

void AdventureMapLayer::updateChaptersBackgroundAsyncLoading(float) {
    if (b_IsBusy || !p_World) return;
    const int c = getCurrentVisibleChapter(p_World->getRotation());
    if (c >= n_LastPreloadedChapter && n_LastPreloadedChapter < n_ChapterCount - 1) {
        asyncLoadChapter(++n_LastPreloadedChapter);
    } else if (c <= n_FirstPreloadedChapter && n_FirstPreloadedChapter >= 1) {
        asyncLoadChapter(--n_FirstPreloadedChapter);
    }
    const bool pastMiddle = isCurrentVisibleChapterViewIsToTheRightFromCenter();
    if (pastMiddle && c >= n_LastLoadedChapter && n_LastLoadedChapter < n_ChapterCount - 1) {
        ++n_LastLoadedChapter;
        manageChaptersBackgroundRemoval(true);
        loadChapter(n_LastLoadedChapter);
        fixVisibleChaptersZOrder();
    } else if (!pastMiddle && c <= n_FirstLoadedChapter && n_FirstLoadedChapter >= 1) {
        --n_FirstLoadedChapter;
        manageChaptersBackgroundRemoval(false);
        loadChapter(n_FirstLoadedChapter);
        fixVisibleChaptersZOrder();
    }
}

void AdventureMapLayer::manageChaptersBackgroundRemoval(bool forward) {
    // Called with the window already grown by the chapter about to be built.
    if (n_LoadedChapterCount < kMaxLoadedChapters) return;
    if (forward) {
        removeChapterFromMemory(n_FirstLoadedChapter);
        ++n_FirstPreloadedChapter;
        ++n_FirstLoadedChapter;
    } else {
        removeChapterFromMemory(n_LastLoadedChapter);
        --n_LastLoadedChapter;
        --n_LastPreloadedChapter;
    }
}

void AdventureMapLayer::removeChapterFromMemory(int chapter) {
    stopAllScheduleEffectsForChapter(chapter);
    qx::Sprite* bg = getChapterBg(chapter);
    if (!bg) return;
    // The selected stage is not held: it must not outlive its chapter here.
    if (p_SelectedStage && p_SelectedStage->getParent() == bg) p_SelectedStage = nullptr;
    bg->removeFromParentAndCleanup(true);
    --n_LoadedChapterCount;
    if (chapter >= n_ChapterCount - 1) return;
    for (int k = 0; k < kStagesPerChapter; ++k) {
        if (AdventureMapStage* stage = createStage()) setStageSlot(kStagesPerChapter * chapter + k, stage);
    }
}

void AdventureMapLayer::fixVisibleChaptersZOrder() {
    for (int i = n_FirstLoadedChapter; i <= n_LastLoadedChapter; ++i) {
        if (qx::Sprite* bg = getChapterBg(i)) p_World->reorderChild(bg, bg->getZOrder());
    }
}

// ---- the top bar, the bottom menu, the stores and the sounds -----------------------------------------

namespace {
constexpr const char* kBarFont = "adventure_map_stage_font_big";
constexpr const char* kMoreButton = "adeventure_map_more_button_static";
constexpr const char* kUITouchSound = "adventure_map_sound_touch_UI.mp3";
constexpr int kArrowTag = 0;
constexpr int kCaptionTag = 0;
constexpr int kBlackDiamondAnimationTag = 233111;
constexpr int kMenuButtons = 4;
constexpr float kClosedButtonScale = 0.6f;
constexpr float kStoreShadowFade = 0.6f;
constexpr float kStoreShadowOpacity = 180.f;
constexpr float kBlackDiamondStoreScale = 0.95f;
constexpr float kLobbyFadeSeconds = 0.5f;
constexpr int kTransitionZOrder = 5;
constexpr int kCurrencyFlightCount = 20;
// Counters move a thirtieth of the way each frame.
constexpr int kCountingSteps = 30;
const qx::Color3B kConnectEnabledColour(255, 255, 255);
const qx::Color3B kConnectDisabledColour(128, 128, 128);

// The menu's buttons (lobby, buy, connect, info): closed, at fractions of the menu button's size; open, at
// fractions of the opened background's size (the connect button sits further right once connected).
struct MenuButtonPlace {
    float homeX, homeY, openX, openY;
};
constexpr MenuButtonPlace kMenuButtonPlaces[kMenuButtons] = {
    {0.2f, 1.13f, 0.12f, 0.785f},
    {0.64f, 0.91f, 0.445f, 0.655f},
    {0.95f, 0.62f, 0.65f, 0.435f},
    {1.1f, 0.23f, 0.77f, 0.135f},
};
constexpr float kConnectedOpenX = 0.67f;

qx::Dictionary* locationParameters(const std::string& location, const char* currency = nullptr) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(location), "location");
    if (currency) parameters->setObject(qx::String::create(currency), "currency");
    return parameters;
}

// A whole-number counter a thirtieth of the way (at least one) towards the value.
double countTowards(double shown, int64_t value) {
    const auto current = static_cast<int64_t>(shown);
    const int64_t step = (value - current) / kCountingSteps;
    return static_cast<double>(current + (value > current ? std::max<int64_t>(step, 1) : std::min<int64_t>(step, -1)));
}
}  // namespace

void AdventureMapLayer::initMenus() {
    buildDragonLair();
    d_ShownBalance = g_rMyBalance;
    d_ShownGems = static_cast<double>(g_rMyGems);
    d_ShownBlackDiamonds = static_cast<double>(g_rMyBlackDiamonds);
    n_ShownLevel = g_nLevel;
    initBottomMenu();
    initTopBar();
}

qx::Sprite* AdventureMapLayer::addUIElement(qx::Node* parent, const char* picture, int tag, int zOrder) {
    qx::Sprite* sprite = createMapSpriteWithName(picture);
    if (!sprite) return nullptr;
    sprite->setTag(tag);
    parent->addChild(sprite, zOrder);
    return sprite;
}

qx::Vec2 AdventureMapLayer::menuButtonPosition(int index, bool open) const {
    const MenuButtonPlace& place = kMenuButtonPlaces[index];
    if (!open) {
        const qx::Size size = p_MenuButton->getContentSize();
        return qx::Vec2(size.width * place.homeX, size.height * place.homeY);
    }
    const qx::Size size = p_MenuBackground->getContentSize();
    const bool connected = index == 2 && FacebookManager::getInstance()->isConnectedToFacebook();
    return qx::Vec2(size.width * (connected ? kConnectedOpenX : place.openX), size.height * place.openY);
}

qx::Sprite* AdventureMapLayer::getMenuButton(int index) const {
    qx::Sprite* const buttons[kMenuButtons] = {p_LobbyButton, p_BuyButton, p_ConnectButton, p_InfoButton};
    return index >= 0 && index < kMenuButtons ? buttons[index] : nullptr;
}

void AdventureMapLayer::initBottomMenu() {
    b_IsMenuOpen = false;
    b_IsMenuIdle = true;
    b_IsConnectEnabled = true;
    p_MenuButton = createMapSpriteWithName("adventure_map_lower_menu_btn");
    p_MenuBackground = createMapSpriteWithName("adventure_map_lower_menu_bg_opened");
    if (!p_MenuButton || !p_MenuBackground) {
        SmartLogger::log("AdventureMapLayer::initMenus - no bottom menu without its pictures");
        p_MenuButton = p_MenuBackground = nullptr;
        return;
    }
    p_MenuBackground->setAnchorPoint(qx::Vec2::ZERO);
    p_MenuBackground->setPosition(qx::Vec2::ZERO);
    p_MenuBackground->setScale(0.f);
    addChild(p_MenuBackground, kBarsZOrder);
    p_MenuButton->setAnchorPoint(qx::Vec2::ZERO);
    p_MenuButton->setPosition(qx::Vec2::ZERO);
    p_MenuButton->setTag(kMenuButtonTag);
    addChild(p_MenuButton, kBarsZOrder);
    p_UIElements->addObject(p_MenuButton);
    const qx::Size button = p_MenuButton->getContentSize();
    if ((p_MenuCaption = createMapSpriteWithName("adventure_map_lower_menu_menu_string"))) {
        p_MenuCaption->setAnchorPoint(qx::Vec2::ZERO);
        p_MenuCaption->setPosition(qx::Vec2(button.width * 0.35f, button.height * 0.35f));
        addChild(p_MenuCaption, kBarsZOrder, kCaptionTag);
    }
    const struct {
        qx::Sprite** button;
        const char* picture;
        int tag;
    } buttons[kMenuButtons] = {
        {&p_LobbyButton, "adventure_map_lower_menu_btn_lobby", kLobbyButtonTag},
        {&p_BuyButton, "adventure_map_lower_menu_btn_buy", kBuyButtonTag},
        {&p_ConnectButton, "adventure_map_lower_menu_btn_connect", kConnectButtonTag},
        {&p_InfoButton, "adventure_map_lower_menu_btn_info", kInfoButtonTag},
    };
    for (int i = 0; i < kMenuButtons; ++i) {
        qx::Sprite* sprite = *buttons[i].button = addUIElement(this, buttons[i].picture, buttons[i].tag, kBarsZOrder);
        if (!sprite) continue;
        sprite->setOpacity(0);
        sprite->setScale(kClosedButtonScale);
        sprite->setPosition(menuButtonPosition(i, false));
        p_UIElements->addObject(sprite);
    }
    changeArrowMotionOnButtomMenu(true);
}

void AdventureMapLayer::initTopBar() {
    p_TopBar = createMapSpriteWithName("top_bar");
    if (!p_TopBar) {
        SmartLogger::log("AdventureMapLayer::initMenus - no top bar without its picture");
        return;
    }
    const qx::Size bar = p_TopBar->getContentSize();
    p_TopBar->setPosition(qx::Vec2(sz_WinSize.width * 0.5f, sz_WinSize.height - bar.height * 0.5f));
    addChild(p_TopBar, kBarsZOrder);
    const auto label = [this, &bar](const std::string& text, float x, float scale) {
        qx::LabelBMFont* made = createMapFontWithName(kBarFont, text);
        if (!made) return made;
        made->setColor(qx::Color3B::WHITE);
        made->setScale(scale);
        made->setPosition(qx::Vec2(bar.width * x, bar.height * 0.53f));
        p_TopBar->addChild(made, 1);
        return made;
    };
    const auto plus = [this, &bar](int tag, float x) {
        qx::Sprite* made = addUIElement(p_TopBar, kMoreButton, tag, 1);
        if (made) made->setPosition(qx::Vec2(bar.width * x, bar.height * 0.57f));
        return made;
    };
    p_BalanceLabel = label("11", 0.32f, f_ResolutionScale);
    p_MoreCoinsButton = plus(kMoreCoinsButtonTag, 0.384f);
    p_GemsLabel = label("", 0.47f, f_ResolutionScale * 0.93f);
    p_MoreGemsButton = plus(kMoreGemsButtonTag, 0.508f);
    p_BlackDiamondsLabel = label(std::to_string(static_cast<long long>(d_ShownBlackDiamonds)), 0.607f,
                                 f_ResolutionScale * 0.93f);
    p_MoreBlackDiamondsButton = plus(kMoreBlackDiamondsButtonTag, 0.645f);
    p_BlackDiamondGlow = qx::Sprite::create(Tools::imageNameForUniAssetSizeName(
        "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0"));
    if (p_BlackDiamondGlow) {
        const float plusWidth = p_MoreBlackDiamondsButton ? p_MoreBlackDiamondsButton->getContentSize().width : 0.f;
        p_BlackDiamondGlow->setPosition(qx::Vec2(bar.width * 0.5f + plusWidth * 1.85f, bar.height * 0.58f));
        p_TopBar->addChild(p_BlackDiamondGlow, 1);
        if (qx::Animate* animation = Tools::getBlackDiamondAnimation()) {
            qx::Action* forever = qx::RepeatForever::create(
                qx::Sequence::create(animation, qx::DelayTime::create(2.f), nullptr));
            forever->setTag(kBlackDiamondAnimationTag);
            p_BlackDiamondGlow->runAction(forever);
        }
    }
    p_LevelLabel = label(std::to_string(n_ShownLevel), 0.732f, f_ResolutionScale);
    if ((p_HomeButton = addUIElement(p_TopBar, "adeventure_map_home_button_static", kHomeButtonTag, 4)))
        p_HomeButton->setPosition(qx::Vec2(bar.width * 0.775f, bar.height * 0.57f));
    for (qx::Sprite* element : {p_MoreCoinsButton, p_MoreGemsButton, p_HomeButton, p_MoreBlackDiamondsButton}) {
        if (element) p_UIElements->addObject(element);
    }
    animateBuyBtns();
    dispBalanceLabel();
    dispGemsLabel();
    dispBlackDiamondLabel();
    dispLevelLabel();
}

void AdventureMapLayer::animateBuyBtns() {
    for (qx::Sprite* button : {p_MoreCoinsButton, p_MoreGemsButton, p_MoreBlackDiamondsButton}) {
        if (!button) continue;
        qx::Animate* animation =
            Tools::getAnimationForImage("Others/buyBtnAnimation/generic_ui_btn_more_01", "", 34, 1.f, true);
        if (!animation) continue;
        button->runAction(
            qx::RepeatForever::create(qx::Sequence::create(animation, qx::DelayTime::create(5.f), nullptr)));
    }
}

// ---- the bottom menu ----

void AdventureMapLayer::changeArrowMotionOnButtomMenu(bool up) {
    if (!p_MenuButton) return;
    void* data = reinterpret_cast<void*>(static_cast<intptr_t>(up));
    qx::Node* arrow = p_MenuButton->getChildByTag(kArrowTag);
    if (!arrow) {
        scaleMenuArrowIndicatorUpAndStartMotion(nullptr, data);
        return;
    }
    arrow->stopAllActions();
    arrow->runAction(qx::Sequence::create(
        qx::EaseOut::create(qx::ScaleTo::create(0.2f, 0.f), 3.f),
        qx::CallFuncND::create(this, callfuncND_selector(AdventureMapLayer::scaleMenuArrowIndicatorUpAndStartMotion),
                               data),
        nullptr));
}

void AdventureMapLayer::scaleMenuArrowIndicatorUpAndStartMotion(qx::Node*, void* data) {
    if (!p_MenuButton) return;
    const bool up = reinterpret_cast<intptr_t>(data) != 0;
    if (qx::Node* old = p_MenuButton->getChildByTag(kArrowTag)) old->removeFromParentAndCleanup(true);
    qx::Sprite* arrow =
        createMapSpriteWithName(up ? "adventure_map_lower_menu_arrow_up" : "adventure_map_lower_menu_arrow_down");
    if (!arrow) return;
    const qx::Size button = p_MenuButton->getContentSize();
    const float at = up ? 0.25f : 0.35f;
    arrow->setPosition(qx::Vec2(button.width * at, button.height * at));
    arrow->setScale(0.f);
    p_MenuButton->addChild(arrow, 1, kArrowTag);
    arrow->runAction(qx::Sequence::create(
        qx::EaseIn::create(qx::ScaleTo::create(0.2f, 1.f), 3.f),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::startMenuArrowIndicatorConstantMovement)),
        nullptr));
}

void AdventureMapLayer::startMenuArrowIndicatorConstantMovement() {
    qx::Node* arrow = p_MenuButton ? p_MenuButton->getChildByTag(kArrowTag) : nullptr;
    if (!arrow) return;
    arrow->runAction(qx::RepeatForever::create(
        qx::Sequence::create(qx::ScaleTo::create(2.f, 0.8f), qx::ScaleTo::create(2.f, 1.f), nullptr)));
}

void AdventureMapLayer::openMenuAddon() {
    if (!p_MenuBackground) return;
    playSoundUIMenuLowerOpens();
    p_MenuBackground->runAction(
        qx::Sequence::create(qx::EaseOut::create(qx::ScaleTo::create(0.2f, 1.1f), 2.f),
                             qx::EaseIn::create(qx::ScaleTo::create(0.07f, 1.f), 2.f), nullptr));
    p_MenuBackground->runAction(qx::Sequence::create(
        qx::DelayTime::create(kMenuOpenSeconds),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::onMenuActionOver)), nullptr));
    for (int i = 0; i < kMenuButtons; ++i) {
        qx::Sprite* button = getMenuButton(i);
        if (!button) continue;
        button->runAction(qx::Sequence::create(
            qx::DelayTime::create(0.1f),
            qx::Spawn::create(qx::MoveTo::create(0.2f, menuButtonPosition(i, true)),
                              qx::Sequence::create(qx::ScaleTo::create(0.2f, 1.1f), qx::ScaleTo::create(0.07f, 1.f),
                                                   nullptr),
                              qx::FadeIn::create(0.1f), nullptr),
            nullptr));
    }
    b_IsConnectEnabled = ThemeDownloadManager::sharedDownloadManager()->isQueueEmpty();
    if (p_ConnectButton) p_ConnectButton->setColor(b_IsConnectEnabled ? kConnectEnabledColour : kConnectDisabledColour);
}

void AdventureMapLayer::closeMenuAddon() {
    if (!p_MenuBackground) return;
    playSoundUIMenuLowerCloses();
    p_MenuBackground->runAction(
        qx::Sequence::create(qx::EaseOut::create(qx::ScaleTo::create(0.1f, 1.1f), 2.f),
                             qx::EaseIn::create(qx::ScaleTo::create(0.2f, 0.f), 2.f),
                             qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::onMenuActionOver)),
                             nullptr));
    for (int i = 0; i < kMenuButtons; ++i) {
        qx::Sprite* button = getMenuButton(i);
        if (!button) continue;
        button->runAction(qx::Sequence::create(
            qx::DelayTime::create(0.1f),
            qx::Spawn::create(qx::MoveTo::create(0.2f, menuButtonPosition(i, false)),
                              qx::ScaleTo::create(0.2f, kClosedButtonScale), qx::FadeOut::create(0.2f), nullptr),
            nullptr));
    }
}

void AdventureMapLayer::onMenuActionOver() {
    b_IsMenuIdle = true;
    b_IsMenuOpen = !b_IsMenuOpen;
}

void AdventureMapLayer::onMenuPressed() {
    if (!b_IsMenuIdle || !p_MenuBackground) return;
    b_IsMenuIdle = false;
    changeArrowMotionOnButtomMenu(b_IsMenuOpen);
    if (b_IsMenuOpen) {
        closeMenuAddon();
    } else {
        openMenuAddon();
    }
}

// ---- the buttons ----

void AdventureMapLayer::onHomePressed() {
    if (b_IsBusy || _leaving) return;
    disableTouch();
    playSoundUIMenuItemTouched();
    Tools::addTransitionLayer(this, kTransitionZOrder, this, callfuncND_selector(AdventureMapLayer::exitToLobby),
                              nullptr);
}

void AdventureMapLayer::onLobbyPressed() {
    if (!b_IsMenuOpen) return;
    onHomePressed();
}

void AdventureMapLayer::exitToLobby(qx::Node*, void*) {
    if (_leaving) return;
    qx::Scene* lobby = StageSelectLayer::scene();
    if (!lobby) {
        SmartLogger::log("AdventureMapLayer::exitToLobby - the lobby cannot be built: the map stays");
        enableTouch();
        return;
    }
    _leaving = true;
    AdventureModeChallengeManager::sharedManager()->onUserExitedCurrentMapToMenu();
    exit();
    qx::Director::getInstance()->replaceScene(qx::TransitionFade::create(kLobbyFadeSeconds, lobby, qx::Color3B::BLACK));
}

void AdventureMapLayer::onInfo() {
    if (!b_IsMenuOpen) return;
    playSoundUIMenuItemTouched();
    AnalyticX::reportQXEvent("MAP_INFO_PRESS");
    if (AdventureModeMapInfoScreen* info = AdventureModeMapInfoScreen::create()) addChild(info, kInfoScreenZOrder);
}

// ---- the counters ----

void AdventureMapLayer::fitTopBarLabel(qx::LabelBMFont* label, float width, float height) {
    const qx::Size bar = p_TopBar->getContentSize();
    label->setScale(Tools::getLabelScaleByContainerMaxWidth(bar.width * width, bar.height * height, label, false));
}

void AdventureMapLayer::dispBalanceLabel() {
    if (!p_BalanceLabel) return;
    p_BalanceLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(
        d_ShownBalance));
    fitTopBarLabel(p_BalanceLabel, 0.0842f, 0.46f);
}

void AdventureMapLayer::dispGemsLabel() {
    if (!p_GemsLabel) return;
    p_GemsLabel->setString(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(
        static_cast<int64_t>(d_ShownGems)));
    fitTopBarLabel(p_GemsLabel, 0.037f, 0.45f);
}

void AdventureMapLayer::dispBlackDiamondLabel() {
    if (!p_BlackDiamondsLabel) return;
    p_BlackDiamondsLabel->setString(ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(
        static_cast<int64_t>(d_ShownBlackDiamonds)));
    fitTopBarLabel(p_BlackDiamondsLabel, 0.0378f, 0.47f);
}

void AdventureMapLayer::dispLevelLabel() {
    if (!p_LevelLabel) return;
    p_LevelLabel->setString(std::to_string(n_ShownLevel));
    const float factor = n_ShownLevel > 9999 ? 0.35f : n_ShownLevel > 999 ? 0.55f : n_ShownLevel > 99 ? 0.75f : 0.8f;
    p_LevelLabel->setScale(f_ResolutionScale * factor);
}

void AdventureMapLayer::frameUpdateCounters(float) {
    if (g_rMyBalance != d_ShownBalance) {
        const double step = (g_rMyBalance - d_ShownBalance) / kCountingSteps;
        d_ShownBalance += step;
        if ((step > 0.0 && step < 0.01) || (step < 0.0 && step > -0.01)) d_ShownBalance = g_rMyBalance;
        dispBalanceLabel();
    }
    if (static_cast<int64_t>(d_ShownGems) != g_rMyGems) {
        d_ShownGems = countTowards(d_ShownGems, g_rMyGems);
        dispGemsLabel();
    }
    if (static_cast<int64_t>(d_ShownBlackDiamonds) != g_rMyBlackDiamonds) {
        d_ShownBlackDiamonds = countTowards(d_ShownBlackDiamonds, g_rMyBlackDiamonds);
        dispBlackDiamondLabel();
    }
    // One level a frame, either way: a level that went down (a restored profile) is reached too.
    if (g_nLevel != n_ShownLevel) {
        n_ShownLevel += g_nLevel > n_ShownLevel ? 1 : -1;
        dispLevelLabel();
    }
}

void AdventureMapLayer::shootCurrencyToBalanceFromPosition(const qx::Vec2& from, qx::SEL_CallFunc selector,
                                                           bool coins, bool gems, bool blackDiamonds) {
    const struct {
        bool wanted;
        qx::LabelBMFont* label;
        std::string image;
    } flights[] = {
        {coins, p_BalanceLabel, Tools::imageNameForUniAssetSizeName("Coin")},
        {gems, p_GemsLabel, Tools::imageNameForName("Others/CurrencySymbols/gem")},
        {blackDiamonds, p_BlackDiamondsLabel, Tools::imageNameForName("Others/CurrencySymbols/black_diamonds")},
    };
    for (const auto& flight : flights) {
        if (!flight.wanted || !flight.label || !flight.label->getParent()) continue;
        const qx::Vec2 target = flight.label->getParent()->convertToWorldSpace(flight.label->getPosition());
        Tools::shootCoins(from, target, kCurrencyFlightCount, this, kCurrencyFlightZOrder, flight.image, selector);
    }
}

// ---- the stores ----

void AdventureMapLayer::onBuy(qx::Ref*) {
    b_OpenGemsTab = false;
    dispCoinStoreLayer();
}

void AdventureMapLayer::onBuyGems(qx::Ref*) {
    b_OpenGemsTab = true;
    dispCoinStoreLayer();
}

void AdventureMapLayer::onBuyBlackDiamonds() {
    playSoundUIMenuItemTouched();
    dispBlackDiamondStore();
}

qx::Node* AdventureMapLayer::getStoreShadow() const {
    return p_CoinStoreShadow ? p_CoinStoreShadow : p_BlackDiamondStoreShadow;
}

qx::Node* AdventureMapLayer::addStoreShadow(qx::Node* shadow) {
    if (shadow && shadow->getParent()) return shadow;
    qx::Node* made = Tools::initOpaqueBGEffect(this, kStoreShadowFade, kStoreShadowOpacity, true);
    if (!made) return nullptr;
    if (made->getParent() == this) reorderChild(made, kStoreShadowZOrder);
    made->setPositionX(0.f);
    return made;
}

void AdventureMapLayer::dispCoinStoreLayer() {
    if (b_IsCoinStoreOpen) return;
    disableTouch();
    b_IsCoinStoreOpen = true;
    g_nPageState = 4;
    p_CoinStoreShadow = addStoreShadow(p_CoinStoreShadow);
    const bool vip = AppSettings::getIsVIPUnlocked();
    Tools::logEvent(vip ? "opened vip coin store from adventure map" : "opened coin store from adventure map");
    AnalyticX::reportQXEvent("COIN_STORE_OPEN", "parameters",
                             locationParameters(vip ? "vip_adventure_map" : kStoreSource));
    p_CoinStore = CoinStoreLayer::create();
    if (!p_CoinStore) {
        SmartLogger::log("AdventureMapLayer::dispCoinStoreLayer - no store opener");
        onFailedToOpenStore();
        return;
    }
    p_CoinStore->setOpenedFromSource(kStoreSource);
    addChild(p_CoinStore, kStoreZOrder);
    if (b_OpenGemsTab) {
        p_CoinStore->openGemsStore(this, callfuncO_selector(AdventureMapLayer::removeStore),
                                   callfuncO_selector(AdventureMapLayer::onBuy),
                                   callfuncO_selector(AdventureMapLayer::onFailedToOpenStore));
    } else {
        p_CoinStore->openCoinsStore(this, callfuncO_selector(AdventureMapLayer::removeStore),
                                    callfuncO_selector(AdventureMapLayer::onBuyGems),
                                    callfuncO_selector(AdventureMapLayer::onFailedToOpenStore));
    }
}

void AdventureMapLayer::takeDownCoinStore(bool keepShadow) {
    if (!keepShadow && p_CoinStoreShadow) {
        p_CoinStoreShadow->removeFromParentAndCleanup(true);
        p_CoinStoreShadow = nullptr;
    }
    if (p_CoinStore) p_CoinStore->removeFromParentAndCleanup(true);
    p_CoinStore = nullptr;
    enableTouch();
    b_IsCoinStoreOpen = false;
    b_OpenGemsTab = false;
}

void AdventureMapLayer::removeStore(qx::Ref* keepDimmer) {
    takeDownCoinStore(CoinStoreLayer::isSwitching(keepDimmer));
    SmartLogger::log("Adventure map removed coin store");
}

void AdventureMapLayer::onFailedToOpenStore(qx::Ref*) {
    const char* currency = b_OpenGemsTab ? "gems" : "coins";
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters", locationParameters(kStoreSource, currency));
    Tools::logEvent(std::string("Failed to open ") + currency + " store");
    takeDownCoinStore(false);
}

void AdventureMapLayer::dispBlackDiamondStore() {
    if (b_IsBlackDiamondStoreOpen) return;
    disableTouch();
    g_nPageState = 4;
    p_BlackDiamondStoreShadow = addStoreShadow(p_BlackDiamondStoreShadow);
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters", locationParameters(kStoreSource));
    Tools::logEvent("opened black diamond store from adventure map");
    b_IsBlackDiamondStoreOpen = true;
    p_BlackDiamondStore = BlackDiamondStoreLayer::createWithResponder(
        this, callfunc_selector(AdventureMapLayer::removeBlackDiamondStore),
        callfunc_selector(AdventureMapLayer::onFailedToOpenBlackDiamondStore));
    if (!p_BlackDiamondStore) {
        SmartLogger::log("AdventureMapLayer::dispBlackDiamondStore - no black diamond store");
        takeDownBlackDiamondStore();
        return;
    }
    p_BlackDiamondStore->setOpenedFromSource(kStoreSource);
    p_BlackDiamondStore->setScale(kBlackDiamondStoreScale);
    addChild(p_BlackDiamondStore, kStoreZOrder);
}

void AdventureMapLayer::takeDownBlackDiamondStore() {
    if (p_BlackDiamondStoreShadow) p_BlackDiamondStoreShadow->removeFromParentAndCleanup(true);
    p_BlackDiamondStoreShadow = nullptr;
    if (p_BlackDiamondStore) p_BlackDiamondStore->removeFromParentAndCleanup(true);
    p_BlackDiamondStore = nullptr;
    enableTouch();
    b_IsBlackDiamondStoreOpen = false;
}

void AdventureMapLayer::removeBlackDiamondStore() {
    takeDownBlackDiamondStore();
    SmartLogger::log("Adventure map removed black diamond store");
}

void AdventureMapLayer::onFailedToOpenBlackDiamondStore() {
    AnalyticX::reportQXEvent(
        "COIN_STORE_FAILED_TO_OPEN", "parameters",
        locationParameters(p_BlackDiamondStore ? p_BlackDiamondStore->getOpenedFromSource() : kStoreSource,
                           "black_diamond"));
    takeDownBlackDiamondStore();
}

// ---- the sounds ----

void AdventureMapLayer::playMapEffect(const char* name) {
    getSharedSoundHelper()->playStageEffect(name, kStage);
}

void AdventureMapLayer::playSoundUIStageTouched() {
    playMapEffect("adventure_map_sound_touch_stage.mp3");
}

void AdventureMapLayer::playSoundUIMenuItemTouched() {
    playMapEffect(kUITouchSound);
}

void AdventureMapLayer::playSoundUIMenuLowerOpens() {
    playMapEffect("adventure_map_ui_menu_opens.mp3");
}

void AdventureMapLayer::playSoundUIMenuLowerCloses() {
    playMapEffect("adventure_map_ui_menu_closes.mp3");
}

void AdventureMapLayer::playSoundGateOpeningBackground() {
    playMapEffect("adventure_map_gate_opens_background.mp3");
}

void AdventureMapLayer::playSoundGateOpeningLock() {
    playMapEffect("adventure_map_gate_lock_opens.mp3");
}

void AdventureMapLayer::playSoundGateOpeningDoors() {
    playMapEffect("adventure_map_gate_doors_open.mp3");
}

void AdventureMapLayer::playSoundGateOpeningDoorsSparkles() {
    playMapEffect("adventure_map_gate_doors_sparkles.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteBackground() {
    playMapEffect("adventure_map_chapter_complete_bg.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteFireworks() {
    playMapEffect("adventure_map_chapter_complete_fireworks.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteBalanceAppearance() {
    playMapEffect("adventure_map_chapter_complete_balance_appearance.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteBalanceCollect() {
    playMapEffect("adventure_map_chapter_complete_balance_addition.mp3");
}

void AdventureMapLayer::playSoundChapterCompleteLetterFlash() {
    playMapEffect("adventure_map_chapter_complete_letters_flash.mp3");
}

void AdventureMapLayer::playBackgroundTuneFadeOutMusic() {
    getSharedSoundHelper()->fadeOutMusic(kTuneFadeOutSeconds, this, false);
}

void AdventureMapLayer::playBackgroundTuneFadeInMusic() {
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopBackgroundMusic();
    sound->playStageBackgroundMusic(
        qx::String::createWithFormat("adventure_map_background_sound_for_chapter_%d.mp3", n_TuneChapter)->getString(),
        s_MapTag, true);
    sound->fadeInMusic(kTuneFadeInSeconds, this, true);
}

void AdventureMapLayer::stopSoundBackgroundMusic() {
    stopActionByTag(kTuneActionTag);
    getSharedSoundHelper()->stopBackgroundMusic();
    n_TuneChapter = -1;
}

void AdventureMapLayer::playUnderConstructionTune() {
    stopActionByTag(kTuneActionTag);
    SoundHelper* sound = getSharedSoundHelper();
    sound->stopBackgroundMusic();
    sound->playStageBackgroundMusic("adventure_map_background_sound_for_chapter_under_construction.mp3", s_MapTag,
                                    true);
}

void AdventureMapLayer::stopUnderConstructionTune() {
    getSharedSoundHelper()->stopBackgroundMusic();
}

// ---- decorations -------------------------------------------------------------------------------------

void AdventureMapLayer::initMapDecorations() {}

void AdventureMapLayer::addSpecialEffectForChapter(int, qx::Sprite*, const std::string&, const qx::Vec2&) {}

// ---- special areas and map switching -----------------------------------------------------------------

void AdventureMapLayer::initSpecialAreas() {}

void AdventureMapLayer::addSpecialAreasForChapter(int, qx::Sprite*) {}

void AdventureMapLayer::frameUpdateZoom(float) {}

bool AdventureMapLayer::areThereExternalEvents() {
    return false;
}

void AdventureMapLayer::handleExternalEvents() {
    loadPlayerMarkerAfterNoSpecialEventOccur();
}

void AdventureMapLayer::blinkNeonBackToMapSign() {}

void AdventureMapLayer::openMapChapter(const std::string&) {}  // stub: built with the special areas and map switching

// ---- gates, unlocks and chapter completion -----------------------------------------------------------

namespace {
constexpr const char* kLockFrames = "adventure_map_chapter_gate_lock";
constexpr const char* kDoorFrames = "adventure_map_chapter_gate";
constexpr const char* kShatterFrames = "adventure_map_lock_shatter";
constexpr int kCounterTags[] = {3, 2, 1};
constexpr const char* kCounterKeys[] = {"challengeIndicatorGold", "challengeIndicatorSilver",
                                        "challengeIndicatorBronze"};
constexpr const char* kLabelKeys[] = {"labelGold", "labelSilver", "labelBronze"};
constexpr float kFrameDelay = 0.01f;
constexpr int kFindItemChallengeType = 3;
constexpr int kDragonEggsChapter = 7;

// A sequence of steps at their moments (seconds from its start, in order) on the node.
void runTimeline(qx::Node* node, std::initializer_list<std::pair<float, std::function<void()>>> steps) {
    std::vector<qx::FiniteTimeAction*> actions;
    float at = 0.f;
    for (const auto& step : steps) {
        if (step.first > at) actions.push_back(qx::DelayTime::create(step.first - at));
        at = std::max(at, step.first);
        actions.push_back(qx::CallFunc::create(step.second));
    }
    node->runAction(qx::Sequence::create(actions));
}

qx::Animate* framesOver(const char* base, int first, int last, float seconds) {
    qx::SpriteFrameCache* cache = qx::SpriteFrameCache::getInstance();
    std::vector<qx::SpriteFrame*> frames;
    for (int i = first; i <= last; ++i) {
        if (qx::SpriteFrame* frame = cache->findSpriteFrame(std::string(base) + "_" + std::to_string(i)))
            frames.push_back(frame);
    }
    qx::Animate* animate = qx::Animate::create(qx::Animation::createWithSpriteFrames(frames, kFrameDelay));
    if (animate) animate->setDuration(seconds);
    return animate;
}
}  // namespace

void AdventureMapLayer::registerMapFrames(const char* base, int first, int last) {
    qx::SpriteFrameCache* cache = qx::SpriteFrameCache::getInstance();
    for (int i = first; i <= last; ++i) {
        const std::string name = std::string(base) + "_" + std::to_string(i);
        qx::Sprite* sprite = createMapSpriteWithName(name);
        if (!sprite || !sprite->getTexture()) continue;
        const qx::Size size = sprite->getContentSize();
        cache->addSpriteFrame(
            qx::SpriteFrame::createWithTexture(sprite->getTexture(), qx::Rect(0.f, 0.f, size.width, size.height)),
            name);
    }
}

qx::Vec2 AdventureMapLayer::worldPosition(const qx::Node* node) const {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

AdventureMapStage* AdventureMapLayer::stageNodeForIndex(int index) const {
    if (index < 0) return nullptr;
    qx::Sprite* bg = getChapterBg(index / kStagesPerChapter);
    return bg ? dynamic_cast<AdventureMapStage*>(bg->getChildByTag(getStageForChapter(index))) : nullptr;
}

// -- gates

void AdventureMapLayer::openGemStoreShortOfGems(const char* message) {
    SmartLogger::log("%s", message);
    b_OpenGemsTab = true;
    playSoundUIMenuItemTouched();
    dispCoinStoreLayer();
}

AdventureMapGatePopup* AdventureMapLayer::getGatePopup() const {
    return p_GatePopupContainer ? dynamic_cast<AdventureMapGatePopup*>(p_GatePopupContainer->getParent()) : nullptr;
}

void AdventureMapLayer::onGatePressed(qx::Sprite* gate, int chapter) {
    if (b_GateTouched) return;
    b_GateTouched = true;
    if (!AdventureModeChallengeManager::sharedManager()->isChapterLocked(chapter + 1)) return;
    playSoundUIMenuItemTouched();
    showGatePopup(gate, chapter);
}

void AdventureMapLayer::showGatePopup(qx::Sprite* gate, int chapter) {
    SmartLogger::log("AdventureMapLayer::showGatePopup - chapter %d", chapter);
    if (getGatePopup()) return;
    AdventureMapGatePopup* popup = AdventureMapGatePopup::create(this, gate, chapter);
    if (!popup) {
        b_GateTouched = false;
        return;
    }
    // The tap that opened it has ended: the wheel is not held while the popup is up.
    b_IsTouchEnabled = false;
    b_IsTouching = false;
    p_GatePopupGate = gate;
    p_GatePopupContainer = popup->getContainer();
    addChild(popup, AdventureMapGatePopup::kZOrder);
}

void AdventureMapLayer::onGatePopupClosed(AdventureMapGatePopup* popup, bool giveTouchesBack) {
    if (popup && popup->getContainer() == p_GatePopupContainer) {
        p_GatePopupContainer = nullptr;
        p_GatePopupGate = nullptr;
    }
    if (popup) popup->removeFromParentAndCleanup(true);
    if (!giveTouchesBack) return;
    b_GateTouched = false;
    b_IsTouchEnabled = true;
}

bool AdventureMapLayer::completeChapterWithGems(int chapter, int price) {
    b_GateTouched = false;
    if (price < 0 || g_rMyGems < price) {
        openGemStoreShortOfGems("user doesnt have enough gems to complete chapter, opening gem store");
        return false;
    }
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    Wallet::addToGems(-static_cast<int64_t>(price), "AdventureMapLayer::completeChapterWithGems");
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::Integer::create(chapter), "chapterIndex");
    parameters->setObject(qx::Integer::create(price), "gemPrice");
    AnalyticX::reportQXEvent("CHAPTER_BOUGHT_WITH_GEMS", "parameters", parameters);
    manager->setExtraRewardsForSkippedChallenges(chapter);
    for (qx::Ref* index : *manager->getStageIndicesForChapter(chapter)) {
        qx::Array* challenges = manager->getChallengesForStage(static_cast<qx::Integer*>(index)->getValue());
        if (!challenges) continue;
        for (qx::Ref* object : *challenges) {
            auto* challenge = dynamic_cast<AdventureModeChallenge*>(object);
            if (!challenge) continue;
            challenge->setState(3);
            auto* find = dynamic_cast<AdventureModeFindItemChallenge*>(challenge);
            if (find && challenge->getChallengeType() == kFindItemChallengeType &&
                challenge->getChapterIndex() == kDragonEggsChapter) {
                DragonEggsCollectionManager* eggs = DragonEggsCollectionManager::sharedManager();
                eggs->setCollectionItemForChallenge(challenge);
                eggs->addCurrentItemToCollectionForChallenge(find);
            }
        }
    }
    manager->setChapterCompleted(chapter, true);
    manager->unlockNextChapterIfPossible(chapter);
    manager->saveProgressData();
    manager->loadProgressData();
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData("vellora_trail_update_progress", true);
    }
    restart();
    return true;
}

void AdventureMapLayer::dispChapterGemLockedPopup(const std::string& mapChapterTag, int gemPrice) {
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    const qx::Vec2 centre(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f);
    qx::Sprite* picture = createMapSpriteWithName("unlock_chapter_by_gems_popup");
    const float pictureHeight = picture ? picture->getContentSize().height : 0.f;
    if (picture) {
        picture->setPosition(centre);
        popup->addChild(picture, 1);
    }
    const auto close = [popup] {
        popup->runAction(qx::Sequence::create(qx::DelayTime::create(0.f), qx::RemoveSelf::create(true), nullptr));
    };
    qx::MenuItemImage* buy = qx::MenuItemImage::create(
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_buy_static"),
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_buy_pressed"),
        [this, mapChapterTag, gemPrice, close](qx::Ref*) {
            if (g_rMyGems < gemPrice || gemPrice < 0) {
                openGemStoreShortOfGems("user doesnt have enough gems, opening gem store");
            } else {
                Wallet::addToGems(-static_cast<int64_t>(gemPrice), "AdventureMapLayer::dispChapterGemLockedPopup");
                AppSettings::setIsMapChapterUnlockedByGems(mapChapterTag, true);
                SmartLogger::log("user unlocked %s map chatper with %d Gems", mapChapterTag.c_str(), gemPrice);
                openMapChapter(mapChapterTag);
                qx::Dictionary* parameters = qx::Dictionary::create();
                parameters->setObject(qx::String::create(mapChapterTag), "chapterTag");
                parameters->setObject(qx::Integer::create(gemPrice), "gemPrice");
                AnalyticX::reportQXEvent("UNLOCKED_MAP_CHAPTER_WITH_GEMS", "parameters", parameters);
            }
            close();
        });
    qx::MenuItemImage* no = qx::MenuItemImage::create(
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_no_static"),
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_no_pressed"), [close](qx::Ref*) { close(); });
    qx::Menu* menu = qx::Menu::create();
    menu->setPosition(qx::Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    if (buy) {
        buy->setTag(kGemLockBuyTag);
        const qx::Size b = buy->getContentSize();
        buy->setPosition(qx::Vec2(centre.x - b.width * 0.5f, centre.y - pictureHeight * 0.45f));
        if (qx::Sprite* gem = createMapSpriteWithName("unlock_chapter_by_gems_gem_icon")) {
            gem->setPosition(qx::Vec2(b.width * 0.68f, b.height * 0.5f));
            buy->addChild(gem);
        }
        if (qx::LabelBMFont* price = createMapFontWithName("adventure_map_stage_font_big", std::to_string(gemPrice))) {
            price->setScale(0.9f);
            price->setPosition(qx::Vec2(b.width * 0.42f, b.height * 0.47f));
            buy->addChild(price);
        }
        menu->addChild(buy);
    }
    if (no) {
        no->setTag(kGemLockNoTag);
        const float buyWidth = buy ? buy->getContentSize().width : 0.f;
        no->setPosition(qx::Vec2(centre.x + buyWidth * 0.5f, centre.y - pictureHeight * 0.45f));
        menu->addChild(no);
    }
    popup->addChild(menu, 2);
    if (qx::Node* dimmer = Tools::initOpaqueBGEffect(popup, 0.2f, 200.f, true))
        dimmer->setPositionX(dimmer->getPositionX() + Tools::getLeftMargin());
    addChild(popup, kGemLockPopupZOrder);
}

// -- unlocks

void AdventureMapLayer::unlockNewChapter() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    b_IsTouchEnabled = false;
    b_IsBusy = false;
    registerMapFrames(kLockFrames, 1, 20);
    registerMapFrames(kDoorFrames, 1, 78);
    const int s = manager->getUnlockedStageIndex();
    if (AdventureMapStage* stage = getStage(s)) stage->changeStageState(false);
    n_PlayerCurrentStage = s - 1;
    setPlayerMarker();
    n_LastUnlockedStageNumber -= 1;
    onNewChapterUnlocked();
}

void AdventureMapLayer::onNewChapterUnlocked() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    b_IsTouchEnabled = false;
    QX_SAFE_RELEASE_NULL(p_GateParts);
    p_GateParts = qx::Dictionary::create();
    p_GateParts->retain();
    const int k = manager->getUnlockedChapterIndex();
    qx::Sprite* bg = getChapterBg(k - 1);
    qx::Node* lastStage = bg ? bg->getChildByTag(6) : nullptr;
    auto* gate = bg ? dynamic_cast<qx::Sprite*>(bg->getChildByTag(kGateTag)) : nullptr;
    auto* doors = gate ? dynamic_cast<qx::Sprite*>(gate->getChildByTag(0)) : nullptr;
    auto* lock = doors ? dynamic_cast<qx::Sprite*>(doors->getChildByTag(0)) : nullptr;
    if (lastStage) p_GateParts->setObject(lastStage, "lastStage");
    if (gate) p_GateParts->setObject(gate, "gate");
    for (qx::Node* part : {static_cast<qx::Node*>(doors), static_cast<qx::Node*>(lock)}) {
        if (part) part->setVisible(true);
    }
    if (doors) p_GateParts->setObject(doors, "doors");
    if (lock) p_GateParts->setObject(lock, "lock");
    qx::Node* counters[3] = {};
    qx::Node* labels[3] = {};
    for (int i = 0; i < 3; ++i) {
        counters[i] = gate ? gate->getChildByTag(kCounterTags[i]) : nullptr;
        labels[i] = counters[i] ? counters[i]->getChildByTag(0) : nullptr;
        if (!counters[i]) continue;
        counters[i]->setVisible(true);
        p_GateParts->setObject(counters[i], kCounterKeys[i]);
        if (labels[i]) p_GateParts->setObject(labels[i], kLabelKeys[i]);
    }
    if (!gate) SmartLogger::log("AdventureMapLayer::onNewChapterUnlocked - no gate of chapter %d is built", k - 1);

    runTimeline(
        this,
        {
            {0.f, [this, lastStage] { rotateWorldViewToStage(dynamic_cast<AdventureMapStage*>(lastStage), 1.f); }},
            {1.f, [this] { playSoundGateOpeningBackground(); }},
            {1.5f,
             [gate, lock, counters, labels] {
                 if (!gate) return;
                 const qx::Vec2 target =
                     lock ? gate->convertToNodeSpace(lock->getParent()->convertToWorldSpace(lock->getPosition()))
                          : qx::Vec2::ZERO;
                 for (int i = 0; i < 3; ++i) {
                     if (counters[i]) {
                         counters[i]->runAction(
                             qx::Spawn::create(qx::EaseInOut::create(qx::MoveTo::create(1.f, target), 2.f),
                                               qx::FadeOut::create(1.f), qx::ScaleTo::create(1.f, 0.2f), nullptr));
                     }
                     if (labels[i]) labels[i]->runAction(qx::FadeOut::create(1.f));
                 }
             }},
            {2.5f,
             [this, lock] {
                 if (lock) playAnimationLockOpens(lock);
                 playSoundGateOpeningLock();
             }},
            {4.5f,
             [this, doors] {
                 if (doors) playAnimationDoorOpens(doors);
                 playSoundGateOpeningDoors();
             }},
            {6.f, [this] { playSoundGateOpeningDoorsSparkles(); }},
            {kChapterUnlockSeconds,
             [this] {
                 onNewStageUnlocked();
                 AdventureModeChallengeManager::sharedManager()->resetNewChapterUnlockedFlag();
             }},
        });
}

void AdventureMapLayer::playAnimationLockOpens(qx::Sprite* lock) {
    if (qx::Animate* open = framesOver(kLockFrames, 1, 20, 1.f)) lock->runAction(open);
}

void AdventureMapLayer::playAnimationDoorOpens(qx::Sprite* doors) {
    if (qx::Animate* open = framesOver(kDoorFrames, 1, 78, 5.f))
        doors->runAction(qx::Sequence::create(open, qx::FadeOut::create(2.f), nullptr));
}

void AdventureMapLayer::unlockNewStage() {
    const int s = AdventureModeChallengeManager::sharedManager()->getUnlockedStageIndex();
    n_PlayerCurrentStage = s - 1;
    setPlayerMarker();
    n_LastUnlockedStageNumber -= 1;
    onNewStageUnlocked();
}

void AdventureMapLayer::onNewStageUnlocked() {
    b_IsTouchEnabled = false;
    b_IsBusy = false;
    registerMapFrames(kShatterFrames, 0, 19);
    AdventureMapStage* from = nullptr;
    AdventureMapStage* to = nullptr;
    if (n_PlayerCurrentStage + 1 < getStageSlotCount()) {
        from = stageNodeForIndex(n_PlayerCurrentStage);
        to = stageNodeForIndex(n_LastUnlockedStageNumber);
    }
    if (!from || !to) {
        // The stage to open lies past the map's slots (or its chapter is not built): nothing moves, and the
        // map is given back as at the end of an unlock.
        SmartLogger::log("AdventureMapLayer::onNewStageUnlocked - no stage %d to open on the map",
                         n_PlayerCurrentStage + 2);
        finishStageUnlock();
        b_IsMusicEnabled = true;
        playBackgroundTuneForChapter(n_CurrentChapter);
        return;
    }
    // Held through the sequence: a chapter freed while the wheel turns takes its stages along.
    setUnlockStages(from, to);
    from->changeToPressedState(true);
    to->changeStageState(false);
    runTimeline(this, {
                          {0.f, [this] { rotateWorldViewToStage(p_UnlockFromStage, 0.5f); }},
                          {1.1f, [this] { p_UnlockFromStage->hidePlayerMarker(); }},
                          {1.4f, [this] { rotateWorldViewToStage(p_UnlockToStage, 1.f); }},
                          {2.f, [this] { p_UnlockToStage->playBuildUpParticle(); }},
                          {2.8f,
                           [this] {
                               p_UnlockToStage->setPlayerMarkerImage(p_PlayerMarkerImage);
                               p_UnlockToStage->showPlayerMarker(false);
                               p_UnlockToStage->playUnlockAnimation();
                           }},
                          {3.3f,
                           [this] {
                               p_UnlockToStage->changeStageState(true);
                               n_PlayerCurrentStage = n_LastUnlockedStageNumber;
                               n_LastUnlockedStageNumber += 1;
                               finishStageUnlock();
                               if (p_UnlockToStage->getStageNumber() == 2 && s_MapTag != kStage) {
                                   b_IsTouchEnabled = false;
                                   startChallengeCompleteFirstTimeExperience();
                               }
                           }},
                          {3.8f,
                           [this] {
                               p_UnlockFromStage->changeToPressedState(false);
                               p_UnlockToStage->changeToPressedState(true);
                               setUnlockStages(nullptr, nullptr);
                           }},
                          {kStageUnlockSeconds,
                           [this] {
                               b_IsMusicEnabled = true;
                               playBackgroundTuneForChapter(n_CurrentChapter);
                           }},
                      });
}

void AdventureMapLayer::setUnlockStages(AdventureMapStage* from, AdventureMapStage* to) {
    QX_SAFE_RETAIN(from);
    QX_SAFE_RETAIN(to);
    QX_SAFE_RELEASE(p_UnlockFromStage);
    QX_SAFE_RELEASE(p_UnlockToStage);
    p_UnlockFromStage = from;
    p_UnlockToStage = to;
}

void AdventureMapLayer::finishStageUnlock() {
    AdventureModeChallengeManager::sharedManager()->resetNewStageUnlockedFlag();
    b_IsTouchEnabled = true;
}

// -- chapter completion

void AdventureMapLayer::completeChapter() {
    b_IsBusy = false;
    const int c = AdventureModeChallengeManager::sharedManager()->getCompletedChapterIndex();
    n_PlayerCurrentStage = n_LastUnlockedStageNumber - 1;
    setPlayerMarker();
    performChapterCompleteExperience(c);
}

void AdventureMapLayer::performChapterCompleteExperience(int chapter) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    b_IsTouchEnabled = false;
    manager->resetChapterCompletionFlag();
    const int reward = manager->calculateRewardForChapter(chapter);
    // The flag was the only record of the reward: it is owed from now until the banner credits it.
    AdventureModeOwedReward::owe(reward, s_MapTag + " chapter " + std::to_string(chapter));
    b_ChapterRewardPending = true;
    qx::Array* indices = manager->getStageIndicesForChapter(chapter);
    const int n = static_cast<int>(indices->count());
    AdventureMapStage* focus = nullptr;
    if (n > 0) {
        const int first = static_cast<qx::Integer*>(indices->objectAtIndex(0))->getValue();
        focus = getStage(first + (n - 1) / 2 + 1);
    }
    AnalyticX::reportQXEvent("CHAPTER_COMPLETE", "parameters={\"chapter\":" + std::to_string(chapter) +
                                                     ",\"reward\":" + std::to_string(reward) + "}");
    rotateWorldViewToStage(focus, kChapterCompleteTurnSeconds);
    runTimeline(this, {{kChapterCompleteTurnSeconds + kChapterCompleteWaitSeconds,
                        [this, reward] { onChapterComplete(reward); }}});
}

void AdventureMapLayer::creditChapterReward() {
    if (!b_ChapterRewardPending) return;
    b_ChapterRewardPending = false;
    AdventureModeOwedReward::pay("AdventureMapLayer::onChapterComplete");
}

void AdventureMapLayer::onChapterComplete(int reward) {
    qx::Node* banner = Tools::createSkeletonWithName("adventure_map_chapter_complete", kStage, 1.f);
    if (auto* skeleton = dynamic_cast<qx::SkeletonAnimation*>(banner)) {
        skeleton->setAnimation(0, "anim_chapter_complete", false);
    } else {
        SmartLogger::log("AdventureMapLayer::onChapterComplete - no banner skeleton; the reward is paid all the same");
        banner = qx::Node::create();
    }
    banner->setPosition(qx::Vec2(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f));
    addChild(banner, kChapterCompleteBannerZOrder);
    const qx::Size content = banner->getContentSize();
    const qx::Vec2 middle(content.width * 0.5f, content.height * 0.5f);

    qx::LabelBMFont* label = createMapFontWithName(
        "adventure_map_stage_font_big",
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(static_cast<double>(reward)));
    qx::Sprite* coin = createMapSpriteWithName("adventure_map_gold_coin");
    qx::Vec2 target(sz_WinSize.width * 0.2f, sz_WinSize.height * 0.95f);
    if (p_BalanceLabel) target = worldPosition(p_BalanceLabel);
    target = banner->convertToNodeSpace(target);
    if (label) {
        label->setPosition(middle);
        label->setColor(qx::Color3B(255, 255, 0));
        label->setScale(0.f);
        banner->addChild(label, 1);
    }
    if (coin && label) {
        const qx::Size l = label->getContentSize();
        const qx::Size c = coin->getContentSize();
        coin->setPosition(qx::Vec2(middle.x - l.width * 0.8f - c.width * 0.5f, middle.y + l.height * 0.25f));
        coin->setScale(0.f);
        banner->addChild(coin, 1);
    }
    // Both made when they are added, at the banner's middle and at the label's place.
    const auto addParticles = [this, banner, middle](const char* name, int zOrder) {
        qx::ParticleSystemQuad* particles = createMapParticleSystem(name);
        if (!particles) return;
        particles->setAutoRemoveOnFinish(true);
        particles->setPositionType(qx::ParticleSystem::PositionType::GROUPED);
        particles->setPosition(middle);
        banner->addChild(particles, zOrder);
    };

    runTimeline(
        banner,
        {
            {0.3f, [this] { playSoundChapterCompleteBackground(); }},
            {0.6f,
             [this, addParticles] {
                 addParticles("adventure_map_chapter_complete_stars", -1);
                 playSoundChapterCompleteFireworks();
                 playSoundChapterCompleteLetterFlash();
             }},
            {6.6f,
             [this, banner, label, coin, addParticles, target] {
                 banner->runAction(qx::Sequence::create(qx::DelayTime::create(3.f), qx::FadeOut::create(3.f), nullptr));
                 const auto credit = [this] {
                     playSoundChapterCompleteBalanceCollect();
                     creditChapterReward();
                 };
                 if (label) {
                     label->runAction(qx::Sequence::create(
                         {qx::ScaleTo::create(0.2f, 1.3f), qx::CallFunc::create([this, addParticles] {
                              addParticles("adventure_map_chapter_complete_balace_sparks", 1);
                              playSoundChapterCompleteBalanceAppearance();
                          }),
                          qx::ScaleTo::create(0.1f, 0.9f), qx::ScaleTo::create(0.1f, 1.1f), qx::DelayTime::create(2.f),
                          qx::CallFunc::create([this, label] {
                              shootCurrencyToBalanceFromPosition(worldPosition(label), nullptr, true, false, false);
                          }),
                          qx::EaseInOut::create(qx::MoveTo::create(1.3f, target), 2.f), qx::CallFunc::create(credit),
                          qx::RemoveSelf::create(true)}));
                 } else {
                     // Without its label the reward still arrives on time.
                     banner->runAction(qx::Sequence::create(qx::DelayTime::create(kChapterRewardCreditSeconds - 6.6f),
                                                            qx::CallFunc::create(credit), nullptr));
                 }
                 if (coin) {
                     coin->runAction(qx::Sequence::create(
                         {qx::ScaleTo::create(0.2f, 1.2f), qx::ScaleTo::create(0.1f, 0.8f),
                          qx::ScaleTo::create(0.1f, 1.f), qx::DelayTime::create(2.f),
                          qx::EaseInOut::create(
                              qx::MoveTo::create(1.3f, target - qx::Vec2(coin->getContentSize().width * 1.5f, 0.f)),
                              2.f),
                          qx::RemoveSelf::create(true)}));
                 }
             }},
            {kChapterBannerSeconds,
             [this, banner] {
                 b_IsMusicEnabled = true;
                 playBackgroundTuneForChapter(n_CurrentChapter);
                 b_IsTouchEnabled = true;
                 creditChapterReward();
                 banner->removeFromParentAndCleanup(true);
             }},
        });
}

// -- the stage-complete tooltip and the server's completions

void AdventureMapLayer::showStageCompleteToolTip(AdventureMapStage* stage) {
    if (!stage) return;
    // A tooltip whose chapter went with the wheel's turn is done with.
    if (p_StageCompleteToolTip && !p_StageCompleteToolTip->getParent()) removeStageCompleteToolTip();
    if (b_IsStageCompleteToolTipShown) return;
    playSoundUIStageTouched();
    qx::Sprite* bg = getChapterBg((stage->getStageNumber() - 1) / kStagesPerChapter);
    qx::Sprite* tooltip = createMapSpriteWithName("bubble-stage-clear-tooltip");
    if (!bg || !tooltip) return;
    // Held while shown: its chapter may be freed under it.
    p_StageCompleteToolTip = tooltip;
    tooltip->retain();
    tooltip->setPosition(stage->getPosition());
    tooltip->setAnchorPoint(qx::Vec2(0.36f, -0.1f));
    tooltip->setOpacity(0);
    tooltip->setRotation(stage->getRotation());
    bg->addChild(tooltip, 3);
    qx::MenuItemImage* close =
        qx::MenuItemImage::create(getMapImageFullPathWithName("button-X-tooltip_unpressed"),
                                  getMapImageFullPathWithName("button-X-tooltip_pressed"), this,
                                  menu_selector(AdventureMapLayer::buttonXOnStageCompleteTooltipClicked));
    if (close) {
        const qx::Size t = tooltip->getContentSize();
        close->setTag(kStageCompleteToolTipCloseTag);
        close->setOpacity(0);
        close->setPosition(qx::Vec2(t.width * 0.93f, t.height * 0.93f));
        qx::Menu* menu = qx::Menu::createWithItem(close);
        menu->setPosition(qx::Vec2::ZERO);
        tooltip->addChild(menu);
        close->runAction(qx::Sequence::create(qx::FadeTo::create(0.5f, 255), qx::DelayTime::create(3.f),
                                              qx::FadeOut::create(1.f), nullptr));
    }
    b_IsStageCompleteToolTipShown = true;
    tooltip->stopAllActions();
    tooltip->runAction(qx::Sequence::create(qx::FadeTo::create(0.5f, 255), qx::DelayTime::create(3.f),
                                            qx::FadeOut::create(1.f),
                                            qx::CallFunc::create([this] { removeStageCompleteToolTip(); }), nullptr));
}

void AdventureMapLayer::buttonXOnStageCompleteTooltipClicked(qx::Ref*) {
    playSoundUIStageTouched();
    removeStageCompleteToolTip();
}

void AdventureMapLayer::removeStageCompleteToolTip() {
    if (b_IsStageCompleteToolTipShown && p_StageCompleteToolTip)
        p_StageCompleteToolTip->removeFromParentAndCleanup(true);
    QX_SAFE_RELEASE_NULL(p_StageCompleteToolTip);
    b_IsStageCompleteToolTipShown = false;
}

void AdventureMapLayer::onChallengeManagerCompleteChallenges(qx::Ref*) {
    qx::Array* second = AdventureModeChallengeManager::sharedManager()->getChallengesForStage(1);
    auto* first =
        second && second->count() > 0 ? dynamic_cast<AdventureModeChallenge*>(second->objectAtIndex(0)) : nullptr;
    if (!first || first->isLocked()) return;
    restart();
}

// ---- challenge windows and downloads -----------------------------------------------------------------

void AdventureMapLayer::frameUpdateDownloads() {}

// ---- friends and NPC markers -------------------------------------------------------------------------

void AdventureMapLayer::didLoginToFacebook(qx::Ref*) {}

void AdventureMapLayer::didLogoutFromFacebook(qx::Ref*) {}

void AdventureMapLayer::initNpcFriends() {}

void AdventureMapLayer::calcNpcFriendsPosition() {}

void AdventureMapLayer::placeNpcFriends() {}

// stub: built with the friends and NPC markers
void AdventureMapLayer::connectToFB() {}

// ---- first-time experiences --------------------------------------------------------------------------

void AdventureMapLayer::handleFirstTimeExperiencesOnEntry(bool) {}

void AdventureMapLayer::startFirstTimeExperience() {}

void AdventureMapLayer::dispSkipChaptersFirstExperience() {}

void AdventureMapLayer::startChallengeCompleteFirstTimeExperience() {}  // stub: built with the first-time experiences
