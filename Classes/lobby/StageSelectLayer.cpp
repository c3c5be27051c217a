/*
 * Builds the lobby, keeps it running and takes it down. scene and sceneWithDictionary go through
 * sceneWithLayer, which makes the new layer the live instance; init loads the content, attaches
 * the bonus countdown, registers the observers and then asks the servers for news. From then on
 * notifications call the lobby's operations through one table, while update rolls the shown
 * counters towards the player's real values and lets sales and promotions open. onExit gives back
 * the observers, the countdown and the instance, and the destructor does so again for a lobby that
 * was never entered, after saving the scroll position.
 */
#include "lobby/StageSelectLayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <vector>

#include "actions/Actions.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/TouchDispatcher.h"
#include "base/WallClock.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/DailySale.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ParseUtils.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/RateUsLayer.h"
#include "lobby/SpecialGiftLayer.h"
#include "menus/MenuItem.h"
#include "net/PendingGift.h"
#include "net/VersionUpdateManager.h"
#include "net/VipStatusService.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "renderer/TextureCache.h"
#include "social/AdManager.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/GiftInStoreService.h"
#include "store/SalePromoLayer.h"
#include "store/inbox/InboxManager.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/BalanceTool.h"
#include "tools/CounterRoll.h"
#include "tools/DebugDialogs.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kLobbyPageState = 1;
// Stored as the lobby's tab when a search rebuilds the list, to go with SCROLLER_ALL. The
// destructor saves the scroll position under the stored tab, so the two have to agree.
constexpr int kAllMachinesTab = 3;
constexpr float kCountdownTick = 1.0f;
constexpr float kOpenedNoticeDelay = 0.01f;
constexpr float kSearchDelay = 0.1f;
constexpr const char* kCountdownKey = "StageSelectLayer::countdown";
constexpr const char* kSearchKey = "StageSelectLayer::search";
constexpr const char* kInboxPlacement = "inbox";
constexpr const char* kVideoPlacement = "WatchVideoForFreeCoinsFromLobby";

// One list for the preload in init and the unload in the destructor, so that whatever is loaded is
// also let go.
const char* const kLobbyEffects[] = {
    "Sound/AllSound/button_press.mp3",
    "Sound/AllSound/collect-bonus-win-sound.mp3",
    "Sound/StageSelect/coins_drop_multiple.mp3",
    "Sound/StageSelect/coin_collect.mp3",
};

// A plain pointer that does not keep the lobby alive. sceneWithLayer sets it, update fills it when
// it is empty, and a lobby that exits or is destroyed clears it if it still points to that lobby.
StageSelectLayer* s_instance = nullptr;

// The notifications init observes, in their order, and the lobby operation each one calls.
struct Observation {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the lobby
    // comes in as an argument.
    void (*handle)(StageSelectLayer* lobby, Ref* object);
};

