// The loading scene: its hand-off delays toward the lobby, the login-service question (asked of the local
// game server) with its 10 s time-out, the service's replies, the login splash and its choices, the
// hand-over dictionary, and its picture. Time is the director's deterministic clock; unless a case says
// otherwise the server holds its answer to the login service back, as a silent service would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/LoadingLayer.h"
#include "base/Director.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Number.h"
#include "data/Values.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "renderer/Image.h"
#include "renderer/ScreenCapture.h"
#include "renderer/TextureCache.h"
#include "social/FacebookLoginService.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "store/FacebookLoginLayer.h"
#include "support/PackageWithoutPictures.h"
#include "support/ScreenPictures.h"

namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
// Logged when the layer moves to the lobby. Tests count this line to prove that the move happens
// once, so it must match the layer's text exactly.
constexpr const char* kHandOffLine = "LoadingLayer::goToSelectThemeScreenWithFirstExperienceFlag - to the lobby";
// Names the endpoint both when a reply is set on the local server and when its requests are
// counted.
constexpr const char* kService = "facebookloginservice.php";

// A reply of the login service with the prize it stores and both of its flags.
std::string serviceReply(bool display, bool connectedInThePast = false, int prize = 5000) {
    return std::string("{\"display_facebook_login\":") + (display ? "true" : "false") +
           ",\"user_connected_in_the_past\":" + (connectedInThePast ? "true" : "false") +
           ",\"prize\":" + std::to_string(prize) + "}";
}

// Runs the real loading scene against a local server and a stepped clock. Tests set the launch
// flags first, then start the scene, then move time on through the helpers.
class LoadingLayerTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(startServer());
        // This is the default for every test here. A test that wants a real answer over the
        // network replaces it before the scene starts.
        server.on(kService, qxtest::LocalGameServer::Reply::delayed(serviceReply(false), 60000));
        // These flags are static and would otherwise carry over from the previous test. Above all,
        // runUntilHandOff takes a true didLaunchFirstExperience as the hand-off.
        LoadingLayer::didLaunchFirstExperience = false;
        LoadingLayer::f_shouldGrantFacebookLoginGift = false;
        // The manager is a singleton, so a callback still pending from an earlier test is dropped
        // here.
        FacebookManager::getInstance()->cancelCallback();
        auto text = [](const std::string& value) {
            return [value](const std::vector<qx::JniValue>&) { return qx::JniValue(value); };
        };
        qx::JniHelper::registerStandIn(kTools, "getVersionName", "()Ljava/lang/String;", text("2.20"));
        // Reads the member at each call, so a test can still go online after SetUp, as long as it
        // does so before the scene asks.
        qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        app = new GameApplication();
        app->launch().highResolutionAssets = true;
        qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
        // The package's pictures are listed in its manifest and drawn as placeholders.
        qx::FileUtils::getInstance()->setPlaceholderMode(true);
        setFrame(1920.f, 1080.f);
    }

    // Undoes SetUp in reverse: first the callback that could still reach a layer, then the
    // application, and the base fixture last.
    void TearDown() override {
        FacebookManager::getInstance()->cancelCallback();
        delete app;
        app = nullptr;
        NetTest::TearDown();
    }

    // Finds the layer by its tag and not by its place among the children. The checks do not stop
    // the test, so a caller that cannot go on with a null layer must assert on it.
    LoadingLayer* startLoading() {
        qx::Scene* scene = LoadingLayer::scene();
        EXPECT_NE(scene, nullptr);
        qx::Director::getInstance()->runWithScene(scene);
        auto* layer = dynamic_cast<LoadingLayer*>(scene->getChildByTag(LoadingLayer::kLayerTag));
        EXPECT_NE(layer, nullptr);
        return layer;
    }

    // Runs frames until the move to the lobby begins; the clock's time then, or -1 past the limit.
    double runUntilHandOff(double limit) {
        // The result is the director's total time, not the time since the call, so callers
        // subtract their own starting point. The limit is on the same clock. It is tested before
        // each frame, so the last frame may end slightly past it.
        qx::Director* director = qx::Director::getInstance();
        while (director->getTotalTime() <= limit) {
            advance();
            if (LoadingLayer::didLaunchFirstExperience) return director->getTotalTime();
        }
        return -1.0;
    }

    // The lobby once the fade has ended, else nullptr.
    StageSelectLayer* runningLobby() const {
        // While the fade runs, the running scene is the transition itself. That is why a null
        // result just after the hand-off is expected and tests advance 0.3 s before asking again.
        qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
        if (!scene || dynamic_cast<qx::TransitionScene*>(scene) || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<StageSelectLayer*>(scene->getChildren().front());
    }

    // Searches the direct children of the running scene, where the splash is added beside the
    // loading layer.
    FacebookLoginLayer* shownSplash() const {
        qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (qx::Node* child : scene->getChildren()) {
            if (auto* splash = dynamic_cast<FacebookLoginLayer*>(child)) return splash;
        }
        return nullptr;
    }

    // A returning player who never connected, online: the login service is asked.
    LoadingLayer* startReturningPlayerCheck() {
        // Both settings decide whether the service is asked, so they have to be in place before
        // the scene is built. The pending callback then proves that it was asked.
        online = true;
        app->launch().firstRunEver = false;
        LoadingLayer* layer = startLoading();
        EXPECT_TRUE(FacebookManager::getInstance()->hasPendingCallback());
        return layer;
    }

    // The login service's reply, replayed to it while the server still holds its own answer back.
    static void answerService(bool display) {
        // Goes straight to the service's reply handler without the network, so the test picks the
        // exact frame in which the answer arrives.
        FacebookManager::getInstance()->getLoginService()->responsePollServer(
            HttpResponse::create(200, serviceReply(display), FacebookLoginService::kReplyTag));
    }

    // Shows the login splash: the service says yes, the splash follows 0.1 s later.
    FacebookLoginLayer* showSplash(LoadingLayer* layer) {
        // At 60 frames a second 0.1 s is six frames. After three frames (0.05 s) the splash must
        // not be there yet, and after eight (0.13 s) it must be.
        answerService(true);
        runFrames(3);
        EXPECT_EQ(shownSplash(), nullptr) << "the splash waits 0.1 s";
        runFrames(5);
        FacebookLoginLayer* splash = shownSplash();
        EXPECT_NE(splash, nullptr);
        // The loading label has to make way for the splash, but it is hidden and not removed.
        EXPECT_TRUE(layer->getLoadingLabel() && !layer->getLoadingLabel()->isVisible());
        return splash;
    }

    // Two and a half frames, about 0.04 s. The half keeps rounding of the clock from deciding a
    // comparison.
    static constexpr double kFrameTolerance = 2.5 / 60.0;
    // A tap takes two frames; a move without delay starts in the frame after.
    static constexpr double kAtOnce = 4.5 / 60.0;
    // Owned by the fixture: made in SetUp and deleted in TearDown.
    GameApplication* app = nullptr;
    // Offline by default, so a test that only calls startLoading does not ask the service and
    // reaches the lobby after 1 s.
    bool online = false;
};

