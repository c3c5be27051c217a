/*
 * Builds the adventure map screen for a map tag, plays the pending progress events on it and takes
 * it down again. The create functions lead through init to initWith, which prepares the arrays and
 * observers, and then to initView, which fills them with chapters, stages and menus. Near its end
 * initView calls handleSpecialEventsOnEnter, which starts one pending event or lets the map settle
 * into its idle state. Touch, music and busy flags are shared by these steps, so their order
 * matters. exit() quiets a map that still exists, while the destructor lets go of what the map
 * holds.
 */
#include "adventure/AdventureMapLayer.h"

#include <algorithm>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapSkipCelebration.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureModeDebugMenu.h"
#include "adventure/DragonEggsGallery.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/Plist.h"
#include "data/ReplyReader.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {
// The map whose initWith ran last. It is not retained, so the destructor has to clear it.
AdventureMapLayer* s_instance = nullptr;

constexpr const char* kCreatedEvent = "ADVENTURE_MAP_LAYER_CREATED";
// Length of both the turn to the active stage and the wait before the map goes idle; the two have
// to stay equal for touches to come back as the turn ends.
constexpr float kMarkerSeconds = 1.f;
constexpr float kRestartFadeSeconds = 0.3f;
constexpr const char* kFacebookDidLogin = "FACEBOOK_DID_LOGIN";
constexpr const char* kFacebookDidLogout = "FACEBOOK_DID_LOGOUT";

// The map's own sound effects, loaded while it is up.
constexpr const char* kMapEffects[] = {"adventure_map_teleport_from_stage.mp3", "adventure_map_teleport_to_stage.mp3",
                                       "adventure_map_build_up_before_lock_destroyed.mp3",
                                       "adventure_map_lock_break.mp3"};
}  // namespace

// ---- making and leaving ------------------------------------------------------------------------------

AdventureMapLayer* AdventureMapLayer::create() {
    return createWithTag(kStage);
}

// The constructor stores the tag before init() runs, because init() takes no argument and reads
// the tag back from s_MapTag. A failed init deletes the layer here, so the destructor must cope
// with a map that was only partly built.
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

// Accepts a null layer, so sceneWithTag can pass on a failed creation unchecked; the caller then
// gets nullptr and has to test for it.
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

// Everything initView relies on is made first: the arrays it fills and the friends' data its login
// step uses. When called from init(), mapTag refers to s_MapTag itself, so the assignment below is
// a harmless self-assignment.
bool AdventureMapLayer::initWith(const std::string& mapTag) {
    if (!qx::Layer::init()) return false;
    s_MapTag = mapTag;
    s_instance = this;
    f_ResolutionScale = Tools::isHighRes() ? 1.f : 0.5f;
    // Dropping earlier arrays first lets a second call replace them without leaking. The retains
    // below are balanced in the destructor.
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
    // -1 stands for no chapter tune yet, which makes the first tune fade in without a fade-out
    // before it.
    n_TuneChapter = -1;
    b_ChallengeWindowPending = false;
    n_LastVisitedStageIndex = 0;
    setTouchEnabled(true);

    initView();

    scheduleUpdate();
    schedule([this](float dt) { updateChaptersBackgroundAsyncLoading(dt); }, "chaptersLoading");
    AdventureModeChallengeManager::sharedManager()->applyChangesFromServer();
    // The zero delay moves the notice to a scheduler tick after creation has returned, so
    // observers meet a finished map. _createdPosted keeps it to one post per layer.
    scheduleOnce(
        [this](float) {
            if (_createdPosted) return;
            _createdPosted = true;
            qx::NotificationCenter::getInstance()->postNotification(kCreatedEvent);
        },
        0.f, "layerCreated");
    return true;
}

