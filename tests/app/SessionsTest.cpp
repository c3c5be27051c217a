// Sessions of the application: the become-active pass and its order, the five-minute rule across the
// background, what a session start reports, the version step, the level curve and the wallet saves.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/BackupStandIns.h"
#include "data/DailySale.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "stage/RotatingEventsService.h"
#include "store/BundleBoostsService.h"
#include "store/GiftInStoreService.h"
#include "support/GameTest.h"
#include "tools/SoundHelper.h"

using qxtest::LocalGameServer;

namespace {

// Drives a GameApplication through activations, backgrounds, session starts and wallet saves
// against a local game server. A test puts stored keys and globals in place, builds the
// application with makeApp and calls the same entry points the platform would. Results are read
// from the log, the posted notifications, the key-value store and the requests the server
// received. Those requests arrive later than the call that caused them, so checks on them go
// through advanceUntil or events(). Globals and shared services outlive a test, which is why the
// fixture resets some of them.
constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
// All analytics events go to this one endpoint, so events() tells them apart by their eventTag
// field.
constexpr const char* kAnalytics = "reportquorvexevent.php";

// The application is built by each test and not in SetUp, so that a test can store keys and set
// globals before the constructor runs.
class SessionsTest : public nettest::NetTest {
protected:
    // A server that does not start ends SetUp at the ASSERT, and gtest then skips the test body
    // but still runs TearDown, where the application is null and its reset does nothing.
    void SetUp() override {
        NetTest::SetUp();
        apptest::AppServerTest::standInVersionAndDevice();
        ASSERT_TRUE(startServer());
        qxtest::startAsNewPlayer();
        // Page state is a global that outlives a test; the session start test expects it to be
        // reported as 0.
        g_nPageState = 0;
        // The service is shared by the process, so events left by an earlier test would still be
        // there.
        RotatingEventsService::sharedRotatingEventsService()->clearEvents();
    }

    // Every reply delivered before the hub goes: a callback waiting for its reply would outlive the test.
    // (The application ends the director when it goes, so it goes after the replies.)
    void TearDown() override {
        // Back from a background the test left the game in.
        qx::Director::getInstance()->resume();
        // The director is running again before the wait below, which has to advance the game until
        // the task queue is empty.
        qx::Director::getInstance()->startAnimation();
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        // EXPECT and not ASSERT: after a timeout the application and the base fixture must still
        // be torn down.
        EXPECT_TRUE(advanceUntil([&] { return executor->getTaskCount() == 0; }, 20.0));
        application.reset();
        NetTest::TearDown();
    }

    // The fixture owns the application, and the reference is good until TearDown. A second call in
    // one test would build the new application before the old one is destroyed.
    GameApplication& makeApp() {
        application = std::make_unique<GameApplication>();
        return *application;
    }

    // Each text is logged, after the one before it.
    void expectLoggedInOrder(const std::vector<std::string>& texts) {
        const std::vector<std::string>& lines = logLines();
        // Index of the first log line not used yet. If the first text is found at index 4, the
        // next is searched from 5, so two texts can never match the same line, while unrelated
        // lines between them are allowed.
        size_t from = 0;
        for (const std::string& text : texts) {
            size_t i = from;
            while (i < lines.size() && lines[i].find(text) == std::string::npos) ++i;
            // A failed ASSERT leaves only this helper; the calling test goes on with its other
            // checks.
            ASSERT_LT(i, lines.size()) << "\"" << text << "\" is not logged after the step before it";
            from = i + 1;
        }
    }

    // The analytics events of that tag the server received, once the expected count has arrived.
    std::vector<LocalGameServer::Request> events(const std::string& tag, size_t expected) {
        // Run again on each check, because the list of received requests grows while the game
        // advances.
        auto matching = [&] {
            std::vector<LocalGameServer::Request> found;
            for (const auto& request : server.requestsTo(kAnalytics)) {
                if (request.field("eventTag") == tag) found.push_back(request);
            }
            return found;
        };
        // Waits for at least the expected count, so the result may hold more, and after a timeout
        // fewer. Callers that need an exact number, or that index the result, compare its size
        // first.
        EXPECT_TRUE(advanceUntil([&] { return matching().size() >= expected; }, 10.0)) << tag;
        return matching();
    }

