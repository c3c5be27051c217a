// The ad manager: the networks' order per location from the server, the interstitial fall-back and its 5 s
// time-out, the lobby video's eligibility and viewing window, the reward ladder, the single count and pay
// of a video, and the ads verdict's video figures.

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Rewards.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "social/AdManager.h"
#include "social/AdsManager.h"
#include "social/ChartboostAdNetwork.h"
#include "social/ChartboostManager.h"
#include "social/FBAudienceAdNetwork.h"
#include "social/FacebookAudienceManager.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/VideoAdStandIn.h"
#include "support/WorkerWait.h"

namespace {

using Table = std::map<std::string, std::vector<std::string>>;

// Both names also stand spelled out in the JSON bodies and expected log texts further down. A
// change of either value needs the same change there, or the lists would be stored under a
// location that the tests never ask for.
constexpr const char* kLobby = AdManager::kLobbyPlacement;
constexpr const char* kBecameActive = "AppBecameActive";

// The date text of now moved by seconds (either way).
std::string dateFromNow(long seconds) {
    // The base is the engine's WallClock, not the system call, so the expected dates come from the
    // clock the test support works with. A negative figure gives a date already over, as
    // dateFromNow(-1) does for the "past" rows.
    std::time_t moment = qx::WallClock::now() + seconds;
    std::tm local{};
    localtime_r(&moment, &local);
    return Rewards::tmToString(local);
}

class AdManagerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        // A running scene is needed for the interstitial's time-out, which goes away with the
        // scene it was started in.
        runScene();
        AdManager::purgeSharedManager();
        g_fShouldDisplayAds = true;
        g_fShouldDisplayVideoAds = true;
        g_shouldNotifyCachedVideo = true;
        // The helper's last announced answer starts as "no video", so a first frame without a
        // video is no change and announces nothing.
        isLastVideoStatus = false;
        // These figures are the base for the sums below: videos in a row pay 100, 150, 200 and so
        // on, at most 3 within a window of 600 s, with nothing watched, no window started and
        // nothing waiting to be paid.
        AppSettings::setWatchVideoForFreeCoinsWinningCoinsAmount(100);
        AppSettings::setConsecutiveAdsIncrementCoinsAmount(50);
        AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(3);
        AppSettings::setWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews(600);
        AppSettings::setWatchVideoForFreeCoinsCurrentConsecutiveViews(0);
        AppSettings::setWatchVideoForFreeCoinsNextResetDate("");
        AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(0);
        // Chartboost holds an interstitial unless a test says otherwise, and takes the request to show it.
        chartboostCached(true);
        qx::JniHelper::registerStandIn(ChartboostManager::kClassName, "showInterstitial", "(Ljava/lang/String;)V",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    }
    void TearDown() override {
        // The manager goes before the base class takes the rest of the game down. The globals are
        // then put back by hand, since they outlive the fixture and would reach the next test.
        AdManager::purgeSharedManager();
        g_fShouldDisplayAds = false;
        g_fShouldDisplayVideoAds = false;
        g_shouldNotifyCachedVideo = true;
        isLastVideoStatus = false;
        qxtest::GameTest::TearDown();
    }

    static AdManager* ads() { return AdManager::sharedManager(); }
    static HttpResponse* reply(const std::string& body, int status = 200) {
        return HttpResponse::create(status, body, AdManager::kPrioritiesTag);
    }
    static void chartboostCached(bool cached) {
        // The flag is captured by value because the lambda is called long after this function has
        // returned. Registering again replaces the earlier answer, which lets a test override the
        // one from SetUp.
        qx::JniHelper::registerStandIn(ChartboostManager::kClassName, "hasInterstitial", "(Ljava/lang/String;)Z",
                                       [cached](const std::vector<qx::JniValue>&) { return qx::JniValue(cached); });
    }
    // The networks asked to show an interstitial, in order ("C" Chartboost, "F" the audience network).
    std::string interstitialsAsked() const {
        std::string asked;
        const std::vector<qx::JniCall> calls = jniCalls();
        // The log of Java calls only grows, so reading starts at mark. A result such as "CFC"
        // means Chartboost, then the audience network, then Chartboost again; calls of other
        // methods leave no letter.
        for (size_t i = mark; i < calls.size(); ++i) {
            const qx::JniCall& call = calls[i];
            if (call.methodName != "showInterstitial") continue;
            if (call.className == ChartboostManager::kClassName) asked += "C";
            if (call.className == FacebookAudienceManager::kClassName) asked += "F";
        }
        return asked;
    }
    // A network's failure report: the string is retained once for the manager, which takes it over.
    static void failureReport(const std::string& location) {
        qx::String* text = qx::String::create(location);
        // This extra reference is the one the manager releases. Without it the manager would give
        // up a reference it was never handed, and the string would be freed too early.
        text->retain();
        ads()->onFailInterstitial(text);
    }
    // The ads helper's close of the video it played: success is the Java half's flag false.
    static void helperCloses(bool success) { AdsManager::shared()->onAdClosed(!success); }
    // The calls before this one are not counted as asked.
    size_t mark = 0;