// Builds the view in dependent steps: the chapter range and wheel limits, then the empty slots,
// then the chapters that fill them, then the starting rotation, menus, areas and decorations.
// Entry events come after all of these because they turn the wheel and look up stages.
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
    // The wheel's centre lies one radius below the screen centre, so its rim passes through the
    // middle of the screen. With a height of 640 the centre is at y = 320 - 1979 = -1659.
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
    // A completed index of 1 or more is used as it is; otherwise the chapter comes from the active
    // stage. Active stage 9 gives 9 / 7 = chapter 1, and a negative index counts as stage 0.
    const int shown = completed >= 1 ? completed : std::max(0, manager->getActiveStageIndex()) / kStagesPerChapter;
    // A layout of several chapters gets one extra place at the end of the wheel, which has no
    // stage slots and no tune: 8 layout chapters give a count of 9. A single chapter stays at 1.
    n_ChapterCount = layoutChapters > 1 ? layoutChapters + 1 : layoutChapters;

    // The range is the shown chapter and its neighbours. With 9 chapters, chapter 4 gives 3 to 5,
    // chapter 0 is shifted to 0 to 2 so that three are still built, and chapter 8 is cut to 7 to
    // 8.
    int first = n_ChapterCount < 3 ? 0 : shown - 1;
    int last = shown + 1;
    if (first < 0) {
        first = 0;
        last = n_ChapterCount <= 1 ? shown + 1 : shown + 2;
    }
    // A chapter past the wheel is never built (a completed index beyond the layout).
    last = std::min(last, n_ChapterCount - 1);
    // Keeps first at 0 or above even for an empty layout, where last becomes -1.
    first = std::min(first, std::max(0, last));
    n_FirstLoadedChapter = n_FirstPreloadedChapter = first;
    n_LastLoadedChapter = n_LastPreloadedChapter = last;
    n_LoadedChapterCount = 0;
    // Later chapters lie at negative rotations, 40 degrees apart: 9 chapters give 40 - 360 = -320,
    // and one chapter gives 0. An empty layout would give +40, so the next line caps it at the
    // maximum; the clamp of the starting rotation needs minimum <= maximum.
    f_MinWorldRotation = kChapterDegrees - kChapterDegrees * static_cast<float>(n_ChapterCount);
    f_MinWorldRotation = std::min(f_MinWorldRotation, f_MaxWorldRotation);
    b_IsTouchEnabled = true;

    // Slots exist for the whole map, built chapters or not, so a stage's global index is its
    // position in the array. 9 chapters give 8 x 7 = 56 slots, and a count of 0 or 1 still gives
    // 7.
    const int slots = (std::max(n_ChapterCount, 2) - 1) * kStagesPerChapter;
    for (int i = 0; i < slots; ++i) {
        if (AdventureMapStage* stage = createStage()) p_Stages->addObject(stage);
    }
    // Null objects reserve a place for each chapter, so a gate can be stored and found by its
    // chapter index before its neighbours are built.
    for (int i = 0; i < n_ChapterCount; ++i) p_Gates->addObject(qx::Null::getInstance());
    n_PlayerCurrentStage = 0;

    if (layoutChapters > 0) {
        for (int i = first; i <= last; ++i) loadChapter(i);
    }

    SoundHelper* sound = getSharedSoundHelper();
    // Loaded under kStage whatever the map's tag, so the destructor has to unload under kStage
    // too.
    for (const char* effect : kMapEffects) sound->preloadStageEffect(effect, kStage);
    // A stage's tap opens its challenge's card in that frame: the card's own pictures are decoded on the workers
    // and held while the map is up.
    holdPicturesWhileUp(AdventureModeChallengeProgressPopup::cardPictures(
        AdventureModeChallengeProgressPopup::kOptionsOnMap, s_MapTag));
    // So are the stages' own pictures, which a stage swaps as it unlocks, is pressed or wins a medal, the coins
    // of a skip and of a chapter's reward, and the tooltip a complete stage's tap shows, each shown in the
    // frame that brings it.
    holdPicturesWhileUp(AdventureMapStage::pictures(s_MapTag));
    holdPicturesWhileUp(mapPicturePaths(AdventureMapSkipCelebration::pictureNames()));
    holdPicturesWhileUp(stageCompleteToolTipPictures());
    // So are the menu button's two arrows, swapped as the menu opens and closes, and the first chapter's
    // butterfly, which flies in as the chapter's picture comes in.
    holdPicturesWhileUp(mapPicturePaths({kMenuArrowUp, kMenuArrowDown}));
    if (s_MapTag == kStage) holdPicturesWhileUp(chapter0ButterflyPictures());

    if (n_LastUnlockedStageNumber >= 1) {
        // The number counts from 1, so subtracting 2 gives the index of the stage before the last
        // unlocked one. Number 5 is index 4, and the view starts at index 3. Number 1 gives -1,
        // which getStage clamps to the first slot.
        if (AdventureMapStage* stage = getStage(n_LastUnlockedStageNumber - 2)) {
            p_World->setRotation(std::clamp(stage->getAngleOnWorldMap(), f_MinWorldRotation, f_MaxWorldRotation));
        }
    }
    // Taken after the starting rotation is set, so the stored rotation matches the wheel's real
    // position.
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
    // Created before the login reaction below, which shows the player's own picture. The layer
    // keeps its own hold on the sprite, since nothing here gives it a parent.
    p_PlayerMarkerImage = createMapSpriteWithName("stage_player_default_pic");
    QX_SAFE_RETAIN(p_PlayerMarkerImage);
    if (p_PlayerMarkerImage) sz_PlayerImage = p_PlayerMarkerImage->getBoundingBox().size;

    // Read before handleSpecialEventsOnEnter, which can clear these flags; the first-time
    // experiences at the end need to know what was pending on arrival.
    const bool pending =
        manager->isNewStageUnlocked() || manager->isNewChapterUnlocked() || manager->isAnyChapterCompleted();
    // Unlocked index 1 is the second stage. The flag outlives the manager's own and keeps
    // promotions hidden when the entry transition ends.
    b_SecondStageUnlockedOnEntry = manager->isNewStageUnlocked() && manager->getUnlockedStageIndex() == 1;
    handleSpecialEventsOnEnter();

    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    // The current login state is applied by a direct call, because the observers added further
    // down report only later changes.
    if (FacebookManager::getInstance()->isConnectedToFacebook()) {
        didLoginToFacebook();
    } else {
        didLogoutFromFacebook();
    }
    b_NpcFriendsEnabled = true;
    pollFakeFriendsDataFromUserPrefs();
    if (shouldAddFakeFriends()) {
        // The order counts: the NPCs are created, given their stages, and then placed on the map.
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
    // The empty array of an unreadable layout is kept as well, so a missing file is read and
    // logged once per map. The list is tied to the tag at the first read, so s_MapTag must not
    // change afterwards.
    _layoutChapters = readLayoutChaptersFromFile();
    QX_SAFE_RETAIN(_layoutChapters);
    return _layoutChapters;
}

