// The coin store as the player uses it: the rows it shows, the pack it selects on opening, the purchase it
// hands to the Java half, the balance tool after a completed purchase and what it asks for when it closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/PurchaseLedger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/CoinStoreService.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/jni/JniHelper.h"
#include "sprites/Sprite.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/StoreFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/BalanceTool.h"

namespace {

using Store = SimpleCoinStoreLayer;
using storetest::Responder;

class CoinStoreTest : public storetest::StoreTest {
protected:
    // Only affects stores opened afterwards in these tests, so it is called before open().
    static void setPacks(const std::vector<int64_t>& coins) {
        CoinStoreService::sharedCoinStoreService()->setCoinPacks(coinPacks(coins));
    }
    // Fixes the fixture's general open() to this store, so that the tests need not name the type
    // each time.
    Store* open(Responder* responder = nullptr) { return StoreTest::open<Store>(responder); }
};

TEST_F(CoinStoreTest, OpeningSelectsTheDefaultPackSilently) {
    struct Case {
        std::string defaultPack;
        int row;
    };
    // Pack numbers count from 1 and rows from 0, so coinpack3 is row 2. An empty id and one that
    // matches no row both fall back to the first row.
    for (const Case& c : std::vector<Case>{{"", 0},
                                           {"com.kestrova.quorvex.coinpack3", 2},
                                           {"com.kestrova.quorvex.coinpack5", 4},
                                           {"com.kestrova.quorvex.coinpack9", 0}}) {
        SCOPED_TRACE(c.defaultPack);
        CoinStoreService::sharedCoinStoreService()->setDefaultPackId(c.defaultPack);
        // The counter runs on over all the cases, so each case compares with its own starting
        // value.
        const size_t soundsBefore = selectSounds();
        Store* store = open();
        EXPECT_EQ(store->getSelectedRow(), c.row);
        EXPECT_EQ(selectSounds(), soundsBefore);
        // Gives the select box time to arrive before its place is read. Rows go downwards: for row
        // 4 it must lie four row pitches below its home.
        advanceSeconds(0.2);
        EXPECT_FLOAT_EQ(store->getSelectBox()->getPositionY(),
                        store->getSelectBoxHome().y - c.row * store->getRowPitch());
        // Once open, a tap on a row is heard.
        store->onCoinPack(store->getRow(3));
        EXPECT_EQ(selectSounds(), soundsBefore + 1);
        EXPECT_EQ(store->getSelectedRow(), 3);
        store->onClose();
    }
}

TEST_F(CoinStoreTest, RowsWithoutAPackAreHiddenAndPricesSplitIntoDollarsAndCents) {
    setPacks({400000, 200000, 90000});
    Store* store = open();
    // Three packs fill rows 0 to 2. The others must be disabled as well as hidden, and have no
    // price label at all, so null is the expected value there.
    for (int row = 0; row < Store::kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(store->getRow(row)->isVisible(), row < 3);
        EXPECT_EQ(store->getRow(row)->isEnabled(), row < 3);
        EXPECT_EQ(store->getPriceLabel(row) != nullptr, row < 3);
    }
    // coinpack1 costs 99.99, coinpack3 19.99.
    EXPECT_EQ(store->getPriceLabel(0)->getString(), "$99");
    EXPECT_EQ(store->getCentsLabel(0)->getString(), "99");
    EXPECT_EQ(store->getPriceLabel(2)->getString(), "$19");
    store->onClose();

    // With no pack at all nothing can be bought.
    setPacks({});
    // With the Java half ready to take a purchase, the absence of a call can only come from the
    // store itself.
    javaTakesPurchases();
    store = open();
    store->onBuy(nullptr);
    advanceSeconds(0.2);
    EXPECT_TRUE(purchaseCalls().empty());
    EXPECT_FALSE(store->isBuying());
    store->onClose();
}

TEST_F(CoinStoreTest, TwoPressesStartOnePurchaseOfTheRowsCompiledInAmount) {
    // 777 is on sale in the first row, while the purchase call must carry that row's compiled-in
    // 500000. The two differ on purpose, so that a mix-up shows.
    setPacks({777, 250000, 100000, 25000, 5000});
    javaTakesPurchases();
    Store* store = open();
    store->setOpenedFromSource("lobby_buy_button");
    // Two presses in the same frame, and a third half a second later while the purchase is still
    // under way: the buying state must hold off both repeats.
    store->onBuy(nullptr);
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(purchases(), (std::vector<storetest::PurchaseCall>{
                               {"com.kestrova.quorvex.coinpack1", "COIN_STORE", "lobby_buy_button", 500000, 0, 0}}));
    EXPECT_TRUE(store->isBuying());
    // The credit follows what was on sale: 777 and its 77 extra coins.
    PurchaseOffer offer;
    ASSERT_TRUE(PurchaseLedger::findOffer("com.kestrova.quorvex.coinpack1", "COIN_STORE", offer));
    // 777 + 77 = 854. What is credited comes from the ledger's offer, not from the 500000 in the
    // call.
    EXPECT_EQ(offer.coins, 854);
    EXPECT_EQ(offer.purchaseSource, "COIN_STORE");

    // A cancellation frees the button for the next purchase.
    qx::NotificationCenter::getInstance()->postNotification(Store::kCancelledEvent);
    EXPECT_FALSE(store->isBuying());
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(purchaseCalls().size(), 2u);
    store->onClose();
}

TEST_F(CoinStoreTest, APurchaseTheJavaHalfCannotTakeLeavesTheBuyingState) {
    Store* store = open();
    // javaTakesPurchases() is not called here, so the call is attempted but finds no method. The
    // store must then free the button by itself, since no completion or cancellation will arrive;
    // the second press proves that it did.
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    ASSERT_EQ(purchaseCalls().size(), 1u);
    EXPECT_FALSE(purchaseCalls()[0].found);
    EXPECT_FALSE(store->isBuying());
    store->onBuy(nullptr);
    advanceSeconds(0.5);
    EXPECT_EQ(purchaseCalls().size(), 2u);
    store->onClose();
}

TEST_F(CoinStoreTest, ACompletedPurchaseShowsTheBalanceToolInTheNextFrame) {
    struct Case {
        std::string announced;
        unsigned int options;
        double coins;
        long long gems;
        long long blackDiamonds;
    };
    // The announcement is a kind and an amount. Each readable one adds its own option bits to
    // 0xFB. Without a readable amount the options stay at 0xFB and the amount counts as 0: "12abc"
    // is refused as a whole and not read as 12.
    for (const Case& c : std::vector<Case>{{"coins,300000", 0x1FF, 300000, 0, 0},
                                           {"gems,25", 0x6FB, 0, 25, 0},
                                           {"blackDiamonds,40", 0x18FB, 0, 0, 40},
                                           {"coins", 0xFB, 0, 0, 0},
                                           {"coins,12abc", 0xFB, 0, 0, 0}}) {
        SCOPED_TRACE(c.announced);
        Store* store = open();
        qx::NotificationCenter::getInstance()->postNotification(Store::kCompletedEvent,
                                                                qx::String::create(c.announced));
        EXPECT_TRUE(store->isPurchased());
        EXPECT_EQ(placement(), "purchase_success");
        EXPECT_EQ(balanceTool(), nullptr);
        advance();
        BalanceTool* tool = balanceTool();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->getOptions(), c.options);
        // The tool starts from the balance before the purchase: after "coins,300000" it shows
        // 300000 less than the player now has, and the other two currencies are unchanged.
        EXPECT_DOUBLE_EQ(tool->getShownCoins(), g_rMyBalance - c.coins);
        EXPECT_EQ(tool->getShownGems(), g_rMyGems - c.gems);
        EXPECT_EQ(tool->getShownBlackDiamonds(), g_rMyBlackDiamonds - c.blackDiamonds);
        // The tool is taken away and a frame run, so that the next case's check for no tool yet
        // does not find this one.
        tool->removeFromParentAndCleanup(true);
        advance();
        EXPECT_EQ(balanceTool(), nullptr);
        store->onClose();
    }
}