// registerObservers and removeObservers both walk this table, so a notification added here is also
// taken off again. Several names may share one handler, as the two album events and the two
// shoot-coins events do.
const Observation kObservations[] = {
    {"REFRESH_HOURLY_COLLECT_LAYER", [](StageSelectLayer* l, Ref* o) { l->updateHourlyCollectBoostedStatus(o); }},
    {"SYNC_INFORMATION_CHANGED", [](StageSelectLayer* l, Ref* o) { l->syncInformationChanged(o); }},
    {"ADMIN_FREE_SPINS_AVAILABLE", [](StageSelectLayer* l, Ref* o) { l->adminFreeSpinsAvailable(o); }},
    {"FACEBOOK_GIFTS_AVAILABLE_EVENT", [](StageSelectLayer* l, Ref* o) { l->updateFacebookGiftsAvailable(o); }},
    {"GIFT_AVAILABLE_EVENT", [](StageSelectLayer* l, Ref* o) { l->onSpecialGift(o); }},
    {"SALE_PROMO_AVAILABLE_EVENT", [](StageSelectLayer* l, Ref* o) { l->onSalePromo(o); }},
    {"APP_BECOME_ACTIVE_EVENT", [](StageSelectLayer* l, Ref* o) { l->onAppDidBecomeActive(o); }},
    {"GOT_SERVER_MACHINES_EVENT", [](StageSelectLayer* l, Ref* o) { l->searchThemeUnlock(o); }},
    {"COLLECTION_UPDATE_AVAILABLE_EVENT", [](StageSelectLayer* l, Ref* o) { l->onCollectionUpdateEvent(o); }},
    {"FACEBOOK_DID_LOGIN", [](StageSelectLayer* l, Ref* o) { l->didLoginToFacebook(o); }},
    {"FACEBOOK_DID_LOGOUT", [](StageSelectLayer* l, Ref* o) { l->didLogoutFromFacebook(o); }},
    {"GIFT_ADDED_EVENT", [](StageSelectLayer* l, Ref* o) { l->updateLevelLabel(o); }},
    {"GOT_ROTATING_EVENTS_DATA_EVENT", [](StageSelectLayer* l, Ref* o) { l->loadRotatingEventIndicator(o); }},
    {"MENUITEM_HOLD_ACTIVATED", [](StageSelectLayer* l, Ref* o) { l->onHold(o); }},
    {"INTERNET_OFF_EVENT", [](StageSelectLayer* l, Ref* o) { l->onInternetOff(o); }},
    {"INTERNET_ON_EVENT", [](StageSelectLayer* l, Ref* o) { l->onInternetOn(o); }},
    {"CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_TOGGLE_BUTTON",
     [](StageSelectLayer* l, Ref* o) { l->onToggleFreeCoinsButtonWithFacebookButton(o); }},
    {"CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SHOOT_COINS",
     [](StageSelectLayer* l, Ref* o) { l->onShootCoinsFromWatchVideoForFreeCoinsButton(o); }},
    {"CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_STAGE_SELECT_SUMMARY_POPUP",
     [](StageSelectLayer* l, Ref* o) { l->onWatchVideoForFreeCoinsSummaryPopup(o); }},
    {"VIDEO_FOR_COINS_SHOOT_COINS",
     [](StageSelectLayer* l, Ref* o) { l->onShootCoinsFromWatchVideoForFreeCoinsButton(o); }},
    {"SPECIAL_TIMED_EVENTS_DISPLAY_EVENT_TIMER_IN_STAGE_SELECT_NOTIFICATION",
     [](StageSelectLayer* l, Ref* o) { l->manageSpecialEvents(o); }},
    {"SUPER_CARDS_ALBUM_CLOSE_EVENT", [](StageSelectLayer* l, Ref* o) { l->updateUnseenSuperCardsCount(o); }},
    {"SUPER_CARDS_ALBUM_BACK_EVENT", [](StageSelectLayer* l, Ref* o) { l->updateUnseenSuperCardsCount(o); }},
    {"FEATURE_DOWNLOAD_FINISHED_EVENT", [](StageSelectLayer* l, Ref* o) { l->onFeatureDownloadFinished(o); }},
    {"GOT_VELLORA_GAME_LOCK_EVENT", [](StageSelectLayer* l, Ref* o) { l->handleVelloraGameLock(o); }},
    {"HOURLY_COLLECT_BTN_COLLECT_PRESSED", [](StageSelectLayer* l, Ref* o) { l->onCollection(o); }},
    {"kill_switch_response_ready", [](StageSelectLayer* l, Ref* o) { l->displayAppForceClosePopup(o); }},
};

// Observed by the layout step, and two names older screens may still have the lobby observe.
const char* const kOtherObservedNames[] = {
    "POPULAR_STAGES_FROM_SERVER_CHANGED", "SCROLLER_FINISHED_MOVING", "VIP_UNLOCKED_BY_SERVER", "FEATURED_LIST_UPDATED",
    "MENUITEM_AUTO_SPIN_PRESSED",
};

struct StartValues {
    bool firstExperience = false;
    bool facebookGift = false;
    int64_t prize = 0;
};

