// The gem stores as the player uses them: the offers each shows, the purchase handed to the Java half and
// credited once, the balance tool after it, the tab and the exit, and a catalogue reply with a bad gem pack.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/DailySale.h"
#include "data/GemPackSaleData.h"
#include "data/HttpResponse.h"
#include "data/PurchaseLedger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/CoinStoreService.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/GemCoinStoreLayer.h"
#include "store/PurchaseResult.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/StoreFixture.h"
#include "store/VipGemStoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/ScreenPictures.h"
#include "tools/BalanceTool.h"

namespace {

using Store = GemCoinStoreLayer;
// Every product id here is this prefix and a pack name, as in com.kestrova.quorvex.gempack3.
constexpr const char* kPrefix = "com.kestrova.quorvex.";

using storetest::Responder;

// Tests the ordinary and the VIP gem store side by side, often as two rows of one table. A test
// fills the catalogue with packs(), opens a store with open() and presses its buttons through the
// handlers. deliver() then plays the billing's answer, and the wallet, the balance tool and the
// recorded Java calls show what came of it. TaskManager has to exist before a purchase starts,
// which is why SetUp makes it.
class GemStoreTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        TaskManager::getTaskManager();  // as the launch makes it: the purchase entries queue on it
    }
    void TearDown() override {
        qx::JniHelper::unregisterStandIn(Store::kToolsClass, "isConnectedToInternet", "()Z");
        StoreTest::TearDown();
    }

    // Gem packs "gempackN" with these amounts.
    static qx::Array* packs(const std::vector<std::pair<int, int>>& numberAndGems) {
        // Each pair is the pack's number and its gems: 3 and 250 make the pack
        // com.kestrova.quorvex.gempack3 with 250 gems. The order of the pairs is the order of the
        // offers in the store.
        qx::Array* list = qx::Array::create();
        for (const auto& pack : numberAndGems) {
            list->addObject(GemPackSaleData::gemPackWithIdentifier(
                kPrefix + std::string("gempack") + std::to_string(pack.first), pack.second, "USD"));
        }
        return list;
    }

    // Opens the ordinary gem store unless another kind is named. Without a responder, the store
    // has nobody to report its closing to and removes itself.
    template <typename Kind = Store>
    Kind* open(Responder* responder = nullptr) {
        return openStore<Kind>(responder, callfuncO_selector(Responder::onCoinStore));
    }

    // The purchase as the Java half's billing delivers it, settled and announced over the next frames.
    void deliver(const std::string& receipt, const std::string& itemId, const std::string& saleType, int gems) {
        PurchaseResult::Call call;
        call.data = receipt;
        // Made from the receipt, so delivering one receipt twice repeats the very same answer.
        call.signature = "sig-" + receipt;
        call.itemId = itemId;
        call.saleType = saleType;
        call.placement = "NO_SOURCE";
        call.gemAmount = gems;
        PurchaseResult::deliver(call);
        // Gives the settlement its frames; the callers check the wallet directly after this
        // returns.
        advanceSeconds(0.1);
    }

    static std::string sourceReported(const std::string& itemId, const std::string& saleType) {
        PurchaseReport report;
        // The marker keeps a purchase without any report apart from a report whose source is
        // empty.
        if (!TaskManager::purchaseReportOf(itemId, 0, saleType, "", "", report)) return "<none>";
        return report.purchaseSource;
    }
};

