// The lobby's shared place of the watch-video button, the connect button and the connected mark; the video
// summary popup and its single payout; the coin flight; the social-network login; restored player data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "skeleton/SkeletonAnimation.h"
#include "social/AdManager.h"
#include "social/AdsManager.h"
#include "social/RewardedVideoAdsWatchMoreLayer.h"
#include "sprites/Sprite.h"
#include "support/VideoAdStandIn.h"

namespace {

using lobbytest::LobbyFixture;

constexpr const char* kToggle = AdManager::kToggleEvent;

// Each test opens a real lobby, feeds it notifications or ad-manager reports, and reads the
// outcome back from node visibility, log lines, recorded JNI calls and the wallet globals. The
// lobby and the ad manager meet only through shared singletons and settings here, so a run of
// videos left over from one test would change the amounts in the next; SetUp therefore starts the
// run again. Lobby children are found by type, tag or z-order, so the helpers below depend on
// those staying as they are.
class LobbyVideoAndSocialTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // The animated figure over the button: a skeleton export the engine plays as its default figure.
        qx::FileUtils::getInstance()->addSearchPath(writablePath() + "pkg/", true);
        // Both name variants are written, so the tests need not know which one the lobby loads.
        // The atlas must name a page: a later test expects the figure to report a picture that is
        // not empty.
        for (const char* suffix : {"", "-hd"}) {
            const std::string base = std::string("pkg/Others/SelectThemeScreen/rewarded_video_ads_spine") + suffix;
            writeFile(base + ".json", "{}");
            writeFile(base + ".atlas", "rewarded_video_ads_spine.png\nsize: 64,64\n");
        }
        // These two amounts set the ladder the expected numbers rest on: the first video earns 100
        // and each further one in the same run 50 more. One video gathers 100, two gather 100 +
        // 150 = 250, three gather 100 + 150 + 200 = 450.
        AppSettings::setWatchVideoForFreeCoinsWinningCoinsAmount(100);
        AppSettings::setConsecutiveAdsIncrementCoinsAmount(50);
        // The gathered amount is zeroed before the award call below, so that call has no coins of
        // an earlier test to pay out.
        AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(0);
        AdManager::sharedManager()->awardAccumulatedCoins();  // a run of videos starts afresh
    }

    // The tests check results straight after this call, mostly without running a frame, so they
    // rely on the observers acting inside postNotification. A null object is a valid notification
    // and one of the inputs tested.
    static void post(const char* name, qx::Ref* object = nullptr) {
        qx::NotificationCenter::getInstance()->postNotification(name, object);
    }
    // Looks at the lobby's direct children only; a figure attached deeper in the tree would not be
    // counted.
    static size_t figures(StageSelectLayer* lobby) {
        size_t count = 0;
        for (qx::Node* child : lobby->getChildren()) count += dynamic_cast<qx::SkeletonAnimation*>(child) ? 1 : 0;
        return count;
    }
    // Gives null when no popup is open. The lookup by tag returns a single child, so it can't
    // reveal two popups at once; the test that cares about that counts the children itself.
    static RewardedVideoAdsWatchMoreLayer* summary(StageSelectLayer* lobby) {
        return dynamic_cast<RewardedVideoAdsWatchMoreLayer*>(
            lobby->getChildByTag(StageSelectLayer::kWatchMorePopupTag));
    }
    // Lobby videos watched to the end and closed, one after the other, and the frame their summary is built in
    // (once its pictures are decoded).
    void watchLobbyVideos(int count) {
        AdManager* ads = AdManager::sharedManager();
        // Each video reports its completion before its close, as the payout depends on the
        // completion. The frame is run once after the whole loop, so the summary is read in its
        // final state and not after each video.
        for (int i = 0; i < count; ++i) {
            ads->onCompleteVideoAd(AdManager::kLobbyPlacement);
            ads->onCloseVideoAd(AdManager::kLobbyPlacement);
        }
        advance();
    }
    // A coin is told from other sprites by its z-order and by still being hidden. One that has
    // become visible drops out of the count, so callers compare the values before and after an
    // event without running a frame in between.
    static size_t coinSprites(StageSelectLayer* lobby) {
        size_t count = 0;
        for (qx::Node* child : lobby->getChildren()) {
            count += child->getZOrder() == StageSelectLayer::kVideoAnimationZOrder &&
                             dynamic_cast<qx::Sprite*>(child) && !child->isVisible()
                         ? 1
                         : 0;
        }
        return count;
    }
};

