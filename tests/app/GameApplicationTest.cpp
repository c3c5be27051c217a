// The launch of the application object: its order, the screen fit, the wallet load, the first-run flags,
// the connection watcher and the feature timer, the scheduling helpers, the renderer restart, background
// and close.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "app/LoadingLayer.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/Plist.h"
#include "data/String.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "platform/EngineEntries.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"
#include "support/WorkerWait.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
// The rows of the first-run table are written against this version, so a change here means
// changing them too.
constexpr const char* kRunningVersion = "2.20";

// Each test launches its own application here: launch() lets the engine create it and closeApp()
// deletes it. The one GameTest provides is ended first, so that app stays null until a test
// launches.
class GameApplicationTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The launch makes the application object, for a player it has not seen yet.
        endApp();
        // Has to come before the launch, which loads the stored wallet and flags into the globals.
        qxtest::startAsNewPlayer();
        g_sCurrentTheme = "casino";
        // The launch's loading scene leads to the lobby once per process.
        LoadingLayer::didLaunchFirstExperience = false;
        registerStandIns();
    }

    void TearDown() override {
        // The order matters: closeApp() waits for outstanding replies, which need the task manager
        // that the next line purges.
        closeApp();
        TaskManager::purgeTaskManager();
        GameTest::TearDown();
    }

    void registerStandIns() {
        auto text = [](const std::string& value) {
            return [value](const std::vector<qx::JniValue>&) { return qx::JniValue(value); };
        };
        qx::JniHelper::registerStandIn(kTools, "getVersionName", "()Ljava/lang/String;", text(kRunningVersion));
        qx::JniHelper::registerStandIn(kTools, "getPlatform", "()Ljava/lang/String;", text("GOOGLE"));
        qx::JniHelper::registerStandIn(kTools, "getOsVersion", "()Ljava/lang/String;", text("14"));
        qx::JniHelper::registerStandIn(kTools, "getDeviceModel", "()Ljava/lang/String;", text("Pixel"));
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;", text("device-1"));
        // Read at each call, so a test can change the connection while the application runs. The
        // field starts false, which makes a launch offline unless the test sets it first.
        qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
    }

    // Every reply of the launch's requests delivered (they fail fast against the unreachable default
    // address): a one-shot reply target whose request is dropped at shutdown would never be freed.
    void drainReplies() {
        EXPECT_TRUE(qxtest::drainTasks([this] { advance(); })) << "a request of the launch never ended";
    }

    // May run twice: after a test has closed the application itself, app is null, so TearDown
    // drains nothing and deletes null, which has no effect. A test that wants to launch again must
    // also reset the director and the engine's entries.
    void closeApp() {
        if (app) drainReplies();
        delete app;
        app = nullptr;
    }

    // Starts the renderer as the Java half does; the engine creates the application and runs the launch.
    void launch(int width = 1920, int height = 1080) {
        // The factory stores the pointer itself, so app is already set while the launch steps run
        // inside rendererStart(). If the engine does not call the factory, app stays null and the
        // assertion below fails.
        qx::engine::setApplicationFactory([this] {
            app = new GameApplication();
            return app;
        });
        qx::engine::rendererStart(width, height);
        ASSERT_NE(app, nullptr);
    }

    // Each text is logged, and after the one before it.
    void expectLoggedInOrder(const std::vector<std::string>& texts) {
        // Other lines may stand between the texts, but each search starts after the line matched
        // before, so one line cannot serve two texts. With lines A, C, B the list {A, B, C} fails
        // at C, because the search for it begins after B. The fatal assertion leaves only this
        // helper; the calling test goes on.
        const std::vector<std::string>& lines = logLines();
        size_t from = 0;
        for (const std::string& text : texts) {
            size_t i = from;
            while (i < lines.size() && lines[i].find(text) == std::string::npos) ++i;
            ASSERT_LT(i, lines.size()) << "\"" << text << "\" is not logged after the step before it";
            from = i + 1;
        }
    }

    GameApplication* app = nullptr;
    bool connected = false;
};