// Each start value is read on its own: a missing or wrongly typed entry, or no dictionary, counts as false / 0.
StartValues readStartValues(Dictionary* parameters) {
    StartValues values;
    if (!parameters) return values;
    values.firstExperience = ParseUtils::parseBool(parameters, StageSelectLayer::kFirstExperienceKey);
    values.facebookGift = ParseUtils::parseBool(parameters, StageSelectLayer::kFacebookGiftKey);
    int64_t prize = 0;
    values.prize =
        ParseUtils::readAmount(parameters, StageSelectLayer::kPrizeKey, prize, "StageSelectLayer") ? prize : 0;
    return values;
}

bool killSwitchSet() {
    return AppServices::get().launch().killApp;
}

// Per banner with both marks: a shown `from` mark gives its place to the `to` mark.
template <size_t N>
void swapBannerMarks(Sprite* const (&from)[N], Sprite* const (&to)[N]) {
    for (size_t slot = 0; slot < N && static_cast<int>(slot) < StageSelectLayer::kMarkPassSlots; ++slot) {
        if (!from[slot] || !to[slot] || !from[slot]->isVisible()) continue;
        from[slot]->setVisible(false);
        to[slot]->setVisible(true);
    }
}

// Every touch handler of the node's tree registers again, each the newest of its priority, the node's before its
// children's (as they registered when they entered): the tree is asked before whatever registered since.
void registerTouchesAgain(Node* node) {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (auto* handler = dynamic_cast<TouchDelegate*>(node)) {
        int priority = 0;
        // Setting the priority a handler already has is what registers it again. A handler that is
        // not registered has no priority to read and is passed over.
        if (touches->getPriority(handler, priority)) touches->setPriority(priority, handler);
    }
    // Walks a copy of the child list, so a change to the list during the walk cannot invalidate
    // the loop.
    for (Node* child : std::vector<Node*>(node->getChildren())) registerTouchesAgain(child);
}

}  // namespace

// ---- creation -------------------------------------------------------------------------------------

Scene* StageSelectLayer::scene() {
    SmartLogger::log("StageSelectLayer::scene()");
    return sceneWithLayer([](StageSelectLayer* layer) { return layer->init(); });
}

Scene* StageSelectLayer::sceneWithDictionary(Dictionary* parameters) {
    // Read here for the log line; initWithParameters reads the same values again for the lobby
    // itself.
    const StartValues start = readStartValues(parameters);
    SmartLogger::log("StageSelectLayer::sceneWithDictionary - first experience %d, facebook gift %d, prize %lld",
                     start.firstExperience, start.facebookGift, static_cast<long long>(start.prize));
    Scene* scene =
        sceneWithLayer([parameters](StageSelectLayer* layer) { return layer->initWithParameters(parameters); });
    // sceneWithLayer clears the instance when the lobby fails, so an empty pointer here means the
    // returned scene has no lobby in it.
    if (!s_instance) SmartLogger::log("StageSelectLayer::sceneWithDictionary - the lobby cannot be built");
    return scene;
}

// A new scene with a new lobby made by initialise; the lobby is the live one once it has initialised, and
// a lobby that fails is freed (the scene is still returned, without a lobby).
Scene* StageSelectLayer::sceneWithLayer(const std::function<bool(StageSelectLayer*)>& initialise) {
    Scene* scene = Scene::create();
    auto* layer = new (std::nothrow) StageSelectLayer();
    // The initialiser runs before the layer is in a scene and before the instance is set, so code
    // called from init cannot reach the new lobby through Instance().
    if (layer && initialise(layer)) {
        layer->autorelease();
        s_instance = layer;
        if (scene) scene->addChild(layer);
    } else {
        delete layer;
        s_instance = nullptr;
    }
    return scene;
}

