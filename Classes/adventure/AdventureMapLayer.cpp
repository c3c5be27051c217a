#include "adventure/AdventureMapLayer.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapDecorations.h"
#include "adventure/AdventureMapFirstExperienceLayer.h"
#include "adventure/AdventureMapGatePopup.h"
#include "adventure/AdventureMapNpc.h"
#include "adventure/AdventureMapSkipCelebration.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureModeDebugMenu.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeMapInfoScreen.h"
#include "app/GameApplication.h"
#include "app/ModalLayer.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/Touch.h"
#include "collections/DragonEggsCollectionManager.h"
#include "collections/DragonEggsGallery.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/Plist.h"
#include "data/ResourceManager.h"
#include "data/Rewards.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/AccountSyncGlobals.h"
#include "net/ContentManager.h"
#include "net/HttpResponse.h"
#include "net/ImageParameters.h"
#include "net/ReplyReader.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "skeleton/SkeletonAnimation.h"
#include "social/FacebookFriendData.h"
#include "social/FacebookManager.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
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
    initFriends();
    // Kept from here to the destructor: the gallery may go while the map is off screen, and its exited
    // notice must still find the map.
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::onEnteredDragonEggsGallery),
                        DragonEggsGallery::kEnteredEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::onExitedDragonEggsGallery),
                        DragonEggsGallery::kExitedEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::themeDownloadFinished), kDownloadFinishedEvent);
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
    b_SecondStageUnlockedOnEntry = manager->isNewStageUnlocked() && manager->getUnlockedStageIndex() == 1;
    handleSpecialEventsOnEnter();

    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    if (FacebookManager::getInstance()->isConnectedToFacebook()) {
        didLoginToFacebook();
    } else {
        didLogoutFromFacebook();
    }
    b_NpcFriendsEnabled = true;
    pollFakeFriendsDataFromUserPrefs();
    if (shouldAddFakeFriends()) {
        initNpcFriends();
        calcNpcFriendsPosition();
        placeNpcFriends();
    }
    centre->addObserver(this, notification_selector(AdventureMapLayer::didLoginToFacebook), kFacebookDidLogin);
    centre->addObserver(this, notification_selector(AdventureMapLayer::didLogoutFromFacebook), kFacebookDidLogout);

    handleFirstTimeExperiencesOnEntry(pending);
}

qx::Dictionary* AdventureMapLayer::readLayout() const {
    const std::string path =
        qx::FileUtils::getInstance()->fullPathForFilename(Tools::getMachineInfoPlistByStage(s_MapTag));
    return qx::Plist::readDictionary(path);
}

qx::Array* AdventureMapLayer::readLayoutChapters() const {
    // Read once: every chapter built later takes its entry from the same list.
    if (_layoutChapters) return _layoutChapters;
    _layoutChapters = readLayoutChaptersFromFile();
    QX_SAFE_RETAIN(_layoutChapters);
    return _layoutChapters;
}

qx::Array* AdventureMapLayer::readLayoutChaptersFromFile() const {
    qx::Dictionary* layout = readLayout();
    auto* chapters = layout ? dynamic_cast<qx::Array*>(layout->objectForKey("chapters")) : nullptr;
    if (!chapters) {
        SmartLogger::log("AdventureMapLayer - no chapters in the layout of %s", s_MapTag.c_str());
        return qx::Array::create();
    }
    return chapters;
}

void AdventureMapLayer::keyBackClicked() {
    if (p_FirstExperienceLayer) {
        if (b_IsDuringFirstExperience) {
            finishFirstTimeExperience();
        } else {
            onFirstChallengeCompleteContinuePressed();
        }
        return;
    }
    if (AdventureModeChallengeProgressPopup* window = openChallengeWindow()) {
        window->onClose();
        return;
    }
    if (p_SkipChaptersPopup) {
        onSkipChaptersPopupClosed();
        return;
    }
    Tools::showBackDialog();
}

AdventureMapLayer::~AdventureMapLayer() {
    if (s_instance == this) s_instance = nullptr;
    QX_SAFE_RELEASE_NULL(p_ChallengePopup);
    stopObservingDownloads();
    // Before the children go: a gallery released with the map posts its exited notice on its way out.
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, DragonEggsGallery::kEnteredEvent);
    centre->removeObserver(this, DragonEggsGallery::kExitedEvent);
    centre->removeObserver(this, kFacebookDidLogin);
    centre->removeObserver(this, kFacebookDidLogout);
    releaseFriends();
    centre->removeObserver(this, kChallengesCompletedEvent);
    QX_SAFE_RELEASE_NULL(p_GateParts);
    QX_SAFE_RELEASE_NULL(p_StageCompleteToolTip);
    setUnlockStages(nullptr, nullptr);
    QX_SAFE_RELEASE_NULL(_layoutChapters);
    QX_SAFE_RELEASE_NULL(_decorationFrames);
    QX_SAFE_RELEASE_NULL(p_PlayerMarkerImage);
    releaseSpecialAreas();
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
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    if (b_IsDuringFirstExperience || b_SecondStageUnlockedOnEntry) {
        promotions->disableDisplay();
        return;
    }
    promotions->enableDisplay();
    promotions->dequeuePromotionsUnderAfterTransition(this, kPromotionZOrder);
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
    if (b_EggFlightOpenedGallery) {
        b_EggFlightOpenedGallery = false;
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
            b_IsTouchEnabled = !b_IsDuringFirstExperience;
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
    if (n_SpaceTuneEffect != 0) stopSpaceTune();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kFacebookDidLogin);
    centre->removeObserver(this, kFacebookDidLogout);
    removeFriendsObservers();
    centre->removeObserver(this, kChallengesCompletedEvent);
    GameConstants::sharedGameConstants()->pollServerForCollectInfo();
    PromotionsManager::getPromotionsManager()->disableDisplay();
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

void AdventureMapLayer::onMiscElementPressed(qx::Node* element) {
    onSpecialAreaPressed(element);
}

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
    // Found once a visit: chapters built again ask for the same pictures.
    auto known = _picturePaths.find(name);
    if (known != _picturePaths.end()) return known->second;
    std::string path = Tools::imageNameByStageWithStage(name, s_MapTag);
    qx::FileUtils* files = qx::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        std::string shared = Tools::imageNameByStageWithStage(name, kStage);
        if (files->isFileExist(shared)) path = std::move(shared);
    }
    _picturePaths.emplace(name, path);
    return path;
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

void AdventureMapLayer::addEffects(qx::Dictionary* effects, int chapter, qx::Sprite* chapterBg) {
    if (!effects || !chapterBg) return;
    for (const std::string& name : effects->keys()) {
        auto* place = dynamic_cast<qx::Dictionary*>(effects->objectForKey(name));
        if (!place) {
            SmartLogger::log("AdventureMapLayer::addEffects - %s of chapter %d has no place", name.c_str(), chapter);
            continue;
        }
        const qx::Vec2 point(static_cast<float>(place->valueForKey("x_position")->intValue()),
                             static_cast<float>(place->valueForKey("y_position")->intValue()));
        addSpecialEffectForChapter(chapter, chapterBg, name, point);
    }
}

void AdventureMapLayer::stopAllScheduleEffectsForChapter(int chapter) {
    // The decorations' own calls on the layer, then the signs' blinks of the chapter's special areas.
    for (auto it = v_ChapterTimers.begin(); it != v_ChapterTimers.end();) {
        if (it->first != chapter) {
            ++it;
            continue;
        }
        unschedule(it->second);
        it = v_ChapterTimers.erase(it);
    }
    static constexpr struct {
        const char* map;
        int chapter;
        const char* key;
    } kSignBlinks[] = {
        {kStage, 0, kEasterSignBlinkKey},
        {kStage, 5, kHalloweenSignBlinkKey},
        {kStage, 7, kDragonLairSignBlinkKey},
        {"adventure_halloween", 0, kBackToMapSignBlinkKey},
    };
    for (const auto& blink : kSignBlinks) {
        if (s_MapTag == blink.map && chapter == blink.chapter) unschedule(blink.key);
    }
}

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
    refreshFBFriendsForChapter(chapter);
    if (shouldAddFakeFriends()) refreshNpcForChapter(chapter);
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

// A whole-number counter a thirtieth of the way (at least one) towards the value.
double countTowards(double shown, int64_t value) {
    const auto current = static_cast<int64_t>(shown);
    const int64_t step = (value - current) / kCountingSteps;
    return static_cast<double>(current + (value > current ? std::max<int64_t>(step, 1) : std::min<int64_t>(step, -1)));
}
}  // namespace