// Where both lists are set they hold different amounts, so a store that read the other one would
// show it at once. The price goes with the product id and not with the place in the list: gempack5
// costs $0.99 as the first VIP pack and as the third ordinary one. gempack16 has no known price
// and shows a bare dollar sign, and a fifth pack is left out.
TEST_F(GemStoreTest, EachStoreShowsTheFirstFourPacksOfItsOwnList) {
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    using Packs = std::vector<std::pair<int, int>>;  // none: the compiled-in list
    struct Case {
        const char* name;
        Packs ordinary;
        Packs vip;
        bool openVip;
        std::vector<std::string> amounts;  // "" for an offer that is not shown
        std::vector<std::string> prices;
    };
    const std::vector<Case> cases = {
        {"compiled-in packs", {}, {}, false, {"10", "40", "200", "500"}, {"$2.99", "$9.99", "$39.99", "$79.99"}},
        {"compiled-in packs, VIP", {}, {}, true, {"10", "40", "200", "500"}, {"$2.99", "$9.99", "$39.99", "$79.99"}},
        {"three VIP packs",
         {{5, 1}, {3, 2}, {2, 3}, {1, 4}},
         {{5, 100}, {3, 3000}, {1, 90000}},
         true,
         {"100", "3,000", "90,000", ""},
         {"$0.99", "$19.99", "$99.99", ""}},
        {"five packs and one without a price",
         {{16, 7}, {4, 8}, {5, 9}, {6, 10}, {7, 11}},
         {{5, 100}},
         false,
         {"7", "8", "9", "10"},
         {"$", "$4.99", "$0.99", "$79.99"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A row with an empty list sets nothing, so the list of the row before has to be gone for
        // the compiled-in packs to show.
        catalogue->resetToDefaults();
        if (!c.ordinary.empty()) catalogue->setGemPacks(packs(c.ordinary));
        if (!c.vip.empty()) catalogue->setVipGemPacks(packs(c.vip));
        Store* store = c.openVip ? open<VipGemStoreLayer>() : open();
        for (int offer = 0; offer < Store::kOffers; ++offer) {
            SCOPED_TRACE(offer);
            // The third VIP row has three packs, so its fourth amount is empty: label, price
            // button and cell button must then all be missing together.
            const bool shown = !c.amounts[offer].empty();
            ASSERT_EQ(store->getAmountLabel(offer) != nullptr, shown);
            ASSERT_EQ(store->getPriceButton(offer) != nullptr, shown);
            ASSERT_EQ(store->getCellButton(offer) != nullptr, shown);
            if (!shown) continue;
            EXPECT_EQ(store->getAmountLabel(offer)->getString(), c.amounts[offer]);
            EXPECT_EQ(store->getPriceLabel(offer)->getString(), c.prices[offer]);
        }
        // Each class keeps its own instance, so an open VIP store must not be found as the
        // ordinary one, nor the other way round.
        EXPECT_EQ(VipGemStoreLayer::Instance() == store, c.openVip);
        EXPECT_EQ(Store::Instance() == store, !c.openVip);
        store->onClose();
        advance();
        EXPECT_EQ(Store::Instance(), nullptr);
        EXPECT_EQ(VipGemStoreLayer::Instance(), nullptr);
    }
}

TEST_F(GemStoreTest, AGemPackBoughtIsCreditedOnceAndShown) {
    struct Case {
        bool vip;
        const char* saleType;
        std::string productId;
        int gems;
        const char* source;  // the purchase report's
    };
    for (const Case& c :
         std::vector<Case>{{false, "GEM_STORE", std::string(kPrefix) + "gempack14", 40, "GEM_STORE"},
                           {true, "VIP_GEM_STORE", std::string(kPrefix) + "gempack14", 40, "VIP_GEM_STORE"}}) {
        SCOPED_TRACE(c.saleType);
        // The record runs across both rounds; cleared here, it holds just this round's purchase.
        qx::JniHelper::clearCallRecord();
        javaTakesPurchases();
        Store* store = c.vip ? open<VipGemStoreLayer>() : open();
        store->setOpenedFromSource("stage_select");
        // The second offer of the compiled-in list, gempack14 with 40 gems.
        store->onBuy(store->getCellButton(1));
        advanceSeconds(0.2);
        const std::vector<qx::JniCall> calls = javaCalls(Store::kPurchaseMethod);
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].args.size(), 6u);
        EXPECT_EQ(calls[0].args[0].asString(), c.productId);
        EXPECT_EQ(calls[0].args[1].asString(), c.saleType);
        EXPECT_EQ(calls[0].args[2].asString(), "NO_SOURCE") << "the gem stores never pass the opener's source";
        EXPECT_EQ(calls[0].args[3].asLong(), 0);
        EXPECT_EQ(calls[0].args[4].asInt(), c.gems);
        EXPECT_EQ(calls[0].args[5].asLong(), 0);

        // The billing answers twice with the same receipt: one credit, one completion, one balance tool.
        const int64_t gemsBefore = g_rMyGems;
        // The sale type makes the receipt different in each round. With one shared receipt the VIP
        // purchase would count as a repeat of the first and not be credited.
        const std::string receipt = std::string("order-") + c.saleType;
        deliver(receipt, c.productId, c.saleType, c.gems);
        EXPECT_EQ(g_rMyGems, gemsBefore + c.gems);
        EXPECT_TRUE(store->isPurchased());
        EXPECT_FALSE(store->isBuying());
        EXPECT_EQ(placement(), "purchase_success");
        advance();
        BalanceTool* tool = balanceTool();
        ASSERT_NE(tool, nullptr);
        // The subtraction switches off bits that are all set in the full mask: 8191 - 260 - 6144
        // leaves 1787, the same options a completion of "gems,40" gives.
        EXPECT_EQ(tool->getOptions(), 0x1FFFu - 0x104u - 0x1800u);
        // The tool starts from the amount before the credit, although the wallet already holds the
        // new one.
        EXPECT_EQ(tool->getShownGems(), gemsBefore);
        // Taken away so that a tool found after the second delivery could only come from that
        // delivery.
        tool->removeFromParentAndCleanup(true);
        deliver(receipt, c.productId, c.saleType, c.gems);
        advance();
        EXPECT_EQ(g_rMyGems, gemsBefore + c.gems);
        EXPECT_EQ(balanceTool(), nullptr);
        qxtest::expectWalletStored();

        store->onClose();
        advance();
        // The report names the store that sold, whatever is open now.
        EXPECT_EQ(sourceReported(c.productId, c.saleType), c.source);
    }
}

