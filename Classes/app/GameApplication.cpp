#include "app/GameApplication.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "adventure/AdventureModeChallengeManager.h"
#include "app/InstallCollectionsHooks.h"
#include "app/InstallDataHooks.h"
#include "app/InstallLobbyHooks.h"
#include "app/InstallNetHooks.h"
#include "app/InstallStageHooks.h"
#include "app/InstallStoreHooks.h"
#include "app/InstallToolsHooks.h"
#include "app/InstallVipHooks.h"
#include "app/LoadingLayer.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/GameConstants.h"
#include "data/PlatformTools.h"
#include "data/PurchaseLedger.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "events/EasterEgg2018Manager.h"
#include "events/Halloween2018Manager.h"
#include "events/WorldCup2018Manager.h"
#include "events/christmas/Christmas2018Manager.h"
#include "lobby/StageSelectLayer.h"
#include "net/MinimumBetService.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "renderer/TextureCache.h"
#include "social/AdManager.h"
#include "social/AdsManager.h"
#include "store/inbox/InboxManager.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/CStatisticsManager.h"
#include "tools/PayingUserStatusService.h"
#include "tools/SoundHelper.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"

using namespace qx;

GameApplication* GameApplication::actionNode = nullptr;

namespace {

constexpr const char* kInternetOn = "INTERNET_ON_EVENT";
constexpr const char* kInternetOff = "INTERNET_OFF_EVENT";
constexpr const char* kEmptySpinId = "EMPTY_SPIN_ID";
constexpr float kConnectionCheckInterval = 5.f;
constexpr float kFeatureCheckInterval = 10.f;
// Widest screen (width over height) that still gets the 1136 x 640 letterboxed design.
constexpr double kMaxNarrowAspect = 1.67;
// Versions before this had no tabs in the lobby.
constexpr float kFirstVersionWithTabs = 2.153f;
constexpr int kVipUnlockLevel = 250;

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}

// The scheduler key of an application timer: the bytes of the member pointer, so that each selector has
// exactly one timer.
std::string timerKey(SEL_SCHEDULE selector) {
    unsigned char bytes[sizeof selector];
    std::memcpy(bytes, &selector, sizeof selector);
    static const char* digits = "0123456789abcdef";
    std::string key = "GameApplication:";
    for (unsigned char b : bytes) {
        key += digits[b >> 4];
        key += digits[b & 15];
    }
    return key;
}

}  // namespace

GameApplication::GameApplication() {
    actionNode = this;
    installAppServices(this);
    installLobbyHooks();
    installStoreHooks();
    installVipHooks();
    installCollectionsHooks();
    installStageHooks();
    installDataHooks();
    installNetHooks();
    installToolsHooks();
    // The application outlives every autorelease pool drain: it is released only by its destructor.
    retain();
}

GameApplication::~GameApplication() {
    // Every timer and observation of the application, not only the connection check: the scheduler and
    // the notification centre would otherwise call into a freed object.
    scheduler()->unscheduleAllForTarget(this);
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (actionNode == this) actionNode = nullptr;
    uninstallAppServices(this);
    QX_SAFE_RELEASE_NULL(promoPurchaseOffer);
    QX_SAFE_RELEASE_NULL(promoPurchaseItem);
    QX_SAFE_RELEASE_NULL(promoPurchaseResponder);
    setPendingSinglePackPromo(nullptr);
    setPendingVipSlidingPromo(nullptr);
    setCurrentScratchOffCardPromo(nullptr, std::string(), std::string());
    Director::getInstance()->end();
}