// One launch and the delay in seconds it should lead to. The text in what also becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct DelayCase {
    const char* what;
    bool firstRun;
    bool online;
    bool connectedBefore;
    double delay;
};

class LoadingLayerDelayTest : public LoadingLayerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(LoadingLayerDelayTest, TheLobbyFollowsAfterItsDelayWithTheHandOver) {
    const DelayCase& c = GetParam();
    online = c.online;
    app->launch().firstRunEver = c.firstRun;
    // With this key set, even an online returning player is not asked to log in, which the case
    // ReturningConnectedBefore relies on.
    qx::KeyValueStore::getInstance()->setBoolForKey("didUserConnectToFacebook", c.connectedBefore);
    // Stored ahead because no service is asked in these cases: the lobby must still receive the
    // 5000 through the hand-over.
    qx::KeyValueStore::getInstance()->setLongForKey("facebook_login_prize_from_server", 5000);
    startLoading();

    EXPECT_FALSE(logged("FacebookManager::pollServiceServer")) << "no login check";
    // The limit only has to lie beyond the longest delay in the table, 5 s.
    const double handOff = runUntilHandOff(12.0);
    EXPECT_NEAR(handOff, c.delay, kFrameTolerance);
    // Set for a real first run only, unlike the flag given to the lobby further down.
    EXPECT_EQ(app->launch().fireFirstExperienceInMachine, c.firstRun);
    EXPECT_EQ(logCount("AnalyticX::sendToAnalytic - [eventTag: FIRST_RUN_EXPERIENCE]"), c.firstRun ? 1u : 0u);
    if (c.firstRun) {
        EXPECT_TRUE(logged("parameters={\"experienceType\":\"full\"}"));
    }