    // Plays the given number of lobby videos to a successful end, each closed before the next
    // begins, so each moves the ladder and the view count by one. It leaves the helper with a
    // video to play.
    void watchThroughHelper(int videos) {
        qxtest::setVideoAdPlayable(true);
        for (int i = 0; i < videos; ++i) {
            // A result other than 0 means the video was started. A failed ASSERT leaves only this
            // helper, not the calling test, so the caller's own expectations would still run and
            // fail as well.
            ASSERT_NE(ads()->playVideo(kLobby), 0);
            helperCloses(true);
        }
    }
};

// ---- the networks' order --------------------------------------------------------------------------

TEST_F(AdManagerTest, ThePriorityRepliesMergeIntoTheTable) {
    // The replies of a row go in order to one fresh manager, and table is what must be known after
    // the last of them.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> replies;
        Table table;
    };
    // In the row of wrong types only UserLevelUp gets an entry: of its elements the number, the
    // null, the object and the nested list are passed over and "Chartboost" stays. A string or an
    // object in place of a list gives no entry at all. In the merging row the stored
    // FacebookAudience keeps its first place and the new Chartboost goes behind it.
    const Case cases[] = {
        {"a first reply",
         {{R"({"AppBecameActive":["Chartboost","FacebookAudience"],"UserLevelUp":["FacebookAudience"]})", 200}},
         {{"AppBecameActive", {"Chartboost", "FacebookAudience"}}, {"UserLevelUp", {"FacebookAudience"}}}},
        {"a name twice stays in its first place",
         {{R"({"UserLevelUp":["Chartboost","FacebookAudience","Chartboost"]})", 200}},
         {{"UserLevelUp", {"Chartboost", "FacebookAudience"}}}},
        {"wrong types are skipped, an empty list gets no entry",
         {{R"({"AppBecameActive":"Chartboost","UserLevelUp":[1,null,{"n":"Chartboost"},["FacebookAudience"],)"
           R"("Chartboost"],"UserExitMachine":[],"WatchVideoForFreeCoinsFromLobby":{}})",
           200}},
         {{"UserLevelUp", {"Chartboost"}}}},
        {"a later reply appends new names at the end",
         {{R"({"UserLevelUp":["FacebookAudience"]})", 200},
          {R"({"UserLevelUp":["Chartboost","FacebookAudience"],"AppBecameActive":["Chartboost"]})", 200}},
         {{"UserLevelUp", {"FacebookAudience", "Chartboost"}}, {"AppBecameActive", {"Chartboost"}}}},
        {"another status, a broken body, a list or nothing change nothing",
         {{R"({"UserLevelUp":["Chartboost"]})", 500},
          {R"({"UserLevelUp":["Chartb)", 200},
          {R"(["Chartboost"])", 200},
          {"", 200}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replies merge into what is already known, so without a new manager the lists of one row
        // would show up in the next.
        AdManager::purgeSharedManager();
        for (const auto& answer : c.replies) ads()->responsePollServerForPriorities(reply(answer.first, answer.second));
        EXPECT_EQ(ads()->getNetworkPriorities(), c.table);
    }
    // The last row left the table empty, so it can still show whether a null reply or an object
    // that is no HttpResponse adds anything.
    ads()->responsePollServerForPriorities(nullptr);
    ads()->responsePollServerForPriorities(qx::String::create("{}"));
    EXPECT_TRUE(ads()->getNetworkPriorities().empty());
}

// Runs the request against a real local server: the first answer cannot be read, so the manager
// still knows no order, and a later interstitial request triggers the second poll.
TEST_F(AdManagerTest, TheManagerAsksTheServerAtItsCreationAndAgainWhileItKnowsNoOrder) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    // The address has to be set before the manager exists, because its creation already sends the
    // request.
    g_baseApiUrl = server.baseUrl();
    server.on(AdManager::kPrioritiesEndpoint, qxtest::LocalGameServer::Reply::json("not json"));
    AdManager::purgeSharedManager();
    ads();
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return server.replyCount(AdManager::kPrioritiesEndpoint) >= 1; },
                                               [this] { advance(); }));
    // That the server has replied does not mean the game has handled the answer. A few more frames
    // give the unreadable body time to arrive before the table is checked.
    runFrames(3);
    EXPECT_TRUE(ads()->getNetworkPriorities().empty());
    const auto first = server.requestsTo(AdManager::kPrioritiesEndpoint);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].field("level"), std::to_string(g_nLevel)) << "the common parameters";

    // Nothing known yet: the interstitial asks the server again and no network.
    server.on(AdManager::kPrioritiesEndpoint,
              qxtest::LocalGameServer::Reply::json(R"({"AppBecameActive":["FacebookAudience","Chartboost"]})"));
    ads()->showInterstitialWithPlacement(kBecameActive);
    EXPECT_EQ(interstitialsAsked(), "");
    // The request is dropped, not kept for later. Once the order is known the location has to be
    // asked for again, and the single "F" below shows that the first request was not taken up
    // afterwards.
    EXPECT_FALSE(ads()->isWaitingForInterstitial());
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return ads()->getNetworkPriorities().size() == 1; },
                                               [this] { advance(); }));
    EXPECT_EQ(ads()->getNetworkPriorities().at(kBecameActive),
              (std::vector<std::string>{"FacebookAudience", "Chartboost"}));
    ads()->showInterstitialWithPlacement(kBecameActive);
    EXPECT_EQ(interstitialsAsked(), "F");
    server.stop();
    TaskManager::purgeTaskManager();
}