// Unlike sceneWithLayer this does not set the live instance; the lobby's update does it on a frame
// that finds none.
StageSelectLayer* StageSelectLayer::createWithParameters(Dictionary* parameters) {
    auto* layer = new (std::nothrow) StageSelectLayer();
    if (layer && layer->initWithParameters(parameters)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StageSelectLayer::initWithParameters(Dictionary* parameters) {
    const StartValues start = readStartValues(parameters);
    // Stored before init is called, because init acts on the first-experience and gift flags.
    _withFirstExperience = start.firstExperience;
    _grantFacebookGift = start.facebookGift;
    _facebookLoginPrize = start.prize;
    return init();
}

StageSelectLayer* StageSelectLayer::Instance() {
    return s_instance;
}

// ---- init -----------------------------------------------------------------------------------------

bool StageSelectLayer::init() {
    if (!Layer::init()) return false;

    tabTouchEnabled = true;
    stageTouchEnabled = true;
    holdOpen = false;
    openingStage = false;
    gameLockLayer = nullptr;
    storeOpener = nullptr;
    _assetScale = Tools::isHighRes() ? 1.f : 0.5f;

    const double startTime = WallClock::nowPrecise();

    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    // Centres the design width in the window: a window 200 points wider than the design moves the
    // lobby 100 points to the right.
    setPosition(Vec2((win.width - kDesignWidth) * 0.5f, 0.f));

    // The shown values start at the real ones, so nothing rolls on entry; update moves them when
    // the real values change later.
    _shownBalance = g_rMyBalance;
    _shownLevel = g_nLevel;
    _shownGems = g_rMyGems;
    _shownBlackDiamonds = g_rMyBlackDiamonds;
    g_isInChallenge = false;
    g_nNumOfOpenPopups = 0;
    g_nPageState = kLobbyPageState;
    _winSize = win;

    // With the kill switch on, the lobby counts as initialised but holds nothing except the
    // closing popup: no content, observers or countdown. Code that can run in this state has to
    // cope with a missing scroller and missing buttons.
    if (killSwitchSet()) {
        _killSwitchState = true;
        displayAppForceClosePopup();
        return true;
    }

    initLoad();
    buyButtonShine.decode(buyButtonShinePictures());
    // A sale due now opens in the first frames of the lobby's transition: its pictures are decoded ahead.
    if (!saleShownThisSession) {
        const std::string sale = dueSalePicture();
        if (!sale.empty()) salePicturesAhead.decode(SalePromoLayer::pictures(sale));
    }
    loadStageStates();
    startBonusTimer();
    setKeypadEnabled(true);
    setTouchEnabled(true);

    SmartLogger::log("StageSelectLayer::init - 1");
    // The lobby is the collect countdown's one tick source while it exists.
    GameConstants* constants = GameConstants::sharedGameConstants();
    constants->setBonusTimerSource(this);
    // Remembers that the countdown is this lobby's, so onExit and the destructor release it once
    // and a lobby that never took it does not release it.
    _bonusTimerAttached = true;
    // The interval and the first delay are both one second, so the first tick comes a second after
    // init, not at once.
    schedule([](float dt) { GameConstants::sharedGameConstants()->onBonusTimer(dt); }, kCountdownTick,
             Scheduler::REPEAT_FOREVER, kCountdownTick, kCountdownKey);
    SmartLogger::log("StageSelectLayer::init - 2");

    const double elapsedMs = (WallClock::nowPrecise() - startTime) * 1000.0;
    SmartLogger::log("StageSelectLayer init time: %ld ms", static_cast<long>(std::floor(elapsedMs + 0.5)));

    // Placed after initLoad, so no notification reaches a half-built lobby, and before the
    // requests below, so one posted while a request is being made is heard.
    registerObservers();
    SpecialTimedEventManager::sharedManager()->pollServerForEvents();

    if (_withFirstExperience) manageFirstExperience();
    _withFirstExperience = false;

    if (_grantFacebookGift) {
        // The collected mark is taken back first; the gift itself is handled a second later by
        // manageFacebookLoginGift.
        AppSettings::setDidCollectFacebookGift(false);
        scheduleOnce([this](float dt) { manageFacebookLoginGift(dt); }, 1.0f, "StageSelectLayer::facebookGift");
    }
    if (FacebookManager::getInstance()->isConnectedToFacebook()) FacebookManager::getInstance()->getFacebookDetails();

    VersionUpdateManager::sharedManager()->trackVersionUpdateAvailable();
    displayChristmasMorningLayer();
    stopLobbyTransitionSound();
    showAdminFreeSpinsIndicators(AppSettings::getAdminFreeSpins());
    _vipUnlockedAtEntry = AppSettings::getIsVIPUnlocked();
    // The server may unlock the lounge for this player, and tells whether the player has VIP status.
    if (!_vipUnlockedAtEntry) VipStatusService::sharedVipStatusService()->fetchIsVipUnlockedByServer();
    VipStatusService::sharedVipStatusService()->fetchVipStatus();
    AdventureModeChallengeManager::sharedManager()->applyChangesFromServer();

    if (SpecialTimedEventManager::sharedManager()->areSpecialEventsActive()) manageSpecialTimedEventsOnEnter();
    manageSpecialEvents();

    if (SoundHelper* sound = getSharedSoundHelper()) {
        for (const char* effect : kLobbyEffects) sound->preloadEffect(effect);
    }
    AdManager::sharedManager();
    PromotionsManager::getPromotionsManager()->getPromoByPlacement(kInboxPlacement);
    GiftInStoreService::Instance()->pollServer();

    // Sent from the scheduler and not from here, so listeners hear it after init has returned and
    // the new lobby is the live instance.
    scheduleOnce([this](float dt) { notifyStageSelectLayerOpened(dt); }, kOpenedNoticeDelay,
                 "StageSelectLayer::opened");
    handleVelloraGameLock();
    if (g_fSpecialGift && !g_fSpecialGiftDisp) SpecialGiftLayer::preloadPictures();
    // The check for the gift waits half a second, which gives the decoding started above a head
    // start on the popup.
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { checkSpecialGift(); }), nullptr));

    SmartLogger::log("StageSelectLayer::init - END");
    return true;
}