TEST_F(LobbyVideoAndSocialTest, TheToggleShowsTheVideoButtonOnlyForTheTextTrue) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::MenuItem* video = lobby->getWatchVideoArea();
    qx::MenuItem* connect = lobby->getFacebookConnectButton();
    qx::MenuItem* connected = lobby->getFacebookConnectedButton();
    ASSERT_TRUE(video && connect && connected);
    struct Case {
        const char* what;
        qx::Ref* object;
        bool shown;
    };
    // The match is exact: case and a trailing blank matter, and an object of another type or none
    // at all counts as false. A Bool holding true is thus refused as well.
    const Case cases[] = {
        {"true", qx::String::create("true"), true},    {"TRUE", qx::String::create("TRUE"), false},
        {"false", qx::String::create("false"), false}, {"true with a blank", qx::String::create("true "), false},
        {"not a text", qx::Bool::create(true), false}, {"nothing", nullptr, false}};
    for (bool loggedIn : {false, true}) {
        post(loggedIn ? "FACEBOOK_DID_LOGIN" : "FACEBOOK_DID_LOGOUT");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (loggedIn ? ", logged in" : ", logged out"));
            // Starting from a shown button forces each hiding case to really hide it. Otherwise
            // "TRUE" could pass merely because the case before it had left the button hidden.
            post(kToggle, qx::String::create("true"));  // from a shown button...
            post(kToggle, c.object);
            EXPECT_EQ(video->isVisible(), c.shown);
            EXPECT_EQ(video->isEnabled(), c.shown);
            // The three items share one place, so exactly one is visible. After "false" while
            // logged in, the video and connect buttons are hidden and the connected mark shows.
            EXPECT_EQ(connect->isVisible(), !c.shown && !loggedIn);
            EXPECT_EQ(connected->isVisible(), !c.shown && loggedIn);
            // This flag runs opposite to the button: it is set while the button is hidden and
            // cleared while it shows.
            EXPECT_EQ(g_shouldNotifyCachedVideo, !c.shown);
            EXPECT_EQ(figures(lobby), c.shown ? 1u : 0u);
            EXPECT_EQ(lobby->getWatchVideoAnimation() != nullptr, c.shown);
        }
    }
}

TEST_F(LobbyVideoAndSocialTest, ASecondTrueChangesNothingAndStartsNoSecondFigure) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    post(kToggle, qx::String::create("true"));
    qx::Node* figure = lobby->getWatchVideoAnimation();
    ASSERT_NE(figure, nullptr);
    auto* skeleton = dynamic_cast<qx::SkeletonAnimation*>(figure);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(skeleton->getCurrent(0), nullptr) << "the idle loop plays";
    EXPECT_EQ(figure->getZOrder(), StageSelectLayer::kVideoAnimationZOrder);
    EXPECT_FLOAT_EQ(figure->getScale(), 0.9f);
    post(kToggle, qx::String::create("true"));
    // The same pointer rules out a figure that was replaced, and the count rules out one that was
    // added beside it.
    EXPECT_EQ(lobby->getWatchVideoAnimation(), figure);
    EXPECT_EQ(figures(lobby), 1u);

    // The figure's page, which it reads as it first draws, is decoded ahead and held through the cache's purge.
    ASSERT_FALSE(skeleton->getPagePicture().empty());
    // The decoded picture has to be in the cache before the purge; only then does finding it
    // afterwards show that something besides the cache holds it.
    handOverDecodes();
    qx::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_NE(qx::TextureCache::getInstance()->loadedImage(skeleton->getPagePicture()), nullptr);
}