bool GameApplication::applicationDidFinishLaunching() {
    // Events raised from here on are sent from this thread at once.
    AnalyticX::bindToGameThread();
    // Syncs of the disk on this thread are counted, and the store and file writers keep theirs off it.
    qx::SyncCounters::setGameThread();
    Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();

    KeyValueStore::getInstance()->setBoolForKey("all_data_ready", false);
    KeyValueStore::getInstance()->flush();

    const float aspect = frame.height > 0.f ? frame.width / frame.height : 0.f;
    if (static_cast<double>(aspect) <= kMaxNarrowAspect) {
        director->setDesignResolutionSize(1136.f, 640.f, ResolutionPolicy::SHOW_ALL);
        wideScreen = false;
    } else {
        director->setDesignResolutionSize(1664.f, 640.f, ResolutionPolicy::FIXED_HEIGHT);
        wideScreen = true;
    }
    director->setAnimationInterval(1.0 / 60.0);
    launchFlags.highResolutionAssets = true;
    TimeMonitoredEventsManager::sharedManager()->startTimer();
    director->setContentScaleFactor(1.f);
    FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
    // Decoded on the texture workers while the rest of the launch runs: the splash takes its pictures when
    // built, and the lobby's fixed pictures are filed before the loading scene's delay is over.
    LoadingLayer::decodeSplashAhead();
    TextureCache::getInstance()->preloadImages(StageSelectLayer::picturesToDecodeAhead());
    getSharedSoundHelper()->preloadBackgroundMusic("Sound/AllSound/lobby_bg_music.ogg");
    CStatisticsManager::sharedManager();
    AdsManager::shared();

    restoreAfterStoreDamage();
    loadHistoryVariables();
    SmartLogger::log(
        "GameApplication::applicationDidFinishLaunching - wallet loaded: balance %.1f, gems %lld, "
        "black diamonds %lld, level %d",
        g_rMyBalance, static_cast<long long>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds), g_nLevel);
    // Which server this build talks to is a build setting: a build without one reaches closed local ports.
    SmartLogger::log("GameApplication::applicationDidFinishLaunching - game server %s, trusted authorities %s",
                     g_baseApiUrl.c_str(), TaskManager::getCaBundle().describe().c_str());

    checkIsVelloraGameLock();
    checkIfToRestorePlayerInfoAfterCheat();
    payOwedPrizes();
    onSessionStart();

    InboxManager::sharedManager();
    Christmas2018Manager::sharedManager();
    MinimumBetService::pollServerForData();
    Halloween2018Manager::sharedManager();
    WorldCup2018Manager::sharedManager();
    EasterEgg2018Manager::sharedManager();
    // The challenge changes the server sent in an earlier session reach the challenges before any map opens.
    AdventureModeChallengeManager::sharedManager()->applyChangesFromServer();
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->checkIfDataReset();
    } else {
        SmartLogger::log(
            "GameApplication::applicationDidFinishLaunching - no backup manager: "
            "BackupManager::checkIfDataReset skipped");
    }

    inBackground = false;
    spinId = kEmptySpinId;
    place = LobbyPlace();
    AdManager::sharedManager();
    director->setDisplayStats(false);

    setFirstRunParameters();
    finishLaunch();
    // Purchases credited before a kill or without network still owe their report to the server.
    PurchaseLedger::resendPendingReports();

    setInternetOnNotificationService();
    // Observers and timers of the application call its members directly: Ref is its second base, and a
    // Ref member pointer called on that base is flagged by the sanitizers.
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, kInternetOn, [this](Ref* object) { downloadAdditionalGameAssets(object); });
    if (PlatformTools::getPlatform() == "AMAZON") {
        auto onFetched = [this](Ref* object) { onPurchaseUpdatesResponseAfterFinishLaunching(object); };
        center->addObserver(this, "FETCHED_COIN_STORE", onFetched);
        center->addObserver(this, "FETCHED_VIP_COIN_STORE", onFetched);
    }
    trackSpecialGift();
    if (isConnectedToInternet()) {
        if (!haveAllBannersBeenDownloaded()) downloadAllBanners();
        scheduleForever(schedule_selector(GameApplication::scheduleDownloadFeatures), kFeatureCheckInterval);
    }
    applicationDidBecomeActive();
    if (g_nLevel >= kVipUnlockLevel) AppSettings::setIsVIPUnlocked(true);
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("did_finish_launching");
    becameActive = true;
    storeState.storeOpen = false;

    GameConstants::sharedGameConstants()->pollServerForFeaturedMachines();
    GameConstants::sharedGameConstants()->pollServerForStageUnlockGemPrice();
    PayingUserStatusService::sharedPayingUserStatusService()->fetchIsPayingUser();

    launchFlags.killApp = false;
    if (isConnectedToInternet()) {
        pollKillSwitch();
    } else {
        runKillSwitchOfflineRule();
    }
    SmartLogger::log("application finished launching successfully");
    migrateBarSymbolsPrize();
    return true;
}