qx::Array* AdventureMapLayer::readLayoutChaptersFromFile() const {
    qx::Dictionary* layout = readLayout();
    // The cast gives null for a missing key and for a value that is not an array alike; both
    // become an empty array, so callers can count chapters without a null check.
    auto* chapters = layout ? dynamic_cast<qx::Array*>(layout->objectForKey("chapters")) : nullptr;
    if (!chapters) {
        SmartLogger::log("AdventureMapLayer - no chapters in the layout of %s", s_MapTag.c_str());
        return qx::Array::create();
    }
    return chapters;
}

void AdventureMapLayer::keyBackClicked() {
    // Checked first because the tutorial is drawn above the challenge window and both can be open
    // together.
    if (p_FirstExperienceLayer) {
        // The same layer pointer serves the entry tutorial and the pages after a first challenge;
        // this flag tells which of them has to be closed.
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
    // During a restart the new map is built before the old one is destroyed, so the pointer may
    // already belong to the new map and must then be left alone.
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
    // p_World is set in initView, the method that also preloads the effects, so a map whose init
    // failed early has nothing to unload.
    if (p_World) {
        SoundHelper* sound = getSharedSoundHelper();
        for (const char* effect : kMapEffects) sound->unloadStageEffect(effect, kStage);
    }
}

// Ready offers are observed from here until onExit, so a map that is off screen does not react to
// them.
void AdventureMapLayer::onEnter() {
    qx::Layer::onEnter();
    g_nPageState = 4;
    qx::NotificationCenter::getInstance()->addObserver(
        this, notification_selector(AdventureMapLayer::showReadyPromotions), SinglePackPromoLayer::kReadyEvent);
}

// Offers wait for the end of the transition, and stay hidden while the tutorial runs or when the
// second stage was unlocked on entry.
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
    // Masking keeps 31 bits, and the factor 2^-31 scales them to the range 0 to 1. Bits 0x40000000
    // give 0.5, so the call (2, 6) returns 4. The largest values round up in the float conversion,
    // so b itself can be returned.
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
    // Cleared so that playBackgroundTuneForChapter refuses any chapter tune while the gallery is
    // up.
    b_IsMusicEnabled = false;
    getSharedSoundHelper()->stopBackgroundMusic();
}

void AdventureMapLayer::onExitedDragonEggsGallery(qx::Ref*) {
    if (b_EggFlightOpenedGallery) {
        // Cleared before the held-back events run, so the next closing of the gallery takes the
        // ordinary path. The music flag is left to those events.
        b_EggFlightOpenedGallery = false;
        handleSpecialEventsOnEnter();
        return;
    }
    b_IsMusicEnabled = true;
    // Neither gallery handler resets n_TuneChapter, so once a tune has been chosen this call takes
    // the fade-out branch and the music returns after that delay.
    playBackgroundTuneForChapter(n_CurrentChapter);
}