// ---- interstitials --------------------------------------------------------------------------------

TEST_F(AdManagerTest, AFailureAsksTheNextNetworkRoundTheList) {
    // order is the JSON list itself, pasted into the reply's body. failures is how many failure
    // reports follow the first request, and asked lists the networks in the letters of
    // interstitialsAsked().
    struct Case {
        const char* what;
        const char* order;
        bool chartboostCached;
        int failures;
        std::string asked;
    };
    // A failure passes the turn to the next name and wraps at the end. With
    // ["FacebookAudience","Chartboost"] and nothing cached, F is asked, the first failure gives
    // Chartboost the turn but it is not asked, and the second comes back to F: "FF". Chartboost as
    // the first choice is asked even with nothing cached; the cache matters only when a failure
    // leads to it, hence "C" and no more.
    const Case cases[] = {
        {"two networks alternate", R"(["Chartboost","FacebookAudience"])", true, 3, "CFCF"},
        {"the audience network first", R"(["FacebookAudience","Chartboost"])", true, 2, "FCF"},
        {"one network is asked again", R"(["FacebookAudience"])", true, 2, "FFF"},
        {"Chartboost again only with an interstitial cached", R"(["Chartboost"])", false, 2, "C"},
        {"Chartboost second without one: nobody", R"(["FacebookAudience","Chartboost"])", false, 2, "FF"},
        {"an unknown name first ends the request", R"(["AdMob","Chartboost"])", true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdManager::purgeSharedManager();
        // Calls of earlier rows stay in the log, so each row counts from here.
        mark = jniCalls().size();
        chartboostCached(c.chartboostCached);
        ads()->responsePollServerForPriorities(reply(std::string(R"({"UserLevelUp":)") + c.order + "}"));
        ads()->showInterstitialWithPlacement("UserLevelUp");
        for (int i = 0; i < c.failures; ++i) failureReport("UserLevelUp");
        EXPECT_EQ(interstitialsAsked(), c.asked);
        // The wait goes on even where the last failure found nobody to ask. Only the row with the
        // unknown name first is idle, since its request ended before any network was asked, and
        // the failure sent after it finds nothing to move on.
        EXPECT_EQ(ads()->isWaitingForInterstitial(), !c.asked.empty()) << "only a display ends the attempt";
        // While it waits, another request is ignored.
        ads()->showInterstitialWithPlacement("UserLevelUp");
        EXPECT_EQ(interstitialsAsked(), c.asked);
    }
}

TEST_F(AdManagerTest, ADisplayEndsTheWaitAndTheGatesHoldTheRequest) {
    ads()->responsePollServerForPriorities(reply(R"({"AppBecameActive":["Chartboost","FacebookAudience"]})"));
    // Through the network's own reports: a load failure falls back, a display ends the attempt.
    ads()->showInterstitialWithPlacement(kBecameActive);
    // The failure goes in at the network object, not at the manager, so the way from the network's
    // callback to the fall-back is covered too.
    ads()->getChartboost()->didFailToLoadInterstitial(kBecameActive, "TOO_MANY_CONNECTIONS");
    EXPECT_EQ(interstitialsAsked(), "CF");
    // The audience network was the last one asked, yet Chartboost's display ends the attempt: the
    // end does not depend on which network reports it.
    ads()->getChartboost()->didDisplayInterstitial(kBecameActive);
    EXPECT_FALSE(ads()->isWaitingForInterstitial());
    EXPECT_TRUE(logged("Ad Manager succeed showing interstitial"));

    // A failure while idle is ignored, its string still released once.
    qx::String* idle = qx::String::create(kBecameActive);
    // One of the two references is for the manager to release, the other keeps the string alive so
    // that its count can be read afterwards. The test gives the second one back itself.
    idle->retain();
    idle->retain();
    const unsigned held = idle->getReferenceCount();
    ads()->onFailInterstitial(idle);
    EXPECT_EQ(idle->getReferenceCount(), held - 1);
    idle->release();
    EXPECT_EQ(interstitialsAsked(), "CF");
    // Both entry points must take a null string while no attempt is running.
    ads()->onFailInterstitial(nullptr);
    ads()->onTimeOutInterstitial(nullptr);

    struct Gate {
        const char* what;
        bool adsOn;
        bool allowed;
        const char* location;
    };
    // Each row closes one gate and leaves the others open. In the last row ads are on and
    // interstitials allowed, but the table, though not empty, has no list for that location.
    const Gate gates[] = {{"ads off", false, true, kBecameActive},
                          {"interstitials paused for a video", true, false, kBecameActive},
                          {"a location without a list", true, true, "UserExitMachine"}};
    for (const Gate& g : gates) {
        SCOPED_TRACE(g.what);
        g_fShouldDisplayAds = g.adsOn;
        ads()->setShouldShowInterstitials(g.allowed);
        ads()->showInterstitialWithPlacement(g.location);
        EXPECT_EQ(interstitialsAsked(), "CF");
        EXPECT_FALSE(ads()->isWaitingForInterstitial());
    }
}

TEST_F(AdManagerTest, ANetworkSilentForFiveSecondsMakesWayForTheNext) {
    ads()->responsePollServerForPriorities(reply(R"({"AppBecameActive":["Chartboost","FacebookAudience"]})"));
    ads()->showInterstitialWithPlacement(kBecameActive);
    // 4.9 s is just short of the limit, and the 0.2 s after it make 5.1 s, so the change to the
    // next network falls between the two checks.
    advanceSeconds(4.9);
    EXPECT_EQ(interstitialsAsked(), "C");
    advanceSeconds(0.2);
    EXPECT_EQ(interstitialsAsked(), "CF");
    EXPECT_TRUE(logged("Ad Manager failed to show interstitial on time"));
    // The audience network stays silent for 10 s and nobody else is asked, because the fall-back
    // starts no time-out of its own.
    advanceSeconds(10.0);
    EXPECT_EQ(interstitialsAsked(), "CF") << "one time-out per request";

    // A display within the 5 s: no fall-back.
    ads()->onSuccessInterstitial(nullptr);
    ads()->showInterstitialWithPlacement(kBecameActive);
    advanceSeconds(2.0);
    ads()->onSuccessInterstitial(nullptr);
    // 2 s and 5 s make 7 s since the request, past the limit, so a time-out left running would
    // have added an "F". The new request itself began at the top of the list again, hence the
    // third letter "C".
    advanceSeconds(5.0);
    EXPECT_EQ(interstitialsAsked(), "CFC");

    // The scene replaced takes its time-out with it: only a network's report moves on.
    ads()->showInterstitialWithPlacement(kBecameActive);
    // The time-out hangs on the running scene, but the waiting state belongs to the manager. After
    // the replacement nothing fires on its own, and the attempt stays open.
    qx::Director::getInstance()->replaceScene(qx::Scene::create());
    advanceSeconds(6.0);
    EXPECT_EQ(interstitialsAsked(), "CFCC");
    EXPECT_TRUE(ads()->isWaitingForInterstitial());
}

// ---- eligibility and the viewing window -----------------------------------------------------------

TEST_F(AdManagerTest, EligibilityFollowsTheCountAndTheResetDate) {
    struct Case {
        const char* what;
        bool videoAds;
        int views;
        int maxViews;
        const char* reset;  // "" none, "past", "future"
        bool eligible;
        int viewsAfter;
    };
    // The date counts only once the views have reached the most: 2 of 3 is eligible even with the
    // window running. At 3 of 3 the date decides, and an empty one counts as over. With all
    // figures 0 the most is reached at once, but with no date the player is still eligible.
    const Case cases[] = {
        {"video ads off", false, 0, 3, "", false, 0},
        {"below the most", true, 2, 3, "future", true, 2},
        {"at the most, window running", true, 3, 3, "future", false, 3},
        {"at the most, window over", true, 3, 3, "past", true, 0},
        {"at the most, no date counts as over", true, 3, 3, "", true, 0},
        {"all figures 0", true, 0, 0, "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_fShouldDisplayVideoAds = c.videoAds;
        AppSettings::setWatchVideoForFreeCoinsCurrentConsecutiveViews(c.views);
        AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(c.maxViews);
        const std::string reset = c.reset;
        AppSettings::setWatchVideoForFreeCoinsNextResetDate(reset == "past"     ? dateFromNow(-1)
                                                            : reset == "future" ? dateFromNow(60)
                                                                                : "");
        // This question also writes: when the window is over it puts the stored view count back to
        // 0, which is why the count is read after the call.
        EXPECT_EQ(AdManager::doesUserEligableToWatchRewardedVideo(), c.eligible);
        EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews(), c.viewsAfter);
    }
}

TEST_F(AdManagerTest, TheWindowStartsWithTheFirstVideoAndAgainAfterItEnds) {
    watchThroughHelper(1);
    const std::string first = AppSettings::getWatchVideoForFreeCoinsNextResetDate();
    // The first counted video sets the end of the window to now plus the 600 s from SetUp.
    EXPECT_EQ(first, dateFromNow(600));
    moveCalendar(100);
    // Videos two and three come 100 s later and must not push the end back. They bring the count
    // to 3, the most allowed, while 500 s of the window remain.
    watchThroughHelper(2);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsNextResetDate(), first) << "the window runs on";
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews(), 3);
    EXPECT_FALSE(AdManager::doesUserEligableToWatchRewardedVideo());

    // 100 s and 600 s make 700 s since the first video, past the end at 600 s. The eligibility
    // check then sets the count back to 0, so the next video makes it 1 and starts a window from
    // the moved clock.
    moveCalendar(600);
    ASSERT_TRUE(AdManager::doesUserEligableToWatchRewardedVideo()) << "the window is over: a new count";
    watchThroughHelper(1);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews(), 1);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsNextResetDate(), dateFromNow(600));
}

