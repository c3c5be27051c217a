// The two ad networks: the manager's requests reach the Java bridges (a missing method is "no ad"), and each
// Java callback is reported as analytics, notifications and calls of the manager's responders. The audience
// network maps locations to its placements and back, plays one video at a time, and caches again what closed
// and, every 1500 s, what is not playing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "social/AdManager.h"
#include "social/ChartboostAdNetwork.h"
#include "social/ChartboostManager.h"
#include "social/FBAudienceAdNetwork.h"
#include "social/FacebookAudienceManager.h"
#include "support/GameTest.h"

namespace {

using Args = std::vector<qx::JniValue>;

// The ad manager's side: each responder records "<responder> <text>".
class ResponderTarget : public qx::Ref {
public:
    void onSuccess(qx::Ref* o) { heard.push_back("success " + text(o)); }
    void onFail(qx::Ref* o) {
        // The failure responder owns one reference of its string.
        failureStringReferences = o ? o->getReferenceCount() : 0;
        // The text is read before the release below, because `o` must not be touched once this
        // responder has given its reference back.
        heard.push_back("fail " + text(o));
        // Gives back the handed-over reference, or the string would leak. A null argument skips
        // this and is recorded as "fail ?" with a count of 0.
        if (o) o->release();
    }
    void onCached(qx::Ref* o) { heard.push_back("cached " + text(o)); }
    // Unlike the other responders, this one gets a dictionary, with the keys "location" and
    // "source". A wrong type or a missing key shows as "?", so a mismatch appears in the
    // comparison instead of crashing the test.
    void onPlay(qx::Ref* o) {
        auto* d = dynamic_cast<qx::Dictionary*>(o);
        const qx::String* location = d ? d->valueForKey("location") : nullptr;
        const qx::String* source = d ? d->valueForKey("source") : nullptr;
        heard.push_back(std::string("play ") + (location ? location->getCString() : "?") + " from " +
                        (source ? source->getCString() : "?"));
    }
    void onCompleted(qx::Ref* o) { heard.push_back("completed " + text(o)); }
    void onClose(qx::Ref* o) { heard.push_back("close " + text(o)); }

