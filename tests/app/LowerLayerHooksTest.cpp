// The hooks through which the player data, the server code, the lobby's and the stores' callers, the promotions
// and the VIP collection manager reach the folders above them: the application's hooks are in place once it is
// made (the null ones would silently drop a request, a report, a store, a popup's place or a collection item),
// every entry is there, the null hooks answer "nothing there" without a crash (a machine whose store cannot be
// built takes its failed path), and the promotions find the video poker screen through the interface it
// implements.

#include <gtest/gtest.h>

#include "app/InstallGalleryAndHallHooks.h"
#include "base/Ref.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/DataHooks.h"
#include "data/EventReports.h"
#include "data/LobbyScreen.h"
#include "data/PromotionsHook.h"
#include "data/StoreHooks.h"
#include "machines/grid/GridMachineStores.h"
#include "net/NetHooks.h"
#include "nodes/Layer.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/VideoPokerScreen.h"
#include "support/GameTest.h"
#include "support/InstalledHooks.h"
#include "vip/VipHooks.h"

namespace {

// A machine's store answers, counted.
class StoreScreen : public qx::Node {
public:
    static StoreScreen* create() {
        auto* screen = new StoreScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    void onClosed(qx::Ref*) {}
    void onOtherStore(qx::Ref*) {}
    void onFailed(qx::Ref*) { ++failed; }

    int failed = 0;
};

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
    EXPECT_EQ(dynamic_cast<NullStoreHooks*>(&StoreHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullPromotionsHook*>(&PromotionsHook::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullPromotionsScreenHooks*>(&PromotionsScreenHooks::get()), nullptr);
}

TEST_F(LowerLayerHooksTest, EveryEntryIsFilledOnceTheApplicationIsMade) {
    const VipHooks& vip = VipHooks::get();
    const struct {
        const char* name;
        bool filled;
    } entries[] = {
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
    {
        // No store can be built: the machine takes its failed path and keeps no opener.
        NullStoreHooks none;
        qxtest::InstalledHooks<StoreHooks> installed(none);
        StoreScreen* machine = StoreScreen::create();
        GridMachineStores::openStore(machine, 5, 7, "machine", false, callfuncO_selector(StoreScreen::onClosed),
                                     callfuncO_selector(StoreScreen::onOtherStore),
                                     callfuncO_selector(StoreScreen::onFailed));
        EXPECT_EQ(machine->failed, 1);
        EXPECT_EQ(machine->getChildByTag(7), nullptr);
        EXPECT_EQ(logCount("GridMachineStores::openStore - no store opener"), 1u);
        EXPECT_EQ(StoreHooks::get().coinStorePurchaseSource(false), "");
    }
    EXPECT_EQ(dynamic_cast<NullStoreHooks*>(&StoreHooks::get()), nullptr) << "the application's hooks are back";
    {
        NullPromotionsHook none;
        qxtest::InstalledHooks<PromotionsHook> installed(none);
        PromotionsHook::get().getPromoByPlacement("entered_machine");
        EXPECT_FALSE(PromotionsHook::get().isAnyPromoReady());
    }
    {
        NullPromotionsScreenHooks none;
        qxtest::InstalledHooks<PromotionsScreenHooks> installed(none);
        EXPECT_EQ(PromotionsScreenHooks::get().videoPoker(), nullptr);
        EXPECT_FALSE(PromotionsScreenHooks::get().isAdventureMap(qx::Layer::create()));
        EXPECT_FALSE(PromotionsScreenHooks::get().startScratchOff(qx::Layer::create(), 17, nullptr));
    }
}

TEST_F(LowerLayerHooksTest, ThePromotionsFindTheVideoPokerScreenOnScreenAndNoOtherNode) {
    qx::Scene* scene = runScene();
    VideoPokerLayer* poker = VideoPokerLayer::create();
    ASSERT_NE(poker, nullptr);
    scene->addChild(poker);
    advance();

    VideoPokerScreen* found = PromotionsScreenHooks::get().videoPoker();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->screenNode(), poker);
    EXPECT_EQ(VideoPokerScreen::of(poker), found);
    EXPECT_EQ(found->getBetSum(), poker->getBetSum());

    qx::Layer* other = qx::Layer::create();
    EXPECT_EQ(VideoPokerScreen::of(other), nullptr);
    EXPECT_EQ(VideoPokerScreen::of(nullptr), nullptr);
    EXPECT_FALSE(PromotionsScreenHooks::get().isAdventureMap(poker));

    poker->removeFromParentAndCleanup(true);
    advance();
    EXPECT_EQ(PromotionsScreenHooks::get().videoPoker(), nullptr);
}

}  // namespace