TEST_F(CoinStoreTest, ClosingAsksForThePlacementOfHowTheVisitEnded) {
    struct Case {
        const char* name;
        const char* event;  // posted before the close, or none
        const char* placement;
    };
    for (const Case& c : std::vector<Case>{{"nothing bought", nullptr, "store_close_without_buying"},
                                           {"cancelled", Store::kCancelledEvent, "store_close_cancelled_buy"},
                                           {"bought", Store::kCompletedEvent, "purchase_success"}}) {
        SCOPED_TRACE(c.name);
        // Owned by the test through its creation, and released at the end of each round, after the
        // store has reported to it.
        Responder* responder = new Responder();
        Store* store = open(responder);
        EXPECT_TRUE(GameApplication::actionNode->stores().storeOpen);
        if (c.event) qx::NotificationCenter::getInstance()->postNotification(c.event, qx::String::create("coins,5"));
        int closedPosts = 0;
        // The callback writes to a local of this round, so the observer is removed before the
        // round ends.
        qx::NotificationCenter::getInstance()->addObserver(responder, Store::kClosedEvent,
                                                           [&closedPosts](qx::Ref*) { ++closedPosts; });
        store->onClose();
        EXPECT_EQ(placement(), c.placement);
        // "false" marks a plain close; a switch to the gem store reports "closed:true".
        EXPECT_EQ(responder->calls, std::vector<std::string>{"closed:false"});
        EXPECT_EQ(closedPosts, 1);
        EXPECT_FALSE(GameApplication::actionNode->stores().storeOpen);
        qx::NotificationCenter::getInstance()->removeAllObservers(responder);
        responder->release();
    }
}