    // The fade has just begun, so the transition is still the running scene and no lobby is found.
    EXPECT_EQ(runningLobby(), nullptr) << "the fade takes 0.25 s";
    advanceSeconds(0.3);
    StageSelectLayer* lobby = runningLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(StageSelectLayer::Instance(), lobby);
    // The lobby is told 1 in all the cases, returning players included.
    EXPECT_TRUE(logged("StageSelectLayer::sceneWithDictionary - first experience 1"));
    EXPECT_FALSE(lobby->shouldGrantFacebookGift());
    EXPECT_EQ(lobby->getFacebookLoginPrize(), 5000);
    EXPECT_EQ(logCount(kHandOffLine), 1u);
}

// Of these launches only a first run that is online waits 5 s. The others, which also ask no
// service, wait the default 1 s.
INSTANTIATE_TEST_SUITE_P(Delays, LoadingLayerDelayTest,
                         ::testing::Values(DelayCase{"FirstRunOnline", true, true, false, 5.0},
                                           DelayCase{"FirstRunOffline", true, false, false, 1.0},
                                           DelayCase{"ReturningConnectedBefore", false, true, true, 1.0},
                                           DelayCase{"ReturningOffline", false, false, false, 1.0}),
                         [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.what); });

// The question goes to the game server; its reply, or its failure, moves the player on at once instead of
// after the 10 s time-out.
TEST_F(LoadingLayerTest, TheLoginServiceIsAskedAndItsReplyLeadsOnWellBeforeTheTimeOut) {
    // In answered, false means that the layer ends its check with no answer at all, as it does
    // after a time-out. The prize expected then is the 0 stored before the case.
    const struct {
        const char* what;
        int status;
        std::string body;
        bool answered;
        bool splash;
        int64_t storedPrize;
    } cases[] = {
        {"no splash", 200, serviceReply(false, false, 7000), true, false, 7000},
        {"the splash", 200, serviceReply(true, false, 7000), true, true, 7000},
        {"a failed request", 500, serviceReply(true), false, false, 0},
        {"a body that is not JSON", 200, "<html>busy</html>", false, false, 0},
        {"a flag as text", 200, R"({"display_facebook_login":"true","user_connected_in_the_past":false,"prize":5000})",
         false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a launch of its own within one test, so the scene, the frame, the static
        // flag, the stored prize and the server's request list are all put back first.
        qx::Director::getInstance()->reset();
        setFrame(1920.f, 1080.f);
        LoadingLayer::didLaunchFirstExperience = false;
        qx::KeyValueStore::getInstance()->setLongForKey(FacebookLoginService::kPrizeKey, 0);
        server.clearRequests();
        // Replaces the held-back reply from SetUp, and has to come before the scene sends its
        // request.
        server.on(kService, qxtest::LocalGameServer::Reply::json(c.body, c.status));
        // Differs from the level 1 the game starts with, so finding 17 in the request shows that
        // the current level is sent.
        g_nLevel = 17;

        // The log keeps growing across the cases, so only the difference from this count belongs
        // to the current one.
        const size_t unanswered = logCount("LoadingLayer::facebookLoginProcessEnd - answer none");
        LoadingLayer* layer = startReturningPlayerCheck();
        const double askedAt = qx::Director::getInstance()->getTotalTime();
        // The reply comes over a real connection, so the number of frames it takes is not fixed.
        // The test waits for the event and then only checks an upper bound.
        ASSERT_TRUE(advanceUntil([&] { return layer->isLoginProcessEnded(); }));
        const double answeredAt = qx::Director::getInstance()->getTotalTime();
        // Half the 10 s time-out, which leaves room for a slow machine and still tells an answer
        // from a time-out.
        EXPECT_LT(answeredAt - askedAt, 5.0) << "answered, not timed out";
        ASSERT_EQ(server.requestCount(kService), 1u);
        EXPECT_EQ(server.requestsTo(kService).at(0).field("level"), "17") << "the common request fields";
        EXPECT_EQ(qx::KeyValueStore::getInstance()->getLongForKey(FacebookLoginService::kPrizeKey, -1), c.storedPrize);
        EXPECT_EQ(logCount("LoadingLayer::facebookLoginProcessEnd - answer none") - unanswered, c.answered ? 0u : 1u);
        if (c.splash) {
            // Eight frames are 0.13 s, just past the 0.1 s the splash waits.
            runFrames(8);
            EXPECT_NE(shownSplash(), nullptr);
            EXPECT_FALSE(LoadingLayer::didLaunchFirstExperience) << "the splash waits for the player";
        } else {
            // The usual 1 s delay counts from the answer, and a failed request gets the same delay
            // as a plain no.
            EXPECT_NEAR(runUntilHandOff(answeredAt + 3.0) - answeredAt, 1.0, kFrameTolerance);
            EXPECT_EQ(shownSplash(), nullptr);
        }
    }
}

// What the login service hands its callback.
class ServiceAnswer : public qx::Ref {
public:
    // A null answer, which the service passes on failure, leaves received false and the other
    // fields at their defaults. A flag that is absent or not a boolean reads as false, and an
    // absent prize as -1.
    void onAnswer(qx::Ref* answer) {
        ++calls;
        auto* dictionary = dynamic_cast<qx::Dictionary*>(answer);
        received = dictionary != nullptr;
        if (!dictionary) return;
        auto flag = [dictionary](const char* key) {
            auto* value = dynamic_cast<qx::Bool*>(dictionary->objectForKey(key));
            return value && value->getValue();
        };
        display = flag("display_facebook_login");
        connectedInThePast = flag("user_connected_in_the_past");
        auto* prizeValue = dynamic_cast<qx::Number*>(dictionary->objectForKey("prize"));
        prize = prizeValue ? prizeValue->getLongValue() : -1;
    }
    // Counted and not just noted, so that a second call would show.
    int calls = 0;
    bool received = false;
    bool display = false;
    bool connectedInThePast = false;
    int64_t prize = -1;
};

// Feeds replies directly to a new service for each row, with no server or layer involved. The rows
// separate three outcomes: everything taken, only the prize stored, and the whole reply refused.
TEST_F(LoadingLayerTest, TheLoginServiceReadsItsReplyByItsTable) {
    const struct {
        const char* what;
        int status;
        const char* body;
        bool answered;
        bool display;
        bool connectedInThePast;
        // The prize as handed to the callback, compared only when there was an answer. It can
        // differ from the stored one: with one flag missing the callback gets 0 while 300 is
        // stored.
        int64_t prize;
        int64_t stored;
    } cases[] = {
        {"the offer", 200, R"({"display_facebook_login":true,"user_connected_in_the_past":false,"prize":5000})", true,
         true, false, 5000, 5000},
        {"connected before", 200, R"({"display_facebook_login":false,"user_connected_in_the_past":true,"prize":0})",
         true, false, true, 0, 0},
        {"a fraction of a coin is cut", 200,
         R"({"display_facebook_login":true,"user_connected_in_the_past":false,"prize":12.9})", true, true, false, 12,
         12},
        // Without a prize nothing is taken: the service's previous values (none yet) answer.
        {"no prize", 200, R"({"display_facebook_login":true,"user_connected_in_the_past":false})", true, false, false,
         0, 111},
        {"a null prize", 200, R"({"display_facebook_login":true,"user_connected_in_the_past":false,"prize":null})",
         true, false, false, 0, 111},
        // A prize without both flags is stored, but the flags are not taken.
        {"one flag missing", 200, R"({"display_facebook_login":true,"prize":300})", true, false, false, 0, 300},
        {"a flag that is {}", 200, R"({"display_facebook_login":true,"user_connected_in_the_past":{},"prize":300})",
         true, false, false, 0, 300},
        {"a flag as text", 200, R"({"display_facebook_login":"true","user_connected_in_the_past":false,"prize":5000})",
         false, false, false, 0, 111},
        {"a prize as text", 200, R"({"display_facebook_login":true,"user_connected_in_the_past":false,"prize":"5000"})",
         false, false, false, 0, 111},
        {"a negative prize", 200, R"({"display_facebook_login":true,"user_connected_in_the_past":false,"prize":-5})",
         false, false, false, 0, 111},
        {"a prize beyond 64 bits", 200,
         R"({"display_facebook_login":true,"user_connected_in_the_past":false,"prize":1e30})", false, false, false, 0,
         111},
        {"an array", 200, "[true,false,5000]", false, false, false, 0, 111},
        {"not JSON", 200, "{\"display_facebook_login\":tr", false, false, false, 0, 111},
        {"status 500", 500, R"({"display_facebook_login":true,"user_connected_in_the_past":false,"prize":5000})", false,
         false, false, 0, 111},
    };
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No reply in the table brings 111, so finding it afterwards means that the stored prize
        // was not touched.
        store->setLongForKey(FacebookLoginService::kPrizeKey, 111);
        // A new service for each row, so no row sees the values taken from the reply before it.
        qx::RefPtr<FacebookLoginService> service(FacebookLoginService::create());
        qx::RefPtr<ServiceAnswer> answer(new ServiceAnswer());
        // The new object starts with one reference and the pointer has added its own. Dropping the
        // first leaves the pointer as sole owner; doing so before the pointer holds it would
        // destroy the object.
        answer->release();
        service->setOnResponseCallback(callfuncO_selector(ServiceAnswer::onAnswer), answer.get());
        service->responsePollServer(HttpResponse::create(c.status, c.body, FacebookLoginService::kReplyTag));
        // The callback comes within the call above, and it comes for refused replies too: whoever
        // waits is told in either case.
        ASSERT_EQ(answer->calls, 1);
        EXPECT_EQ(answer->received, c.answered);
        EXPECT_EQ(answer->display, c.display);
        EXPECT_EQ(answer->connectedInThePast, c.connectedInThePast);
        if (c.answered) {
            EXPECT_EQ(answer->prize, c.prize);
        }
        EXPECT_EQ(service->getDisplayLogin(), c.display);
        EXPECT_EQ(store->getLongForKey(FacebookLoginService::kPrizeKey, -1), c.stored);
        EXPECT_EQ(service->getResponseTarget(), nullptr) << "the callback is called once";
    }

    // A failure after an offer takes the offer back; the prize it brought stays.
    qx::RefPtr<FacebookLoginService> service(FacebookLoginService::create());
    // No callback is set on this service. Its replies are still read, so the getters and the store
    // are checked directly, and both replies go to the same object to show what the second one
    // changes.
    service->responsePollServer(HttpResponse::create(200, serviceReply(true, false, 900), "T"));
    EXPECT_TRUE(service->getDisplayLogin());
    service->responsePollServer(HttpResponse::create(200, "", "T"));
    EXPECT_FALSE(service->getDisplayLogin());
    EXPECT_EQ(service->getPrize(), 900);
    EXPECT_EQ(store->getLongForKey(FacebookLoginService::kPrizeKey, -1), 900);
}