// The delivery carries 0 gems and the new catalogue knows just gempack4, so the 250 can come from
// neither. They come from the offer recorded when the purchase started.
TEST_F(GemStoreTest, TheRecordedOfferCreditsWhenTheCatalogueNoLongerHoldsThePack) {
    javaTakesPurchases();
    CoinStoreService::sharedCoinStoreService()->setGemPacks(packs({{3, 250}}));
    Store* store = open();
    store->onBuy(store->getPriceButton(0));
    advanceSeconds(0.2);
    // A catalogue refetched during the billing lacks the pack; the store still shows and sold what it had.
    CoinStoreService::sharedCoinStoreService()->setGemPacks(packs({{4, 1}}));
    const int64_t gemsBefore = g_rMyGems;
    deliver("order-refetched", std::string(kPrefix) + "gempack3", "GEM_STORE", 0);
    EXPECT_EQ(g_rMyGems, gemsBefore + 250);
    EXPECT_EQ(store->getAmountLabel(0)->getString(), "250");
    store->onClose();
}

// While a purchase is running, further presses on any offer are ignored. The buttons come free
// when the call finds no Java half and when a cancellation is announced.
TEST_F(GemStoreTest, TwoPressesStartOnePurchaseAndAFailedCallFreesTheButtons) {
    Store* store = open();
    // No Java half to take the purchase: nothing will answer, so the next press buys again.
    store->onBuy(store->getPriceButton(2));
    advanceSeconds(0.2);
    ASSERT_EQ(javaCalls(Store::kPurchaseMethod).size(), 1u);
    // The call was attempted and recorded, but no method was there to take it.
    EXPECT_FALSE(javaCalls(Store::kPurchaseMethod)[0].found);
    EXPECT_FALSE(store->isBuying());

    javaTakesPurchases();
    qx::JniHelper::clearCallRecord();
    // Three presses on three offers: one in the same frame and one half a second later must both
    // be dropped. The fourth offer, gempack6, stays selected.
    store->onBuy(store->getPriceButton(3));
    store->onBuy(store->getCellButton(0));
    advanceSeconds(0.5);
    store->onBuy(store->getPriceButton(1));
    advanceSeconds(0.5);
    std::vector<qx::JniCall> calls = javaCalls(Store::kPurchaseMethod);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0].asString(), std::string(kPrefix) + "gempack6");
    EXPECT_EQ(store->getSelectedOffer(), 3);

    // A cancellation frees the buttons.
    qx::NotificationCenter::getInstance()->postNotification(Store::kCancelledEvent);
    EXPECT_FALSE(store->isBuying());
    store->onBuy(store->getCellButton(0));
    advanceSeconds(0.5);
    calls = javaCalls(Store::kPurchaseMethod);
    // The record was not cleared after the first purchase, so the new call is the second entry.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args[0].asString(), std::string(kPrefix) + "gempack15");
    store->onClose();
}

