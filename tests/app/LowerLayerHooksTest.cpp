// The hooks through which the player data, the server code, the lobby's callers, the promotions and the VIP
// collection manager reach the folders above them: the application's hooks are in place once it is made (the
// null ones would silently drop a request, a report, a popup's place or a collection item), every entry is
// there, the null hooks answer "nothing there" without a crash, and the promotions find the video poker screen
// through the interface it implements.

#include <gtest/gtest.h>

#include "app/InstallGalleryAndHallHooks.h"
#include "base/Ref.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/DataHooks.h"
#include "data/EventReports.h"
#include "data/LobbyScreen.h"
#include "net/NetHooks.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/VideoPokerScreen.h"
#include "support/GameTest.h"
#include "support/InstalledHooks.h"
#include "vip/VipHooks.h"

namespace {

class LowerLayerHooksTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        // A test that emptied an entry leaves the hooks as the application fills them.
        installGalleryAndHallHooks();
        qxtest::GameTest::TearDown();
    }
};

TEST_F(LowerLayerHooksTest, TheApplicationsHooksAreInPlaceOnceItIsMade) {
    EXPECT_EQ(dynamic_cast<NullDataHooks*>(&DataHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullEventReports*>(&EventReports::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullNetHooks*>(&NetHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullLobbyScreenHooks*>(&LobbyScreenHooks::get()), nullptr);
}

TEST_F(LowerLayerHooksTest, EveryEntryIsFilledOnceTheApplicationIsMade) {
    const PromotionsScreenHooks& screens = PromotionsScreenHooks::get();
    const VipHooks& vip = VipHooks::get();
    const struct {
        const char* name;
        bool filled;
    } entries[] = {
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
    {
        NullDataHooks none;
        qxtest::InstalledHooks<DataHooks> installed(none);
        DataHooks::get().post("http://127.0.0.1/mobile/getcollectinfo.php", "a=1", "POLL_SERVER_FOR_COLLECT_INFO",
                              nullptr, nullptr);
        EXPECT_EQ(logCount("DataHooks::post - no request hub yet, POLL_SERVER_FOR_COLLECT_INFO not sent"), 1u);
        EXPECT_TRUE(DataHooks::get().bannerMissing("cavemen"));
    }
    EXPECT_EQ(dynamic_cast<NullDataHooks*>(&DataHooks::get()), nullptr) << "the application's hooks are back";
    {
        NullEventReports none;
        qxtest::InstalledHooks<EventReports> installed(none);
        EventReports::get().reportQXEvent("LOAD_DEFAULTS_FROM_BACKUP");
        EventReports::get().reportError("User's data is corrupted");
        EXPECT_EQ(logCount("EventReports - no analytics installed, LOAD_DEFAULTS_FROM_BACKUP not sent"), 1u);
        EXPECT_EQ(logCount("EventReports - no analytics installed, ERROR not sent"), 1u);
    }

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