// Runs at most one event per call, in a fixed order: external events, a completed chapter, a new
// chapter, a new stage. With both a completed chapter and a new stage pending, only the completion
// starts here. The idle path at the end is reached when none of them applies.
void AdventureMapLayer::handleSpecialEventsOnEnter() {
    SmartLogger::log("AdventureMapLayer::handleSpecialEventsOnEnter");
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    if (areThereExternalEvents()) {
        handleExternalEvents();
        return;
    }
    if (manager->isAnyChapterCompleted()) {
        completeChapter();
        // A completed chapter takes precedence over an unlock, so the new-chapter flag is dropped
        // here without unlockNewChapter being called.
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
    // A rating prompt and the request for offers exclude each other, so the player is not met by
    // both.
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
    // Turns the number counted from 1 into an index from 0: number 12 is index 11. Without an
    // unlocked stage the index is 0.
    n_PlayerCurrentStage = n_LastUnlockedStageNumber >= 1 ? n_LastUnlockedStageNumber - 1 : 0;
    setPlayerMarker();
    rotateWorldViewToStage(getStage(manager->getActiveStageIndex()), kMarkerSeconds);
    scheduleOnce(
        [this](float) {
            b_IsBusy = false;
            // Read when the timer fires, not when it is set. initView starts the first-time
            // experience after this method, and a tutorial begun in between still keeps touches
            // off.
            b_IsTouchEnabled = !b_IsDuringFirstExperience;
            b_IsMusicEnabled = true;
            playBackgroundTuneForChapter(n_CurrentChapter);
        },
        kMarkerSeconds, "playerMarkerIdle");
}

void AdventureMapLayer::setPlayerMarker() {
    const int chapter = n_PlayerCurrentStage / kStagesPerChapter;
    // Moves a stage that lies before the preloaded range into its first chapter. With first
    // chapter 3, stage 10 belongs to chapter 1 and becomes 7 x 3 + 1 = 22, an index in chapter 3.
    // There is no check at the upper end.
    if (chapter < n_FirstPreloadedChapter) {
        SmartLogger::log("AdventureMapLayer::setPlayerMarker() - Bad n_PlayerCurrentStage value of [%d] !",
                         n_PlayerCurrentStage);
        n_PlayerCurrentStage = kStagesPerChapter * n_FirstPreloadedChapter + 1;
    }
}

void AdventureMapLayer::playBackgroundTuneForChapter(int chapter) {
    // The last place on the wheel has no tune: with a count of 9, chapters 0 to 7 pass. With a
    // count of 1 nothing passes, so a single-chapter map gets no music from here.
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
    // Recorded as soon as the change starts, not when the new tune is heard, so a call during the
    // fade already counts as a change from this chapter.
    n_TuneChapter = chapter;
}

void AdventureMapLayer::restart() {
    const std::string tag = s_MapTag;
    // Leaving comes before the new map is built: it stores the progress and credits a reward still
    // owed, and it stops the music, which would otherwise silence a tune started by the new map's
    // initView.
    exit();
    if (qx::Scene* scene = sceneWithTag(tag))
        qx::Director::getInstance()->replaceScene(
            qx::TransitionFade::create(kRestartFadeSeconds, scene, qx::Color3B::BLACK));
}

// Quiets the map without destroying it, since it may stay visible through a fade. Timers, actions
// and touches stop, and the observers removed here keep late notices from changing a map being
// left. The gallery observers stay until the destructor.
void AdventureMapLayer::exit() {
    AppSettings::setMaxChapterSeenOnMap(n_MaxChapterSeen, s_MapTag);
    // The chapter banner normally credits the reward partway through its timeline. That timeline
    // is cut off below, so an outstanding reward is settled first.
    creditChapterReward();
    unscheduleAllSelectors();
    unscheduleUpdate();
    stopAllActions();
    if (p_World) p_World->stopAllActions();
    setTouchEnabled(false);
    stopSoundBackgroundMusic();
    // 0 means that no space tune effect is playing.
    if (n_SpaceTuneEffect != 0) stopSpaceTune();
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->removeObserver(this, kFacebookDidLogin);
    centre->removeObserver(this, kFacebookDidLogout);
    removeFriendsObservers();
    centre->removeObserver(this, kChallengesCompletedEvent);
    GameConstants::sharedGameConstants()->pollServerForCollectInfo();
    PromotionsManager::getPromotionsManager()->disableDisplay();
}