// The announcement is a currency and an amount. Coins switch off 1536 in the tool's options, gems
// switch off 260, and gems without an amount switch off both; 6144 is off in all three rows. That
// leaves 511, 1787 and 251.
TEST_F(GemStoreTest, ACompletionOfAnyCurrencyShowsItInTheBalanceTool) {
    struct Case {
        std::string announced;
        unsigned int options;
        double coins;
        long long gems;
    };
    for (const Case& c : std::vector<Case>{{"coins,5000", 8191 - 1536 - 6144, 5000, 0},
                                           {"gems,40", 8191 - 260 - 6144, 0, 40},
                                           {"gems", 8191 - 1536 - 260 - 6144, 0, 0}}) {
        SCOPED_TRACE(c.announced);
        Store* store = open<VipGemStoreLayer>();
        qx::NotificationCenter::getInstance()->postNotification(Store::kCompletedEvent,
                                                                qx::String::create(c.announced));
        // The tool is not made inside the notification but on the next frame.
        EXPECT_EQ(balanceTool(), nullptr);
        advance();
        BalanceTool* tool = balanceTool();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->getOptions(), c.options);
        // The notification itself credits nothing. The tool shows the balance less the announced
        // amount, so 5000 coins make it start 5000 lower.
        EXPECT_DOUBLE_EQ(tool->getShownCoins(), g_rMyBalance - c.coins);
        EXPECT_EQ(tool->getShownGems(), g_rMyGems - c.gems);
        tool->removeFromParentAndCleanup(true);
        store->onClose();
    }
}

// While a store with a tab is up, the store the tab opens is decoded on the workers: the gem store opened after the
// coin store, and the coin store after the gem store, decode none of their pictures as they open, and show only
// those they declare.
TEST_F(GemStoreTest, TheStoreATabOpensIsDecodedWhileTheStoreWithTheTabIsUp) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The first store is already open when it is passed in. The second comes as a function, so
    // that it opens after the wait below and not together with the first.
    const auto opensDecoded = [&](auto* first, auto opened, const std::vector<std::string>& declared) {
        ASSERT_NE(first, nullptr);
        // Without the wait, the workers might still be busy and the second store would have to
        // decode the pictures itself, which is what the counter detects.
        cache->waitForAsyncLoads();
        advance();
        const uint64_t before = cache->decodesInPlace();
        StoreLayer* second = opened();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(second, declared, &shown), std::vector<std::string>());
        // A store that showed no pictures would have no undeclared ones either, so a minimum is
        // asked for.
        EXPECT_GT(shown, 4u);
        scene->removeAllChildren();
        advance();
        // Drops the pictures that nothing shows any more. Otherwise the second pairing could find
        // its pictures left in the cache by the first and prove nothing.
        cache->removeUnusedTextures();
    };
    opensDecoded(
        open<SimpleCoinStoreLayer>(), [this] { return open<GemCoinStoreLayer>(); }, GemCoinStoreLayer::pictures());
    opensDecoded(
        open<GemCoinStoreLayer>(), [this] { return open<SimpleCoinStoreLayer>(); }, SimpleCoinStoreLayer::pictures());
}