TEST_F(GameApplicationTest, LaunchRunsItsStepsInOrderAndEndsWithARunningScene) {
    launch();
    expectLoggedInOrder({
        "AppSettings::defineUserDefaults",
        "===== Retrieved Balance: 10000.00",
        "wallet loaded",
        "game server " + g_baseApiUrl + ", trusted authorities libcurl's default",
        "GameApplication::checkIsVelloraGameLock",
        "GameApplication::checkIfToRestorePlayerInfoAfterCheat",
        "GameApplication::onSessionStart - session device-1",
        "BackupManager::checkIfDataReset",
        "GameApplication::setFirstRunParameters",
        "GameApplication::finishLaunch - running the loading scene",
        "LoadingLayer::init - address:",
        "GameApplication::trackSpecialGift",
        "GameApplication::applicationDidBecomeActive",
        "PromotionsManager::getPromoByPlacement - did_finish_launching",
        "GameApplication::runKillSwitchOfflineRule",
        "application finished launching successfully",
    });
    // The fixture starts offline, so the launch must take the offline rule and leave the poll out.
    // The next test checks the opposite pair.
    EXPECT_FALSE(logged("GameApplication::pollKillSwitch"));
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<LoadingLayer*>(scene->getChildByTag(LoadingLayer::kLayerTag)), nullptr);
    EXPECT_EQ(GameApplication::actionNode, app);
    EXPECT_EQ(qx::Application::getInstance(), app);
    // The folders below reach the same object through the services installed for it.
    EXPECT_EQ(&AppServices::get(), static_cast<AppServices*>(app));
}

TEST_F(GameApplicationTest, OnlineLaunchPollsTheKillSwitchInsteadOfTheOfflineRule) {
    connected = true;
    launch();
    expectLoggedInOrder({"GameApplication::applicationDidBecomeActive", "GameApplication::pollKillSwitch",
                         "application finished launching successfully"});
    EXPECT_FALSE(logged("runKillSwitchOfflineRule"));
}

TEST_F(GameApplicationTest, LaunchSetsTheEngineUpAndTheMembersItOwns) {
    launch();
    qx::Director* director = qx::Director::getInstance();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.f);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(qx::FileUtils::getInstance()->getSearchPaths(), (std::vector<std::string>{"Images/Big", "Fonts/Big"}));
    EXPECT_TRUE(app->launch().highResolutionAssets);
    EXPECT_EQ(app->getSpinId(), "EMPTY_SPIN_ID");
    EXPECT_TRUE(app->becameActive);
    EXPECT_FALSE(app->stores().storeOpen);
    EXPECT_FALSE(app->launch().killApp);
    EXPECT_FALSE(app->inBackground);
    EXPECT_EQ(app->lobbyPlace().tab, 0);
    // A float comparison in GoogleTest allows four units in the last place, so a plain 0 would not
    // pass here.
    EXPECT_FLOAT_EQ(app->lobbyPlace().all, 1.17549435e-38f);
    EXPECT_FLOAT_EQ(g_rX, 2.f);
    EXPECT_FLOAT_EQ(g_rY, 2.f);
    EXPECT_FLOAT_EQ(g_rScale, 2.f);
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    EXPECT_EQ(store->getTypeForKey("all_data_ready"), qx::KeyValueType::BOOL);
    // The default passed is true, so a false answer can only come from a value the launch stored;
    // a missing key would fail.
    EXPECT_FALSE(store->getBoolForKey("all_data_ready", true));
}