void AdventureMapLayer::initMenus() {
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
    p_BlackDiamondsLabel =
        label(std::to_string(static_cast<long long>(d_ShownBlackDiamonds)), 0.607f, f_ResolutionScale * 0.93f);
    p_MoreBlackDiamondsButton = plus(kMoreBlackDiamondsButtonTag, 0.645f);
    p_BlackDiamondGlow = qx::Sprite::create(Tools::imageNameForUniAssetSizeName(
        "Others/buyBtnAnimation/blackDiamond/generic_ui_lobby_btn_more_black_diamond_0"));
    if (p_BlackDiamondGlow) {
        const float plusWidth = p_MoreBlackDiamondsButton ? p_MoreBlackDiamondsButton->getContentSize().width : 0.f;
        p_BlackDiamondGlow->setPosition(qx::Vec2(bar.width * 0.5f + plusWidth * 1.85f, bar.height * 0.58f));
        p_TopBar->addChild(p_BlackDiamondGlow, 1);
        if (qx::Animate* animation = Tools::getBlackDiamondAnimation()) {
            qx::Action* forever =
                qx::RepeatForever::create(qx::Sequence::create(animation, qx::DelayTime::create(2.f), nullptr));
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
    p_MenuBackground->runAction(qx::Sequence::create(qx::EaseOut::create(qx::ScaleTo::create(0.2f, 1.1f), 2.f),
                                                     qx::EaseIn::create(qx::ScaleTo::create(0.07f, 1.f), 2.f),
                                                     nullptr));
    p_MenuBackground->runAction(qx::Sequence::create(
        qx::DelayTime::create(kMenuOpenSeconds),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::onMenuActionOver)), nullptr));
    moveMenuButtons(true);
    b_IsConnectEnabled = ThemeDownloadManager::sharedDownloadManager()->isQueueEmpty();
    if (p_ConnectButton) p_ConnectButton->setColor(b_IsConnectEnabled ? kConnectEnabledColour : kConnectDisabledColour);
}

void AdventureMapLayer::closeMenuAddon() {
    if (!p_MenuBackground) return;
    playSoundUIMenuLowerCloses();
    p_MenuBackground->runAction(qx::Sequence::create(
        qx::EaseOut::create(qx::ScaleTo::create(0.1f, 1.1f), 2.f),
        qx::EaseIn::create(qx::ScaleTo::create(0.2f, 0.f), 2.f),
        qx::CallFunc::create(this, callfunc_selector(AdventureMapLayer::onMenuActionOver)), nullptr));
    moveMenuButtons(false);
}

void AdventureMapLayer::moveMenuButtons(bool open) {
    for (int i = 0; i < kMenuButtons; ++i) {
        qx::Sprite* button = getMenuButton(i);
        if (!button) continue;
        qx::FiniteTimeAction* scale = qx::ScaleTo::create(0.2f, kClosedButtonScale);
        qx::FiniteTimeAction* fade = qx::FadeOut::create(0.2f);
        if (open) {
            scale = qx::Sequence::create(qx::ScaleTo::create(0.2f, 1.1f), qx::ScaleTo::create(0.07f, 1.f), nullptr);
            fade = qx::FadeIn::create(0.1f);
        }
        button->runAction(qx::Sequence::create(
            qx::DelayTime::create(0.1f),
            qx::Spawn::create(qx::MoveTo::create(0.2f, menuButtonPosition(i, open)), scale, fade, nullptr), nullptr));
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
    p_BalanceLabel->setString(
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(d_ShownBalance));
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

void AdventureMapLayer::shootCurrencyToBalanceFromPosition(const qx::Vec2& from, qx::SEL_CallFunc selector, bool coins,
                                                           bool gems, bool blackDiamonds) {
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
                             AnalyticX::locationParameters(vip ? "vip_adventure_map" : kStoreSource));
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
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters",
                             AnalyticX::locationParameters(kStoreSource, currency));
    Tools::logEvent(std::string("Failed to open ") + currency + " store");
    takeDownCoinStore(false);
}

void AdventureMapLayer::dispBlackDiamondStore() {
    if (b_IsBlackDiamondStoreOpen) return;
    disableTouch();
    g_nPageState = 4;
    p_BlackDiamondStoreShadow = addStoreShadow(p_BlackDiamondStoreShadow);
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters", AnalyticX::locationParameters(kStoreSource));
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
        AnalyticX::locationParameters(p_BlackDiamondStore ? p_BlackDiamondStore->getOpenedFromSource() : kStoreSource,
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

void AdventureMapLayer::initMapDecorations() {
    if (s_MapTag != "adventure_space") return;
    const float every = randomFloatBetween(5.f, 15.f);
    scheduleForChapter(
        0, "addCommets", every, [this] { addCommets(); }, every, kCometCount - 1);
    qx::Sprite* bg = getChapterBg(0);
    if (!bg) return;
    for (const char* name : {"adventure_space_galaxy", "adventure_space_stars"}) {
        qx::ParticleSystemQuad* particles = createMapParticleSystem(name);
        if (!particles) continue;
        particles->setAutoRemoveOnFinish(true);
        particles->setPositionType(qx::ParticleSystem::PositionType::GROUPED);
        particles->setPosition(qx::Vec2(sz_WinSize.width * 0.52f, sz_WinSize.height * 0.8f));
        bg->addChild(particles, 0);
    }
}

void AdventureMapLayer::addSpecialEffectForChapter(int chapter, qx::Sprite* chapterBg, const std::string& effectName,
                                                   const qx::Vec2& pos) {
    AdventureMapDecorations::build(this, chapter, chapterBg, effectName, pos);
}

std::string AdventureMapLayer::chapterTimerKey(int chapter, const std::string& key) {
    return "decorations_" + std::to_string(chapter) + "_" + key;
}

void AdventureMapLayer::scheduleForChapter(int chapter, const std::string& key, float delay,
                                           const std::function<void()>& call, float interval, unsigned int repeat) {
    const std::string timer = chapterTimerKey(chapter, key);
    // Scheduling a key that runs would only change its interval: it starts afresh instead.
    unschedule(timer);
    const std::pair<int, std::string> entry(chapter, timer);
    if (std::find(v_ChapterTimers.begin(), v_ChapterTimers.end(), entry) == v_ChapterTimers.end()) {
        v_ChapterTimers.push_back(entry);
    }
    schedule([call](float) { call(); }, interval, repeat, delay, timer);
}

void AdventureMapLayer::addAnimationToEffect(qx::Sprite* sprite, const std::string& baseName, int frameCount,
                                             float duration, float minPause, float maxPause) {
    if (!sprite || frameCount <= 0) return;
    qx::Array* frames = qx::Array::create();
    for (int i = 0; i < frameCount; ++i) {
        const std::string name = baseName + "_" + std::to_string(i);
        qx::SpriteFrame* display = decorationFrame(name);
        if (!display) {
            SmartLogger::log("ERROR: Sprite [%s] was not found in cache! aborting...", name.c_str());
            return;
        }
        frames->addObject(display);
    }
    qx::Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, duration);
    if (!animation) return;
    animation->setRestoreOriginalFrame(true);
    const float pause = randomFloatBetween(minPause, maxPause);
    sprite->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::DelayTime::create(pause), qx::Animate::create(animation),
                              TZFuncHelper::create([this](qx::Node* node) { addAnimationToEffectCallBlock(node); })})));
}

void AdventureMapLayer::addAnimationToEffectCallBlock(qx::Node*) {}

qx::SpriteFrame* AdventureMapLayer::decorationFrame(const std::string& name) {
    // Made once a visit: a chapter built again shows the same frames.
    if (!_decorationFrames) {
        _decorationFrames = qx::Dictionary::create();
        _decorationFrames->retain();
    }
    if (auto* known = dynamic_cast<qx::SpriteFrame*>(_decorationFrames->objectForKey(name))) return known;
    qx::Sprite* frame = qx::Sprite::create(getMapImageFullPathWithName(name));
    qx::SpriteFrame* display = frame ? frame->displayFrame() : nullptr;
    if (!display) return nullptr;
    if (frame->getTexture()) frame->getTexture()->setAntiAliasTexParameters();
    _decorationFrames->setObject(display, name);
    return display;
}

void AdventureMapLayer::addBlinkingEffect(qx::Sprite* sprite, bool keepVisible) {
    if (!sprite) return;
    if (!keepVisible) sprite->setOpacity(0);
    const float pauses[] = {randomFloatBetween(3.f, 6.f), randomFloatBetween(2.f, 4.5f), randomFloatBetween(0.1f, 0.5f),
                            randomFloatBetween(1.f, 3.f)};
    std::vector<qx::FiniteTimeAction*> steps;
    for (int i = 0; i < 3; ++i) {
        steps.push_back(qx::DelayTime::create(pauses[i]));
        steps.push_back(qx::FadeIn::create(0.05f));
        steps.push_back(qx::DelayTime::create(0.02f));
        steps.push_back(qx::FadeOut::create(0.05f));
    }
    steps.push_back(qx::DelayTime::create(pauses[3]));
    sprite->runAction(qx::RepeatForever::create(qx::Sequence::create(steps)));
}

void AdventureMapLayer::turnToFaceCentre(qx::Node* system, qx::Sprite* chapterBg, float scaleX, float scaleY) {
    if (!system || !chapterBg || !p_World || !p_World->getParent()) return;
    const float r = p_World->getRotation();
    p_World->setRotation(0.f);
    const qx::Vec2 a = p_World->getParent()->convertToWorldSpace(p_World->getPosition());
    const qx::Vec2 b = chapterBg->convertToWorldSpace(system->getPosition());
    const float angle = std::atan2(a.y - b.y, a.x - b.x);
    system->setRotation(270.f - angle * kDegreesPerRadian - chapterBg->getRotation());
    system->setScale(scaleX, scaleY);
    p_World->setRotation(r);
}

void AdventureMapLayer::startCandleGlow(qx::Sprite* sprite) {
    if (!sprite) return;
    sprite->runAction(
        qx::RepeatForever::create(qx::Sequence::create({qx::EaseInOut::create(qx::FadeTo::create(1.f, 200), 2.f),
                                                        qx::EaseInOut::create(qx::FadeTo::create(1.f, 255), 2.f)})));
    sprite->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::ScaleTo::create(1.f, 0.95f), qx::ScaleTo::create(1.f, 1.f)})));
}