// The tab needs a connection and the coin catalogue of the store's own kind. In the rows refused
// for a missing catalogue the other kind is loaded, so checking the wrong one would let the tab
// through. A switch reports closed:true and then asks for the coin store, an exit reports
// closed:false, and the closed event is posted by the ordinary store alone.
TEST_F(GemStoreTest, TheTabAndTheExitCloseThroughTheResponder) {
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    bool online = true;
    // Captured by reference, so each row changes the answer by setting the variable.
    qx::JniHelper::registerStandIn(Store::kToolsClass, "isConnectedToInternet", "()Z",
                                   [&online](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
    struct Case {
        const char* name;
        bool vip;
        bool coinStoreLoaded;
        bool vipCoinStoreLoaded;
        bool connected;
        bool tab;  // else the exit button
        std::vector<std::string> calls;
        const char* alert;  // "" for none
        int closedPosts;
    };
    const std::vector<Case> cases = {
        {"tab", false, true, false, true, true, {"closed:true", "coins"}, "", 1},
        {"exit", false, false, false, true, false, {"closed:false"}, "", 1},
        {"tab offline", false, true, true, false, true, {}, "Please connect to the internet to access the store", 0},
        {"tab before the catalogue",
         false,
         false,
         true,
         true,
         true,
         {},
         "Please connect to the internet to access the store",
         0},
        {"VIP tab", true, false, true, true, true, {"closed:true", "coins"}, "", 0},
        {"VIP exit", true, false, false, true, false, {"closed:false"}, "", 0},
        {"VIP tab before the VIP catalogue",
         true,
         true,
         false,
         true,
         true,
         {},
         "Please connect to the internet to access the VIP store",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue->setCoinStoreLoaded(c.coinStoreLoaded);
        catalogue->setVipCoinStoreLoaded(c.vipCoinStoreLoaded);
        online = c.connected;
        qx::JniHelper::clearCallRecord();
        Responder* responder = new Responder();
        qx::Ref* opened = nullptr;
        int closedPosts = 0;
        qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
        center->addObserver(responder, Store::kOpenedEvent, [&opened](qx::Ref* object) { opened = object; });
        center->addObserver(responder, Store::kClosedEvent, [&closedPosts](qx::Ref*) { ++closedPosts; });
        Store* store = c.vip ? open<VipGemStoreLayer>(responder) : open(responder);
        // The opened event carries the store itself as its object.
        EXPECT_EQ(opened, store);
        EXPECT_TRUE(GameApplication::actionNode->stores().storeOpen);
        if (c.tab) {
            store->onCoinStore();
        } else {
            store->onClose();
        }
        EXPECT_EQ(responder->calls, c.calls);
        EXPECT_EQ(closedPosts, c.closedPosts);
        const std::vector<qx::JniCall> alerts = javaCalls("displayMessage");
        if (*c.alert) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].args[0].asString(), "Not Connected");
            EXPECT_EQ(alerts[0].args[1].asString(), c.alert);
            EXPECT_EQ(store->getParent(), scene) << "the store stays open";
            // The refused tab left the store up, so it is closed by hand before the next row opens
            // its own.
            store->onClose();
        } else {
            EXPECT_TRUE(alerts.empty());
            EXPECT_FALSE(GameApplication::actionNode->stores().storeOpen);
            // A switch is no visit that ended without buying.
            EXPECT_EQ(placement(), c.tab ? "store_open" : "store_close_without_buying");
        }
        // The observers write to variables of this round, so they have to go before the round
        // ends.
        center->removeAllObservers(responder);
        responder->release();
    }
}