TEST_F(AdManagerTest, CachingAsksEachListedNetworkOnlyForAnEligiblePlayer) {
    // Chartboost answers that it holds no rewarded video.
    qx::JniHelper::registerStandIn(ChartboostManager::kClassName, "hasRewardedVideo", "(Ljava/lang/String;)Z",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(false); });
    auto cacheCalls = [this] {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            count += call.className == ChartboostManager::kClassName && call.methodName == "cacheRewardedVideo";
        }
        return count;
    };
    ads()->cacheVideo(kLobby);
    EXPECT_EQ(cacheCalls(), 0u) << "no order known yet";
    ads()->responsePollServerForPriorities(reply(R"({"WatchVideoForFreeCoinsFromLobby":["Chartboost","AdMob"]})"));
    // The count is taken after the reply, so a caching call made while the reply was handled is
    // not mistaken for one of cacheVideo.
    const size_t before = cacheCalls();
    ads()->cacheVideo(kLobby);
    EXPECT_EQ(cacheCalls(), before + 1) << "Chartboost; the unknown name is skipped";
    g_fShouldDisplayVideoAds = false;
    ads()->cacheVideo(kLobby);
    EXPECT_EQ(cacheCalls(), before + 1) << "not eligible";
}

TEST_F(AdManagerTest, ACachedVideoShowsTheButtonOnlyWhenEverythingAllowsIt) {
    struct Case {
        const char* what;
        bool notify;
        bool lowMemory;
        bool videoAds;
        bool playable;
        bool online;
        const char* toggle;  // nullptr: none posted
    };
    // Only the first row has everything in favour, and each other row changes a single condition.
    // A lobby that already shows the button gets no event at all, while the remaining refusals
    // post "false", which hides it.
    const Case cases[] = {
        {"everything allows it", true, false, true, true, true, "true"},
        {"the lobby shows it already", false, false, true, true, true, nullptr},
        {"memory is low", true, true, true, true, true, "false"},
        {"not eligible", true, false, false, true, true, "false"},
        {"the helper has none", true, false, true, false, true, "false"},
        {"offline", true, false, true, true, false, "false"},
    };
    std::vector<std::string> toggles;
    qx::Node* listener = qx::Node::create();
    // The reference keeps the listener alive across the whole test. The observer is tied to it and
    // writes into a local vector, so it has to be removed before the test ends.
    listener->retain();
    qx::NotificationCenter::getInstance()->addObserver(listener, AdManager::kToggleEvent, [&](qx::Ref* object) {
        auto* text = dynamic_cast<qx::String*>(object);
        toggles.push_back(text ? text->getString() : "?");
    });
    const char* tools = "com/kestrova/quorvex/utils/Tools";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toggles.clear();
        // The manager can change this flag itself, as the failed load below shows, so every row
        // sets it anew.
        g_shouldNotifyCachedVideo = c.notify;
        g_fShouldDisplayVideoAds = c.videoAds;
        qxtest::setVideoAdPlayable(c.playable);
        qx::JniHelper::registerStandIn(tools, "isLowMemory", "()Z",
                                       [&c](const std::vector<qx::JniValue>&) { return qx::JniValue(c.lowMemory); });
        qx::JniHelper::registerStandIn(tools, "isConnectedToInternet", "()Z",
                                       [&c](const std::vector<qx::JniValue>&) { return qx::JniValue(c.online); });
        ads()->onCachedVideo(qx::String::create(kLobby));
        ads()->onCachedVideo(qx::String::create(AdManager::kPromoPlacement));  // only the lobby's is announced
        EXPECT_EQ(toggles, c.toggle ? std::vector<std::string>{c.toggle} : std::vector<std::string>{});
    }
    // A failed load hides the button only when the helper has no video either.
    g_shouldNotifyCachedVideo = false;
    toggles.clear();
    // Chartboost has lost its video but the helper can still play one, so the button stays.
    qxtest::setVideoAdPlayable(true);
    ads()->hideVideoBySource(kLobby, ChartboostAdNetwork::kName);
    EXPECT_TRUE(toggles.empty());
    qxtest::setVideoAdPlayable(false);
    ads()->hideVideoBySource(kLobby, ChartboostAdNetwork::kName);
    EXPECT_EQ(toggles, std::vector<std::string>{"false"});
    EXPECT_TRUE(g_shouldNotifyCachedVideo) << "the next cached video is announced";
    qx::NotificationCenter::getInstance()->removeAllObservers(listener);
    listener->release();
}