    // A dynamic_cast of null gives null, so both a null object and one that is not a string read
    // as "?". An empty string stays empty, which lets a test tell "success " (empty location) from
    // "success ?" (no string).
    static std::string text(qx::Ref* o) {
        auto* s = dynamic_cast<qx::String*>(o);
        return s ? s->getCString() : "?";
    }
    std::vector<std::string> heard;
    // Overwritten by each failure, so it describes the last one. It is read before onFail releases
    // its reference.
    unsigned int failureStringReferences = 0;
};

// Makes either network with the same six responders. The selectors are passed by position and
// share one type, so swapping two would still compile and only show up as wrong words in `heard`.
// A caller that runs frames retains the result first, since the frame's pool drops its own
// reference.
template <typename Network>
Network* networkFor(ResponderTarget* target, const char* name) {
    return Network::createWithTarget(
        target, name, callfuncO_selector(ResponderTarget::onSuccess), callfuncO_selector(ResponderTarget::onFail),
        callfuncO_selector(ResponderTarget::onCached), callfuncO_selector(ResponderTarget::onPlay),
        callfuncO_selector(ResponderTarget::onCompleted), callfuncO_selector(ResponderTarget::onClose));
}

// Fixture for both networks: a fresh hand-over hub, one recording target, and the global video
// switch put back after each test.
class AdNetworksTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A hub made on this test's director, as the launch makes it, for the hand-overs to the game thread.
        TaskManager::purgeTaskManager();
        // Called for its effect: the purge above removed the old hub, and this call makes the new
        // one. It has to follow the base SetUp, which prepares the director.
        TaskManager::getTaskManager();
        // Created with `new`, so the fixture owns one reference and TearDown releases it.
        target = new ResponderTarget();
        // Some tests change this global switch. It is saved here so that the change does not leak
        // into the next test.
        savedVideoAds = g_fShouldDisplayVideoAds;
    }
    // Undoes SetUp while the base fixture is still up, so the base TearDown comes last.
    void TearDown() override {
        g_fShouldDisplayVideoAds = savedVideoAds;
        target->release();
        TaskManager::purgeTaskManager();
        GameTest::TearDown();
    }

    // Every method of a bridge class answered (the questions with `answer`).
    static void bridgeAnswers(const char* cls, bool answer) {
        for (const char* m : {"cacheInterstitial", "showInterstitial", "cacheRewardedVideo", "showRewardedVideo"}) {
            qx::JniHelper::registerStandIn(cls, m, "(Ljava/lang/String;)V", [](const Args&) { return qx::JniValue(); });
        }
        for (const char* m : {"hasRewardedVideo", "hasInterstitial"}) {
            qx::JniHelper::registerStandIn(cls, m, "(Ljava/lang/String;)Z",
                                           [answer](const Args&) { return qx::JniValue(answer); });
        }
    }
    // The text arguments of the calls of one bridge method, in order.
    std::vector<std::string> callsOf(const char* cls, const char* method) const {
        std::vector<std::string> out;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.className == cls && call.methodName == method) {
                out.push_back(call.args.empty() ? "" : call.args[0].asString());
            }
        }
        return out;
    }
    // The game thread's queue runs one hand-over a frame.
    void deliverHandOvers() { runFrames(12); }
    // Builds the exact text of an analytics log line, including the two spaces between the
    // brackets. Tag T with {"a":"b"} gives [eventTag: T]  [parameters: parameters={"a":"b"}].
    static std::string analytics(const std::string& tag, const std::string& parameters) {
        return "[eventTag: " + tag + "]  [parameters: parameters=" + parameters + "]";
    }

    ResponderTarget* target = nullptr;
    bool savedVideoAds = false;
};

TEST_F(AdNetworksTest, ChartboostCallbacksReportAndCallTheirResponders) {
    ChartboostAdNetwork* network = networkFor<ChartboostAdNetwork>(target, ChartboostAdNetwork::kName);
    ASSERT_NE(network, nullptr);
    EXPECT_FALSE(network->getInterstitialMark());
    const std::string lobby = AdManager::kLobbyPlacement;
    // Compared as text, so the key order matters: location first, then source.
    const std::string withSource = "{\"location\":\"" + lobby + "\",\"source\":\"Chartboost\"}";

    // One Java callback and all it should cause. `heard` is compared as the exact list, so an
    // empty one means that no responder may be called, while each of `logLines` only has to be
    // present.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> heard;
        std::vector<std::string> logLines;
        const char* notification;  // posted at once, or nullptr
    };
    const std::vector<Case> cases = {
        {"interstitial displayed",
         [&] { network->didDisplayInterstitial("UserLevelUp"); },
         {"success UserLevelUp"},
         {analytics("CHARTBOOST_INTERSTITIAL_DISPLAYED", "{\"location\":\"UserLevelUp\"}")},
         nullptr},
        {"interstitial clicked",
         [&] { network->didClickInterstitial("UserLevelUp"); },
         {},
         {analytics("CHARTBOOST_INTERSTITIAL_CLICKED", "{\"location\":\"UserLevelUp\"}")},
         nullptr},
        {"interstitial failed",
         [&] { network->didFailToLoadInterstitial("AppBecameActive", "TIMEOUT"); },
         {"fail AppBecameActive"},
         {"chartboost failed to load Interstitial with ErrorId: TIMEOUT"},
         nullptr},
        {"video cached",
         [&] { network->didCacheRewardedVideo(lobby); },
         {"cached " + lobby},
         {"Chartboost Rewarded Video ad cached for location: '" + lobby + "'"},
         nullptr},
        {"video displayed",
         [&] { network->didDisplayRewardedVideo(lobby); },
         {"play " + lobby + " from Chartboost"},
         {analytics("REWARD_VIDEO_STARTED", withSource),
          "Chartboost Rewarded Video ad started for location: '" + lobby + "'"},
         nullptr},
        {"video clicked",
         [&] { network->didClickRewardedVideo(lobby); },
         {},
         {analytics("REWARD_VIDEO_CLICKED", withSource),
          "user clicked on the Chartboost Rewarded Video ad for location: '" + lobby + "'"},
         "USER_CLICKED_ON_DOWNLOAD_NOW"},
        {"video completed", [&] { network->didCompleteRewardedVideo(lobby, 40); }, {"completed " + lobby}, {}, nullptr},
        {"video closed",
         [&] { network->didCloseRewardedVideo(lobby); },
         {"close " + lobby},
         {"User closed the Chartboost Rewarded Video ad after it ended", analytics("REWARD_VIDEO_ENDED", withSource)},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->heard.clear();
        // Counted before the call, so the check below measures this case's post alone. No frame
        // runs in between, which is what proves that the notification is posted at once and not
        // handed over.
        const size_t posts = c.notification ? postCount(c.notification) : 0;
        c.call();
        EXPECT_EQ(target->heard, c.heard);
        for (const std::string& line : c.logLines) EXPECT_TRUE(logged(line)) << line;
        if (c.notification) {
            EXPECT_EQ(postCount(c.notification), posts + 1) << "posted at once";
        }
    }
    EXPECT_TRUE(network->getInterstitialMark()) << "a displayed interstitial sets the mark";
    // The "interstitial failed" row is the one that reaches onFail. Its string had 2 references on
    // arrival; the responder released one and the pool's remains.
    EXPECT_EQ(target->failureStringReferences, 2u) << "the pool's and the one handed over";
}