    // A stored wallet unlike the globals, which the wallet's step had just stored: what a save must replace.
    static void storeOtherWallet() {
        // The three amounts are stored in three types: balance as a double, gems as text, black
        // diamonds as a long. Code that reads them back has to use the same types.
        qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
        store->setDoubleForKey("balance", 1.0);
        store->setStringForKey("gems", "1");
        store->setLongForKey("black_diamonds", 1);
        // Flushed here, so that a pending write found later comes from what the application stored
        // afterwards.
        store->flush();
    }

    // Sessions are counted by their log line. The count only grows during a test, so the loop over
    // several backgrounds compares it with the count before each one.
    size_t sessionStarts() const { return logCount("GameApplication::onSessionStart - session"); }

    std::unique_ptr<GameApplication> application;
};

TEST_F(SessionsTest, BecomeActivePassRunsItsStepsInOrder) {
    GameApplication& app = makeApp();
    app.applicationDidBecomeActive();
    // Lines of the pass itself are mixed with lines logged by the work a step starts. The backup
    // line, for instance, must come after the popular machines step and before the store
    // catalogues step.
    expectLoggedInOrder({
        "applicationDidBecomeActive - popular machines and lobby polls",
        "backing up data on app active",
        "applicationDidBecomeActive - store catalogues",
        "applicationDidBecomeActive - bonus locks and app start",
        "applicationDidBecomeActive - friends, ads and out-of-coins offer",
        "applicationDidBecomeActive - logging, collections, gifts and support",
        "FacebookManager::getFacebookGifts",
        "AdventureModeChallengeSupportService::pollServer",
        "applicationDidBecomeActive - version",
        "applicationDidBecomeActive - machine locks",
        "TimedMachinesFetcher:: call TaskManager",
        "applicationDidBecomeActive - rotating events",
        "AdventureModeChallengeManager::pollServerForChanges",
    });
    EXPECT_EQ(postCount("APP_BECOME_ACTIVE_EVENT"), 1u);
    // Calling back() on an empty vector is undefined, so an empty list has to end the test here.
    ASSERT_FALSE(posted().empty());
    EXPECT_EQ(posted().back().name, "APP_BECOME_ACTIVE_EVENT") << "announced last";
    EXPECT_TRUE(app.stores().coinStoreRefreshPending);
    EXPECT_TRUE(app.stores().vipStoreRefreshPending);
    EXPECT_TRUE(app.stores().blackDiamondStoreRefreshPending);
    EXPECT_TRUE(GiftInStoreService::Instance()->isPollingScheduled());
    EXPECT_TRUE(BundleBoostsService::sharedService()->isStarted());

    // Every poll of the pass is only queued: the replies never hold the pass up.
    const char* endpoints[] = {"getcoinstore.php",
                               "getvipcoinstore.php",
                               "reportappstart.php",
                               "getsmartlogginginformation.php",
                               "getcollectionupdate.php",
                               "getadminfreespins.php",
                               "getcollectinfo.php",
                               "getonesignalusersegment.php",
                               "getrotatingeventsbythemetags.php"};
    // Each endpoint gets its own wait of up to 10 seconds, so a failure names the poll that did
    // not arrive.
    for (const char* endpoint : endpoints) {
        EXPECT_TRUE(advanceUntil([&] { return server.requestCount(endpoint) >= 1; }, 10.0)) << endpoint;
    }
    EXPECT_EQ(server.requestsTo("getcollectionupdate.php").at(0).field("require_quantity"), "1");
}

// Two lock keys are missing and one is stored, because the pass must fill the first two with
// different defaults and leave the third alone.
TEST_F(SessionsTest, BecomeActivePassFillsMissingLockStatesAndCopiesTheDayState) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->removeKey("catsLocked");
    store->removeKey("richLocked");
    store->setBoolForKey("golfLocked", false);
    store->setBoolForKey("notificationsState", false);
    store->flush();
    RotatingEventsService::sharedRotatingEventsService()->setLeprechaunThemeTag("wolf");
    RotatingEventsService::sharedRotatingEventsService()->setHotMachineThemeTag("casino");
    // Set to the opposite of the stored notificationsState, so that the copy made by the pass can
    // be seen.
    g_fLocalNotificationsEnabledState = true;