TEST_F(LobbyVideoAndSocialTest, LoggingInOrOutBehindTheVideoButtonShowsOnceTheButtonGoes) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::MenuItem* connect = lobby->getFacebookConnectButton();
    qx::MenuItem* connected = lobby->getFacebookConnectedButton();
    ASSERT_TRUE(connect && connected);
    struct Case {
        const char* event;
        bool loggedIn;
    };
    // Logging in comes first, so the logout case starts from a logged-in lobby and both events
    // change the state.
    for (const Case& c : {Case{"FACEBOOK_DID_LOGIN", true}, Case{"FACEBOOK_DID_LOGOUT", false}}) {
        SCOPED_TRACE(c.event);
        post(kToggle, qx::String::create("true"));
        post(c.event);
        // The login state changes at once, while the buttons stay hidden under the video button.
        // Their visibility follows the stored state when the toggle turns false.
        EXPECT_FALSE(connect->isVisible());
        EXPECT_FALSE(connected->isVisible());
        EXPECT_EQ(lobby->isConnectedToFacebookInLobby(), c.loggedIn);
        post(kToggle, qx::String::create("false"));
        EXPECT_EQ(connect->isVisible(), !c.loggedIn);
        EXPECT_EQ(connected->isVisible(), c.loggedIn);
    }
}

TEST_F(LobbyVideoAndSocialTest, WatchingPlaysAVideoOnlyWhenOneCanPlayAndHidesTheButton) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::MenuItem* video = lobby->getWatchVideoArea();
    ASSERT_NE(video, nullptr);
    // The refusal is tried first. The JNI count further down covers both attempts, so a video
    // started here would make it 2.
    qxtest::setVideoAdPlayable(false);
    lobby->onWatchVideoForFreeCoins();
    EXPECT_TRUE(logged("AdManager::playVideo - WatchVideoForFreeCoinsFromLobby: no video can be played"));
    qxtest::setVideoAdPlayable(true);
    advance();  // the manager's frame announces the cached video
    ASSERT_TRUE(video->isVisible());
    lobby->onWatchVideoForFreeCoins();
    EXPECT_TRUE(logged("REWARDED_VIDEO_ADS_WATCH_BUTTON_TAPPED") ||
                logged("\"location\":\"WatchVideoForFreeCoinsFromLobby\""));
    EXPECT_FALSE(video->isVisible()) << "the video plays, the button goes";
    size_t played = 0;
    for (const qx::JniCall& call : jniCalls()) played += call.methodName == "nativePlayVideoAd" ? 1 : 0;
    EXPECT_EQ(played, 1u) << "the ads helper plays it";
    EXPECT_FALSE(AdManager::sharedManager()->getShouldShowInterstitials()) << "no interstitial over the video";
}

TEST_F(LobbyVideoAndSocialTest, TheSummaryOffersAnotherVideoOnlyWhenOneIsCached) {
    struct Case {
        const char* what;
        bool adsOn;
        bool cached;
        bool watchMore;
    };
    // The popup takes its watch-more form only when both conditions hold. The last two cases drop
    // one condition each, so neither can be ignored unnoticed.
    const Case cases[] = {{"ads on, video cached", true, true, true},
                          {"ads on, no video", true, false, false},
                          {"ads off, video cached", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageSelectLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        // Both conditions are set before the videos are reported, because the popup built at their
        // end takes its form from them.
        g_fShouldDisplayVideoAds = c.adsOn;
        qxtest::setVideoAdPlayable(c.cached);
        watchLobbyVideos(2);  // 100 + 150
        RewardedVideoAdsWatchMoreLayer* popup = summary(lobby);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), StageSelectLayer::kWatchMorePopupZOrder);
        EXPECT_EQ(popup->getCoinsReward(), 250);
        EXPECT_EQ(popup->isWatchMoreForm(), c.watchMore);
        EXPECT_TRUE(logged("\"gifts_count\":2")) << "the counts go as integers";
        // The report carries the amount of the latest video, 150, and not the total of 250. The
        // next step of the ladder is 100 + 2 * 50 = 200.
        EXPECT_TRUE(logged("\"rewardedcoins\":150"));
        EXPECT_EQ(AdManager::sharedManager()->getVideoAdCoinsAwardAmountForNextVideo(), 200);
        size_t summaries = 0;
        for (qx::Node* child : lobby->getChildren())
            summaries += dynamic_cast<RewardedVideoAdsWatchMoreLayer*>(child) ? 1 : 0;
        EXPECT_EQ(summaries, 1u) << "the second video's summary replaced the first";
        // Ends the run before the next case. Without it the next two videos would add 200 and 250
        // to the 250 already gathered, and the popup would show 700.
        AdManager::sharedManager()->awardAccumulatedCoins();
        closeLobby();
    }
}