TEST_F(AdNetworksTest, ChartboostRequestsGoToTheJavaBridge) {
    ChartboostAdNetwork* network = networkFor<ChartboostAdNetwork>(target, ChartboostAdNetwork::kName);
    const std::string lobby = AdManager::kLobbyPlacement;

    // Without the bridge: the questions answer false and a failed interstitial goes to the failure responder.
    EXPECT_FALSE(network->isVideoCachedInPlacement(lobby));
    EXPECT_FALSE(network->isInterstitialCachedInPlacement("UserLevelUp"));
    // The missing method is treated like a load failure: the error is logged and the location goes
    // to onFail, so the caller is not left waiting for a callback from Java.
    network->showInterstitial("UserLevelUp");
    EXPECT_TRUE(logged("Error in show chartboost interstitial"));
    EXPECT_EQ(target->heard, std::vector<std::string>{"fail UserLevelUp"});
    g_fShouldDisplayVideoAds = true;
    network->playVideo(AdManager::kPromoPlacement);
    EXPECT_TRUE(logged("Exception caught while calling chartboost showRewardedVideo for location " +
                       std::string(AdManager::kPromoPlacement)));

    bridgeAnswers(ChartboostManager::kClassName, true);
    // Drops the "fail UserLevelUp" of the first half, so the emptiness check below speaks only of
    // the request made with the bridge present.
    target->heard.clear();
    EXPECT_TRUE(network->isVideoCachedInPlacement(lobby));
    EXPECT_TRUE(network->isInterstitialCachedInPlacement("UserLevelUp"));
    network->showInterstitial("UserExitMachine");
    // A request that reaches Java calls no responder by itself; success is reported later, by
    // didDisplayInterstitial.
    EXPECT_TRUE(target->heard.empty());
    // Chartboost gets the location unchanged, while the audience network translates it into a
    // placement.
    network->cacheVideo(lobby);
    EXPECT_EQ(callsOf(ChartboostManager::kClassName, "cacheRewardedVideo"), std::vector<std::string>{lobby});

    // The lobby's video is not asked for while video ads are off; the promo's is.
    g_fShouldDisplayVideoAds = false;
    qx::JniHelper::clearCallRecord();
    network->playVideo(lobby);
    network->playVideo(AdManager::kPromoPlacement);
    EXPECT_EQ(callsOf(ChartboostManager::kClassName, "showRewardedVideo"),
              std::vector<std::string>{AdManager::kPromoPlacement});
    // This test calls playVideo three times, but two display requests are expected in the log.
    EXPECT_EQ(logCount("sent a display request for a Chartboost rewarded video ad for location "), 2u);
}