    GameApplication& app = makeApp();
    app.applicationDidBecomeActive();
    // The default passed to each read is the opposite of the expected value. If the pass had not
    // stored catsLocked, this read would give true and fail; richLocked works the same way with
    // false.
    EXPECT_FALSE(store->getBoolForKey("catsLocked", true)) << "a missing cats state is stored unlocked";
    EXPECT_TRUE(store->getBoolForKey("richLocked", false)) << "a missing rich state is stored locked";
    EXPECT_FALSE(store->getBoolForKey("golfLocked", true)) << "a stored state is kept";
    EXPECT_FALSE(g_fLocalNotificationsEnabledState);
    EXPECT_EQ(g_nLeprechaunThemeTag, "wolf");
    EXPECT_EQ(g_nHotMachineThemeTag, "casino");
}

TEST_F(SessionsTest, BecomeActivePassBacksUpOnlyWhenTheBackupHoldsAnotherLevel) {
    backuptest::acceptBackups(writablePath());
    const std::string line = backuptest::backupLine("app_becomes_active");
    GameApplication& app = makeApp();
    // The backup holds level 1 and the player is at 5, so the first pass writes a backup. The
    // second pass finds 5 in it and writes none, and the count stays 1.
    g_nLevel = 5;
    app.applicationDidBecomeActive();
    EXPECT_EQ(logCount(line), 1u) << "the backup holds level 1";
    app.applicationDidBecomeActive();
    EXPECT_EQ(logCount(line), 1u) << "the backup holds this level now";
    // The manager is shared by the process; dropping it keeps this test's backup state away from
    // the tests that follow. The checks above are EXPECTs, so a failed one does not skip this
    // line.
    BackupManager::purgeSharedManager();
}

// Three passes over the same application: stored 2.10 against the running 2.20, then equal
// versions, then stored 2.19 with the flag already raised.
TEST_F(SessionsTest, VersionStepRecordsAnUpdateOnce) {
    AppSettings::saveVersionApp("2.10");
    AppSettings::setSeenUpdateAvailable(true);
    GameApplication& app = makeApp();
    app.applicationDidBecomeActive();
    EXPECT_EQ(AppSettings::loadVersionApp(), "2.20");
    EXPECT_FALSE(app.versionChanged);
    EXPECT_FALSE(AppSettings::getSeenUpdateAvailable());
    EXPECT_FALSE(AppSettings::getLastUpdateDate().empty());

    // The next pass finds the versions equal and leaves what the player saw since.
    AppSettings::setSeenUpdateAvailable(true);
    // A text that is no date, so that any rewrite of the date by the next pass would show.
    AppSettings::setLastUpdateDate("earlier");
    app.applicationDidBecomeActive();
    EXPECT_TRUE(AppSettings::getSeenUpdateAvailable());
    EXPECT_EQ(AppSettings::getLastUpdateDate(), "earlier");

    // The loading scene's check raises the flag; the next pass clears it and records the update.
    AppSettings::saveVersionApp("2.19");
    EXPECT_TRUE(app.checkVersionChanged());
    EXPECT_TRUE(app.versionChanged);
    // Raised again just before the pass, so that finding it cleared below is the work of this pass
    // and not of the first one.
    AppSettings::setSeenUpdateAvailable(true);
    app.applicationDidBecomeActive();
    EXPECT_FALSE(app.versionChanged);
    EXPECT_FALSE(AppSettings::getSeenUpdateAvailable());
}