// The placement depends on how far the visit got. Closing while the billing has not answered
// leaves it at store_open, since the purchase may still succeed, whereas a cancelled or completed
// purchase has a placement of its own.
TEST_F(GemStoreTest, ClosingAsksForThePlacementOfHowTheVisitEnded) {
    javaTakesPurchases();
    struct Case {
        const char* name;
        std::function<void(Store*)> visit;
        const char* placement;
    };
    const std::vector<Case> cases = {
        {"awaiting the result",
         [this](Store* store) {
             store->onBuy(store->getPriceButton(0));
             advanceSeconds(0.2);
         },
         "store_open"},
        {"cancelled", [](Store*) { qx::NotificationCenter::getInstance()->postNotification(Store::kCancelledEvent); },
         "store_close_cancelled_buy"},
        {"bought",
         [](Store*) {
             qx::NotificationCenter::getInstance()->postNotification(Store::kCompletedEvent,
                                                                     qx::String::create("gems,10"));
         },
         "purchase_success"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store* store = open();
        c.visit(store);
        store->onClose();
        EXPECT_EQ(placement(), c.placement);
        advance();
    }
    // Without a responder the store removes itself.
    Store* store = open();
    // The extra reference keeps the store alive once it has left the scene, so its parent can be
    // read. The release below gives it back.
    store->retain();
    store->onClose();
    EXPECT_EQ(store->getParent(), nullptr);
    store->release();
}

// The saved picture is used when its ready flag is set and the named file exists; if either is
// missing, the plain background stays. Each store has its own flag and its own file name, so the
// VIP rows repeat the check on the other pair.
TEST_F(GemStoreTest, TheSavedSaleBackgroundReplacesThePlainOne) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // A picture from the game's own resources is copied into the writable folder and plays the
    // downloaded sale picture.
    const std::string picture =
        files->getStringFromFile(files->fullPathForFilename("Others/CoinStoreScreen/select box.png"));
    ASSERT_FALSE(picture.empty());
    ASSERT_TRUE(files->writeStringToFile(picture, files->getWritablePath() + "gem_sale.png"));
    GameApplication* app = GameApplication::actionNode;
    struct Case {
        const char* name;
        bool vip;
        bool ready;
        const char* file;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"saved", false, true, "gem_sale.png", true},
        {"not saved yet", false, false, "gem_sale.png", false},
        {"saved file gone", false, true, "gone.png", false},
        {"VIP saved", true, true, "gem_sale.png", true},
        {"VIP not saved yet", true, false, "gem_sale.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailySale* sale = DailySale::getInstance();
        sale->reset();
        (c.vip ? app->stores().vipGemStoreImageReady : app->stores().gemStoreImageReady) = c.ready;
        if (c.vip) {
            sale->setVipGemStoreSaleImageName(c.file);
        } else {
            sale->setGemStoreSaleImageName(c.file);
        }
        Store* store = c.vip ? open<VipGemStoreLayer>() : open();
        qx::Sprite* saved = qx::Sprite::create(files->getWritablePath() + "gem_sale.png");
        ASSERT_NE(saved, nullptr);
        saved->retain();  // its texture stays to compare with
        // Compares the texture objects, not the pixels: the same file is expected to give the same
        // texture.
        EXPECT_EQ(store->getBackground()->getTexture() == saved->getTexture(), c.shown);
        // A fresh catalogue was asked for: the store reloads its background once.
        bool& refreshed = c.vip ? app->stores().vipStoreRefreshPending : app->stores().coinStoreRefreshPending;
        // Set by hand as a fresh catalogue would. One frame later the flag is cleared and the
        // background must be the same as before the reload.
        refreshed = true;
        advance();
        EXPECT_FALSE(refreshed);
        EXPECT_EQ(store->getBackground()->getTexture() == saved->getTexture(), c.shown);
        saved->release();
        store->onClose();
        // The flags belong to the application and outlast the store, so they are put back for the
        // next row.
        app->stores().gemStoreImageReady = app->stores().vipGemStoreImageReady = false;
    }
    EXPECT_TRUE(logged("result NOT OK"));
    DailySale::getInstance()->reset();
}