void StageSelectLayer::registerObservers() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const Observation& observation : kObservations) {
        auto handle = observation.handle;
        // The observer keeps a bare pointer to the lobby, so it has to be taken off before the
        // lobby is gone; onExit does that, and the destructor covers a lobby that was not exited.
        center->addObserver(this, observation.name, [this, handle](Ref* object) { handle(this, object); });
    }
}

void StageSelectLayer::removeObservers() {
    NotificationCenter* center = NotificationCenter::getInstance();
    for (const Observation& observation : kObservations) center->removeObserver(this, observation.name);
    for (const char* name : kOtherObservedNames) center->removeObserver(this, name);
}

// ---- every frame ----------------------------------------------------------------------------------

void StageSelectLayer::update(float dt) {
    if (scroller) handleBackHomeVisibility();
    AdManager::sharedManager()->update(dt);

    // Each counter moves one step per frame and its label is redrawn on the frames that change it.
    // Once the shown value equals the real one the branch costs a comparison.
    if (g_rMyBalance != _shownBalance) {
        _shownBalance = CounterRoll::nextShownBalance(_shownBalance, g_rMyBalance);
        dispBalanceLabel();
    }
    if (g_rMyGems != _shownGems) {
        _shownGems = CounterRoll::nextShownCount(_shownGems, g_rMyGems);
        dispGemsLabel();
    }
    if (g_rMyBlackDiamonds != _shownBlackDiamonds) {
        _shownBlackDiamonds = CounterRoll::nextShownCount(_shownBlackDiamonds, g_rMyBlackDiamonds);
        dispBlackDiamondLabel();
    }
    if (g_nLevel != _shownLevel) {
        // The level moves by one per frame in either direction: from 7 to 10 takes three frames.
        _shownLevel += g_nLevel > _shownLevel ? 1 : -1;
        dispLevelLabel();
    }

    // Takes the place back when it is empty, for instance after a failed attempt to build another
    // lobby cleared it.
    if (!s_instance) s_instance = this;

    // While storeOpener is set, neither a sale nor a queued promotion is put up. The counters
    // above go on rolling.
    if (storeOpener) return;
    checkDisplaySalePromo();
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    if (promotions->isAnyPromoReady() && promotions->isDisplayEnabled()) {
        promotions->dequeuePromotionsUnder(this, kPromotionZOrder);
    }
}