// Time away counts in whole minutes and must exceed five. 359 s is 5 whole minutes and keeps the
// session; 360 s is 6 and starts a new one.
TEST_F(SessionsTest, NewSessionOnlyAfterSixWholeMinutesAway) {
    GameApplication& app = makeApp();
    app.onSessionStart();
    ASSERT_EQ(sessionStarts(), 1u);

    app.applicationWillEnterForeground();
    // This return starts no session but still sends APP_ENTER_FOREGROUND, which is why one more
    // foreground than background is expected at the end.
    EXPECT_EQ(sessionStarts(), 1u) << "no background since the session began";

    struct Case {
        double secondsAway;
        bool newSession;
    };
    // 3e9 s is more than an int of seconds holds; 1e308 runs the calendar to its end.
    for (const Case& c :
         {Case{359.0, false}, Case{360.0, true}, Case{3e9, true}, Case{1e308, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.secondsAway);
        // Sessions add up over the cases, so each case looks only at the difference.
        const size_t before = sessionStarts();
        app.applicationDidEnterBackground();
        EXPECT_TRUE(app.inBackground);
        EXPECT_TRUE(qx::Director::getInstance()->isPaused());
        // The date set here marks when the time away began; a session start empties it again.
        EXPECT_FALSE(app.backgroundDate.empty());
        // Only the calendar moves between background and foreground. The zero case comes last, so
        // it also shows that a calendar already moved to its end does not count as time away.
        moveCalendar(c.secondsAway);
        app.applicationWillEnterForeground();
        EXPECT_FALSE(app.inBackground);
        EXPECT_FALSE(qx::Director::getInstance()->isPaused());
        EXPECT_EQ(sessionStarts() - before, c.newSession ? 1u : 0u);
        EXPECT_EQ(app.getSessionId(), "device-1") << "every session of a process has the same identifier";
    }
    // One background for each of the five cases.
    EXPECT_EQ(events("APP_ENTER_BACKGROUND", 5).size(), 5u);
    // Five cases and the foreground before the loop make six.
    EXPECT_EQ(events("APP_ENTER_FOREGROUND", 6).size(), 6u);
}

TEST_F(SessionsTest, BackgroundSavesTheWallet) {
    GameApplication& app = makeApp();
    // The order of these two calls matters. putWallet stores its amounts as well, so the other
    // wallet has to be written after it; otherwise the store would already hold 555.5 and the
    // checks would pass without any save.
    qxtest::putWallet(555.5, 12, 34);
    storeOtherWallet();
    g_rJackpot = 20000000.f;
    g_nLevel = 9;
    app.applicationDidEnterBackground();
    // Nothing may be left pending: the system can end a process in the background, and writes
    // still queued would be lost with it.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getPendingCount(), 0u);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 555.5);
    EXPECT_EQ(AppSettings::getGems(), 12);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), 34);
    EXPECT_FLOAT_EQ(AppSettings::getJackpot(), 20000000.f);
    EXPECT_EQ(AppSettings::getLevel(), 9);
    // Going to the background raises the mark that the next ads verdict consumes when it decides
    // on an interstitial.
    EXPECT_TRUE(app.becameActive);
}

TEST_F(SessionsTest, SessionStartReportsTheMachineListsAndTheWallet) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // A number keeps its text; a list nested very deep (the store edited on the device) is no machine.
    store->setStringForKey("StagesOnRecentTab", R"(["wolf","casino",7,)" + qxtest::deeplyNested() + "]");
    store->setStringForKey("StagesOnPopularTab", "[]");
    store->setStringForKey("StagesOnFavoriteTab", "not json");
    store->setBoolForKey("notificationsState", false);
    store->flush();
    // The balance is reported as text with one decimal: 1234.56 becomes "1234.6".
    qxtest::putWallet(1234.56, 7, 8);
    DailySale::getInstance()->setSaleShownThisSession(true);

    GameApplication& app = makeApp();
    // A date is put in by hand, so that the session start has something to empty.
    app.backgroundDate = "0015052026100000";
    app.onSessionStart();
    EXPECT_TRUE(app.backgroundDate.empty());
    EXPECT_FALSE(DailySale::getInstance()->getSaleShownThisSession());

    std::vector<LocalGameServer::Request> starts = events("SESSION_START", 1);
    ASSERT_EQ(starts.size(), 1u);
    // With exceptions off, a text that is not JSON gives a discarded value, which fails the
    // is_object check below and prints the raw text.
    const nlohmann::json parameters = nlohmann::json::parse(starts[0].field("parameters"), nullptr, false);
    ASSERT_TRUE(parameters.is_object()) << starts[0].field("parameters");
    // Each machine is followed by a '#', the last one too, so an empty list gives an empty text
    // and not a lone separator.
    EXPECT_EQ(parameters.value("stages_on_recent_tab", "?"), "wolf#casino#7#");
    EXPECT_EQ(parameters.value("stages_on_popular_tab", "?"), "");
    EXPECT_EQ(parameters.value("stages_on_favorites_tab", "?"), "") << "a list that is not JSON counts as empty";
    EXPECT_EQ(parameters.value("balance", "?"), "1234.6");
    EXPECT_EQ(parameters.value("session_id", "?"), "device-1");
    // The default of -1 keeps a missing field from passing for a page state of 0.
    EXPECT_EQ(parameters.value("open_into_page_state", -1), 0);

    std::vector<LocalGameServer::Request> notifications = events("NOTIFICATIONS_ENABLED", 1);
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(notifications[0].field("parameters"), nullptr, false).value("button_status", -1),
              0);

    // Without this flag the loop would pass without checking anything when no such call was made.
    bool socialReported = false;
    for (const qx::JniCall& call : jniCalls()) {
        // The argument count is checked before args[1] is read below.
        if (call.methodName != "reportEventFB" || call.args.size() != 2) continue;
        const nlohmann::json social = nlohmann::json::parse(call.args[1].asString(), nullptr, false);
        socialReported = true;
        EXPECT_EQ(social.value("balance", "?"), "1234.6");
        EXPECT_EQ(social.value("gems", -1), 7);
        EXPECT_EQ(social.value("black_diamonds", -1), 8);
        EXPECT_EQ(social.value("open_into_page_state", -1), 0);
    }
    EXPECT_TRUE(socialReported);
}