TEST_F(LoadingLayerTest, AServiceThatSaysNoLeadsToTheLobbyAfterTheDefaultDelay) {
    startReturningPlayerCheck();
    advanceSeconds(2.0);
    // Two seconds are longer than the 1 s default delay, so the layer is really waiting for the
    // service and not just for its own timer.
    EXPECT_FALSE(LoadingLayer::didLaunchFirstExperience) << "waiting for the service";
    answerService(false);
    EXPECT_FALSE(FacebookManager::getInstance()->hasPendingCallback());
    const double answeredAt = qx::Director::getInstance()->getTotalTime();
    // Measured from the answer: an answer at 2 s puts the hand-off near 3 s.
    EXPECT_NEAR(runUntilHandOff(12.0) - answeredAt, 1.0, kFrameTolerance);
    EXPECT_EQ(shownSplash(), nullptr);
    EXPECT_FALSE(logged("LoadingLayer::facebookLoginProcessEnd - answer none"));
}

TEST_F(LoadingLayerTest, ASilentServiceTimesOutAfterTenSecondsAndALateAnswerChangesNothing) {
    LoadingLayer* layer = startReturningPlayerCheck();
    // The two steps bracket the limit: still waiting at 9.9 s, ended at 10.1 s.
    advanceSeconds(9.9);
    EXPECT_FALSE(layer->isLoginProcessEnded());
    advanceSeconds(0.2);
    EXPECT_TRUE(layer->isLoginProcessEnded());
    EXPECT_TRUE(logged("LoadingLayer::facebookLoginProcessEnd - answer none"));
    EXPECT_FALSE(FacebookManager::getInstance()->hasPendingCallback());

    answerService(true);  // too late
    EXPECT_TRUE(logged("FacebookLoginService::callbackResponse - nobody is waiting"));
    // The 10 s time-out plus the default 1 s. The late answer neither restarts the delay nor cuts
    // it short.
    EXPECT_NEAR(runUntilHandOff(15.0), 11.0, kFrameTolerance);
    EXPECT_EQ(shownSplash(), nullptr);
    advanceSeconds(0.3);
    ASSERT_NE(runningLobby(), nullptr);
    // The late answer must not cause a second move either.
    EXPECT_EQ(logCount(kHandOffLine), 1u);
}