TEST_F(CoinStoreTest, TheGemTabSwitchesOnlyOnceTheCatalogueIsLoaded) {
    Responder* responder = new Responder();
    Store* store = open(responder);
    // Before the catalogue is loaded the tap does nothing: the responder hears nothing and the
    // store stays in the scene.
    store->onGem();
    EXPECT_TRUE(responder->calls.empty());
    EXPECT_EQ(store->getParent(), scene);

    CoinStoreService::sharedCoinStoreService()->setCoinStoreLoaded(true);
    store->onGem();
    // The order counts: the store reports its closing before it asks for the gem store.
    EXPECT_EQ(responder->calls, (std::vector<std::string>{"closed:true", "gems"}));
    // Switching is no visit that ended without buying.
    EXPECT_EQ(placement(), "store_open");
    responder->release();
}

TEST_F(CoinStoreTest, WithoutAResponderTheStoreRemovesItself) {
    Store* store = open();
    // Closing removes the store from the scene, which may hold the last reference; this one lets
    // its parent be read afterwards.
    store->retain();
    store->onClose();
    EXPECT_EQ(store->getParent(), nullptr);
    store->release();
}

TEST_F(CoinStoreTest, OpeningIsAnnouncedInTheNextFrame) {
    qx::Ref* seen = nullptr;
    Responder listener;
    qx::NotificationCenter::getInstance()->addObserver(&listener, Store::kOpenedEvent,
                                                       [&seen](qx::Ref* object) { seen = object; });
    // Created directly and not through open(), so that the moment before the first frame can be
    // checked: the placement is already asked for, but the opening is not yet announced.
    Store* store = Store::createWithResponder(nullptr, nullptr, nullptr);
    scene->addChild(store);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(placement(), "store_open");
    advance();
    advance();
    EXPECT_EQ(seen, store);
    // The listener and the captured pointer are both locals, so the observer must go before the
    // test returns.
    qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
    store->onClose();
}

}  // namespace
