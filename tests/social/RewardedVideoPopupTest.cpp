// The reward popup after a lobby video: its two forms and what switches between them, the single payout
// of collect and close, watching one more, and what its going away gives back.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AdsAndSyncGlobals.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "social/AdManager.h"
#include "social/AdsManager.h"
#include "social/RewardedVideoAdsWatchMoreLayer.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "support/VideoAdStandIn.h"

namespace {

using Popup = RewardedVideoAdsWatchMoreLayer;

// Lobby videos are watched through AdManager and AdsManager, the popup opens on the coins they
// gathered, and its buttons or notifications then drive it while the tests read back its form,
// labels, wallet and log. The gathered coins live in the shared AdManager, and globals and
// AppSettings hold the switches and amounts, so the fixture sets them before a test and purges the
// manager on both sides of it. The order matters: videos first, then whether another can play,
// then the popup, which takes its coins and first form as it opens.
class RewardedVideoPopupTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        // The manager is shared by the whole process, so coins and views from an earlier test
        // would otherwise count towards this one's rewards.
        AdManager::purgeSharedManager();
        g_fShouldDisplayVideoAds = true;
        // With a base of 100 and an increment of 50 the videos are worth 100, 150 and 200, so
        // three of them gather 450. The limit of 10 views stays well above the three videos a test
        // watches.
        AppSettings::setWatchVideoForFreeCoinsWinningCoinsAmount(100);
        AppSettings::setConsecutiveAdsIncrementCoinsAmount(50);
        AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(10);
        // The gathered amount is also kept in the settings, so it is zeroed apart from the purge.
        AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(0);
    }
    void TearDown() override {
        AdManager::purgeSharedManager();
        g_fShouldDisplayVideoAds = false;
        g_shouldNotifyCachedVideo = true;
        qxtest::GameTest::TearDown();
    }

    static AdManager* ads() { return AdManager::sharedManager(); }
    // Lobby videos watched to the end through the ads helper (100, then 150, ...).
    static void watched(int videos) {
        qxtest::setVideoAdPlayable(true);
        for (int i = 0; i < videos; ++i) {
            ads()->playVideo(AdManager::kLobbyPlacement);
            // Coins are added when a video closes, not when it starts, so each one is closed
            // before the next is played.
            AdsManager::shared()->onAdClosed(false);
        }
    }
    Popup* open() {
        Popup* popup = Popup::createWithCoinsReward(ads()->getCurrentAccumulatedCoins());
        // The tag is how a test later finds out whether the popup has left the scene. A null popup
        // is passed back for the caller's assertion to report.
        if (popup) scene->addChild(popup, 18, 15654658);
        return popup;
    }
    static qx::Node* background(Popup* popup) { return popup->getChildByTag(Popup::kBackgroundTag); }
    static std::string text(Popup* popup, int tag) {
        auto* label = dynamic_cast<qx::LabelBMFont*>(background(popup)->getChildByTag(tag));
        // The marker tells a missing label from an empty one; the collect form is recognised by
        // its missing next-reward label.
        return label ? label->getString() : "<none>";
    }
    static qx::MenuItem* button(Popup* popup, int tag) {
        qx::Node* menu = background(popup)->getChildByTag(Popup::kMenuTag);
        // The buttons sit in a menu inside the background, not directly under the popup. Null
        // comes back when the menu or the tag is missing, so callers check it before pressing.
        return menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    static void post(const char* name, qx::Ref* object = nullptr) {
        qx::NotificationCenter::getInstance()->postNotification(name, object);
    }

    qx::Scene* scene = nullptr;
};