void AdventureMapLayer::startFloating(qx::Sprite* sprite) {
    if (!sprite) return;
    const float rise = 0.1f * sprite->getContentSize().height;
    sprite->runAction(qx::RepeatForever::create(
        qx::Sequence::create({qx::EaseInOut::create(qx::MoveBy::create(8.f, qx::Vec2(0.f, rise)), 2.f),
                              qx::EaseInOut::create(qx::MoveBy::create(8.f, qx::Vec2(0.f, -rise)), 2.f)})));
}

void AdventureMapLayer::popLlamaRandomly() {
    static constexpr struct {
        float hiddenX, hiddenY, raisedX, raisedY, anchorX;
        bool mirrored;
        float rise, scale, squash;
    } kHoles[] = {
        {1130.f, 171.f, 1036.f, 335.f, 1.f, false, 0.5f, 0.9f, 0.85f},
        {0.f, 121.f, 0.f, 366.f, 0.f, true, 1.f, 0.65f, 0.6f},
        {190.f, 499.f, 204.f, 551.f, 0.f, true, 0.25f, 0.35f, 0.325f},
    };
    qx::Sprite* bg = getChapterBg(4);
    if (!bg) return;
    qx::Sprite* llama = createMapSpriteWithName("adventure_map_chapter_4_llama");
    if (!llama) return;
    if (llama->getTexture()) llama->getTexture()->setAntiAliasTexParameters();
    const auto& hole = kHoles[RandomSource::nextModulo(3)];
    const qx::Vec2 hidden(hole.hiddenX, hole.hiddenY);
    const float d = hole.rise;
    llama->setPosition(hidden);
    llama->setScale(hole.scale);
    llama->setFlipX(hole.mirrored);
    llama->setAnchorPoint(qx::Vec2(hole.anchorX, 0.f));
    bg->addChild(llama, 1);
    auto turn = [](float seconds, float degrees, float rate) {
        return qx::EaseInOut::create(qx::RotateTo::create(seconds, degrees), rate);
    };
    llama->runAction(qx::Sequence::create(
        {qx::EaseIn::create(qx::MoveTo::create(d, qx::Vec2(hole.raisedX, hole.raisedY)), 2.f), turn(0.4f, -10.f, 3.f),
         qx::DelayTime::create(0.5f), turn(0.4f, 10.f, 3.f), qx::DelayTime::create(0.5f), turn(0.2f, 0.f, 2.f),
         qx::DelayTime::create(0.5f), qx::EaseIn::create(qx::MoveTo::create(d / 2.f, hidden), 2.f),
         qx::DelayTime::create(2.5f), TZFuncHelper::create([this] {
             scheduleForChapter(4, "popLlamaRandomly", 0.001f, [this] { popLlamaRandomly(); });
         }),
         qx::RemoveSelf::create(true)}));
    const float scale = hole.scale;
    const float squash = hole.squash;
    auto squashed = [scale, squash](float seconds) {
        return qx::Sequence::create({qx::EaseInOut::create(qx::ScaleTo::create(seconds, squash), 2.f),
                                     qx::EaseInOut::create(qx::ScaleTo::create(seconds, scale), 2.f)});
    };
    llama->runAction(qx::Sequence::create({qx::DelayTime::create(d), squashed(0.2f), qx::DelayTime::create(0.5f),
                                           squashed(0.2f), qx::DelayTime::create(0.5f), squashed(0.1f),
                                           qx::DelayTime::create(d), qx::DelayTime::create(0.5f)}));
}

void AdventureMapLayer::runButterflyWithStopForChapter0() {
    buildButterflyWithStopForChapter0();
    const float start = randomFloatBetween(8.f, 12.f);
    const float every = randomFloatBetween(12.f, 16.f);
    scheduleForChapter(
        0, "buildButterflyWithStopForChapter0", start + every, [this] { buildButterflyWithStopForChapter0(); }, every,
        qx::Scheduler::REPEAT_FOREVER);
}

void AdventureMapLayer::buildButterflyWithStopForChapter0() {
    qx::Sprite* bg = getChapterBg(0);
    if (!bg) return;
    qx::Sprite* butterfly = createMapSpriteWithName("adventure_map_chapter_0_effect_butterfly_0");
    if (!butterfly) return;
    if (butterfly->getTexture()) butterfly->getTexture()->setAntiAliasTexParameters();
    butterfly->setPosition(qx::Vec2(1358.f, 1112.f));
    butterfly->setScale(0.8f);
    bg->addChild(butterfly, 5);
    addAnimationToEffect(butterfly, "adventure_map_chapter_0_effect_butterfly", 4, 0.2f, 0.f, 0.f);
    const float in = randomFloatBetween(2.f, 3.f);
    const float rest = randomFloatBetween(1.f, 4.f);
    const float out = randomFloatBetween(2.f, 3.f);
    butterfly->runAction(qx::Sequence::create(
        {qx::EaseOut::create(
             qx::BezierTo::create(in, Tools::buildBezierWithEndPoint(qx::Vec2(609.f, 597.f), qx::Vec2(1161.f, 572.f),
                                                                     qx::Vec2(829.f, 804.f))),
             2.f),
         qx::DelayTime::create(rest),
         qx::EaseIn::create(
             qx::BezierTo::create(out, Tools::buildBezierWithEndPoint(qx::Vec2(-100.f, 609.f), qx::Vec2(333.f, 900.f),
                                                                      qx::Vec2(192.f, 200.f))),
             2.f),
         qx::RemoveSelf::create(true)}));
}

void AdventureMapLayer::buildChapter5Butterfly(int which) {
    static constexpr struct {
        const char* image;
        float startX, startY, endX, endY, c1x, c1y, c2x, c2y;
    } kButterflies[] = {
        {"adventure_map_chapter_5_effect_butterfly_0", 0.f, 1000.f, 1178.f, 1200.f, 448.f, 470.f, 1233.f, 648.f},
        {"adventure_map_chapter_5_effect_butterfly_1", 0.f, 1185.f, 800.f, 0.f, 668.f, 400.f, 1048.f, 665.f},
        {"adventure_map_chapter_5_effect_butterfly_1", 777.f, 23.f, 0.f, 0.f, 720.f, 800.f, 423.f, 500.f},
    };
    qx::Sprite* bg = getChapterBg(5);
    if (!bg || which < 0 || which > 2) return;
    const auto& b = kButterflies[which];
    qx::Sprite* butterfly = createMapSpriteWithName(b.image);
    if (!butterfly) return;
    if (butterfly->getTexture()) butterfly->getTexture()->setAntiAliasTexParameters();
    butterfly->setPosition(qx::Vec2(b.startX, b.startY));
    bg->addChild(butterfly, 3);
    addAnimationToEffect(butterfly, "adventure_map_chapter_5_effect_butterfly", 2, 0.05f, 0.f, 0.f);
    const float flight = randomFloatBetween(8.f, 12.f);
    const float rest = randomFloatBetween(8.f, 12.f);
    butterfly->runAction(qx::Sequence::create(
        {qx::BezierTo::create(flight, Tools::buildBezierWithEndPoint(qx::Vec2(b.endX, b.endY), qx::Vec2(b.c1x, b.c1y),
                                                                     qx::Vec2(b.c2x, b.c2y))),
         qx::DelayTime::create(rest), TZFuncHelper::create([this, which] { buildChapter5Butterfly(which); }),
         qx::RemoveSelf::create(true)}));
}

void AdventureMapLayer::buildButterfly0WithStopForChapter5() {
    buildChapter5Butterfly(0);
}

void AdventureMapLayer::buildButterfly1WithStopForChapter5() {
    buildChapter5Butterfly(1);
}

void AdventureMapLayer::buildButterfly2WithStopForChapter5() {
    buildChapter5Butterfly(2);
}

void AdventureMapLayer::addCommets() {
    qx::Sprite* bg = getChapterBg(0);
    if (!bg) return;
    const bool low = RandomSource::nextModulo(2) == 1;
    qx::Sprite* comet = createMapSpriteWithName(low ? "adventure_space_commet2" : "adventure_space_commet1");
    if (!comet) return;
    if (comet->getTexture()) comet->getTexture()->setAntiAliasTexParameters();
    comet->setPosition(low ? qx::Vec2(1300.f, 600.f) : qx::Vec2(1300.f, 800.f));
    bg->addChild(comet, low ? 3 : 0);
    comet->runAction(qx::MoveBy::create(3.f, qx::Vec2(-1.2f * sz_WinSize.width, -0.7f * sz_WinSize.height)));
}

// ---- special areas and map switching -----------------------------------------------------------------
// Built in AdventureMapLayerAreas.cpp.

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
    // The reward (with the skipped challenges' rewards) is owed in the commit that takes the gems.
    manager->setExtraRewardsForSkippedChallenges(chapter);
    manager->oweChapterReward(chapter, false);
    Wallet::addToGems(-static_cast<int64_t>(price), "AdventureMapLayer::completeChapterWithGems");
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::Integer::create(chapter), "chapterIndex");
    parameters->setObject(qx::Integer::create(price), "gemPrice");
    AnalyticX::reportQXEvent("CHAPTER_BOUGHT_WITH_GEMS", "parameters", parameters);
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
    // Owed since the completion; a completion that did not owe it (a tool's) owes it now.
    const int reward = static_cast<int>(manager->oweChapterReward(chapter));
    b_ChapterRewardPending = true;
    n_ChapterRewardChapter = chapter;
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
    AdventureModeChallengeManager::sharedManager()->payChapterReward(n_ChapterRewardChapter,
                                                                     "AdventureMapLayer::onChapterComplete");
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