TEST_F(LoadingLayerTest, ContinuingAsGuestOnTheSplashGoesToTheLobbyAtOnce) {
    LoadingLayer* layer = startReturningPlayerCheck();
    FacebookLoginLayer* splash = showSplash(layer);
    ASSERT_NE(splash, nullptr);
    // Longer than the default delay, so a hand-off timer left running behind the splash would show
    // here.
    advanceSeconds(3.0);
    EXPECT_FALSE(LoadingLayer::didLaunchFirstExperience) << "the splash waits for the player";

    // The player's touch, through the dispatcher, on the splash's guest button.
    qx::MenuItem* guest = splash->getGuestButton();
    const double tappedAt = qx::Director::getInstance()->getTotalTime();
    // A node's position is in its parent's coordinates, so the parent does the conversion to the
    // screen point.
    tap(guest->getParent()->convertToWorldSpace(guest->getPosition()));
    // The time was read before the tap, so the frames the tap itself takes are part of the
    // allowance of 4.5 frames (0.075 s).
    EXPECT_LE(runUntilHandOff(20.0) - tappedAt, kAtOnce);
    EXPECT_EQ(layer->getDelayBeforeLobby(), 0.f);  // the layer lives until the fade ends
    advanceSeconds(0.3);
    StageSelectLayer* lobby = runningLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->shouldGrantFacebookGift());
}