// Only a ratio above 1.67 counts as wide and gets the 1664 design width at a fixed height; the
// others keep 1136 and show everything. The design height is 640 in both cases. The last two rows
// sit one pixel apart to pin the limit.
TEST_F(GameApplicationTest, ScreenFitFollowsTheAspectRatio) {
    struct Case {
        int width, height;
        float designWidth;
        qx::ResolutionPolicy policy;
        bool wide;
    };
    const Case cases[] = {
        {2048, 1536, 1136.f, qx::ResolutionPolicy::SHOW_ALL, false},     // 1.333
        {2960, 1440, 1664.f, qx::ResolutionPolicy::FIXED_HEIGHT, true},  // 2.056
        {1670, 1000, 1136.f, qx::ResolutionPolicy::SHOW_ALL, false},     // exactly 1.67 is not wide
        {1671, 1000, 1664.f, qx::ResolutionPolicy::FIXED_HEIGHT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        launch(c.width, c.height);
        qx::Director* director = qx::Director::getInstance();
        EXPECT_FLOAT_EQ(director->getWinSize().width, c.designWidth);
        EXPECT_FLOAT_EQ(director->getWinSize().height, 640.f);
        EXPECT_EQ(director->getResolutionPolicy(), c.policy);
        EXPECT_EQ(app->wideScreen, c.wide);
        // A renderer start on a running engine does not launch again, so each round has to take
        // down the application, the director and the entries. Without that the factory would not
        // run in the next round and launch() would fail on a null app.
        closeApp();
        director->reset();
        qx::engine::resetEntries();
    }
}

TEST_F(GameApplicationTest, FreshInstallLoadsTheFirstRunWallet) {
    launch();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 10000.0);
    EXPECT_EQ(g_rMyGems, 0);
    EXPECT_EQ(g_rMyBlackDiamonds, 1000);
    EXPECT_EQ(g_nLevel, 1);
    EXPECT_FLOAT_EQ(g_rJackpot, 10000000.f);
}

TEST_F(GameApplicationTest, LaunchLoadsTheStoredWalletIntoTheGlobals) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // These two flags mark a player who has played before, so the stored amounts are loaded and
    // not the first-run wallet of the test above.
    store->setBoolForKey("notFirstTime", true);
    store->setBoolForKey("isFirstTime", false);
    // Says that the black diamonds were already granted, so the stored 250 must stay as it is and
    // not gain the grant of a fresh install.
    store->setBoolForKey("gaveBD", true);
    store->setDoubleForKey("balance", 734.56);
    // Gems are kept as text, while the balance is a double and the black diamonds a long. A test
    // that writes a wallet must use the same types as the launch reads.
    store->setStringForKey("gems", "42");
    store->setLongForKey("black_diamonds", 250);
    store->setIntegerForKey("level", 17);
    store->setFloatForKey("sumofTotalBet", 1234.f);
    store->setIntegerForKey("superSpinCount", 3);
    store->flush();
    launch();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 734.56);
    EXPECT_EQ(g_rMyGems, 42);
    EXPECT_EQ(g_rMyBlackDiamonds, 250);
    EXPECT_EQ(g_nLevel, 17);
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 1234.f);
    EXPECT_EQ(g_nSuperSpinCount, 3);
    // Level 17 is below the 250 that unlocks the lounge.
    EXPECT_FALSE(AppSettings::getIsVIPUnlocked());
}

