// The host's ads: the Java ads helper's video is answered as the session script's `answer nativePlayVideoAd
// completed|failed` says, through the helper's natives from a thread of its own; the ad networks' bridges have
// every ad cached.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostOptions.h"
#include "JavaHalfStandIns.h"
#include "social/AdListener.h"
#include "social/AdsManager.h"
#include "social/AdsNativeHelper.h"
#include "social/AdsNativeHelperAdapter.h"
#include "social/ChartboostManager.h"
#include "social/FacebookAudienceManager.h"
#include "support/GameTest.h"

namespace {

class JavaHalfAdsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AdsNativeHelperAdapter::getInstance()->clear();
        AdsNativeHelper::init(AdsManager::shared());
        host::HostOptions options;
        options.dataDir = writablePath();
        host::registerJavaHalfStandIns(options);
    }
    void TearDown() override {
        AdsManager::shared()->onAdOpenFailed();  // no listener stays current for the next test
        AdsNativeHelperAdapter::getInstance()->clear();
        GameTest::TearDown();
    }
};

TEST_F(JavaHalfAdsTest, TheVideoEndsAsTheScriptSays) {
    struct Case {
        const char* answer;  // "" for none
        std::vector<std::string> seen;
    };
    const std::vector<Case> cases = {
        {"completed", {"opened", "success"}}, {"failed", {"opened", "no success"}}, {"", {}},  // still on screen
    };
    AdsManager* ads = AdsManager::shared();
    // A scripted answer serves one video: the last case sets none after "failed", and still
    // expects no callback at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.answer ? c.answer : "no answer");
        if (*c.answer) {
            ASSERT_TRUE(host::setDialogAnswer("nativePlayVideoAd", c.answer));
        }
        ASSERT_TRUE(ads->canPlayVideoAd());
        std::vector<std::string> seen;
        AdListener* listener = AdListener::create();
        listener->setOpenedCallback([&seen] { seen.push_back("opened"); });
        listener->setClosedCallback([&seen](bool success) { seen.push_back(success ? "success" : "no success"); });
        ads->playVideoAd(listener);
        EXPECT_TRUE(seen.empty()) << "reported through the queue, not during the call";
        runFrames(1);  // the manager's drain, on this test's director
        EXPECT_EQ(seen, c.seen);
        // The listener stays current until the video ends: for "completed" two events are seen and
        // it is gone, for "" nothing is seen and it is still held.
        EXPECT_EQ(ads->getCurrentListener() != nullptr, c.seen.empty());
        // An unanswered listener is still current here and its callbacks refer to this round's
        // `seen`, so it is dropped before that vector goes out of scope.
        ads->onAdOpenFailed();
    }
    EXPECT_FALSE(ads->canPlayAd());
    EXPECT_FALSE(ads->canShowOfferWall());
    // Only the listed answers are accepted; another word returns false.
    EXPECT_FALSE(host::setDialogAnswer("nativePlayVideoAd", "skipped"));
    EXPECT_NE(host::answerableDialogs().find("nativePlayVideoAd completed|failed"), std::string::npos);
}

TEST_F(JavaHalfAdsTest, TheAdNetworksHaveEveryAdCached) {
    EXPECT_TRUE(ChartboostManager::hasRewardedVideo("WatchVideoForFreeCoinsFromLobby"));
    EXPECT_TRUE(ChartboostManager::hasInterstitial("UserLevelUp"));
    EXPECT_TRUE(ChartboostManager::showInterstitial("UserLevelUp"));
    EXPECT_TRUE(FacebookAudienceManager::hasRewardedVideo("1_2"));
    FacebookAudienceManager::cacheVideo("1_2");
    EXPECT_TRUE(logged("[java half] showInterstitial"));
    EXPECT_TRUE(logged("[java half] cacheRewardedVideo"));
    EXPECT_FALSE(logged("---JNI METHOD NOT FOUND---"));
}

}  // namespace