// ---- entering and leaving -------------------------------------------------------------------------

void StageSelectLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    PromotionsManager::getPromotionsManager()->enableDisplay();
    notifyStageSelectLayerFinishedLoading();
    // The pictures kept decoded from one showing to the next outlive the purge, and are kept on after it: they
    // would only be decoded again in the frame of their next showing (the first of them as this lobby opens a
    // machine).
    TextureCache* textures = TextureCache::getInstance();
    const std::vector<std::string> keptNames = picturesKeptDecoded();
    // These references keep the textures alive through the purge, so they must be taken before it;
    // they are dropped when the method returns. Pictures not loaded yet are skipped here and asked
    // for by the preload after the purge.
    std::vector<RefPtr<Texture2D>> kept;
    for (const std::string& name : keptNames) {
        if (Texture2D* texture = textures->loadedImage(name)) kept.emplace_back(texture);
    }
    Director::getInstance()->purgeCachedData();
    textures->preloadImages(keptNames);
    // The balance popup's, its font's page among them, held for the first popup of whatever screen comes next.
    BalanceTool::holdPicturesForTheNextPopup();
    textures->preloadImages(hourlyCollectPicturesAhead());
    // A rating prompt the build put up asked for its answers' popups before the purge.
    for (Node* child : getChildren()) {
        if (auto* prompt = dynamic_cast<RateUsLayer*>(child)) prompt->decodeAnswersAhead();
    }
}

// A popup added to a running lobby registers its touches last and would be asked before popups
// drawn above it. Those above therefore register again: with a new popup at order 10 and others at
// 20 and 30, first 20 and then 30 registers, so among equal priorities 30 is asked first, then 20,
// then the new one.
void StageSelectLayer::addChild(Node* child, int zOrder, int tag) {
    Layer::addChild(child, zOrder, tag);
    // Children that are not modal, or that are added before the lobby runs, need no reordering.
    if (!dynamic_cast<ModalLayer*>(child) || !child->isRunning()) return;
    std::vector<Node*> above;
    for (Node* popup : getChildren()) {
        // Strictly above: a popup of the same order as the new one lies under it and keeps its
        // older place.
        if (dynamic_cast<ModalLayer*>(popup) && popup->getZOrder() > zOrder && popup->isRunning() && popup->isVisible())
            above.push_back(popup);
    }
    // The lowest first, so the topmost is asked first.
    std::stable_sort(above.begin(), above.end(),
                     [](const Node* a, const Node* b) { return a->getZOrder() < b->getZOrder(); });
    for (Node* popup : above) registerTouchesAgain(popup);
}

void StageSelectLayer::onExit() {
    removeObservers();
    unscheduleUpdate();
    // Checked because a replacement lobby is already the live instance by the time the old one
    // exits; clearing it without the check would lose the new one.
    if (s_instance == this) s_instance = nullptr;
    if (_bonusTimerAttached) {
        GameConstants::sharedGameConstants()->clearBonusTimerSource(this);
        _bonusTimerAttached = false;
    }
    cleanup();
    Layer::onExit();
}

StageSelectLayer::~StageSelectLayer() {
    unloadLobbyEffects();
    NotificationCenter::getInstance()->postNotification(kClosedEvent);
    unscheduleAllSelectors();
    removeSceneCache();
    // The position has to be saved while the scroller still exists, so this comes before
    // cleanCurrentScroller.
    saveScrollPositionWithType(AppServices::get().lobbyPlace().tab);
    cleanCurrentScroller();
    removeAdminFreeSpinsMarks();
    removeChristmasGiftBadges();
    collectBonusTeardown();
    // For a lobby destroyed without onExit, which otherwise has released the countdown and reset
    // the flag.
    if (_bonusTimerAttached) GameConstants::sharedGameConstants()->clearBonusTimerSource(this);
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (s_instance == this) s_instance = nullptr;
    g_shouldNotifyCachedVideo = true;
}