bool GameApplication::finishLaunch() {
    AppSettings::verifyUserDefaultsCorrectness();
    g_fMusic = AppSettings::getMusicState();
    g_fSound = AppSettings::getSoundState();
    g_rX = 2.f;
    g_rY = 2.f;
    g_rScale = 2.f;
    storeState.coinStoreRefreshPending = false;
    storeState.vipStoreRefreshPending = false;
    storeState.blackDiamondStoreRefreshPending = false;
    storeState.coinStoreImageReady = false;
    storeState.vipCoinStoreImageReady = false;
    storeState.gemStoreImageReady = false;
    storeState.blackDiamondStoreImageReady = false;
    storeState.vipGemStoreImageReady = false;
    // Building the scene starts the loading layer's flow here, before the rest of the launch; its waits
    // advance once frames run.
    SmartLogger::log("GameApplication::finishLaunch - running the loading scene");
    Director::getInstance()->runWithScene(LoadingLayer::scene());
    return true;
}

void GameApplication::setFirstRunParameters() {
    launchFlags.fireFirstExperienceInMachine = false;
    const std::string saved = AppSettings::getAppVersion();
    const std::string running = Tools::getVersionApp();
    launchFlags.firstRunEver = saved.empty();
    if (launchFlags.firstRunEver || saved == running) {
        launchFlags.firstRunAfterUpdate = false;
        isFirstRunWithTabsInLobby = false;
    } else {
        launchFlags.firstRunAfterUpdate = true;
        // The leading decimal number of the saved version, as the engine's string reads a float: "2.15.3"
        // reads as 2.15.
        isFirstRunWithTabsInLobby = std::strtof(saved.c_str(), nullptr) < kFirstVersionWithTabs;
    }
    SmartLogger::log(
        "GameApplication::setFirstRunParameters - saved version \"%s\", running \"%s\": first run %d, "
        "after update %d, tabs %d",
        saved.c_str(), running.c_str(), launchFlags.firstRunEver, launchFlags.firstRunAfterUpdate,
        isFirstRunWithTabsInLobby);
}

bool GameApplication::isConnectedToInternet() {
    return Tools::canDownloadThemes();
}

void GameApplication::periodicReportInternetOn(float) {
    const bool connected = Tools::canDownloadThemes();
    if (connected == lastConnectionState) return;
    lastConnectionState = connected;
    NotificationCenter::getInstance()->postNotification(connected ? kInternetOn : kInternetOff);
}

void GameApplication::setInternetOnNotificationService() {
    scheduleForever(schedule_selector(GameApplication::periodicReportInternetOn), kConnectionCheckInterval);
}

void GameApplication::downloadAdditionalGameAssets(Ref*) {
    if (!haveAllBannersBeenDownloaded()) downloadAllBanners();
    // Scheduling it again only changes the interval: there is never more than one such timer.
    scheduleForever(schedule_selector(GameApplication::scheduleDownloadFeatures), kFeatureCheckInterval);
}

void GameApplication::scheduleDownloadFeatures(float) {
    if (!haveAllBannersBeenDownloaded()) return;
    unscheduleTimer(schedule_selector(GameApplication::scheduleDownloadFeatures));
    tryToDownloadFeatures();
}

void GameApplication::scheduleForever(SEL_SCHEDULE selector, float interval) {
    scheduleTimer(selector, interval, Scheduler::REPEAT_FOREVER, 0.f);
}

void GameApplication::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    scheduleTimer(selector, 1.f, 0, delay);
}

void GameApplication::scheduleTimer(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    if (!selector) return;
    // Back to a member of the application (the selector was made from one, or from a subclass's member),
    // called on the application itself.
    using Member = void (GameApplication::*)(float);
    const Member member = static_cast<Member>(selector);
    scheduler()->schedule([this, member](float dt) { (this->*member)(dt); }, this, interval, repeat, delay, false,
                          timerKey(selector));
}

void GameApplication::unscheduleTimer(SEL_SCHEDULE selector) {
    scheduler()->unschedule(timerKey(selector), this);
}

bool GameApplication::isTimerScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(timerKey(selector), const_cast<GameApplication*>(this));
}

void GameApplication::migrateBarSymbolsPrize() {
    KeyValueStore* store = KeyValueStore::getInstance();
    if (store->keyExists("BarSymbolsPrizeAtThemeauction_double")) return;
    // Only an int value is carried over; a key of another type has nothing to convert.
    if (store->getTypeForKey("BarSymbolsPrizeAtThemeauction") != KeyValueType::INTEGER) return;
    store->setDoubleForKey("BarSymbolsPrizeAtThemeauction_double",
                           static_cast<double>(store->getIntegerForKey("BarSymbolsPrizeAtThemeauction", 0)));
    store->flush();
}