// The answer that shows the login splash has its buttons and caption font decoded on the workers during the
// 0.1 s before it: the frame that shows the splash, and the next that draws it, decode none of them.
TEST_F(LoadingLayerTest, TheLoginSplashIsShownWithoutDecodingItsPictures) {
    LoadingLayer* layer = startReturningPlayerCheck();
    ASSERT_NE(layer, nullptr);
    advance();
    // Pictures still cached from before would hide a missing decode ahead, so those that no node
    // uses are dropped before counting.
    dropPicturesNoNodeHolds();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Read after the cache is cleared and before the answer, so it covers everything from the
    // answer to the first drawing of the splash.
    const uint64_t decodes = cache->decodesInPlace();
    answerService(true);
    // The stepped clock can pass 0.1 s in almost no real time, so without this wait the splash
    // could be built before the workers are done.
    cache->waitForAsyncLoads();  // as the host does between frames
    runFrames(8);
    FacebookLoginLayer* splash = shownSplash();
    ASSERT_NE(splash, nullptr);
    // One more frame draws the splash, which would reveal a picture decoded only when it is first
    // drawn.
    advance();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    // Keeps the declared list complete: a picture added to the splash but not to pictures() is
    // named here.
    EXPECT_EQ(qxtest::undeclaredPictures(splash, FacebookLoginLayer::pictures()), std::vector<std::string>());
}

TEST_F(LoadingLayerTest, ConnectingWithoutTheSocialNetworkGoesToTheLobbyAtOnce) {
    LoadingLayer* layer = startReturningPlayerCheck();
    FacebookLoginLayer* splash = showSplash(layer);
    ASSERT_NE(splash, nullptr);
    qx::MenuItem* connect = splash->getConnectButton();
    const double tappedAt = qx::Director::getInstance()->getTotalTime();
    // The tap goes through the same route as a player's touch. Without a social network no login
    // follows, so the move starts without delay and no gift is granted.
    tap(connect->getParent()->convertToWorldSpace(connect->getPosition()));
    EXPECT_TRUE(logged("facebook login splash facebook connect pressed"));
    EXPECT_LE(runUntilHandOff(20.0) - tappedAt, kAtOnce);
    advanceSeconds(0.3);
    ASSERT_NE(runningLobby(), nullptr);
    EXPECT_FALSE(runningLobby()->shouldGrantFacebookGift());
}