void StageSelectLayer::unloadLobbyEffects() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    for (const char* effect : kLobbyEffects) sound->unloadEffect(effect);
}

void StageSelectLayer::keyBackClicked() {
    // While a login is under way the key is the login's (FacebookManager cancels it): no question to leave.
    if (FacebookManager::getInstance()->isLoginUnderWay()) return;
    Tools::showBackDialog();
}

// Builds the next lobby in full while this one is still on screen, then fades over in 0.4 seconds.
// The new lobby gets no start values, and without a new scene the current one stays.
void StageSelectLayer::restart() {
    Scene* next = scene();
    if (!next) return;
    Director::getInstance()->replaceScene(TransitionFade::create(0.4f, next));
}

void StageSelectLayer::onAppDidBecomeActive(Ref* object) {
    (void)object;
}

void StageSelectLayer::notifyStageSelectLayerOpened(float dt) {
    (void)dt;
    NotificationCenter::getInstance()->postNotification(kOpenedEvent);
}

void StageSelectLayer::notifyStageSelectLayerFinishedLoading() {
    NotificationCenter::getInstance()->postNotification(kFinishedLoadingEvent);
}

void StageSelectLayer::stopLobbyTransitionSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopLobbyTransitionEffect(this);
}

// ---- internet, inbox, back home -------------------------------------------------------------------

void StageSelectLayer::onInternetOff(Ref* object) {
    (void)object;
    swapBannerMarks(bannerDownloadSpinners, bannerNoConnectionMarks);
    toggleFreeCoinsButtonWithFacebookButton(false);
}

void StageSelectLayer::onInternetOn(Ref* object) {
    (void)object;
    swapBannerMarks(bannerNoConnectionMarks, bannerDownloadSpinners);
    // Losing the connection switches the free-coins button off without a condition; coming back
    // switches it on only when video ads are wanted and a video is cached.
    if (g_fShouldDisplayVideoAds && AdManager::sharedManager()->isVideoCachedInPlacement(kVideoPlacement)) {
        toggleFreeCoinsButtonWithFacebookButton(true);
    }
}

void StageSelectLayer::onInboxVisibleStateChange(bool visible) {
    // The tab flag doubles as the memory of the last change: when the inbox opens and the tabs are
    // already off, or closes and they are already on, there is nothing to do.
    if (tabTouchEnabled == !visible) return;
    const bool enabled = !visible;
    if (enabled) {
        enableTabTouch();
    } else {
        disableTabTouch();
    }
    if (scroller) {
        scroller->scrollEnabled = enabled;
        scroller->setVisible(enabled);
    }
    setBtnEnable(enabled);
    if (_storeButton) _storeButton->setEnabled(enabled);
    if (collectButton) collectButton->setEnabled(enabled);
    if (_inboxButton) _inboxButton->setEnabled(enabled);
    if (_watchVideoArea) _watchVideoArea->setEnabled(enabled);
}

// update calls this each frame. With one or two columns the button is there as long as the inbox
// is closed, with no columns it is hidden, and with more it appears near the end of the list.
void StageSelectLayer::handleBackHomeVisibility() {
    if (!scroller) return;
    Node* holder = getChildByTag(kBackButtonMenuTag);
    Node* button = holder ? holder->getChildByTag(kBackButtonItemTag) : nullptr;
    auto* background = dynamic_cast<Sprite*>(getChildByTag(kBackButtonPictureTag));
    if (!button || !background) return;
    const bool inboxOpen = InboxManager::sharedManager()->isInboxOpened();
    if (columnCount == 1 || columnCount == 2) {
        background->setOpacity(255);
        button->setVisible(!inboxOpen);
        return;
    }
    if (columnCount <= 0) {
        background->setOpacity(0);
        button->setVisible(false);
        return;
    }
    const Vec2 offset = scroller->getContentOffset();
    const float contentWidth = scroller->getContentSize().width;
    // The offset's sign is dropped, so its size is the distance scrolled. With content 3000 wide
    // and tiles of 200 the end starts at 1940; content narrower than 5.3 tiles gives a negative
    // limit and counts as being at the end from the start.
    const bool atEnd = std::fabs(offset.x) >= contentWidth - 5.3f * tileWidth;
    if (atEnd) {
        // The opacity tells whether a fade may start: 0 is fully hidden. Moving it to 10 at once
        // keeps the next frame from starting a second fade.
        if (background->getOpacity() == 0) {
            background->setOpacity(10);
            button->setScale(1.f);
            background->runAction(FadeTo::create(0.2f, 255));
        }
        button->setVisible(!inboxOpen);
    } else {
        // The same in reverse, from 255. If the player scrolls away during a fade in, that fade
        // runs to its end before this one starts; the button itself is hidden at once.
        if (background->getOpacity() == 255) {
            background->setOpacity(240);
            button->setScale(0.f);
            background->runAction(FadeTo::create(0.2f, 0));
        }
        button->setVisible(false);
    }
}