// One bad pack makes the whole list refused. Each spoiled element stands beside a good one, and
// still the store shows the compiled-in amounts, 10 first and 500 fourth. Were just the bad pack
// skipped, 75 or 300 would appear as the first amount. A fraction such as 7.9 is refused and not
// cut to 7.
TEST_F(GemStoreTest, ABadServerGemPackKeepsThePacksOnSale) {
    const nlohmann::json good = {{"gems", 75}, {"gempack", std::string(kPrefix) + "gempack4"}};
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
    };
    const std::vector<Case> cases = {
        {"no gems", [](nlohmann::json& list) { list[1]["gems"] = 0; }},
        {"fewer than none", [](nlohmann::json& list) { list[0]["gems"] = -40; }},
        {"gems with a fraction", [](nlohmann::json& list) { list[1]["gems"] = 7.9; }},
        {"gems as text", [](nlohmann::json& list) { list[0]["gems"] = "40"; }},
        {"gems missing", [](nlohmann::json& list) { list[1].erase("gems"); }},
        {"product id missing", [](nlohmann::json& list) { list[0].erase("gempack"); }},
        {"product id a number", [](nlohmann::json& list) { list[0]["gempack"] = 4; }},
        {"an element not an object", [](nlohmann::json& list) { list[1] = 40; }},
        {"an empty list", [](nlohmann::json& list) { list = nlohmann::json::array(); }},
        {"not a list", [&good](nlohmann::json& list) { list = good; }},
    };
    // Builds the reply with two good packs, lets the row damage the list and hands it to the
    // handler of the store in question. With no function given, the list goes out undamaged.
    auto reply = [&](bool vip, const std::function<void(nlohmann::json&)>& spoil) {
        nlohmann::json list = {good, {{"gems", 300}, {"gempack", std::string(kPrefix) + "gempack2"}}};
        if (spoil) spoil(list);
        const nlohmann::json body = {{"issale", true}, {"saleid", "S1"}, {"gempacks", list}};
        HttpResponse* response = HttpResponse::create(200, body.dump(), vip ? "GET_VIP_COIN_STORE" : "GET_COIN_STORE");
        if (vip) {
            TaskManager::getTaskManager()->responseVipCoinStore(response);
        } else {
            TaskManager::getTaskManager()->responseCoinStore(response);
        }
    };
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    for (bool vip : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(vip ? "VIP: " : "") + c.name);
            // Removes the good packs that the end of the ordinary round leaves in the catalogue
            // before the VIP rows run.
            catalogue->resetToDefaults();
            reply(vip, c.spoil);
            Store* store = vip ? open<VipGemStoreLayer>() : open();
            EXPECT_EQ(store->getAmountLabel(0)->getString(), "10");
            EXPECT_EQ(store->getAmountLabel(3)->getString(), "500");
            store->onClose();
        }
        SCOPED_TRACE(vip ? "VIP: good" : "good");
        reply(vip, nullptr);
        Store* store = vip ? open<VipGemStoreLayer>() : open();
        EXPECT_EQ(store->getAmountLabel(0)->getString(), "75");
        EXPECT_EQ(store->getAmountLabel(1)->getString(), "300");
        // The accepted list replaces the compiled-in one and is not merged into it: two packs in,
        // and the third offer is gone.
        EXPECT_EQ(store->getAmountLabel(2), nullptr);
        store->onClose();
    }
    // Written by the row "no gems", which sets the second pack, gempack2, to 0.
    EXPECT_TRUE(logged("TaskManager::loadGemPacks - com.kestrova.quorvex.gempack2 with 0 gems refused"));
}

}  // namespace