TEST_F(RewardedVideoPopupTest, TheFormFollowsWhetherAnotherVideoCanPlay) {
    watched(2);  // 100 + 150
    qxtest::setVideoAdPlayable(false);
    Popup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCoinsReward(), 250);
    EXPECT_EQ(text(popup, Popup::kAmountLabelTag), "250");
    EXPECT_FALSE(popup->isWatchMoreForm());
    EXPECT_EQ(text(popup, Popup::kMessageLabelTag), "FOR MORE ADS\nCOME BACK LATER");
    EXPECT_EQ(text(popup, Popup::kNextRewardLabelTag), "<none>");
    EXPECT_TRUE(button(popup, Popup::kCloseButtonTag) && button(popup, Popup::kBottomButtonTag));
    EXPECT_TRUE(logged("AdManager::cacheVideo - WatchVideoForFreeCoinsFromLobby")) << "it asks for another";

    struct Step {
        const char* what;
        const char* event;
        const char* object;
        bool playable;
        bool watchMore;
    };
    // The steps build on each other, since each starts in the form the one before it left. The
    // offline step, for example, begins in the watch-more form and must leave it although a video
    // is still playable.
    const Step steps[] = {
        {"the button's 'false' changes nothing", AdManager::kToggleEvent, "false", true, false},
        {"the button's 'true' offers the next video", AdManager::kToggleEvent, "true", true, true},
        {"offline: collect", "INTERNET_OFF_EVENT", nullptr, true, false},
        {"online without a video: collect", "INTERNET_ON_EVENT", nullptr, false, false},
        {"online with one: watch more", "INTERNET_ON_EVENT", nullptr, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Set before the post, because the popup answers within it: the last two steps send the
        // same event and differ only in this flag.
        qxtest::setVideoAdPlayable(s.playable);
        post(s.event, s.object ? qx::String::create(s.object) : nullptr);
        EXPECT_EQ(popup->isWatchMoreForm(), s.watchMore);
        EXPECT_EQ(text(popup, Popup::kMessageLabelTag),
                  s.watchMore ? "GET FREE COINS" : "FOR MORE ADS\nCOME BACK LATER");
        // Two videos were watched, so the third is worth 100 + 2 x 50 = 200.
        EXPECT_EQ(text(popup, Popup::kNextRewardLabelTag), s.watchMore ? "+200" : "<none>") << "base + 2 x increment";
        EXPECT_NE(button(popup, Popup::kBottomButtonTag), nullptr);
    }

    // With video ads off, coming online asks for nothing.
    post("INTERNET_OFF_EVENT");
    // The last step left a video playable, so only this switch can keep the popup in its collect
    // form when the connection returns.
    g_fShouldDisplayVideoAds = false;
    post("INTERNET_ON_EVENT");
    EXPECT_FALSE(popup->isWatchMoreForm());
}