namespace {
constexpr int kDownloadBarZOrder = 3;

ThemeDownloadManager* machineDownloads() {
    ContentManager* content = ContentManager::sharedContentManager();
    return content ? content->getThemeDownloadManager() : nullptr;
}

bool isDownloading(const std::string& tag) {
    ThemeDownloadManager* machines = machineDownloads();
    return machines && !tag.empty() && machines->isCurrentlyDownloadingPackage(tag);
}
}  // namespace

// The tutorial's hints point at the challenge window it opens: it draws over it.
static_assert(AdventureMapLayer::kFirstExperienceZOrder > AdventureModeChallengeProgressPopup::kZOrder);

// The fallback without coins ends the skip at the same moment as the coins do.
static_assert(AdventureMapSkipCelebration::kSeconds == AdventureMapLayer::kSkippedExperienceSeconds);

void AdventureMapLayer::registerPopUpWindow(AdventureModeChallengeProgressPopup* popup) {
    if (popup == p_ChallengePopup) return;
    QX_SAFE_RETAIN(popup);
    QX_SAFE_RELEASE(p_ChallengePopup);
    p_ChallengePopup = popup;
    // The bar belonged to the window that went.
    p_DownloadProgressBar = nullptr;
}

AdventureModeChallengeProgressPopup* AdventureMapLayer::openChallengeWindow() const {
    AdventureModeChallengeProgressPopup* open = nullptr;
    for (qx::Node* child : getChildren()) {
        auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child);
        if (window && !window->isClosing()) open = window;
    }
    return open;
}

void AdventureMapLayer::onChallengeWindowClosedWithX() {
    // The window the tutorial holds (still a child while it closes) takes the tutorial along.
    bool tutorialWindow = false;
    for (qx::Node* child : getChildren()) {
        auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child);
        tutorialWindow = tutorialWindow || (window && window->isHeldByGuidance());
    }
    if (b_IsDuringFirstExperience && tutorialWindow) finishFirstTimeExperience();
    b_ChallengeWindowPending = false;
    stopObservingDownloads();
    registerPopUpWindow(nullptr);
    // A window that closes during the skip celebration leaves the touches to the celebration's end.
    if (!b_ShowingSkippedExperience) enableTouch();
}

void AdventureMapLayer::onChallengeWindowClosedWithPlayButton() {
    AdventureModeChallenge* shown = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
    std::string tag;
    if (p_SelectedStage) {
        tag = p_SelectedStage->getCurrentChallengeThemeTag();
    } else if (p_ChallengePopup) {
        tag = p_ChallengePopup->getChallengeStageTag();
    } else if (shown) {
        tag = shown->getThemeTag();
    }
    if (tag.empty() || AppSettings::getStageAssetsAvailable(tag)) {
        startChallenge();
        return;
    }
    SmartLogger::log("AdventureMapLayer::onChallengeWindowClosedWithPlayButton - %s is not on the device", tag.c_str());
    if (isDownloading(tag)) return;
    downLoadLockedMachine(tag, callfunc_selector(AdventureMapLayer::startChallenge),
                          callfunc_selector(AdventureMapLayer::onMachineDownloadFailed));
}

void AdventureMapLayer::onSkipChallengeWithNoGemsAttempt() {
    SmartLogger::log("AdventureMapLayer::onSkipChallengeWithNoGemsAttempt - short of gems: the gem store opens");
    playSoundUIMenuItemTouched();
    onBuyGems();
}

void AdventureMapLayer::startChallenge() {
    b_ChallengeWindowPending = false;
    if (p_ChallengePopup) {
        qx::RefPtr<AdventureModeChallengeProgressPopup> window(p_ChallengePopup);
        registerPopUpWindow(nullptr);
        window->closeInstantly();
        window->removeFromParentAndCleanup(true);
    }
    Tools::addTransitionLayer(this, kChallengeTransitionZOrder, this,
                              callfunc_selector(AdventureMapLayer::startChallengeCallBlock));
}

void AdventureMapLayer::startChallengeCallBlock() {
    qx::RefPtr<AdventureMapLayer> keep(this);
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (p_SelectedStage) {
        p_SelectedStage->startCurrentChallenge();
    } else if (AdventureModeChallenge* shown = manager->getActiveChallenge()) {
        manager->openChallenge(shown);
    }
    b_ChallengeWindowPending = false;
    stopObservingDownloads();
    if (!manager->isChallengeRunning()) {
        // Nothing opened (no challenge, or one without its machine): the map stays in use.
        SmartLogger::log("AdventureMapLayer::startChallengeCallBlock - no challenge opened: the map stays");
        enableTouch();
        return;
    }
    exit();
}

void AdventureMapLayer::exitOnChallenge() {
    exit();
    b_ChallengeWindowPending = false;
    stopObservingDownloads();
}

void AdventureMapLayer::moveToChallegeOnStage(AdventureMapStage* stage) {
    if (!stage) return;
    b_IsTouchEnabled = false;
    p_SelectedStage = stage;
    stage->showCurrentChallenge();
    b_ChallengeWindowPending = true;
}

void AdventureMapLayer::showChallengeSkippedExperience(AdventureModeChallenge* challenge, int reward) {
    SmartLogger::log("AdventureMapLayer::showChallengeSkippedExperience - %s pays %d",
                     challenge ? challenge->getUUID().c_str() : "", reward);
    b_IsTouchEnabled = false;
    b_ShowingSkippedExperience = true;
    auto finish = [this] {
        qx::RefPtr<AdventureMapLayer> keep(this);
        b_ShowingSkippedExperience = false;
        AdventureModeChallengeManager::sharedManager()->endChallengeSkippedExperience();
        b_IsTouchEnabled = true;
    };
    // The coins fly to just left of the balance (by 2.1 home buttons, in the top bar's space); without the bar,
    // to the top of the window.
    qx::Vec2 target(sz_WinSize.width * 0.5f, sz_WinSize.height);
    if (p_BalanceLabel && p_BalanceLabel->getParent()) {
        const float homeWidth = p_HomeButton ? p_HomeButton->getContentSize().width : 0.f;
        const qx::Vec2 at = p_BalanceLabel->getPosition();
        target = p_BalanceLabel->getParent()->convertToWorldSpace(qx::Vec2(at.x - 2.1f * homeWidth, at.y));
    }
    AdventureMapStage* stage = challenge ? getStage(challenge->getStageIndex()) : nullptr;
    qx::Sprite* chapterBg = stage ? getChapterBg((stage->getStageNumber() - 1) / kStagesPerChapter) : nullptr;
    if (chapterBg && stage->getParent() == chapterBg &&
        AdventureMapSkipCelebration::play(this, chapterBg, stage->getPosition(), reward, target, finish)) {
        return;
    }
    // The stage is not on the wheel (its chapter is not built): the skip ends at the same moment.
    SmartLogger::log("AdventureMapLayer::showChallengeSkippedExperience - the stage is not built: no coins");
    scheduleOnce([finish](float) { finish(); }, kSkippedExperienceSeconds, "skippedExperience");
}

void AdventureMapLayer::downLoadLockedMachine(const std::string& tag, qx::SEL_CallFunc onFinished,
                                              qx::SEL_CallFunc onFailed) {
    s_DownloadingThemeTag = tag;
    ThemeDownloadManager* machines = machineDownloads();
    if (!Tools::canDownloadThemes() || !machines) {
        Tools::displayMessage("Please reconnect to the internet and try again", "Not Connected");
        if (onFailed) (this->*onFailed)();
        return;
    }
    if (machines->isCurrentlyDownloadingPackage(tag)) {
        Tools::displayMessage("Downloading, please wait", "Download in progress");
        return;
    }
    sel_OnDownloadFinished = onFinished;
    sel_OnDownloadFailed = onFailed;
    addDownloadProgress(tag);
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::themeDownloadFinished), kDownloadFinishedEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::downloadFailed), kDownloadFailedEvent);
    machines->downloadSinglePackage(tag);
}

void AdventureMapLayer::addDownloadProgress(const std::string& tag) {
    if (!p_ChallengePopup) return;
    s_DownloadingThemeTag = tag;
    const qx::Size window = p_ChallengePopup->getContentSize();
    loadDownloadProgressBars(p_ChallengePopup, qx::Vec2(window.width * 0.5f, window.height * 0.1f));
}

void AdventureMapLayer::displayDownloadProgress() {
    if (!p_ChallengePopup) return;
    s_DownloadingThemeTag =
        p_SelectedStage ? p_SelectedStage->getCurrentChallengeThemeTag() : p_ChallengePopup->getChallengeStageTag();
    // A download the lobby started fails as one PLAY started: the window stays usable.
    sel_OnDownloadFailed = callfunc_selector(AdventureMapLayer::onMachineDownloadFailed);
    const qx::Size window = p_ChallengePopup->getContentSize();
    loadDownloadProgressBars(p_ChallengePopup, qx::Vec2(window.width * 0.5f, window.height * 0.1f));
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::downloadProgressChanged),
                        kDownloadProgressEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::themeDownloadFinished), kDownloadFinishedEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::downloadFailed), kDownloadFailedEvent);
}