// ---- the reward ladder, the single count and pay ----------------------------------------------------

TEST_F(AdManagerTest, VideosInARowPayTheLadderAndAPayoutStartsItAgain) {
    qxtest::putWallet(1000.0, kGems, kBlackDiamonds);
    watchThroughHelper(3);
    // The three videos pay 100, 150 and 200, together 450. The last one carried two increments, 2
    // x 50 = 100 on top of the base, and a fourth would carry three: 100 + 150 = 250.
    EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), 450);
    EXPECT_EQ(ads()->getCurrentConsecutiveWatchedVideoAdsCount(), 3);
    EXPECT_EQ(ads()->getVideoAdCoinsAwardAmountForLastVideo(), 200);
    EXPECT_EQ(ads()->getVideoAdCoinsAwardAmountForNextVideo(), 250);
    EXPECT_EQ(ads()->getAdditionalCoinsAwardAmountForLastVideo(), 100);
    EXPECT_EQ(ads()->getAdditionalCoinsAwardAmountForNextVideo(), 150);
    EXPECT_EQ(postCount(AdManager::kSummaryPopupEvent), 3u);
    EXPECT_TRUE(
        logged("User finished watching the rewarded video ad and won 200 free coins for location "
               "'WatchVideoForFreeCoinsFromLobby'"));

    // The videos only add to the waiting sum; the wallet changes here, from 1000 to 1450. The
    // payout also clears the sum and the run, so the second call below adds 0.
    ads()->awardAccumulatedCoins();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1450.0);
    qxtest::expectWalletStored();
    EXPECT_EQ(postCount(AdManager::kShootCoinsEvent), 1u);
    EXPECT_TRUE(logged("backing up data after collecting rewarded video's reward"));
    EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), 0);
    EXPECT_EQ(ads()->getVideoAdCoinsAwardAmountForNextVideo(), 100) << "a new run";
    ads()->awardAccumulatedCoins();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1450.0) << "nothing is left to pay twice";
}