// A saved game damaged on disk (one bit of the balance): the store rebuilds its file when it opens, the
// launch puts the lost balance back from the defaults backup before the wallet loads (the values that
// survived stay, the black diamonds are not granted again), and the player is told once.
TEST_F(GameApplicationTest, DamagedSavedGameIsRepairedAtLaunchAndThePlayerToldOnce) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string path = store->getFilePath();
    store->setBoolForKey("notFirstTime", true);
    store->setBoolForKey("isFirstTime", false);
    store->setBoolForKey("gaveBD", true);
    store->setDoubleForKey("balance", 734.56);
    store->setStringForKey("gems", "42");
    store->setLongForKey("black_diamonds", 250);
    store->setIntegerForKey("level", 17);
    store->flush();
    // Each amount differs from the stored one (500 against 734.56, 40 against 42, 16 against 17),
    // so the checks after the launch show which source a value came from. The black diamonds are
    // left out of the backup, so 250 can only have survived in the store.
    const std::pair<const char*, const char*> saved[] = {{"balance", "500.000000"}, {"gems", "40"},
                                                         {"level", "16"},           {"notFirstTime", "1"},
                                                         {"isFirstTime", "0"},      {"gaveBD", "1"}};
    qx::Dictionary* backup = qx::Dictionary::create();
    for (const auto& entry : saved) backup->setObject(qx::String::create(entry.second), entry.first);
    ASSERT_TRUE(qx::Plist::writeDictionary(backup, AppSettings::getDefaultsBackupFilePath()));
    // The file is edited by hand below, so the store must have let go of it: an open database
    // could still hold the old pages or write them back.
    store->close();
    // The close's snapshot is cut too: the defaults backup is the one copy of the balance left.
    std::filesystem::remove(path + "-snapshot");

    // SQLite keeps a double as its 8 bytes, most significant first.
    const double balance = 734.56;
    // The shifts take the highest byte first, so the text has the file's byte order on any host.
    // 734.56 is 0x4086F47AE147AE14, which gives a text beginning with 40 86 and ending with 14.
    uint64_t bits;
    std::memcpy(&bits, &balance, sizeof bits);
    std::string stored(8, '\0');
    for (int i = 0; i < 8; ++i) stored[i] = static_cast<char>(bits >> (8 * (7 - i)));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = bytes.find(stored);
    // If the balance were not in the file in this form, the test stops here and does not go on
    // with an undamaged file.
    ASSERT_NE(at, std::string::npos);
    // Flips the lowest bit, turning the last byte from 14 into 15. The result is still an ordinary
    // double, off by about 1e-13, so nothing in the number itself shows the damage.
    bytes[at + 7] = static_cast<char>(bytes[at + 7] ^ 1);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on
    // their way to the file before open() reads it on the next line.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_TRUE(store->open(path));

    launch();
    // The damaged balance comes from the backup, while the gems, diamonds and level keep their
    // stored values: a repair that copied the whole backup would give 40 gems and level 16.
    EXPECT_DOUBLE_EQ(g_rMyBalance, 500.0);
    EXPECT_EQ(g_rMyGems, 42);
    EXPECT_EQ(g_rMyBlackDiamonds, 250);
    EXPECT_EQ(g_nLevel, 17);
    EXPECT_TRUE(logged("GameApplication::restoreAfterStoreDamage - the saved game was damaged"));
    // The name of the copy set aside ends in a date and time, so this check relies on the tests'
    // clock standing at a fixed moment.
    EXPECT_TRUE(std::filesystem::exists(path + ".damaged-20260615-100000"));
    auto toldTimes = [&] {
        size_t told = 0;
        for (const qx::JniCall& call : jniCalls()) {
            // Each matching call adds 1, since the condition converts to 0 or 1. The argument
            // count is tested before the first argument is read, so calls with fewer arguments are
            // passed over.
            told += call.methodName == "displayMessage" && call.args.size() == 2 &&
                    call.args[0].asString() == "Saved game repaired";
        }
        return told;
    };
    EXPECT_EQ(toldTimes(), 1u);

    closeApp();
    qx::Director::getInstance()->reset();
    qx::engine::resetEntries();
    // The recorded calls cover both launches, so a count still at 1 means the second launch showed
    // no message. The balance of 500 shows that the repair was saved and not just held in memory.
    launch();
    EXPECT_EQ(toldTimes(), 1u) << "told once";
    EXPECT_DOUBLE_EQ(g_rMyBalance, 500.0);
}

TEST_F(GameApplicationTest, LevelOf250OrMoreUnlocksTheVipLoungeAtLaunch) {
    // The two levels on either side of the limit. The flag is written as false in both rounds, so
    // a true afterwards can only come from the launch.
    for (int level : {249, 250}) {
        SCOPED_TRACE(level);
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        store->setBoolForKey("notFirstTime", true);
        store->setBoolForKey("isFirstTime", false);
        store->setIntegerForKey("level", level);
        store->setBoolForKey("IsVIPUnlocked", false);
        store->flush();
        launch();
        EXPECT_EQ(store->getBoolForKey("IsVIPUnlocked", false), level >= 250);
        closeApp();
        qx::Director::getInstance()->reset();
        qx::engine::resetEntries();
    }
}