TEST_F(LoadingLayerTest, OnlyTheFirstLoginFromTheSplashOnAnInstallationGrantsTheGift) {
    for (const bool connectedInThePast : {false, true}) {
        SCOPED_TRACE(connectedInThePast ? "connected in the past" : "first login");
        qx::Director::getInstance()->reset();
        setFrame(1920.f, 1080.f);
        LoadingLayer::didLaunchFirstExperience = false;
        // Set in each round, because the first round ends with this key true.
        qx::KeyValueStore::getInstance()->setBoolForKey("user_connected_in_the_past", connectedInThePast);
        LoadingLayer* layer = startReturningPlayerCheck();
        ASSERT_NE(showSplash(layer), nullptr);
        // Called directly in place of a finished login, since no social network is there to report
        // one.
        layer->didLoginToFacebook();
        // Only asks that the hand-off came at all, as -1 is what the helper returns when it did
        // not.
        EXPECT_GE(runUntilHandOff(30.0), 0.0);
        advanceSeconds(0.3);
        ASSERT_NE(runningLobby(), nullptr);
        EXPECT_EQ(runningLobby()->shouldGrantFacebookGift(), !connectedInThePast);
        // True after either round, so the next login on this installation can no longer earn the
        // gift.
        EXPECT_TRUE(qx::KeyValueStore::getInstance()->getBoolForKey("user_connected_in_the_past", false));
    }
}

TEST_F(LoadingLayerTest, TheLobbyIsEnteredOnceWhateverCallsTheMove) {
    LoadingLayer* layer = startLoading();
    // The scene has already planned its own move, so these two calls ask for it a second and a
    // third time. The hand-off must still come at 1 s.
    layer->manageNextScene();
    layer->manageNextScene();
    EXPECT_NEAR(runUntilHandOff(5.0), 1.0, kFrameTolerance);
    // Called again after the move has begun, first directly and then by way of the timer.
    layer->goToSelectThemeScreenWithFirstExperienceFlag();
    layer->manageNextScene();
    // Longer than the delay and the fade together, so a second move would have happened by now and
    // shown up in the counts.
    advanceSeconds(2.0);
    ASSERT_NE(runningLobby(), nullptr);
    EXPECT_EQ(logCount(kHandOffLine), 1u);
    EXPECT_EQ(logCount("StageSelectLayer::sceneWithDictionary"), 1u);
}

TEST_F(LoadingLayerTest, ALoadingSceneReplacedBeforeTheServiceAnswersIsNotCalledBack) {
    startReturningPlayerCheck();
    advanceSeconds(1.0);
    qx::Director::getInstance()->replaceScene(qx::Scene::create());
    // Gives the director time to let go of the old scene. The layer must withdraw its callback as
    // it goes, or the service would later call a destroyed object.
    advanceSeconds(0.5);  // the loading layer is gone
    EXPECT_FALSE(FacebookManager::getInstance()->hasPendingCallback());
    answerService(true);
    // Runs past the 10 s time-out as well, so neither the answer nor the layer's own timer may
    // still lead anywhere.
    advanceSeconds(11.0);
    EXPECT_FALSE(LoadingLayer::didLaunchFirstExperience);
    EXPECT_EQ(shownSplash(), nullptr);
}

TEST_F(LoadingLayerTest, AMissingBackgroundSkipsTheSplashButNotTheMoveToTheLobby) {
    // Both steps are needed: with placeholders on, the missing pictures would be drawn anyway and
    // the background would not be null.
    qxtest::usePackageWithoutPictures(writablePath());
    qx::FileUtils::getInstance()->setPlaceholderMode(false);  // the package has no picture files
    LoadingLayer* layer = startLoading();
    EXPECT_EQ(layer->getBackground(), nullptr);
    EXPECT_EQ(layer->getLoadingLabel(), nullptr);
    EXPECT_TRUE(logged("LoadingLayer::init - no background picture"));
    // The picture is not a condition for the move, which keeps its default delay of 1 s.
    EXPECT_NEAR(runUntilHandOff(5.0), 1.0, kFrameTolerance);
}

// The lobby's fixed pictures are decoded on the texture worker during the delay, so the lobby's first
// build finds them; a name that leads to no picture of the package would be skipped without a word.
TEST_F(LoadingLayerTest, TheLobbysFixedPicturesAreDecodedBeforeTheHandOff) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // Textures left from earlier would satisfy the final check without any decode ahead.
    cache->removeAllTextures();
    const std::vector<std::string> pictures = StageSelectLayer::picturesToDecodeAhead();
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        // Checked name by name, so a misspelt entry in the list fails here with its own text.
        EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(name)) << name << " is not a picture of the package";
        EXPECT_EQ(cache->textureForKey(name), nullptr) << name;
    }
    startLoading();
    // The first frame lets the scene start its loads, and only then is there something to wait
    // for.
    advance();
    cache->waitForAsyncLoads();
    advance();  // the worker's pictures are handed over in a later frame
    // The pictures must be ready while the delay still runs. After the hand-off the lobby's own
    // build could have loaded them.
    ASSERT_FALSE(LoadingLayer::didLaunchFirstExperience);
    for (const std::string& name : pictures) EXPECT_NE(cache->textureForKey(name), nullptr) << name;
}