void AdventureMapLayer::loadDownloadProgressBars(qx::Node* parent, const qx::Vec2& position) {
    if (!parent) return;
    // A second download of the same window (after a failed one) builds its bar anew.
    if (qx::Node* old = parent->getChildByTag(kDownloadBarBoxTag)) old->removeFromParentAndCleanup(true);
    p_DownloadProgressBar = nullptr;
    auto smoothed = [this](const char* name) {
        qx::Sprite* sprite = createMapSpriteWithName(name);
        if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
        return sprite;
    };
    qx::Sprite* box = smoothed("adeventure_map_download_bar_box");
    if (!box) return;
    box->setPosition(position);
    parent->addChild(box, kDownloadBarZOrder, kDownloadBarBoxTag);
    const qx::Size boxSize = box->getContentSize();
    const qx::Vec2 barAt(boxSize.width * 0.5f, boxSize.height * 0.3f);
    if (qx::Sprite* background = smoothed("adeventure_map_download_bar_bg")) {
        background->setPosition(barAt);
        box->addChild(background);
    }
    if (qx::Sprite* fill = smoothed("adeventure_map_download_bar_fg")) {
        p_DownloadProgressBar = Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill);
        if (p_DownloadProgressBar) {
            p_DownloadProgressBar->setMidpoint(qx::Vec2(0.f, 0.f));
            p_DownloadProgressBar->setPosition(barAt);
            box->addChild(p_DownloadProgressBar);
        }
    }
    ThemeDownloadManager* machines = machineDownloads();
    const int percent = machines ? machines->getPercentForPackage(s_DownloadingThemeTag) : 0;
    // An earlier package of the machine on the device: this download updates it.
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string folder =
        files->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + s_DownloadingThemeTag;
    const bool updating = !s_DownloadingThemeTag.empty() && files->isDirectoryExist(folder);
    if (qx::Sprite* caption = qx::Sprite::create(
            Tools::imageNameForName(updating ? "Others/SelectThemeScreen/text1" : "Others/SelectThemeScreen/text2"))) {
        caption->setPosition(qx::Vec2(barAt.x, barAt.y + caption->getContentSize().height * 1.2f));
        box->addChild(caption);
    }
    setProgressBarPercentage(percent);
}

qx::Node* AdventureMapLayer::getDownloadBarBox() const {
    return p_ChallengePopup ? p_ChallengePopup->getChildByTag(kDownloadBarBoxTag) : nullptr;
}

void AdventureMapLayer::setProgressBarPercentage(int percent) {
    qx::Node* box = getDownloadBarBox();
    if (!box) return;
    box->setVisible(true);
    if (p_DownloadProgressBar) p_DownloadProgressBar->setPercentage(static_cast<float>(std::clamp(percent, 0, 100)));
    if (percent == 0 && !isDownloading(s_DownloadingThemeTag)) box->setVisible(false);
}

void AdventureMapLayer::downloadProgressChanged(qx::Ref* info) {
    if (!p_ChallengePopup) return;
    auto* report = dynamic_cast<qx::Dictionary*>(info);
    auto* tag = report ? dynamic_cast<qx::String*>(report->objectForKey("themeTag")) : nullptr;
    const std::string reported = tag ? tag->getString() : "";
    SmartLogger::log("Download progress changed for: %s", reported.c_str());
    if (reported.empty() || reported != p_ChallengePopup->getChallengeStageTag()) return;
    auto* percent = dynamic_cast<qx::Integer*>(report->objectForKey("percent"));
    if (!percent || percent->getValue() < 0 || !getDownloadBarBox()) return;
    setProgressBarPercentage(percent->getValue());
    if (percent->getValue() == 0) p_ChallengePopup->setSkipBtnState(true);
}

void AdventureMapLayer::downloadProgressChangedMap(const std::map<std::string, int>& downloads) {
    if (!p_ChallengePopup) return;
    const std::string tag = p_ChallengePopup->getChallengeStageTag();
    const auto found = tag.empty() ? downloads.end() : downloads.find(tag);
    if (found == downloads.end() || found->second < 0 || !getDownloadBarBox()) return;
    setProgressBarPercentage(found->second);
    if (found->second == 0) p_ChallengePopup->setSkipBtnState(true);
}

void AdventureMapLayer::themeDownloadFinished(qx::Ref* tag) {
    SmartLogger::log("finished downloading theme from map");
    auto* text = dynamic_cast<qx::String*>(tag);
    if (!p_ChallengePopup || !text || s_DownloadingThemeTag.empty() || text->getString() != s_DownloadingThemeTag)
        return;
    qx::NotificationCenter::getInstance()->removeObserver(this, kDownloadFailedEvent);
    s_DownloadingThemeTag.clear();
    // The kept finished action is Play's own entry: the machine is entered the same way.
    startChallenge();
}

void AdventureMapLayer::downloadFailed(qx::Ref* object) {
    // Another machine's failure (the lobby's queue goes on behind the map) leaves this window's bar alone.
    auto* tag = dynamic_cast<qx::String*>(object);
    if (tag && !s_DownloadingThemeTag.empty() && tag->getString() != s_DownloadingThemeTag) return;
    if (sel_OnDownloadFailed) (this->*sel_OnDownloadFailed)();
}

void AdventureMapLayer::onMachineDownloadFailed() {
    if (!p_ChallengePopup) return;
    if (qx::Node* box = getDownloadBarBox()) box->setVisible(false);
    // The window stays usable: Play may fetch the machine again, or the challenge be skipped.
    p_ChallengePopup->allowPlayAgain();
}

void AdventureMapLayer::stopObservingDownloads() {
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kDownloadProgressEvent);
    centre->removeObserver(this, kDownloadFinishedEvent);
    centre->removeObserver(this, kDownloadFailedEvent);
}

void AdventureMapLayer::frameUpdateDownloads() {
    if (!p_ChallengePopup) return;
    if (ThemeDownloadManager* machines = machineDownloads())
        downloadProgressChangedMap(machines->getCurrentDownloads());
}

// ---- friends and NPC markers -------------------------------------------------------------------------

namespace {

constexpr const char* kFriendsWhere = "AdventureMapLayer::responsePollFriendDataFromServer";
constexpr const char* kFakeFriendsWhere = "AdventureMapLayer::pollFakeFriendsDataFromUserPrefs";
constexpr const char* kFriendImageKey = "friendImage";
constexpr const char* kFriendPicture = "stage_player_default_pic";

struct NpcFriend {
    const char* name;
    const char* picture;
    const char* analyticsKey;
};
constexpr NpcFriend kNpcFriends[AdventureMapLayer::kNpcCount] = {
    {"Bob", "adeventure_map_npc_avatar1", "positionNpc1_bob"},
    {"Nelson", "adeventure_map_npc_avatar2", "positionNpc2_nelson"},
    {"Sue", "adeventure_map_npc_avatar3", "positionNpc3_sue"},
    {"Dude", "adeventure_map_npc_avatar4", "positionNpc4_lorri"},
    {"Frank", "adeventure_map_npc_avatar5", "positionNpc5_frank"},
    {"Joseph", "adeventure_map_npc_avatar6", "positionNpc6_joseph"},
};

std::string npcPositionKey(int npc) {
    return "npcPosition" + std::to_string(npc + 1);
}

void smoothSprite(qx::Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
}

// "stage" is an integer or a text holding one, nothing else (a text must be the whole number).
bool readFriendStage(const rapidjson::Value& element, int& stage) {
    if (ReplyReader::readInt(element, "stage", stage)) return true;
    std::string text;
    if (!ReplyReader::readString(element, "stage", text) || text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || value < INT_MIN || value > INT_MAX) return false;
    stage = static_cast<int>(value);
    return true;
}

// The friend of one element of "facebookfriends", or nothing (logged) when it is no object or has no stage.
FacebookFriendData* friendFromReply(const rapidjson::Value& element, size_t position) {
    int stage = 0;
    if (!element.IsObject() || !readFriendStage(element, stage)) {
        SmartLogger::log("%s - friend %d has no stage: skipped", kFriendsWhere, static_cast<int>(position));
        return nullptr;
    }
    FacebookFriendData* record = FacebookFriendData::create();
    if (!record) return nullptr;
    std::string text;
    if (ReplyReader::readString(element, "id", text)) record->setId(text);
    if (ReplyReader::readString(element, "first_name", text)) record->setFirstName(text);
    if (ReplyReader::readString(element, "last_name", text)) record->setLastName(text);
    if (ReplyReader::readString(element, "picture", text)) record->setPicture(text);
    bool installed = false;
    if (ReplyReader::readBool(element, "installed", installed)) record->setInstalled(installed);
    record->setStage(stage);
    return record;
}

FacebookFriendData* friendAt(qx::Array* friends, size_t index) {
    return static_cast<FacebookFriendData*>(friends->objectAtIndex(index));
}

AdventureMapNpc* npcAt(qx::Array* npcs, size_t index) {
    return static_cast<AdventureMapNpc*>(npcs->objectAtIndex(index));
}

}  // namespace