TEST_F(GameApplicationTest, FirstRunFlagsCompareTheSavedVersionWithTheRunningOne) {
    struct Case {
        const char* saved;
        bool ever, afterUpdate, tabs;
    };
    // Two different comparisons are at work. An update is any saved text unlike the running
    // version, while the lobby tabs depend on the saved version read as a number below 2.153. So
    // "2.16" is an update without tabs, and "2.10" is one with them.
    const Case cases[] = {
        {"", true, false, false},      {"2.10", false, true, true},    // 2.1 < 2.153
        {"2.16", false, true, false},  {"2.20", false, false, false},  // the running version
        {"2.15.3", false, true, true},                                 // reads as 2.15
        {"2.200", false, true, false},                                 // another text, although the same number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        if (*c.saved) {
            AppSettings::saveVersionApp(c.saved);
        } else {
            // The empty row stands for a player without a saved version, so the key is removed and
            // not stored as an empty text.
            qx::KeyValueStore::getInstance()->removeKey("appVersion");
        }
        // Made directly, without a launch, so only setFirstRunParameters() acts on the flags. It
        // ends with each round, and the fixture's app stays null.
        GameApplication application;
        // Set beforehand so that the false expected below proves the method clears it.
        application.launch().fireFirstExperienceInMachine = true;
        application.setFirstRunParameters();
        EXPECT_EQ(application.launch().firstRunEver, c.ever);
        EXPECT_EQ(application.launch().firstRunAfterUpdate, c.afterUpdate);
        EXPECT_EQ(application.getIsFirstRunWithTabsInLobby(), c.tabs);
        EXPECT_FALSE(application.launch().fireFirstExperienceInMachine);
    }
}

TEST_F(GameApplicationTest, ConnectionWatcherPostsOnlyWhenTheAnswerChanges) {
    launch();
    // Ten seconds take in the checks at 5 and 10. The next two steps end at 14.9 and 15.1, on
    // either side of the third check, which is the first to see the connection.
    advanceSeconds(10.0);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 0u) << "an offline device never posts the connection";
    EXPECT_EQ(postCount("INTERNET_OFF_EVENT"), 0u) << "the first state is offline already";

    connected = true;
    advanceSeconds(4.9);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 0u) << "checked every 5 s, not sooner";
    advanceSeconds(0.2);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 1u);
    advanceSeconds(15.0);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 1u);

    connected = false;
    advanceSeconds(5.0);
    EXPECT_EQ(postCount("INTERNET_OFF_EVENT"), 1u);
    advanceSeconds(10.0);
    EXPECT_EQ(postCount("INTERNET_OFF_EVENT"), 1u);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 1u);
}

TEST_F(GameApplicationTest, FirstCheckOfAnOnlineLaunchPostsTheConnectionAfterFiveSeconds) {
    connected = true;
    launch();
    advanceSeconds(4.95);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 0u);
    advanceSeconds(0.1);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 1u);
}

TEST_F(GameApplicationTest, MissingConnectivityMethodCountsAsOnline) {
    // Must name the same class, method and signature as the registration. From here on the
    // connected field, still false, has no say in the answer.
    qx::JniHelper::unregisterStandIn(kTools, "isConnectedToInternet", "()Z");
    launch();
    EXPECT_TRUE(app->isConnectedToInternet());
    EXPECT_TRUE(logged("---JNI METHOD NOT FOUND---"));
    EXPECT_TRUE(logged("GameApplication::pollKillSwitch"));
    advanceSeconds(5.05);
    EXPECT_EQ(postCount("INTERNET_ON_EVENT"), 1u);
}

TEST_F(GameApplicationTest, FeatureTimerOfAnOnlineLaunchRequestsFeaturesOnceAndStops) {
    connected = true;
    launch();
    // While a banner is missing the timer's check does nothing and keeps running, so without this
    // the request would never come and the timer would not stop.
    giveEveryBanner();
    const qx::SEL_SCHEDULE featureTimer = schedule_selector(GameApplication::scheduleDownloadFeatures);
    EXPECT_TRUE(app->isTimerScheduled(featureTimer));
    // The connection event at 5 s arms the same timer again; that does not restart its 10 s.
    advanceSeconds(9.9);
    EXPECT_EQ(logCount("GameApplication::tryToDownloadFeatures"), 0u);
    // Ends at 10.1 seconds. Had the event at 5 seconds restarted the timer, the request would come
    // only at 15 and this check would fail.
    advanceSeconds(0.2);
    EXPECT_EQ(logCount("GameApplication::tryToDownloadFeatures"), 1u);
    EXPECT_FALSE(app->isTimerScheduled(featureTimer));
    advanceSeconds(30.0);
    EXPECT_EQ(logCount("GameApplication::tryToDownloadFeatures"), 1u);
}