// "No ad to offer" leaves the lobby button alone; any other load failure lets the manager hide it.
TEST_F(AdNetworksTest, OnlyARealVideoLoadFailureHidesTheVideo) {
    ChartboostAdNetwork* chartboost = networkFor<ChartboostAdNetwork>(target, ChartboostAdNetwork::kName);
    FBAudienceAdNetwork* audience = networkFor<FBAudienceAdNetwork>(target, FBAudienceAdNetwork::kName);
    struct Case {
        AdNetwork* network;
        const char* error;
        bool hides;
    };
    // The match is exact and case-sensitive: "NO_AD_FOUND" keeps the button, "no_ad_found" counts
    // as a real failure. Each network has its own text for having no ad.
    const Case cases[] = {
        {chartboost, "NO_AD_FOUND", false}, {chartboost, "INTERNAL", true},    {chartboost, "no_ad_found", true},
        {audience, "No fill", false},       {audience, "Network error", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network->getNetworkName() + ": " + c.error);
        // Cases of the same network share this log line, so the difference to the earlier count is
        // checked: 1 when the video is hidden, 0 otherwise.
        const size_t hides = logCount("AdNetwork::hideVideoBySource - Lobby from " + c.network->getNetworkName());
        if (c.network == chartboost) {
            chartboost->didFailToLoadRewardedVideo("Lobby", c.error);
        } else {
            audience->didFailToLoadRewardedVideo("Lobby", c.error);
        }
        EXPECT_EQ(logCount("AdNetwork::hideVideoBySource - Lobby from " + c.network->getNetworkName()) - hides,
                  c.hides ? 1u : 0u);
        // A video that fails to load is not passed to onFail, unlike an interstitial.
        EXPECT_TRUE(target->heard.empty());
    }
}

