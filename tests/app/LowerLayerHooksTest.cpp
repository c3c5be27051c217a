// The hooks through which the player data, the server code, the promotions and the VIP collection manager
// reach the folders above them: every entry is there once the application is made (an empty one silently
// drops a request, a report field, a popup's place or a collection item), an empty entry answers as "nothing
// there" without a crash, and the promotions find the video poker screen through the interface it implements.

#include <gtest/gtest.h>

#include "app/InstallGalleryAndHallHooks.h"
#include "app/InstallLowerLayerHooks.h"
#include "base/Ref.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/DataHooks.h"
#include "net/NetHooks.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/VideoPokerScreen.h"
#include "support/GameTest.h"
#include "vip/VipHooks.h"

namespace {

class LowerLayerHooksTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        // A test that emptied an entry leaves the hooks as the application fills them.
        installLowerLayerHooks();
        installGalleryAndHallHooks();
        qxtest::GameTest::TearDown();
    }
};

TEST_F(LowerLayerHooksTest, EveryEntryIsFilledOnceTheApplicationIsMade) {
    const DataHooks& data = DataHooks::get();
    const NetHooks& net = NetHooks::get();
    const PromotionsScreenHooks& screens = PromotionsScreenHooks::get();
    const VipHooks& vip = VipHooks::get();
    const struct {
        const char* name;
        bool filled;
    } entries[] = {
        {"data.postURL", bool(data.postURL)},
        {"data.shouldDownloadBanner", bool(data.shouldDownloadBanner)},
        {"data.playEffect", bool(data.playEffect)},
        {"data.turboCollectMultiplier", bool(data.turboCollectMultiplier)},
        {"data.hasPurchaseBar", bool(data.hasPurchaseBar)},
        {"data.collectionTags", bool(data.collectionTags)},
        {"data.collectionItems", bool(data.collectionItems)},
        {"data.defaultAlbumWeights", bool(data.defaultAlbumWeights)},
        {"net.unlockedChallenges", bool(net.unlockedChallenges)},
        {"net.activeChallengeId", bool(net.activeChallengeId)},
        {"net.restoreAdventureMaps", bool(net.restoreAdventureMaps)},
        {"net.oddsAnswered", bool(net.oddsAnswered)},
        {"net.disableFirstExperienceSpin", bool(net.disableFirstExperienceSpin)},
        {"net.saveSocialUserData", bool(net.saveSocialUserData)},
        {"net.fetchSocialGifts", bool(net.fetchSocialGifts)},
        {"net.socialLogin", bool(net.socialLogin)},
        {"net.setSocialImagePath", bool(net.setSocialImagePath)},
        {"net.showLoadingOverlay", bool(net.showLoadingOverlay)},
        {"screens.videoPoker", bool(screens.videoPoker)},
        {"screens.isAdventureMap", bool(screens.isAdventureMap)},
        {"screens.scratchOffFlowOpen", bool(screens.scratchOffFlowOpen)},
        {"screens.startScratchOff", bool(screens.startScratchOff)},
        {"vip.isVipCollectionCompleted", bool(vip.isVipCollectionCompleted)},
        {"vip.collectedVipItemCount", bool(vip.collectedVipItemCount)},
        {"vip.totalVipItemCount", bool(vip.totalVipItemCount)},
        {"vip.nextUncollectedVipItem", bool(vip.nextUncollectedVipItem)},
        {"vip.addVipItem", bool(vip.addVipItem)},
        {"vip.dueCompletionCelebration", bool(vip.dueCompletionCelebration)},
    };
    for (const auto& entry : entries) EXPECT_TRUE(entry.filled) << entry.name;
}

TEST_F(LowerLayerHooksTest, AnEmptyEntryAnswersNothingThereAndSendsNothing) {
    DataHooks& data = DataHooks::get();
    data.postURL = nullptr;
    data.shouldDownloadBanner = nullptr;
    DataHooks::post("http://127.0.0.1/mobile/getcollectinfo.php", "a=1", "POLL_SERVER_FOR_COLLECT_INFO", nullptr,
                    nullptr);
    EXPECT_EQ(logCount("DataHooks::post - no request hub yet, POLL_SERVER_FOR_COLLECT_INFO not sent"), 1u);
    EXPECT_TRUE(DataHooks::bannerMissing("cavemen"));

    PromotionsScreenHooks& screens = PromotionsScreenHooks::get();
    screens.videoPoker = nullptr;
    screens.isAdventureMap = nullptr;
    EXPECT_EQ(PromotionsScreenHooks::currentVideoPoker(), nullptr);
    EXPECT_FALSE(PromotionsScreenHooks::isOnAdventureMap(qx::Layer::create()));
}

TEST_F(LowerLayerHooksTest, ThePromotionsFindTheVideoPokerScreenOnScreenAndNoOtherNode) {
    qx::Scene* scene = runScene();
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(poker, nullptr);
    scene->addChild(poker);
    advance();

    VideoPokerScreen* found = PromotionsScreenHooks::currentVideoPoker();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->screenNode(), poker);
    EXPECT_EQ(VideoPokerScreen::of(poker), found);
    EXPECT_EQ(found->getBetSum(), poker->getBetSum());

    qx::Layer* other = qx::Layer::create();
    EXPECT_EQ(VideoPokerScreen::of(other), nullptr);
    EXPECT_EQ(VideoPokerScreen::of(nullptr), nullptr);
    EXPECT_FALSE(PromotionsScreenHooks::isOnAdventureMap(poker));

    poker->removeFromParentAndCleanup(true);
    advance();
    EXPECT_EQ(PromotionsScreenHooks::currentVideoPoker(), nullptr);
}

}  // namespace