TEST_F(AdManagerTest, HugeFiguresStayWithinTheIntRangeAndAStoredNegativeSumReadsAsNothing) {
    struct Case {
        const char* what;
        int base;
        int increment;
        int storedSum;
        int videos;
        int sum;
        int next;
    };
    // Adding 1000 to INT_MAX - 500 stops at INT_MAX instead of wrapping. The stored -5000 is read
    // as 0, so one video makes 100. With the increment -200 the second video would pay 100 - 200 =
    // -100 and pays 0, so the sum stays 100 and the next amount is 0 too.
    const Case cases[] = {
        {"base and increment at the int's end", INT_MAX, INT_MAX, 0, 2, INT_MAX, INT_MAX},
        {"a sum near the end", 1000, 0, INT_MAX - 500, 1, INT_MAX, 1000},
        {"a stored negative sum", 100, 50, -5000, 1, 100, 150},
        {"a negative increment from an old verdict", 100, -200, 0, 2, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The length of the run goes with the manager, while the stored view count carries on from
        // row to row. The most is therefore raised to 100, far above the six videos of all rows,
        // so that it cannot interfere.
        AdManager::purgeSharedManager();
        AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(100);
        AppSettings::setWatchVideoForFreeCoinsWinningCoinsAmount(c.base);
        AppSettings::setConsecutiveAdsIncrementCoinsAmount(c.increment);
        AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(c.storedSum);
        watchThroughHelper(c.videos);
        EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), c.sum);
        EXPECT_EQ(ads()->getVideoAdCoinsAwardAmountForNextVideo(), c.next);
    }
}