// The collect, the close button, and both pressed in one frame: the gathered coins are paid once, the
// coin flight is asked for once, the popup goes.
TEST_F(LobbyVideoAndSocialTest, TheSummaryPaysTheGatheredCoinsOnce) {
    struct Case {
        const char* what;
        // Button tags in the order they are pressed. No frame runs between two presses, so the
        // second one reaches a popup that the first has already dismissed.
        std::vector<int> presses;
    };
    const Case cases[] = {
        {"collect", {RewardedVideoAdsWatchMoreLayer::kBottomButtonTag}},
        {"close", {RewardedVideoAdsWatchMoreLayer::kCloseButtonTag}},
        {"collect twice",
         {RewardedVideoAdsWatchMoreLayer::kBottomButtonTag, RewardedVideoAdsWatchMoreLayer::kBottomButtonTag}},
        {"collect and close together",
         {RewardedVideoAdsWatchMoreLayer::kBottomButtonTag, RewardedVideoAdsWatchMoreLayer::kCloseButtonTag}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageSelectLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        qxtest::putWallet(1000.0, kGems, kBlackDiamonds);
        watchLobbyVideos(3);  // 100 + 150 + 200
        RewardedVideoAdsWatchMoreLayer* popup = summary(lobby);
        ASSERT_NE(popup, nullptr);
        // The first press takes the popup out of the lobby, which may drop the last reference to
        // it. The extra reference keeps its menu and buttons alive for the second press, and the
        // release at the end of the case balances it.
        popup->retain();
        qx::Node* background = popup->getChildByTag(RewardedVideoAdsWatchMoreLayer::kBackgroundTag);
        ASSERT_NE(background, nullptr);
        qx::Node* menu = background->getChildByTag(RewardedVideoAdsWatchMoreLayer::kMenuTag);
        ASSERT_NE(menu, nullptr);
        // Posts add up over the cases of the loop, so the checks compare with a count taken just
        // before the presses.
        const size_t shots = postCount(AdManager::kShootCoinsEvent);
        const size_t coins = coinSprites(lobby);
        for (int tag : c.presses) {
            auto* button = dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag));
            ASSERT_NE(button, nullptr);
            button->activate();
        }
        // 1000 + 450 = 1450. A second payout of the same coins would give 1900.
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1450.0);
        qxtest::expectWalletStored();
        EXPECT_EQ(postCount(AdManager::kShootCoinsEvent), shots + 1);
        EXPECT_EQ(coinSprites(lobby), coins + 15) << "15 coins fly";
        EXPECT_EQ(summary(lobby), nullptr);
        EXPECT_EQ(AdManager::sharedManager()->getCurrentAccumulatedCoins(), 0);
        EXPECT_EQ(AdManager::sharedManager()->getVideoAdCoinsAwardAmountForNextVideo(), 100) << "a new run";
        popup->release();
        closeLobby();
    }
}