TEST_F(AdNetworksTest, AudienceInterstitialCallbacksSpeakPlacements) {
    FBAudienceAdNetwork* network = networkFor<FBAudienceAdNetwork>(target, FBAudienceAdNetwork::kName);
    network->retain();  // frames run below
    bridgeAnswers(FacebookAudienceManager::kClassName, true);
    const std::string levelUp = FBAudienceAdNetwork::kLevelUpInterstitialPlacement;

    // For this network the logged impression takes the part of Chartboost's display callback: it
    // calls the success responder, with the placement turned back into its location.
    network->didLoggingImpressionInterstitial(levelUp);
    network->didClickInterstitial(levelUp);
    network->didFailToLoadInterstitial(FBAudienceAdNetwork::kExitMachineInterstitialPlacement, "No fill");
    // A placement outside the table is an empty location.
    network->didLoggingImpressionInterstitial("123_456");
    EXPECT_EQ(target->heard, (std::vector<std::string>{"success UserLevelUp", "fail UserExitMachine", "success "}));
    EXPECT_TRUE(logged(analytics("FB_AUDIENCE_INTERSTITIAL_DISPLAYED", "{\"location\":\"UserLevelUp\"}")));
    EXPECT_TRUE(logged(analytics("FB_AUDIENCE_INTERSTITIAL_CLICKED", "{\"location\":\"UserLevelUp\"}")));
    EXPECT_TRUE(logged("FBInterstitial, Error No fill"));

    // The dismissal of one of the three interstitials loads the next one of that placement; others load nothing.
    struct Dismissal {
        std::string placement;
        bool loadsNext;
    };
    const Dismissal dismissals[] = {
        {levelUp, true},
        {FBAudienceAdNetwork::kAppBecameActiveInterstitialPlacement, true},
        {FBAudienceAdNetwork::kExitMachineInterstitialPlacement, true},
        {FBAudienceAdNetwork::kLobbyVideoPlacement, false},
        {"123_456", false},
    };
    for (const Dismissal& d : dismissals) {
        SCOPED_TRACE(d.placement);
        qx::JniHelper::clearCallRecord();
        const size_t closed = postCount("FB_INTERSTITIAL_AD_CLOSED");
        network->didDismissInterstitial(d.placement);
        // Checked before any frame runs: the next load is requested inside the callback itself,
        // while the closing notification needs the frames below.
        EXPECT_EQ(callsOf(FacebookAudienceManager::kClassName, "cacheInterstitial"),
                  d.loadsNext ? std::vector<std::string>{d.placement} : std::vector<std::string>{});
        deliverHandOvers();
        EXPECT_EQ(postCount("FB_INTERSTITIAL_AD_CLOSED"), closed + 1) << "handed to a later frame";
    }
    EXPECT_GE(postCount("FB_INTERSTITIAL_USER_SEES_AD"), 2u);

    // Requests: a known location's placement; an interstitial for an unknown one sends an empty placement.
    qx::JniHelper::clearCallRecord();
    network->showInterstitial("AppBecameActive");
    network->showInterstitial("Somewhere");
    EXPECT_EQ(callsOf(FacebookAudienceManager::kClassName, "showInterstitial"),
              (std::vector<std::string>{FBAudienceAdNetwork::kAppBecameActiveInterstitialPlacement, ""}));
    EXPECT_TRUE(logged(
        analytics("FB_AUDIENCE_INTERSTITIAL_CALLED", "{\"location\":\"Somewhere\",\"source\":\"FacebookAudience\"}")));
    network->loadFBInterstitialsInAllPlacements();
    // Loading for an unknown location sends nothing, so the list below holds just the three from
    // the call above. Showing one, as checked before, does send an empty placement.
    network->loadFBInterstitialWithPlacement("Somewhere");
    EXPECT_EQ(callsOf(FacebookAudienceManager::kClassName, "cacheInterstitial"),
              (std::vector<std::string>{levelUp, FBAudienceAdNetwork::kExitMachineInterstitialPlacement,
                                        FBAudienceAdNetwork::kAppBecameActiveInterstitialPlacement}));
    network->release();
}