// A lobby video counts once, however many reports of its end arrive.
TEST_F(AdManagerTest, ALobbyVideoCountsOnceWhateverReportsItsEnd) {
    // summaries stands for the summary pop-ups and for the stored view count alike, since a
    // counted video raises both by one.
    struct Case {
        const char* what;
        std::vector<std::string> reports;
        int summaries;
        int coins;
    };
    // Completion and close may be reported by several sources, and the reports after the counted
    // one must add nothing. A close with no completion before it, or a helper's close without
    // success, pays nothing. Two separate videos still count as two and pay 100 + 150 = 250.
    const Case cases[] = {
        {"the helper's close", {"helper"}, 1, 100},
        {"the helper's close, then a network's", {"helper", "close"}, 1, 100},
        {"a network's completion and close twice", {"complete", "close", "close"}, 1, 100},
        {"two sources complete, then one close", {"complete", "complete", "close"}, 1, 100},
        {"a Chartboost click, then the close", {"complete", "click", "close"}, 1, 100},
        {"a close without completion", {"close"}, 0, 0},
        {"the helper's close without success", {"helper-failed"}, 0, 0},
        {"two videos", {"helper", "play", "helper"}, 2, 250},
    };
    qxtest::setVideoAdPlayable(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdManager::purgeSharedManager();
        // The waiting sum and the view count are stored settings that survive the purge, so they
        // are cleared by hand. Posted events also add up over the rows, hence the comparison with
        // the count taken before.
        AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(0);
        AppSettings::setWatchVideoForFreeCoinsCurrentConsecutiveViews(0);
        const size_t summaries = postCount(AdManager::kSummaryPopupEvent);
        ASSERT_NE(ads()->playVideo(kLobby), 0);
        for (const std::string& report : c.reports) {
            if (report == "helper") helperCloses(true);
            if (report == "helper-failed") helperCloses(false);
            if (report == "play") ads()->playVideo(kLobby);
            if (report == "complete") ads()->onCompletedVideo(qx::String::create(kLobby));
            if (report == "close") ads()->onCloseVideoAd(qx::String::create(kLobby));
            if (report == "click") {
                // A click reaches the manager through the notification centre, not by a direct
                // call, with the location and the reporting network in a dictionary.
                qx::Dictionary* parameters = qx::Dictionary::create();
                parameters->setObject(qx::String::create(kLobby), "location");
                parameters->setObject(qx::String::create(ChartboostAdNetwork::kName), "source");
                qx::NotificationCenter::getInstance()->postNotification(AdManager::kDownloadNowEvent, parameters);
            }
        }
        EXPECT_EQ(postCount(AdManager::kSummaryPopupEvent), summaries + static_cast<size_t>(c.summaries));
        EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), c.coins);
        EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews(), c.summaries);
        // The mark that a lobby video was completed must be gone after every row, or a later close
        // could count a video that was not watched.
        EXPECT_FALSE(ads()->isLobbyVideoCompleted());
    }
}