TEST_F(LobbyVideoAndSocialTest, WatchMoreStartsTheNextVideoAndPaysNothing) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    g_fShouldDisplayVideoAds = true;
    qxtest::setVideoAdPlayable(true);
    qxtest::putWallet(1000.0, kGems, kBlackDiamonds);
    watchLobbyVideos(1);
    RewardedVideoAdsWatchMoreLayer* popup = summary(lobby);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isWatchMoreForm());
    // This stands for the watch-more button. It removes the popup, so the pointer is cleared right
    // after and the lobby is asked again.
    popup->removeWatchVideoForFreeCoinsPopupAndStartVideo();
    popup = nullptr;
    EXPECT_EQ(summary(lobby), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0);
    EXPECT_EQ(AdManager::sharedManager()->getCurrentAccumulatedCoins(), 100) << "kept for the next summary";
    EXPECT_TRUE(logged("AdManager::playVideo - WatchVideoForFreeCoinsFromLobby"));
    watchLobbyVideos(1);
    ASSERT_NE(summary(lobby), nullptr);
    // The run went on: the 100 kept from the first video plus 150 for the second. A restarted
    // ladder would give 100 + 100 = 200.
    EXPECT_EQ(summary(lobby)->getCoinsReward(), 250);
}

// The button tapped, the ads helper's video watched to the end: one summary however many reports of the
// end arrive, and its collect pays the ladder once.
TEST_F(LobbyVideoAndSocialTest, AVideoFromTheButtonEndsInOneSummaryAndOnePayout) {
    struct Case {
        const char* what;
        bool success;
        bool networkCloseToo;
        bool summary;
    };
    const Case cases[] = {{"watched to the end", true, false, true},
                          {"the helper's and a network's close", true, true, true},
                          {"closed early", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_fShouldDisplayVideoAds = true;
        // Set again for each case, so views counted in earlier ones cannot add up to the limit.
        AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(10);
        AppSettings::setWatchVideoForFreeCoinsCurrentConsecutiveViews(0);
        qxtest::setVideoAdPlayable(true);
        StageSelectLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        qxtest::putWallet(1000.0, kGems, kBlackDiamonds);
        // The cached video is announced during a frame, so the button is not expected to show
        // before this one.
        advance();
        ASSERT_TRUE(lobby->getWatchVideoArea()->isVisible());
        lobby->onWatchVideoForFreeCoins();
        // The argument has the opposite sense to the success column: true means the video was
        // closed before its end.
        AdsManager::shared()->onAdClosed(!c.success);
        // A second close for the same video, without a completion of its own. It must neither open
        // another summary nor add a step to the ladder.
        if (c.networkCloseToo) AdManager::sharedManager()->onCloseVideoAd(AdManager::kLobbyPlacement);
        advance();
        RewardedVideoAdsWatchMoreLayer* popup = summary(lobby);
        ASSERT_EQ(popup != nullptr, c.summary);
        if (popup) {
            EXPECT_EQ(popup->getCoinsReward(), 100);
            EXPECT_TRUE(popup->isWatchMoreForm());
            qx::Node* menu = popup->getChildByTag(RewardedVideoAdsWatchMoreLayer::kBackgroundTag)
                                 ->getChildByTag(RewardedVideoAdsWatchMoreLayer::kMenuTag);
            auto* close =
                dynamic_cast<qx::MenuItem*>(menu->getChildByTag(RewardedVideoAdsWatchMoreLayer::kCloseButtonTag));
            ASSERT_NE(close, nullptr);
            close->activate();
        }
        // Closing the popup pays just as collecting does, so a watched video gives 1000 + 100 =
        // 1100. The video closed early gathered nothing and leaves 1000.
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.summary ? 1100.0 : 1000.0);
        EXPECT_EQ(AdManager::sharedManager()->getCurrentAccumulatedCoins(), 0);
        EXPECT_EQ(summary(lobby), nullptr);
        closeLobby();
    }
}

