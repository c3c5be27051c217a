// The hooks through which the player data, the server code, the lobby's and the stores' callers, the promotions,
// the stage, the VIP collection manager and the collection zone reach the folders above them: the application's
// hooks are in place once it is made (the null ones would silently drop a request, a report, a store, a popup's
// place, a bonus or a collection item), the null hooks answer "nothing there" without a crash (a machine whose
// store cannot be built takes its failed path, the lounge's machines carry no VIP collection to win), and the
// promotions find the video poker screen through the interface it implements.

#include <gtest/gtest.h>

#include "base/Ref.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "collections/CollectionGalleries.h"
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
#include "stage/StageHooks.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/VideoPokerScreen.h"
#include "support/GameTest.h"
#include "support/InstalledHooks.h"
#include "vip/VipCollectionManager.h"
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

class LowerLayerHooksTest : public qxtest::GameTest {};

TEST_F(LowerLayerHooksTest, TheApplicationsHooksAreInPlaceOnceItIsMade) {
    EXPECT_EQ(dynamic_cast<NullDataHooks*>(&DataHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullEventReports*>(&EventReports::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullNetHooks*>(&NetHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullLobbyScreenHooks*>(&LobbyScreenHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullStoreHooks*>(&StoreHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullPromotionsHook*>(&PromotionsHook::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullPromotionsScreenHooks*>(&PromotionsScreenHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullStageHooks*>(&StageHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullVipHooks*>(&VipHooks::get()), nullptr);
    EXPECT_EQ(dynamic_cast<NullCollectionGalleries*>(&CollectionGalleries::get()), nullptr);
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
        // No VIP collection to win counts as a complete one: no lounge machine carries the collection's manager.
        NullVipHooks none;
        qxtest::InstalledHooks<VipHooks> installed(none);
        EXPECT_FALSE(VipCollectionManager::doesStageManagerHandleTheme("kitties"));
        EXPECT_EQ(VipCollectionManager::getVipCollectionItemsTotals(), "0/0");
    }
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