// The launch's decode ahead names the splash's own pictures and font pages (a name that leads nowhere would
// be skipped without a word, and the splash decoded on the game thread again): the splash built after it
// shows the textures the workers made.
TEST_F(LoadingLayerTest, TheSplashTakesThePicturesDecodedAheadAtTheLaunch) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->removeAllTextures();
    LoadingLayer::decodeSplashAhead();
    cache->waitForAsyncLoads();
    advance();
    std::vector<std::string> pictures = LoadingLayer::splashPictures();
    // The label's pictures are the font's pages, and their names stand in the font's description,
    // so it is read here to learn them.
    qx::RefPtr<qx::BMFontConfiguration> font(qx::BMFontConfiguration::create(LoadingLayer::splashFont()));
    ASSERT_NE(font.get(), nullptr);
    // Page 0 is used below, so an empty list has to stop the test here.
    ASSERT_FALSE(font->getPageFiles().empty());
    for (const std::string& page : font->getPageFiles()) pictures.push_back(page);
    for (const std::string& name : pictures) EXPECT_NE(cache->loadedImage(name), nullptr) << name;

    // Counted after the decode ahead and before the scene, so any texture the splash makes for
    // itself raises it.
    const size_t count = cache->getTextureCount();
    LoadingLayer* layer = startLoading();
    ASSERT_NE(layer->getBackground(), nullptr);
    // Relies on the background being the first entry of splashPictures(). Comparing the textures
    // themselves proves that the cached one is reused and not an equal copy.
    EXPECT_EQ(layer->getBackground()->getTexture(), cache->loadedImage(pictures[0]));
    EXPECT_EQ(layer->getLoadingLabel()->getTexture(), cache->loadedImage(font->getPageFiles()[0]));
    EXPECT_EQ(cache->getTextureCount(), count) << "the splash decoded a picture of its own";
}

TEST_F(LoadingLayerTest, TheSplashIsDrawnWithItsPicturesAndTheLoadingLabel) {
    LoadingLayer* layer = startLoading();
    ASSERT_NE(layer->getBackground(), nullptr);
    ASSERT_NE(layer->getBackground()->getChildByTag(LoadingLayer::kLogoTag), nullptr);
    ASSERT_NE(layer->getLoadingLabel(), nullptr);
    EXPECT_EQ(layer->getLoadingLabel()->getString(), "Loading...");
    // Stays under the 1 s delay, so the picture shows the splash and not the fade to the lobby.
    advanceSeconds(0.6);

    qx::Image* shot = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(shot, nullptr);
    // The sample points below are meant for a capture of exactly this size, so another size stops
    // the test.
    ASSERT_EQ(shot->getWidth(), 1664);
    ASSERT_EQ(shot->getHeight(), 640);
    int black = 0, samples = 0;
    // Every eighth pixel both ways gives 80 rows of 208, or 16640 samples.
    for (int y = 0; y < shot->getHeight(); y += 8) {
        for (int x = 0; x < shot->getWidth(); x += 8) {
            const qx::Color4B p = shot->getPixel(x, y);
            ++samples;
            if (p.r == 0 && p.g == 0 && p.b == 0) ++black;
        }
    }
    // Allows fewer than 832 black samples of the 16640, under five percent, so dark spots in the
    // picture pass but an uncovered band does not.
    EXPECT_LT(black, samples / 20) << "the splash covers the screen";
    // The logo sits over the background, and differs from it.
    const qx::Color4B backgroundPixel = shot->getPixel(40, 40);
    // The middle column, 1664 / 2 = 832, and row 268, which is 371 mirrored within the 640 rows.
    const qx::Color4B logoPixel = shot->getPixel(832, 640 - 1 - 371);
    EXPECT_FALSE(backgroundPixel == logoPixel);
}

}  // namespace