TEST_F(AdNetworksTest, AudienceVideosPlayOneAtATimeAndAreCachedAgain) {
    // Must come before the network is made, because creation already asks for the three videos and
    // those requests need a bridge to arrive at.
    bridgeAnswers(FacebookAudienceManager::kClassName, true);
    FBAudienceAdNetwork* network = networkFor<FBAudienceAdNetwork>(target, FBAudienceAdNetwork::kName);
    // The frames run below drain the pool, so the test keeps its own reference until the release
    // near the end.
    network->retain();
    const std::vector<std::string> threeVideos = {FBAudienceAdNetwork::kLobbyVideoPlacement,
                                                  FBAudienceAdNetwork::kPromoVideoPlacement,
                                                  FBAudienceAdNetwork::kInteractivePromoVideoPlacement};
    EXPECT_EQ(callsOf(FacebookAudienceManager::kClassName, "cacheRewardedVideo"), threeVideos) << "at creation";
    const std::string lobby = AdManager::kLobbyPlacement;
    EXPECT_TRUE(network->isVideoCachedInPlacement(lobby));
    EXPECT_FALSE(network->isVideoCachedInPlacement("UserLevelUp")) << "not a video location";

    qx::JniHelper::clearCallRecord();
    network->playVideo(lobby);
    // The video callbacks take locations, while the interstitial callbacks of this network take
    // placements.
    network->didDisplayRewardedVideo(lobby);
    EXPECT_TRUE(network->isVideoPlaying());
    const size_t called = logCount("REWARD_VIDEO_CALLED");
    network->playVideo(AdManager::kPromoPlacement);
    EXPECT_EQ(logCount("REWARD_VIDEO_CALLED"), called) << "nothing while a video is on screen";
    EXPECT_EQ(callsOf(FacebookAudienceManager::kClassName, "showRewardedVideo"),
              std::vector<std::string>{FBAudienceAdNetwork::kLobbyVideoPlacement});

    // The periodic re-cache skips while the video plays.
    network->cacheNewAds(FBAudienceAdNetwork::kRecacheInterval);
    EXPECT_TRUE(logged("Caching new Facebook Audience ads..."));
    EXPECT_TRUE(callsOf(FacebookAudienceManager::kClassName, "cacheRewardedVideo").empty());

    network->didCompleteRewardedVideo(lobby);
    network->didCloseRewardedVideo(lobby);
    EXPECT_FALSE(network->isVideoPlaying());
    EXPECT_EQ(target->heard, (std::vector<std::string>{"play " + lobby + " from FacebookAudience", "completed " + lobby,
                                                       "close " + lobby}));
    EXPECT_TRUE(
        logged(analytics("REWARD_VIDEO_ENDED", "{\"location\":\"" + lobby + "\",\"source\":\"FacebookAudience\"}")));
    EXPECT_TRUE(callsOf(FacebookAudienceManager::kClassName, "cacheRewardedVideo").empty()) << "not at once";
    deliverHandOvers();
    // Closing caches only the placement that was just used, not all three.
    EXPECT_EQ(callsOf(FacebookAudienceManager::kClassName, "cacheRewardedVideo"),
              std::vector<std::string>{FBAudienceAdNetwork::kLobbyVideoPlacement});

    // Every 1500 s on the scheduler, the three videos again once none plays.
    qx::JniHelper::clearCallRecord();
    // 1501 s is past one interval but short of two, so the three videos are requested once, not
    // twice.
    advanceSeconds(FBAudienceAdNetwork::kRecacheInterval + 1.0, 5.0f);
    EXPECT_EQ(callsOf(FacebookAudienceManager::kClassName, "cacheRewardedVideo"), threeVideos);

    // Once the network is gone, neither its schedule nor its observer reaches it.
    network->release();
    runFrames(1);
    qx::JniHelper::clearCallRecord();
    // Posts by hand the event that a closed video causes. An observer left registered would react
    // to it, and a schedule left running would fire in the 1501 s below; the one empty list at the
    // end rules out both.
    qx::NotificationCenter::getInstance()->postNotification(FBAudienceAdNetwork::kVideoClosedEvent,
                                                            qx::String::create(lobby));
    advanceSeconds(FBAudienceAdNetwork::kRecacheInterval + 1.0, 5.0f);
    EXPECT_TRUE(callsOf(FacebookAudienceManager::kClassName, "cacheRewardedVideo").empty());
}

TEST_F(AdNetworksTest, AMissingAudienceBridgeIsNoAd) {
    FBAudienceAdNetwork* network = networkFor<FBAudienceAdNetwork>(target, FBAudienceAdNetwork::kName);
    EXPECT_FALSE(network->isVideoCachedInPlacement(AdManager::kLobbyPlacement));
    EXPECT_TRUE(logged("FacebookAudienceManager::hasRewardedVideo - ---JNI METHOD NOT FOUND---"));
    EXPECT_TRUE(logged("FacebookAudienceManager::cacheRewardedVideo - ---JNI METHOD NOT FOUND---"));
    // A network without a target calls no responder.
    ChartboostAdNetwork* untargeted = ChartboostAdNetwork::create();
    untargeted->didDisplayInterstitial("UserLevelUp");
    untargeted->didFailToLoadInterstitial("UserLevelUp", "x");
    // The mark is set whether or not there is a responder to tell.
    EXPECT_TRUE(untargeted->getInterstitialMark());
    EXPECT_TRUE(target->heard.empty());
}

}  // namespace