TEST_F(LobbyVideoAndSocialTest, AShootCoinsNotificationFliesFifteenCoinsWhateverItsText) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    // A number, a text that is no number, and no text: the number of coins must not be taken from
    // any of them.
    for (qx::Ref* text : {static_cast<qx::Ref*>(qx::String::create("450")),
                          static_cast<qx::Ref*>(qx::String::create("lots")), static_cast<qx::Ref*>(nullptr)}) {
        // Read again on each pass, since the hidden coins of the passes before are still children
        // of the lobby: the count grows by 15, 30 and 45 over the three.
        const size_t before = coinSprites(lobby);
        post(AdManager::kShootCoinsEvent, text);
        EXPECT_EQ(coinSprites(lobby), before + 15);
    }
}

TEST_F(LobbyVideoAndSocialTest, TheReachabilityAnswerStartsTheLoginOnlyOnStatus200) {
    struct Case {
        const char* what;
        // A function rather than a ready object, so the reply is created when it is handed over
        // and does not have to outlive the lobbies opened and closed before it.
        qx::Ref* (*response)();
        bool login;
    };
    // The casts give each lambda the return type qx::Ref*, which its conversion to this function
    // pointer type needs. Status 0 stands for a request that never got an answer, and the text
    // "200" checks that the type is tested and not just the content.
    const Case cases[] = {
        {"200", [] { return static_cast<qx::Ref*>(HttpResponse::create(200, "", "check")); }, true},
        {"500", [] { return static_cast<qx::Ref*>(HttpResponse::create(500, "", "check")); }, false},
        {"no transfer", [] { return static_cast<qx::Ref*>(HttpResponse::create(0, "", "check")); }, false},
        {"not a reply", [] { return static_cast<qx::Ref*>(qx::String::create("200")); }, false},
        {"nothing", [] { return static_cast<qx::Ref*>(nullptr); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageSelectLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        const size_t logins = logCount("FacebookManager::loginFB - source Stage_Select");
        auto messages = [this] {
            size_t count = 0;
            for (const qx::JniCall& call : jniCalls()) count += call.methodName == "displayMessage" ? 1 : 0;
            return count;
        };
        const size_t told = messages();
        lobby->facebookConnect(c.response());
        EXPECT_EQ(logCount("FacebookManager::loginFB - source Stage_Select"), logins + (c.login ? 1 : 0));
        EXPECT_EQ(lobby->getChangeAvatar(), c.login);
        // Either the login starts or one message is shown, never both and never neither.
        EXPECT_EQ(messages(), told + (c.login ? 0 : 1)) << "Connection Error";
        closeLobby();
    }
}

TEST_F(LobbyVideoAndSocialTest, RestoredProgressIsTakenOnlyWithAHigherLevel) {
    struct Case {
        const char* what;
        bool sync;
        int serverLevel;
        double serverBalance;
        int level;
        double balance;
    };
    // The player is at level 10 with 1,000 coins.
    const Case cases[] = {{"no sync", false, 30, 9000.0, 10, 1000.0},
                          {"lower level, higher balance", true, 9, 9000.0, 10, 1000.0},
                          {"same level, higher balance", true, 10, 9000.0, 10, 1000.0},
                          {"higher level and balance", true, 30, 9000.0, 30, 9000.0},
                          {"higher level, lower balance", true, 30, 500.0, 30, 1000.0}};
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One lobby serves all cases, so the player is put back to the starting state each time.
        // The level lives both in the global and in the settings, and both are set here and
        // checked below.
        qxtest::putWallet(1000.0, kGems, kBlackDiamonds);
        g_nLevel = 10;
        AppSettings::setLevel(10);
        g_fServerSync = c.sync;
        g_nServerMaxLevel = c.serverLevel;
        g_rServerMaxBalance = c.serverBalance;
        lobby->receiveSyncInformation();
        EXPECT_EQ(g_nLevel, c.level);
        EXPECT_EQ(AppSettings::getLevel(), c.level);
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.balance);
        qxtest::expectWalletStored();
    }
    // These globals outlive the test; left set, they would offer a later lobby the progress of the
    // last case.
    g_fServerSync = false;
    g_nServerMaxLevel = 0;
    g_rServerMaxBalance = 0.0;
}

}  // namespace