// Collect and close pay the same, once; only the reported event differs.
// The lobby builds the popup once its pictures are decoded: both forms show only pictures it declares.
TEST_F(RewardedVideoPopupTest, BothFormsShowOnlyThePicturesTheyDeclare) {
    watched(1);
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "watch more" : "collect");
        qxtest::setVideoAdPlayable(another);
        Popup* popup = open();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->isWatchMoreForm(), another);
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(popup, Popup::pictures(), &shown), std::vector<std::string>());
        // The count keeps the check above from passing on an empty popup, which would have no
        // undeclared pictures either.
        EXPECT_EQ(shown, 5u) << "the background and its two buttons";
        // A label reads its font's page as it first draws, on a device in the frame that shows the popup.
        std::set<std::string> declared;
        for (const std::string& name : Popup::pictures()) {
            // The set is searched by exact text, so the declared names are turned into full paths,
            // the form in which the font pages are compared.
            declared.insert(qx::FileUtils::getInstance()->fullPathForFilename(name));
        }
        size_t pages = 0;
        for (qx::Node* child : background(popup)->getChildren()) {
            auto* label = dynamic_cast<qx::LabelBMFont*>(child);
            if (!label) continue;
            for (const std::string& page : qx::BMFontConfiguration::pagePicturesOf(label->getFntFile())) {
                ++pages;
                EXPECT_EQ(declared.count(page), 1u) << page << " of " << label->getString();
            }
        }
        // Without this the loop could find no label at all and still pass.
        EXPECT_GE(pages, 2u) << "the amount's and the message's fonts";
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(RewardedVideoPopupTest, CollectOrClosePaysTheGatheredCoinsOnce) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        const char* event;
    };
    const Case cases[] = {
        {"collect", {Popup::kBottomButtonTag}, "REWARDED_VIDEO_ADS_POPUP_COLLECT"},
        {"close", {Popup::kCloseButtonTag}, "REWARDED_VIDEO_ADS_POPUP_CLOSE"},
        {"close, then collect in the same frame",
         {Popup::kCloseButtonTag, Popup::kBottomButtonTag},
         "REWARDED_VIDEO_ADS_POPUP_CLOSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh manager for each case makes the three videos worth 100 + 150 + 200 again.
        AdManager::purgeSharedManager();
        qxtest::putWallet(1000.0, kGems, kBlackDiamonds);
        watched(3);  // 450
        qxtest::setVideoAdPlayable(false);
        Popup* popup = open();
        ASSERT_NE(popup, nullptr);
        // A press takes the popup off the scene, which could free it. The extra reference keeps it
        // and its buttons alive for the second press and the checks, until the release at the end.
        popup->retain();
        // The log and the posts pile up over the cases, so the checks compare with the counts
        // taken here.
        const size_t events = logCount(c.event);
        const size_t shots = postCount(AdManager::kShootCoinsEvent);
        std::vector<qx::MenuItem*> pressed;
        // Both buttons are looked up before the first press, as two touches in one frame would
        // have found them. No frame passes between the presses, and the second must add nothing:
        // 1450, not 1900.
        for (int tag : c.presses) pressed.push_back(button(popup, tag));
        for (qx::MenuItem* item : pressed) {
            ASSERT_NE(item, nullptr);
            item->activate();
        }
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1450.0);
        qxtest::expectWalletStored();
        EXPECT_EQ(postCount(AdManager::kShootCoinsEvent), shots + 1);
        EXPECT_EQ(logCount(c.event), events + 1);
        EXPECT_TRUE(logged("\"winamount\":450")) << "read before the payout";
        EXPECT_TRUE(logged("backing up data after collecting rewarded video's reward"));
        EXPECT_EQ(popup->getParent(), nullptr) << "the popup goes";
        EXPECT_TRUE(ads()->getShouldShowInterstitials()) << "interstitials are back once it goes";
        EXPECT_TRUE(g_shouldNotifyCachedVideo);
        popup->release();
    }
}

TEST_F(RewardedVideoPopupTest, WatchingMorePlaysTheNextVideoAndKeepsTheCoinsForTheNextPopup) {
    qxtest::putWallet(1000.0, kGems, kBlackDiamonds);
    watched(1);
    Popup* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isWatchMoreForm());
    EXPECT_EQ(text(popup, Popup::kNextRewardLabelTag), "+150");
    qx::MenuItem* more = button(popup, Popup::kBottomButtonTag);
    ASSERT_NE(more, nullptr);
    // Cleared so that finding it true after the press proves the popup's going set it again.
    g_shouldNotifyCachedVideo = false;
    more->activate();
    EXPECT_TRUE(logged("REWARDED_VIDEO_ADS_POPUP_WATCH_MORE"));
    EXPECT_TRUE(logged("AdManager::playVideo - WatchVideoForFreeCoinsFromLobby"));
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0) << "nothing paid";
    // The second video has started but not closed, so its 150 is not in yet; closing it below
    // brings the sum to 250.
    EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), 100);
    EXPECT_EQ(scene->getChildByTag(15654658), nullptr);
    EXPECT_TRUE(g_shouldNotifyCachedVideo);
    EXPECT_TRUE(ads()->getShouldShowInterstitials()) << "given back right after the next video started";
    AdsManager::shared()->onAdClosed(false);
    EXPECT_EQ(ads()->getCurrentAccumulatedCoins(), 250);
    // The observers went with the popup.
    post(AdManager::kToggleEvent, qx::String::create("true"));
    post("INTERNET_OFF_EVENT");
}

}  // namespace