void AdventureMapLayer::initFriends() {
    QX_SAFE_RELEASE(p_FriendIdsByKey);
    QX_SAFE_RELEASE(p_FriendImagesByKey);
    p_FriendIdsByKey = qx::Dictionary::create();
    p_FriendImagesByKey = qx::Dictionary::create();
    p_FriendIdsByKey->retain();
    p_FriendImagesByKey->retain();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(AdventureMapLayer::setAvatarTexture), kAvatarEvent);
    centre->addObserver(this, notification_selector(AdventureMapLayer::responsePollFriendDataFromServer),
                        kFriendsReplyTag);
    centre->addObserver(this, notification_selector(AdventureMapLayer::onFinishedFacebookSync), kSyncFinishedEvent);
}

void AdventureMapLayer::removeFriendsObservers() {
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kAvatarEvent);
    centre->removeObserver(this, kFriendsReplyTag);
    centre->removeObserver(this, kSyncFinishedEvent);
}

void AdventureMapLayer::releaseFriends() {
    removeFriendsObservers();
    QX_SAFE_RELEASE_NULL(o_FBFriendsCollection);
    QX_SAFE_RELEASE_NULL(p_FriendIdsByKey);
    QX_SAFE_RELEASE_NULL(p_FriendImagesByKey);
    QX_SAFE_RELEASE_NULL(p_NpcFriends);
    QX_SAFE_RELEASE_NULL(p_AvatarTarget);
}

int AdventureMapLayer::stageSlotOrNone(int index) const {
    return index >= 0 && index < getStageSlotCount() ? index : -1;
}

// ---- logging in and out ----

void AdventureMapLayer::didLoginToFacebook(qx::Ref*) {
    if (b_IsPollingFriends) return;
    b_IsPollingFriends = true;
    replaceConnectButton("adventure_map_lower_menu_fb_connected", 1.f);
    if (p_FirstExperienceLayer && b_IsMenuOpen && b_IsMenuIdle) {
        b_IsMenuIdle = false;
        changeArrowMotionOnButtomMenu(true);
        closeMenuAddon();
    }
    loadFacebookImage();
    setPlayerMarker();
    pollFriendDataFromServer();
}

void AdventureMapLayer::didLogoutFromFacebook(qx::Ref*) {
    replaceConnectButton("adventure_map_lower_menu_btn_connect", 0.6f);
}

void AdventureMapLayer::replaceConnectButton(const std::string& picture, float scale) {
    qx::Sprite* old = p_ConnectButton;
    qx::Node* parent = old ? old->getParent() : nullptr;
    if (!old || !parent) return;
    qx::Sprite* button = createMapSpriteWithName(picture);
    if (!button) return;
    button->setPosition(old->getPosition());
    button->setTag(old->getTag());
    button->setScale(scale);
    smoothSprite(button);
    if (!b_IsMenuOpen) button->setOpacity(0);
    // The new picture takes the old one's tag and place among the touchable buttons.
    button->setTag(old->getTag());
    parent->addChild(button, old->getZOrder());
    old->stopAllActions();
    const size_t index = p_UIElements->indexOfObject(old);
    p_UIElements->removeObject(old);
    old->removeFromParentAndCleanup(true);
    p_ConnectButton = button;
    if (index == qx::Array::kNotFound) {
        p_UIElements->addObject(button);
    } else {
        p_UIElements->insertObject(button, index);
    }
}

void AdventureMapLayer::connectToFB() {
    SmartLogger::log("Facebook connect pressed");
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return;
    GameApplication* app = GameApplication::actionNode;
    if (!app || !app->isConnectedToInternet()) {
        Tools::displayMessage("Please Check your internet connection and try again later", "Connection Failed");
        return;
    }
    g_fHasUserClickedFacebookConnect = true;
    FacebookManager::getInstance()->loginFB(b_IsDuringFirstExperience ? "Adventure_Map_First_Time_Experience"
                                                                      : "Adventure_Map");
}

void AdventureMapLayer::onFBPressed() {
    if (!b_IsMenuOpen || !b_IsConnectEnabled) return;
    if (!FacebookManager::getInstance()->isConnectedToFacebook()) {
        playSoundUIMenuItemTouched();
        connectToFB();
    }
    closeMenuAddon();
}

void AdventureMapLayer::toggleFacebookButtonState(bool enabled) {
    b_IsConnectEnabled = enabled;
    if (p_ConnectButton) p_ConnectButton->setColor(enabled ? qx::Color3B(255, 255, 255) : qx::Color3B(128, 128, 128));
}

void AdventureMapLayer::onFinishedFacebookSync(qx::Ref*) {
    restart();
}

// ---- the friends of the social network ----

void AdventureMapLayer::pollFriendDataFromServer() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["token"] = FacebookManager::getInstance()->getAccessToken();
    fields["mapTag"] = s_MapTag;
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + kFriendsEndpoint, Tools::mapToPOST(fields), kFriendsReplyTag, hub,
                 callfuncO_selector(TaskManager::postNotificationResponse));
}

void AdventureMapLayer::responsePollFriendDataFromServer(qx::Ref* reply) {
    SmartLogger::log("%s", kFriendsWhere);
    QX_SAFE_RELEASE(o_FBFriendsCollection);
    o_FBFriendsCollection = qx::Array::create();
    o_FBFriendsCollection->retain();
    HttpResponse* response = ReplyReader::answered(reply);
    if (!response) {
        auto* failed = dynamic_cast<HttpResponse*>(reply);
        SmartLogger::log("AdventureMapLayer::responsePollFriendData - Error");
        SmartLogger::log("AdventureMapLayer::responsePollFriendData - %s: %li", failed ? failed->getBody().c_str() : "",
                         failed ? static_cast<long>(failed->getStatus()) : 0L);
        b_IsPollingFriends = false;
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, kFriendsWhere)) {
        SmartLogger::log("%s - %s", kFriendsWhere, rapidjson::GetParseError_En(document.GetParseError()));
        b_IsPollingFriends = false;
        return;
    }
    const auto friends = document.FindMember("facebookfriends");
    if (friends != document.MemberEnd() && friends->value.IsArray()) {
        for (rapidjson::SizeType i = 0; i < friends->value.Size(); ++i) {
            if (FacebookFriendData* record = friendFromReply(friends->value[i], i)) {
                o_FBFriendsCollection->addObject(record);
            }
        }
    } else if (friends != document.MemberEnd() && !friends->value.IsNull()) {
        SmartLogger::log("%s - \"facebookfriends\" is no list: no friends", kFriendsWhere);
    }
    b_FriendsDataChanged = true;
    loadFriendsImages();
    addFBFriendsToMap();
    b_IsPollingFriends = false;
}

void AdventureMapLayer::loadFriendsImages() {
    if (!o_FBFriendsCollection || !p_FriendIdsByKey || !p_FriendImagesByKey) return;
    const int slots = getStageSlotCount();
    qx::Dictionary* links = nullptr;
    if (b_FriendsDataChanged) {
        // A friend on a stage this map does not have (a newer version's map) is dropped.
        qx::Array* kept = qx::Array::create();
        for (size_t i = 0; i < o_FBFriendsCollection->count(); ++i) {
            FacebookFriendData* record = friendAt(o_FBFriendsCollection, i);
            if (stageSlotOrNone(record->getStage()) < 0) {
                SmartLogger::log(
                    "Skipped player with stage index [%d] which is larger than current stage count [%d] "
                    "(probably friend with newer version)",
                    record->getStage(), slots - 1);
                continue;
            }
            kept->addObject(record);
        }
        kept->retain();
        o_FBFriendsCollection->release();
        o_FBFriendsCollection = kept;
        p_FriendIdsByKey->removeAllObjects();
        p_FriendImagesByKey->removeAllObjects();
        links = qx::Dictionary::create();
    }
    for (size_t i = 0; i < o_FBFriendsCollection->count(); ++i) {
        FacebookFriendData* record = friendAt(o_FBFriendsCollection, i);
        const std::string key = kFriendImageKey + std::to_string(i);
        qx::Sprite* picture = nullptr;
        if (links) {
            picture = createMapSpriteWithName(kFriendPicture);
            if (picture) {
                smoothSprite(picture);
                p_FriendImagesByKey->setObject(picture, key);
            }
            p_FriendIdsByKey->setObject(qx::String::create(record->getId()), key);
            links->setObject(qx::String::create(record->getPicture()), key);
        } else {
            picture = dynamic_cast<qx::Sprite*>(p_FriendImagesByKey->objectForKey(key));
        }
        const int index = stageSlotOrNone(record->getStage());
        AdventureMapStage* stage = index >= 0 ? getStage(index) : nullptr;
        if (picture && stage && stage->getIsInView()) {
            stage->addFriendImageSprite(picture, AdventureMapStage::shortFriendName(record->getFirstName()));
        }
    }
    if (links) {
        // The pictures come from the friends' picture addresses, into the sprites of the same keys.
        TaskManager::getTaskManager()->loadSpriteFromUrl("LOAD_SPRITE_FROM_URL", links, p_FriendImagesByKey);
        b_FriendsDataChanged = false;
    }
}

void AdventureMapLayer::addFBFriendsToMap() {
    std::set<int> shown;
    for (size_t i = 0; o_FBFriendsCollection && i < o_FBFriendsCollection->count(); ++i) {
        const int index = stageSlotOrNone(friendAt(o_FBFriendsCollection, i)->getStage());
        if (index < 0 || !shown.insert(index).second) continue;
        AdventureMapStage* stage = getStage(index);
        if (stage && stage->getIsInView()) stage->showFriendPlayersMarkerImages();
    }
    loadFacebookImage();
}