TEST_F(GameApplicationTest, RegainedConnectionArmsTheFeatureTimer) {
    launch();
    giveEveryBanner();
    const qx::SEL_SCHEDULE featureTimer = schedule_selector(GameApplication::scheduleDownloadFeatures);
    EXPECT_FALSE(app->isTimerScheduled(featureTimer)) << "offline launches arm no feature timer";
    connected = true;
    advanceSeconds(5.05);
    ASSERT_EQ(postCount("INTERNET_ON_EVENT"), 1u);
    EXPECT_TRUE(app->isTimerScheduled(featureTimer));
    // The timer was armed by the check at 5 seconds, so it is due at 15; this step ends at 15.05.
    advanceSeconds(10.0);
    EXPECT_EQ(logCount("GameApplication::tryToDownloadFeatures"), 1u);
}

class CountingApplication : public GameApplication {
public:
    // A selector of the subclass, so the helpers must call it on the application object itself; no
    // launch or scene is involved.
    void tick(float) { ++ticks; }
    int ticks = 0;
};

TEST_F(GameApplicationTest, SchedulingHelpersRunApplicationSelectorsWithoutAScene) {
    CountingApplication once;
    once.scheduleOnce(schedule_selector(CountingApplication::tick), 2.f);
    advanceSeconds(1.95);
    EXPECT_EQ(once.ticks, 0);
    advanceSeconds(0.1);
    EXPECT_EQ(once.ticks, 1);
    advanceSeconds(5.0);
    EXPECT_EQ(once.ticks, 1) << "runs exactly once";

    CountingApplication forever;
    forever.scheduleForever(schedule_selector(CountingApplication::tick), 0.5f);
    // Ten periods of half a second; the extra hundredth keeps the tenth tick from being lost to
    // rounding of the frame times.
    advanceSeconds(5.01);
    EXPECT_EQ(forever.ticks, 10);
}

TEST_F(GameApplicationTest, DestroyedApplicationLeavesNoTimerOrObserverBehind) {
    connected = true;
    launch();
    EXPECT_TRUE(qx::NotificationCenter::getInstance()->isObserving(app, "INTERNET_ON_EVENT"));
    // Keeps the address for the observer lookup after the delete, when app is already null.
    qx::Ref* identity = app;
    drainReplies();
    delete app;
    // Cleared by hand because the test deletes the object without closeApp(); otherwise TearDown
    // would delete it a second time.
    app = nullptr;
    EXPECT_EQ(GameApplication::actionNode, nullptr);
    EXPECT_EQ(qx::Application::getInstance(), nullptr);
    EXPECT_NE(dynamic_cast<NullAppServices*>(&AppServices::get()), nullptr) << "the null answers are back";
    EXPECT_FALSE(qx::NotificationCenter::getInstance()->isObserving(identity, "INTERNET_ON_EVENT"));
    // Under the sanitizers a timer or observer left behind would call into the freed object here.
    qx::NotificationCenter::getInstance()->postNotification("INTERNET_ON_EVENT");
    // Long enough for both the 5-second connection check and the 10-second feature timer to come
    // due, had either been left behind.
    advanceSeconds(12.0);
}

// Before the application is made (and once it is gone) the folders below get the null answers: a report waits,
// and what a caller writes into a record is dropped at the next ask, what the record held let go with it, so no
// state of a caller outlives the missing application.
TEST_F(GameApplicationTest, WithoutAnApplicationWhatIsWrittenIsDroppedAndAReportWaits) {
    ASSERT_EQ(GameApplication::actionNode, nullptr);
    AppServices& none = AppServices::get();
    none.launch().killApp = true;
    none.stores().saleId = "S1";
    none.lobbyPlace().tab = 3;
    none.offerPurchase().noMoneyPackIndex = 2;
    qx::RefPtr<qx::Array> packs(qx::Array::create());
    // Taken while the local pointer already holds the array, so the one extra reference below
    // belongs to the record alone.
    const unsigned int references = packs->getReferenceCount();
    none.noMoreCoins().packs = packs.get();
    EXPECT_EQ(packs->getReferenceCount(), references + 1);

    EXPECT_FALSE(AppServices::get().launch().killApp);
    EXPECT_TRUE(AppServices::get().stores().saleId.empty());
    EXPECT_EQ(AppServices::get().lobbyPlace().tab, 0);
    EXPECT_EQ(AppServices::get().offerPurchase().noMoneyPackIndex, -1);
    EXPECT_EQ(AppServices::get().noMoreCoins().packs.get(), nullptr);
    // Back to the count from before the write: the record has released the array, and has not
    // merely stopped showing it.
    EXPECT_EQ(packs->getReferenceCount(), references);
    EXPECT_EQ(none.getSpinId(), "EMPTY_SPIN_ID");
    none.reportPurchaseWithItemId("coinpack1", "S1", "COIN_STORE", 100, 0, 0, "", "store");
    EXPECT_EQ(logCount("AppServices - no application: the report of coinpack1 waits"), 1u);
}