// ---- debug tools ----------------------------------------------------------------------------------

void StageSelectLayer::onDebugSetLevelPressed(Ref* sender) {
    (void)sender;
    Tools::showEditTextDebugSetPlayerDataDialog("Set Level:", "level");
}

void StageSelectLayer::onDebugLobbySearchStagePressed(Ref* sender) {
    // Settled when the program is compiled: a build without the debug dialogs logs the press and
    // goes no further.
    if constexpr (!Tools::hasDebugDialogs()) {
        SmartLogger::log("StageSelectLayer::onDebugLobbySearchStagePressed - not part of this build");
        (void)sender;
        return;
    }
    // Keeps promotions from opening over the dialog; runDebugLobbySearchStage allows them again
    // once the list is rebuilt.
    PromotionsManager::getPromotionsManager()->disableDisplay();
    if (auto* button = dynamic_cast<Node*>(sender)) {
        button->runAction(Sequence::create(ScaleTo::create(0.07f, 1.05f), ScaleTo::create(0.06f, 0.9f), nullptr));
    }
    Tools::showEditTextSearchStageDialog("Search stage", "");
}

// Keeps the tags that contain the text, in their order and with upper and lower case told apart.
// From "alpha" and "beta", the text "ta" keeps "beta"; an empty text keeps both.
std::vector<std::string> StageSelectLayer::stageTagsMatching(const std::vector<std::string>& tags,
                                                             const std::string& text) {
    std::vector<std::string> kept;
    for (const std::string& tag : tags) {
        if (text.empty() || tag.find(text) != std::string::npos) kept.push_back(tag);
    }
    return kept;
}

void StageSelectLayer::onDebugLobbySearchStage(const std::string& text) {
    if constexpr (!Tools::hasDebugDialogs()) {
        SmartLogger::log("StageSelectLayer::onDebugLobbySearchStage - not part of this build");
        (void)text;
        return;
    }
    _pendingSearchText = text;
    // The text is read from the member when the timer fires, so if another one arrives within the
    // 0.1 seconds, the later text is the one searched for.
    scheduleOnce([this](float) { runDebugLobbySearchStage(_pendingSearchText); }, kSearchDelay, kSearchKey);
}

void StageSelectLayer::runDebugLobbySearchStage(const std::string& text) {
    SmartLogger::log("StageSelectLayer::onDebugLobbySearchStage - %s", text.c_str());
    // Saved before scrollerType changes, else the old list's position would be stored under the
    // all-machines type.
    saveScrollPositionWithType(scrollerType);
    scrollerType = SCROLLER_ALL;
    AppServices::get().lobbyPlace().tab = kAllMachinesTab;
    const std::vector<std::string> tags =
        stageTagsMatching(cleanStagesFromUndefinedStages(GameConstants::getStageTags()), text);
    // The old scroller goes before initScrollerMain builds the one for the matching tags.
    cleanCurrentScroller();
    comingSoonArmed = false;
    initScrollerMain(tags);
    // The new list opens at its home position, not at the place saved above. The check covers a
    // build that leaves no scroller.
    if (scroller) scroller->setContentOffset(homeOffset);
    PromotionsManager::getPromotionsManager()->enableDisplay();
}