TEST_F(AdManagerTest, PlayingPausesInterstitialsAndGoesThroughTheHelperOnlyWhenItHasAVideo) {
    auto played = [this] {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) count += call.methodName == "nativePlayVideoAd" ? 1 : 0;
        return count;
    };
    qxtest::setVideoAdPlayable(false);
    // 0 says that the helper had nothing to play. Interstitials are paused all the same, so the
    // pause does not prove that a video has started.
    EXPECT_EQ(ads()->playVideo(kLobby), 0);
    EXPECT_FALSE(ads()->getShouldShowInterstitials());
    EXPECT_EQ(played(), 0u);
    qxtest::setVideoAdPlayable(true);
    const size_t toggles = postCount(AdManager::kToggleEvent);
    EXPECT_NE(ads()->playVideo(AdManager::kPromoPlacement), 0);
    EXPECT_EQ(played(), 1u);
    EXPECT_EQ(postCount(AdManager::kToggleEvent), toggles + 1) << "the button goes while the video plays";
    const size_t offerCloses = postCount(AdManager::kPromoShootCoinsEvent);
    // The same helper callback serves both placements; what its close leads to depends on the
    // placement played last. Here it posts the offer's own event and leaves the lobby's sum alone.
    helperCloses(true);
    EXPECT_EQ(postCount(AdManager::kPromoShootCoinsEvent), offerCloses + 1) << "the offer's video closes as its own";
    EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), 0) << "an offer's video is not the lobby's";
    EXPECT_NE(ads()->playVideo(kLobby), 0);
    helperCloses(true);
    // 100 is the first step of the ladder, so the offer's video did not move the lobby's run
    // forward either.
    EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), 100) << "the lobby's video pays the lobby";
}

TEST_F(AdManagerTest, TheFramesAnnounceOnlyAChangeOfTheHelpersAnswer) {
    std::vector<std::string> toggles;
    qx::Node* listener = qx::Node::create();
    listener->retain();
    qx::NotificationCenter::getInstance()->addObserver(listener, AdManager::kToggleEvent, [&](qx::Ref* object) {
        auto* text = dynamic_cast<qx::String*>(object);
        toggles.push_back(text ? text->getString() : "?");
    });
    // The state before the first frame is "no video", so the first false is silent. After that
    // only the second, fourth and sixth frames differ from the one before, which gives "true",
    // "false", "true".
    for (bool playable : {false, true, true, false, false, true}) {
        qxtest::setVideoAdPlayable(playable);
        ads()->update(1.f / 60);
    }
    EXPECT_EQ(toggles, (std::vector<std::string>{"true", "false", "true"}));
    qx::NotificationCenter::getInstance()->removeAllObservers(listener);
    listener->release();
}

// ---- the ads verdict's video figures ----------------------------------------------------------------

TEST_F(AdManagerTest, AVerdictsFiguresBelowZeroKeepTheStoredOnes) {
    // The verdict comes in through the application, not the ad manager. Each figure is judged
    // alone: -1, -600 and -250 are refused and the values from SetUp stay at 3, 600 and 100, while
    // the valid 75 in the same reply replaces the 50.
    app()->responseShouldDisplayAds(HttpResponse::create(
        200,
        R"({"shoulddispads":false,"shoulddispvideoads":{"shouldDisplayVideoAds":true,"maxConsecutiveViews":-1,)"
        R"("delayInSecondsBetweenMaxConsecutiveViews":-600,"freeCoinsPerVideo":-250,"consecutiveAdsIncrement":75}})",
        "SHOULD_DISPLAY_ADS"));
    EXPECT_TRUE(g_fShouldDisplayVideoAds);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsMaxConsecutiveViews(), 3);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews(), 600);
    EXPECT_EQ(AppSettings::getWatchVideoForFreeCoinsWinningCoinsAmount(), 100);
    EXPECT_EQ(AppSettings::getConsecutiveAdsIncrementCoinsAmount(), 75);
    // A refused figure leaves a line in the log with its name and the value received.
    EXPECT_TRUE(logged("freeCoinsPerVideo below 0 (-250): the stored figure stays"));
}

}  // namespace