void AdventureMapLayer::refreshFBFriendsForChapter(int chapter) {
    if (!o_FBFriendsCollection) {
        SmartLogger::log(
            "AdventureMapLayer::refreshFBFriendsForChapter() - ERROR loading FB friends, "
            "o_FBFriendsCollection is NULL");
        return;
    }
    loadFriendsImages();
    const int first = kStagesPerChapter * chapter;
    std::set<int> shown;
    for (size_t i = 0; i < o_FBFriendsCollection->count(); ++i) {
        const int index = stageSlotOrNone(friendAt(o_FBFriendsCollection, i)->getStage());
        if (index < first || index >= first + kStagesPerChapter || !shown.insert(index).second) continue;
        if (AdventureMapStage* stage = getStage(index)) stage->showFriendPlayersMarkerImages();
    }
    if (p_PlayerMarkerImage && first < n_LastUnlockedStageNumber &&
        n_LastUnlockedStageNumber <= first + kStagesPerChapter) {
        if (AdventureMapStage* stage = getStage(n_PlayerCurrentStage)) {
            stage->setPlayerMarkerImage(p_PlayerMarkerImage);
            stage->showPlayerMarker(true);
        }
    }
}

// ---- the player's picture ----

void AdventureMapLayer::loadFacebookImage() {
    FacebookManager* facebook = FacebookManager::getInstance();
    if (!facebook->userExist()) return;
    const std::string address = facebook->getPicBig();
    if (!address.empty()) loadAvatarImage(address, p_PlayerMarkerImage);
}

void AdventureMapLayer::loadAvatarImage(const std::string& address, qx::Sprite* target) {
    if (!target || Tools::loadFacebookImageFromFile(target)) return;
    if (!Tools::hasPrefix(address, "https")) return;
    QX_SAFE_RETAIN(target);
    QX_SAFE_RELEASE(p_AvatarTarget);
    p_AvatarTarget = target;
    TaskManager::getTaskManager()->loadFacebookImageFromUrl(
        address, kAvatarEvent, FacebookManager::getInstance(),
        callfuncO_selector(FacebookManager::downloadFacebookUserImageResponse));
}

void AdventureMapLayer::setAvatarTexture(qx::Ref* reply) {
    SmartLogger::log("AdventureMapLayer::setAvatarTexture");
    if (!reply) return;
    std::string path;
    if (auto* text = dynamic_cast<qx::String*>(reply)) path = text->getString();
    if (auto* image = dynamic_cast<ImageParameters*>(reply)) path = image->getFilePath();
    qx::Sprite* picture = path.empty() ? nullptr : qx::Sprite::create(path);
    if (!picture) picture = qx::Sprite::create(qx::FileUtils::getInstance()->getWritablePath() + "fb_pic.temp");
    if (!p_AvatarTarget && p_PlayerMarkerImage) {
        p_AvatarTarget = p_PlayerMarkerImage;
        p_AvatarTarget->retain();
    }
    if (!picture || !p_AvatarTarget) return;
    p_AvatarTarget->setDisplayFrame(picture->displayFrame());
    const qx::Size size = picture->getContentSize();
    if (size.width > 0.f) p_AvatarTarget->setScaleX(sz_PlayerImage.width / size.width);
    if (size.height > 0.f) p_AvatarTarget->setScaleY(sz_PlayerImage.height / size.height);
    smoothSprite(p_AvatarTarget);
}

// ---- the NPC friends ----

void AdventureMapLayer::pollFakeFriendsDataFromUserPrefs() {
    const std::string text = qx::KeyValueStore::getInstance()->getStringForKey(kFakeFriendsParamsKey);
    if (text.empty()) return;
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("%s - the stored settings are no object: the NPC friends keep theirs", kFakeFriendsWhere);
        return;
    }
    for (int i = 0; i < kNpcCount; ++i) {
        const std::string key = npcPositionKey(i);
        if (!ReplyReader::readInt(document, key.c_str(), n_ServerNpcPositions[i])) {
            SmartLogger::log("%s - no %s: %d kept", kFakeFriendsWhere, key.c_str(), n_ServerNpcPositions[i]);
        }
    }
    const struct {
        const char* key;
        bool& value;
    } flags[] = {{"enableFakeFriendsFromServer", b_NpcFriendsEnabled},
                 {"overridePositionFromServer", b_UseServerNpcPositions}};
    for (const auto& flag : flags) {
        if (!ReplyReader::readBool(document, flag.key, flag.value)) {
            SmartLogger::log("%s - no %s: %s kept", kFakeFriendsWhere, flag.key, flag.value ? "true" : "false");
        }
    }
}

bool AdventureMapLayer::shouldAddFakeFriends() const {
    return b_NpcFriendsEnabled && s_MapTag == kStage;
}

void AdventureMapLayer::handleNpc() {
    if (!shouldAddFakeFriends()) return;
    initNpcFriends();
    calcNpcFriendsPosition();
    placeNpcFriends();
}

void AdventureMapLayer::initNpcFriends() {
    QX_SAFE_RELEASE(p_NpcFriends);
    p_NpcFriends = qx::Array::create();
    p_NpcFriends->retain();
    for (const NpcFriend& friendInfo : kNpcFriends) {
        AdventureMapNpc* npc =
            AdventureMapNpc::createWithSprite(createMapSpriteWithName(friendInfo.picture), friendInfo.name);
        if (!npc) continue;
        npc->setStageIndex(-1);
        p_NpcFriends->addObject(npc);
    }
}

void AdventureMapLayer::calcNpcFriendsPosition() {
    if (!p_NpcFriends || p_NpcFriends->count() != static_cast<size_t>(kNpcCount)) return;
    if (b_UseServerNpcPositions) {
        for (int i = 0; i < kNpcCount; ++i)
            npcAt(p_NpcFriends, i)->setStageIndex(stageSlotOrNone(n_ServerNpcPositions[i]));
        return;
    }
    const int n = getStageSlotCount();
    if (n <= 0) return;
    const int p = n_PlayerCurrentStage;
    const int u = n_LastUnlockedStageNumber;
    const auto clampToSlots = [n](int x) { return std::clamp(x, 0, n - 1); };
    const auto draw = [](uint32_t bound) { return static_cast<int>(RandomSource::nextModulo(bound)); };
    // In this order: Bob, Nelson, Sue, Dude, Frank, Joseph.
    int positions[kNpcCount];
    positions[0] = clampToSlots(n - 7 + draw(6));
    positions[1] = clampToSlots(p + draw(5));
    positions[2] = clampToSlots(u + draw(5));
    positions[3] = clampToSlots(p - 2 - draw(3));
    positions[4] = clampToSlots(p - 2 - draw(3));
    positions[5] = draw(static_cast<uint32_t>(n));

    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string storedText = store->getStringForKey(kNpcPositionListKey);
    rapidjson::Document stored;
    if (!storedText.empty() && (!ReplyReader::parseStored(storedText, stored) || !stored.IsObject())) {
        SmartLogger::log("AdventureMapLayer::calcNpcFriendsPosition - the stored positions are no object: new ones");
    } else if (!storedText.empty()) {
        int kept[kNpcCount];
        for (int i = 0; i < kNpcCount; ++i) {
            if (!ReplyReader::readInt(stored, npcPositionKey(i).c_str(), kept[i])) kept[i] = -1;
            kept[i] = stageSlotOrNone(kept[i]);
        }
        if (!shouldAdvanceNpc()) {
            for (int i = 0; i < kNpcCount; ++i) npcAt(p_NpcFriends, i)->setStageIndex(kept[i]);
            return;
        }
        // They only move forward; one whose stored stage is none of this map's takes the new one.
        for (int i = 0; i < kNpcCount; ++i) positions[i] = std::max(positions[i], kept[i]);
    }

    qx::Dictionary* list = qx::Dictionary::create();
    qx::Dictionary* report = qx::Dictionary::create();
    report->setObject(qx::Number::createWithInt(p), "positionPlayer");
    for (int i = 0; i < kNpcCount; ++i) {
        npcAt(p_NpcFriends, i)->setStageIndex(positions[i]);
        list->setObject(qx::Number::createWithInt(positions[i]), npcPositionKey(i));
        report->setObject(qx::Number::createWithInt(positions[i]), kNpcFriends[i].analyticsKey);
    }
    store->setStringForKey(kNpcPositionListKey, qx::JsonConverter::toJson(list, false));
    store->flush();
    updateNpcLastRepositionTime();
    AnalyticX::reportQXEvent("FAKE_FRIENDS_LOCATION_UPDATED", "parameters", report);
}

bool AdventureMapLayer::shouldAdvanceNpc() const {
    const std::string last = getLastNpcUpdatePositionTime();
    // Positions kept without their time (an older store) move now, and so get one.
    if (last.empty()) return true;
    return Rewards::differenceBetweenDates(last, Rewards::currentDateStr()) >= kNpcRepositionSeconds;
}

void AdventureMapLayer::updateNpcLastRepositionTime() {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(kNpcLastRepositionTimeKey, Rewards::currentDateStr());
    store->flush();
}

std::string AdventureMapLayer::getLastNpcUpdatePositionTime() const {
    return qx::KeyValueStore::getInstance()->getStringForKey(kNpcLastRepositionTimeKey);
}