TEST_F(GameApplicationTest, RendererRestartDoesNotLaunchAgain) {
    launch();
    GameApplication* first = app;
    advanceSeconds(1.0);
    qx::engine::rendererStart(1920, 1080);
    // A second launch would run the factory again and overwrite app, so an unchanged pointer shows
    // that it did not run.
    EXPECT_EQ(app, first);
    EXPECT_EQ(logCount("application finished launching successfully"), 1u);
    EXPECT_EQ(logCount("game server " + g_baseApiUrl), 1u) << "the server address is logged once, at the launch";
    EXPECT_EQ(postCount("event_come_to_foreground"), 1u);
}

TEST_F(GameApplicationTest, BackgroundPausesAndSavesTheWalletForegroundResumes) {
    launch();
    qxtest::putWallet(555.5, 12, 34);
    // A stored wallet unlike the globals: what the save must replace.
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setDoubleForKey("balance", 1.0);
    store->setStringForKey("gems", "1");
    store->setLongForKey("black_diamonds", 1);
    store->flush();
    g_nLevel = 9;
    qx::engine::pause();
    EXPECT_TRUE(qx::Director::getInstance()->isPaused());
    EXPECT_TRUE(app->inBackground);
    // Nothing is pending, so the pause has written the wallet out; a process ended in the
    // background would lose values that were still waiting.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getPendingCount(), 0u);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 555.5);
    EXPECT_EQ(AppSettings::getGems(), 12);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 34);
    EXPECT_EQ(AppSettings::getLevel(), 9);
    EXPECT_TRUE(logged("application entered background"));

    qx::engine::resume();
    EXPECT_FALSE(qx::Director::getInstance()->isPaused());
    EXPECT_FALSE(app->inBackground);
    EXPECT_TRUE(logged("PromotionsManager::getPromoByPlacement - will_enter_foreground"));
    EXPECT_TRUE(logged("application entered foreground"));
}

TEST_F(GameApplicationTest, CloseLogsAndEndsTheDirector) {
    launch();
    drainReplies();
    qx::engine::setCloseHook(&GameApplication::onClose);
    qx::engine::close();
    advance();
    EXPECT_TRUE(logged("____ EXIT METHOD CALLED!! ____"));
    EXPECT_TRUE(qx::Director::getInstance()->hasEnded());
}

TEST_F(GameApplicationTest, BarPrizeMigrationCopiesTheIntOnce) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setIntegerForKey("BarSymbolsPrizeAtThemeauction", 7);
    store->flush();
    launch();
    EXPECT_EQ(store->getTypeForKey("BarSymbolsPrizeAtThemeauction_double"), qx::KeyValueType::DOUBLE);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("BarSymbolsPrizeAtThemeauction_double"), 7.0);
    EXPECT_EQ(store->getIntegerForKey("BarSymbolsPrizeAtThemeauction"), 7) << "the int key stays";
    // The migration writes its result out during the launch and does not leave it for a later
    // flush.
    EXPECT_EQ(store->getPendingCount(), 0u);

    closeApp();
    qx::Director::getInstance()->reset();
    qx::engine::resetEntries();
    // The int now differs from the migrated double, so a second migration would show up as 9.
    store->setIntegerForKey("BarSymbolsPrizeAtThemeauction", 9);
    launch();
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("BarSymbolsPrizeAtThemeauction_double"), 7.0) << "migrated once";
}

}  // namespace