TEST_F(SessionsTest, LevelCurveAndSpinIds) {
    GameApplication& app = makeApp();
    struct Case {
        int level;
        float needed;
    };
    // The four values fit 600 * level * (level - 1) + 200. Level 3 gives 600 * 3 * 2 + 200 = 3800,
    // and level 10 gives 600 * 10 * 9 + 200 = 54200.
    for (const Case& c : {Case{1, 200.f}, Case{2, 1400.f}, Case{3, 3800.f}, Case{10, 54200.f}}) {
        g_nLevel = c.level;
        EXPECT_FLOAT_EQ(app.getNeededScoreForNextLevel(), c.needed) << c.level;
    }
    // Current experience is the running sum of bets, read straight from the global.
    g_rSumTotalBet = 321.f;
    EXPECT_FLOAT_EQ(app.getCurrentExperience(), 321.f);
    EXPECT_EQ(app.getSpinId(), "EMPTY_SPIN_ID");
    app.setSpinId("abc");
    EXPECT_EQ(app.getSpinId(), "abc");
    // Setting an empty identifier brings the placeholder back, so a reader never gets an empty
    // text.
    app.setSpinId("");
    EXPECT_EQ(app.getSpinId(), "EMPTY_SPIN_ID");
    app.setSpinId("x");
    EXPECT_EQ(app.getSpinId(), "x");
}

TEST_F(SessionsTest, WalletSaveAndReloadRoundTrip) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setBoolForKey("notFirstTime", true);
    store->setBoolForKey("isFirstTime", false);
    store->setBoolForKey("gaveBD", true);
    store->flush();
    GameApplication& app = makeApp();
    qxtest::putWallet(42.5, 3, 4);
    storeOtherWallet();
    g_nLevel = 5;
    g_rJackpot = 30000000.f;
    g_rSumTotalBet = 7.f;
    app.saveHistoryVariables();
    // The saved amounts are taken out of the store before putWallet overwrites them with zeros.
    // The defaults of -1 would show a key the save did not write.
    const double balance = store->getDoubleForKey("balance", -1.0);
    const std::string gems = store->getStringForKey("gems");
    const int64_t blackDiamonds = store->getLongForKey("black_diamonds", -1);
    // Other globals; the step stores them too, so the saved wallet is put back beside them.
    qxtest::putWallet(0.0, 0, 0);
    store->setDoubleForKey("balance", balance);
    store->setStringForKey("gems", gems);
    store->setLongForKey("black_diamonds", blackDiamonds);
    // Cleared, so that the 5 and the 7 checked below can only come from the load.
    g_nLevel = 0;
    g_rSumTotalBet = 0.f;
    app.loadHistoryVariables();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 42.5);
    EXPECT_EQ(g_rMyGems, 3);
    EXPECT_EQ(g_rMyBlackDiamonds, 4);
    EXPECT_EQ(g_nLevel, 5);
    EXPECT_FLOAT_EQ(g_rJackpot, 30000000.f);
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 7.f);
}

}  // namespace