void AdventureMapLayer::placeNpcFriends() {
    showNpcMarkers(true, 0, getStageSlotCount());
}

void AdventureMapLayer::refreshNpcForChapter(int chapter) {
    showNpcMarkers(false, kStagesPerChapter * chapter, kStagesPerChapter * (chapter + 1));
}

void AdventureMapLayer::showNpcMarkers(bool onlyInView, int firstStage, int endStage) {
    if (!p_NpcFriends) return;
    // The stage of an NPC in the range, or nothing.
    const auto stageOf = [&](AdventureMapNpc* npc) -> AdventureMapStage* {
        const int index = stageSlotOrNone(npc->getStageIndex());
        if (index < 0 || index < firstStage || index >= endStage) return nullptr;
        AdventureMapStage* stage = getStage(index);
        return stage && (!onlyInView || stage->getIsInView()) ? stage : nullptr;
    };
    for (size_t i = 0; i < p_NpcFriends->count(); ++i) {
        AdventureMapNpc* npc = npcAt(p_NpcFriends, i);
        if (AdventureMapStage* stage = stageOf(npc)) stage->addFriendImageSprite(npc->getSprite(), npc->getName());
    }
    std::set<int> shown;
    for (size_t i = 0; i < p_NpcFriends->count(); ++i) {
        AdventureMapNpc* npc = npcAt(p_NpcFriends, i);
        AdventureMapStage* stage = stageOf(npc);
        if (stage && shown.insert(npc->getStageIndex()).second) stage->showFriendPlayersMarkerImages();
    }
}

// ---- first-time experiences --------------------------------------------------------------------------


void AdventureMapLayer::handleFirstTimeExperiencesOnEntry(bool pending) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (!AppSettings::getDidEnterAdventureMap() && !manager->isFirstChallengeEngaged()) {
        startFirstTimeExperience();
        return;
    }
    if (s_MapTag != kStage) return;
    if (manager->hasCompletedBronzeChallengesInFirstChapter() && manager->isChapterLocked(1) &&
        !AppSettings::getDidSeeBronzeChallengesForFirstChapterCompletedPopup()) {
        AppSettings::setDidSeeBronzeChallengesForFirstChapterCompletedPopup(true);
        return;
    }
    if (!AppSettings::getSeenSkipAdventureMapChaptersPopup() && !pending) dispSkipChaptersFirstExperience();
}

void AdventureMapLayer::startFirstTimeExperience() {
    if (s_MapTag == "adventure_halloween") return;
    AdventureMapFirstExperienceLayer* tutorial = AdventureMapFirstExperienceLayer::create();
    if (!tutorial) return;
    b_IsTouchEnabled = false;
    b_IsDuringFirstExperience = true;
    p_FirstExperienceLayer = tutorial;
    addChild(tutorial, kFirstExperienceZOrder);
    tutorial->registerSelectorsForMap(
        this, callfunc_selector(AdventureMapLayer::onFBPressed),
        callfunc_selector(AdventureMapLayer::finishFirstTimeExperience),
        callfunc_selector(AdventureMapLayer::stagePressedOnFirstExperience),
        callfunc_selector(AdventureMapLayer::onPlayChallengePressedFromFirstExperience));
    AdventureMapStage* first = getStage(0);
    if (first && first->getParent()) {
        // The entry's turn to the marker ends now: the hint points where the stage stands.
        const int active = AdventureModeChallengeManager::sharedManager()->getActiveStageIndex();
        rotateWorldViewToStage(getStage(active), 0.f);
        tutorial->setTargetStage(first->getParent()->convertToWorldSpace(first->getPosition()));
    } else {
        SmartLogger::log("AdventureMapLayer::startFirstTimeExperience - the first stage is not on the map");
    }
    if (p_ConnectButton) {
        const qx::Size size = p_ConnectButton->getContentSize();
        tutorial->setTargetFBStage(p_ConnectButton->convertToWorldSpaceAR(p_ConnectButton->getPosition()) +
                                   qx::Vec2(0.25f * size.width, 0.25f * size.height));
    }
    tutorial->startFirstExperienceFromMap();
}

void AdventureMapLayer::finishFirstTimeExperience() {
    AppSettings::setDidEnterAdventureMap(true);
    if (p_FirstExperienceLayer) p_FirstExperienceLayer->removeFromParentAndCleanup(true);
    p_FirstExperienceLayer = nullptr;
    b_IsDuringFirstExperience = false;
    b_IsTouchEnabled = true;
    // The window the tutorial opened answers its own PLAY and SKIP again.
    for (qx::Node* child : getChildren()) {
        if (auto* window = dynamic_cast<AdventureModeChallengeProgressPopup*>(child)) window->setHeldByGuidance(false);
    }
}

void AdventureMapLayer::stagePressedOnFirstExperience() {
    AppSettings::setDidEnterAdventureMap(true);
    AdventureMapStage* stage = getStage(0);
    if (!stage) return;
    playSoundUIStageTouched();
    AdventureMapStage* last = getStage(n_LastVisitedStageIndex);
    if (last != stage) {
        if (last) last->changeToPressedState(false);
        stage->changeToPressedState(true);
    }
    n_LastVisitedStageIndex = stage->getStageNumber() - 1;
    p_SelectedStage = stage;
    stage->showCurrentChallengeForFirstExperience();
    b_ChallengeWindowPending = true;
}

void AdventureMapLayer::onPlayChallengePressedFromFirstExperience() {
    finishFirstTimeExperience();
    onChallengeWindowClosedWithPlayButton();
}

void AdventureMapLayer::startChallengeCompleteFirstTimeExperience() {
    AdventureMapFirstExperienceLayer* pages = AdventureMapFirstExperienceLayer::create();
    if (!pages) return;
    b_IsTouchEnabled = false;
    if (p_FirstExperienceLayer) p_FirstExperienceLayer->removeFromParentAndCleanup(true);
    p_FirstExperienceLayer = pages;
    addChild(pages, kFirstExperienceZOrder);
    pages->registerSelectorsForFirstChallengeComplete(
        this, callfunc_selector(AdventureMapLayer::onFirstChallengeCompleteContinuePressed));
    pages->startFirstChallengeCompleteExperienceFromMap();
}

void AdventureMapLayer::onFirstChallengeCompleteContinuePressed() {
    if (p_FirstExperienceLayer) p_FirstExperienceLayer->removeFromParentAndCleanup(true);
    p_FirstExperienceLayer = nullptr;
    b_IsTouchEnabled = true;
}

void AdventureMapLayer::startBronzeChallengesForChapterCompleteFirstTimeExperience() {
    AppSettings::setDidSeeBronzeChallengesForFirstChapterCompletedPopup(true);
    b_IsTouchEnabled = true;
}

void AdventureMapLayer::dispSkipChaptersFirstExperience() {
    AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    popup->setTag(kSkipChaptersPopupTag);
    if (CShadowLayer* dimmer = Tools::initOpaqueBGEffect(popup, 0.5f, 200.f, true))
        dimmer->setPositionX(dimmer->getPositionX() + Tools::getLeftMargin());
    const qx::Vec2 centre(0.5f * sz_WinSize.width, 0.5f * sz_WinSize.height);
    qx::MenuItem* blocker = qx::MenuItem::create();
    blocker->setContentSize(sz_WinSize);
    blocker->setPosition(centre);
    qx::Menu* blockerMenu = qx::Menu::createWithItem(blocker);
    blockerMenu->setPosition(qx::Vec2::ZERO);
    popup->addChild(blockerMenu);

    qx::Size picture;
    if (qx::Sprite* board = createMapSpriteWithName("adventure_map_buy_chapters_first_experience")) {
        board->setPosition(centre);
        popup->addChild(board);
        picture = board->getContentSize();
    }
    const struct {
        const char* name;
        int tag;
        qx::Vec2 at;
    } buttons[] = {
        {"buy_chapters_first_experience_gotit_btn", kSkipChaptersGotItTag,
         qx::Vec2(centre.x, centre.y - 0.445f * picture.height)},
        {"buy_chapters_first_experience_close_btn", kSkipChaptersCloseTag,
         qx::Vec2(centre.x + 0.416f * picture.width, centre.y + 0.47f * picture.height)},
    };
    qx::Menu* menu = qx::Menu::create();
    for (const auto& b : buttons) {
        const std::string name = b.name;
        qx::MenuItem* item = AdventureMapFirstExperienceLayer::createButton(
            getMapImageFullPathWithName(name + "_static"), getMapImageFullPathWithName(name + "_pressed"), this,
            menu_selector(AdventureMapLayer::onSkipChaptersPopupClosed));
        item->setTag(b.tag);
        item->setPosition(b.at);
        menu->addChild(item);
    }
    menu->setPosition(qx::Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    popup->addChild(menu);
    if (p_SkipChaptersPopup) p_SkipChaptersPopup->removeFromParentAndCleanup(true);
    p_SkipChaptersPopup = popup;
    addChild(popup, kSkipChaptersPopupZOrder);
}

void AdventureMapLayer::onSkipChaptersPopupClosed(qx::Ref*) {
    if (!p_SkipChaptersPopup) return;
    qx::RefPtr<ModalLayer> popup(p_SkipChaptersPopup);
    p_SkipChaptersPopup = nullptr;
    popup->removeFromParentAndCleanup(true);
}
