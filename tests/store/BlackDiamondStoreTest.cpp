// The black-diamond store as the player uses it: the offers it shows and their prices, a pack bought through
// the Java half and credited once as it was offered, the failed opening, the lobby's placement of the store,
// what it asks for when it closes, and the server's black-diamond packs it sells.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/TouchDispatcher.h"
#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/HttpResponse.h"
#include "data/PurchaseLedger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "menus/MenuItem.h"
#include "net/CoinStoreService.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/GiftInStoreService.h"
#include "store/PurchaseResult.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/StoreFixture.h"
#include "store/StoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "support/ScreenPictures.h"
#include "tools/BalanceTool.h"

namespace {

using Store = BlackDiamondStoreLayer;
using qxtest::LocalGameServer;
using storetest::callsOf;
using storetest::javaTakesPurchases;
using storetest::placement;
using storetest::purchaseCalls;

constexpr const char* kReport = "reportpurchase.php";

struct Pack {
    // The short form, such as "coinpack3"; the catalogue expands it to the product identifier
    // "com.kestrova.quorvex.coinpack3", which is what reaches the Java half.
    std::string tag;
    int64_t blackDiamonds;
};

// Replaces the whole catalogue list. The position in the list decides which offer a pack becomes,
// so the order of the argument matters, not the number in the tag.
void setPacks(const std::vector<Pack>& packs) {
    qx::Array* list = qx::Array::create();
    for (const Pack& pack : packs) {
        list->addObject(BlackDiamondPackSaleData::blackDiamondPackWithIdentifier(pack.tag, pack.blackDiamonds, "USD"));
    }
    CoinStoreService::sharedCoinStoreService()->setBlackDiamondPacks(list);
}

// Reads the shared catalogue and not an open store, so it shows what a server reply left on sale.
// The cast is unchecked: the list must hold nothing but BlackDiamondPackSaleData.
std::vector<int64_t> packAmounts() {
    std::vector<int64_t> amounts;
    for (qx::Ref* object : *CoinStoreService::sharedCoinStoreService()->getBlackDiamondPacks()) {
        amounts.push_back(static_cast<BlackDiamondPackSaleData*>(object)->getBlackDiamonds());
    }
    return amounts;
}

// Records the store's callbacks and removes the store in them, as the screens that open it do.
class Responder : public qx::Ref {
public:
    std::vector<std::string> calls;
    // A plain pointer that open() or the test fills in. While it is null the callbacks are only
    // recorded and nothing is removed.
    qx::Node* store = nullptr;
    void onClosed() { answer("closed"); }
    void onFailed() { answer("failed"); }

private:
    void answer(const char* what) {
        // Recorded before the removal, so the call is kept even if the store is destroyed by it.
        // The pointer is cleared afterwards, so a second callback adds to the list without
        // touching a store already gone.
        calls.push_back(what);
        if (store) store->removeFromParentAndCleanup(true);
        store = nullptr;
    }
};

// Gives each test a loaded catalogue, a server that accepts purchase reports, a running scene and
// an empty record of Java calls. Tests then choose the packs and whether the Java half takes
// purchases, and open the store.
class BlackDiamondStoreTest : public apptest::AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        giveEveryBanner();
        TaskManager::getTaskManager();
        CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
        catalogue->resetToDefaults();
        catalogue->setCoinStoreLoaded(true);
        // A report answered as valid counts as finished. The repeated-receipt test depends on
        // this, since it expects no second report for "order-1".
        server.on(kReport, LocalGameServer::Reply::json(R"({"status":"validpurchase"})"));
        scene = runScene();
        // Last, so that Java calls made while the game was being set up don't count in
        // purchaseCalls() or callsOf().
        qx::JniHelper::clearCallRecord();
    }
    // The catalogue and the purchase records outlive a test, so both are put back before the base
    // fixture is taken down. Otherwise one test's packs or receipts would change what the next one
    // sees.
    void TearDown() override {
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        storetest::forgetPurchases();
        AppServerTest::TearDown();
    }

    // Adds the store to the scene and runs the one frame it needs to build its background and
    // offers. Callers that must see the state before that frame create the store themselves.
    Store* open(Responder* responder = nullptr) {
        Store* store = Store::createWithResponder(responder, callfunc_selector(Responder::onClosed),
                                                  callfunc_selector(Responder::onFailed));
        // An EXPECT with a return, because a fatal gtest assertion can't be used in a function
        // that returns a value.
        EXPECT_NE(store, nullptr);
        if (!store) return nullptr;
        scene->addChild(store);
        if (responder) responder->store = store;
        advance();
        return store;
    }

    // The Java half's answer to a purchase of the item, through its purchase entry.
    void javaCompletes(const std::string& receipt, const std::string& itemId, int64_t blackDiamonds) {
        PurchaseResult::Call call;
        call.data = receipt;
        call.signature = "sig-" + receipt;
        call.itemId = itemId;
        call.saleType = Store::kSaleType;
        call.placement = "machine-casino";
        call.blackDiamondsAmount = blackDiamonds;
        PurchaseResult::deliver(call);
        runFrames(3);
        settle();
    }

    BalanceTool* balanceTool() const { return storetest::findBalanceTool(scene); }

    qx::Scene* scene = nullptr;
};

// The first offer has its steps at 10,000 and 100,000, the other two at 1,000 and 10,000. So
// 10,000 is drawn at 0.86 in offer 0 but at 0.78 in offers 1 and 2, and 9,999 or 999 is the last
// amount at full size.
TEST_F(BlackDiamondStoreTest, AmountsShrinkByTheirOffersSteps) {
    struct Case {
        int offer;
        int64_t amount;
        const char* text;
        float scale;
    };
    const Case cases[] = {
        {0, 100000, "100,000", 0.78f}, {0, 10000, "10,000", 0.86f}, {0, 9999, "9,999", 1.f},
        {1, 10000, "10,000", 0.78f},   {1, 1000, "1,000", 0.86f},   {1, 999, "999", 1.f},
        {2, 10000, "10,000", 0.78f},   {2, 1000, "1,000", 0.86f},   {2, 999, "999", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offer) + ": " + c.text);
        std::vector<Pack> packs = {{"coinpack1", 1}, {"coinpack2", 1}, {"coinpack3", 1}};
        // Only the offer under test gets the case's amount; the other two stay at 1.
        packs[c.offer].blackDiamonds = c.amount;
        setPacks(packs);
        Store* store = open();
        ASSERT_NE(store->getAmountLabel(c.offer), nullptr);
        EXPECT_EQ(store->getAmountLabel(c.offer)->getString(), c.text);
        // The label comes in larger and settles at its scale.
        EXPECT_GT(store->getAmountLabel(c.offer)->getScale(), c.scale);
        advanceSeconds(1.0);
        EXPECT_FLOAT_EQ(store->getAmountLabel(c.offer)->getScale(), c.scale);
        // With no responder the store removes itself here, so the next case doesn't open on top of
        // it.
        store->onClose();
    }
}

TEST_F(BlackDiamondStoreTest, ComesTheFrameAfterItsPicturesAndAWaitingGiftsAreDecodedOnTheWorkers) {
    struct Case {
        const char* name;
        const char* gift;  // the gift's reply, none when empty
    };
    const Case cases[] = {{"no gift", ""},
                          {"a black-diamond gift", R"({"gift_currency":"blackdiamonds","gift_currency_amount":3})"},
                          {"a gem gift", R"({"gift_currency":"gems","gift_currency_amount":5})"}};
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    qx::TouchDispatcher* touches = qx::Director::getInstance()->getTouchDispatcher();
    GiftInStoreService* gifts = GiftInStoreService::Instance();
    setPacks({{"coinpack1", 100}, {"coinpack2", 20}, {"coinpack3", 5}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The gift service is shared, so a gift from the case before would otherwise still be
        // waiting in this one.
        gifts->forgetAll();
        // The list starts with the store's own pictures and grows by the gift's, which depend on
        // its currency. It is compared below with what the open store really shows.
        std::vector<std::string> declared = Store::pictures();
        if (*c.gift) {
            gifts->responseGiftInStoreData(HttpResponse::create(200, c.gift, GiftInStoreService::kDataTag));
            advance();
            ASSERT_TRUE(gifts->isAvailable());
            const std::vector<std::string> gift = GiftInStoreService::giftPictures(gifts->getCurrency());
            declared.insert(declared.end(), gift.begin(), gift.end());
        }
        // Drops pictures left from the case before. With them still cached nothing would need
        // decoding, and the unchanged counter below would prove nothing.
        cache->removeUnusedTextures();
        // The counter keeps running across cases, so only its change since this point is compared.
        const uint64_t inPlace = cache->decodesInPlace();
        Responder responder;
        // Not through open(), which would run the frame at once: the checks that follow need the
        // moment when the store is in the scene but not yet built.
        Store* store = Store::createWithResponder(&responder, callfunc_selector(Responder::onClosed),
                                                  callfunc_selector(Responder::onFailed));
        ASSERT_NE(store, nullptr);
        scene->addChild(store);
        responder.store = store;
        EXPECT_EQ(store->getBackground(), nullptr) << "not in the tap's frame";
        // Touches are held while the pictures load, so a tap can't land on what lies under a store
        // that isn't visible yet. The hold must end once the store is built.
        EXPECT_TRUE(touches->isHoldingTouches());
        advance();
        ASSERT_NE(store->getBackground(), nullptr);
        EXPECT_NE(store->getOffer(2), nullptr);
        EXPECT_NE(store->getExitButton(), nullptr);
        EXPECT_FALSE(touches->isHoldingTouches());
        advance();  // told it opened: a waiting gift shows in it
        EXPECT_EQ(cache->decodesInPlace(), inPlace) << "nothing decoded on the game thread";
        // A picture added to the store but not to Store::pictures() or giftPictures() is reported
        // here by name.
        EXPECT_EQ(qxtest::undeclaredPictures(store, declared), std::vector<std::string>());
        store->onClose();
        EXPECT_EQ(responder.calls, std::vector<std::string>{"closed"});
        advance();
    }
    gifts->forgetAll();
}

TEST_F(BlackDiamondStoreTest, AStoreTakenAwayBeforeItsPicturesAreInBuildsNothing) {
    Responder responder;
    // The reference keeps the store alive after its removal, so its getters can still be read once
    // the frame has run.
    qx::RefPtr<Store> store(Store::createWithResponder(&responder, callfunc_selector(Responder::onClosed),
                                                       callfunc_selector(Responder::onFailed)));
    ASSERT_NE(store.get(), nullptr);
    scene->addChild(store.get());
    store->removeFromParentAndCleanup(true);
    advance();
    EXPECT_EQ(store->getBackground(), nullptr);
    EXPECT_EQ(store->getExitButton(), nullptr);
    EXPECT_TRUE(responder.calls.empty());
    // A hold left behind by the removed store would keep the game from taking touches.
    EXPECT_FALSE(qx::Director::getInstance()->getTouchDispatcher()->isHoldingTouches());
}

TEST_F(BlackDiamondStoreTest, PricesShowWholeDollarsAndSmallCents) {
    struct Case {
        const char* price;
        const char* dollars;
        const char* cents;
    };
    // The text is split at the point: "19.99" gives "$19" and "99". Without a point the cents are
    // "0", and an empty price gives zero for both.
    for (const Case& c :
         {Case{"19.99", "$19", "99"}, Case{"20", "$20", "0"}, Case{"0.99", "$0", "99"}, Case{"", "$0", "0"}}) {
        SCOPED_TRACE(c.price);
        const StoreLayer::PriceTexts texts = StoreLayer::priceTexts(c.price);
        EXPECT_EQ(texts.dollars, c.dollars);
        EXPECT_EQ(texts.cents, c.cents);
    }

    // The server's pack of tag "coinpack3" sells as that product, at 19.99.
    setPacks({{"coinpack1", 1200}, {"coinpack3", 300}});
    Store* store = open();
    EXPECT_EQ(store->getPriceLabel(1)->getString(), "$19");
    EXPECT_EQ(store->getCentsLabel(1)->getString(), "99");
    EXPECT_EQ(store->getOffer(1)->getTag(), Store::kOfferTagBase + 1);
    // A list shorter than three leaves the missing offer out.
    EXPECT_EQ(store->getOffer(2), nullptr);
    EXPECT_EQ(store->getAmountLabel(2), nullptr);
    store->onClose();

    // The built-in packs name no store product: they show "$0" and "0" and start no purchase.
    CoinStoreService::sharedCoinStoreService()->resetToDefaults();
    CoinStoreService::sharedCoinStoreService()->setCoinStoreLoaded(true);
    // With the Java half accepting, a purchase that had started would leave isBuying() true. The
    // false below therefore shows that none was started.
    javaTakesPurchases();
    store = open();
    for (int offer = 0; offer < Store::kOffers; ++offer) {
        SCOPED_TRACE(offer);
        EXPECT_EQ(store->getPriceLabel(offer)->getString(), "$0");
        EXPECT_EQ(store->getCentsLabel(offer)->getString(), "0");
    }
    EXPECT_EQ(store->getAmountLabel(0)->getString(), "1,200");
    store->onBuy(store->getOffer(0));
    advanceSeconds(0.5);
    EXPECT_TRUE(purchaseCalls().empty());
    EXPECT_FALSE(store->isBuying());
    store->onClose();
}

// Follows one offer of 300 through the tap, the Java call, the credit, the report and the close,
// then through a repeated receipt and a second order after the store is gone.
TEST_F(BlackDiamondStoreTest, APackIsBoughtOnceAndCreditedAsItWasOffered) {
    setPacks({{"coinpack1", 1200}, {"coinpack3", 300}, {"coinpack5", 40}});
    javaTakesPurchases();
    Responder* responder = new Responder();
    Store* store = open(responder);
    store->setOpenedFromSource("machine-casino");
    store->onBuy(store->getOffer(1));
    // While a purchase is under way, a second tap on the same offer and a tap on another one are
    // both ignored. Only the first tap may reach the Java half.
    store->onBuy(store->getOffer(1));
    store->onBuy(store->getOffer(2));
    advanceSeconds(0.5);
    std::vector<qx::JniCall> calls = purchaseCalls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 6u);
    EXPECT_EQ(calls[0].args[0].asString(), "com.kestrova.quorvex.coinpack3");
    EXPECT_EQ(calls[0].args[1].asString(), "BLACK_DIAMONDS_STORE");
    EXPECT_EQ(calls[0].args[2].asString(), "machine-casino");
    EXPECT_EQ(calls[0].args[3].asLong(), 0);
    EXPECT_EQ(calls[0].args[4].asInt(), 0);
    // The amount travels with the call, taken from the offer at index 1.
    EXPECT_EQ(calls[0].args[5].asLong(), 300);
    EXPECT_TRUE(store->isBuying());

    // The catalogue changes during the billing and the Java half passes another amount: the offer counts.
    setPacks({{"coinpack3", 5}});
    const int64_t before = g_rMyBlackDiamonds;
    javaCompletes("order-1", "com.kestrova.quorvex.coinpack3", 999);
    EXPECT_EQ(g_rMyBlackDiamonds, before + 300);
    EXPECT_TRUE(store->isPurchased());
    EXPECT_FALSE(store->isBuying());
    BalanceTool* tool = balanceTool();
    ASSERT_NE(tool, nullptr);
    // 1536 is bits 9 and 10, 260 is bits 2 and 8, and 8191 has all thirteen low bits set. No bit
    // is taken away twice, so each subtraction just clears its bits and leaves 6395.
    EXPECT_EQ(tool->getOptions(), 8191u - 1536u - 260u);
    // The balance itself is already 300 higher, while the tool still shows the amount from before
    // the purchase.
    EXPECT_EQ(tool->getShownBlackDiamonds(), before);
    EXPECT_EQ(placement(), "purchase_success");
    tool->removeFromParentAndCleanup(true);
    // Expects exactly one report, so the server's requests must be cleared before it is used
    // again. Its ASSERTs leave only the lambda, not the test.
    auto expectReported = [this](const std::string& receipt) {
        const std::vector<LocalGameServer::Request> reports = server.requestsTo(kReport);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].field("data").find(receipt), std::string::npos);
        EXPECT_EQ(reports[0].field("black_diamonds_purchased"), "300");
        EXPECT_EQ(reports[0].field("placement"), "machine-casino");
        const std::vector<LocalGameServer::Request> sent = events("PURCHASE");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(nlohmann::json::parse(sent.back().field("parameters"))["purchase_source"], "BLACK_DIAMONDS_STORE");
    };
    expectReported("order-1");

    // The store is closed; the billing delivers the receipt again, and a second purchase of the item.
    store->onClose();
    EXPECT_EQ(responder->calls, std::vector<std::string>{"closed"});
    server.clearRequests();
    javaCompletes("order-1", "com.kestrova.quorvex.coinpack3", 999);
    EXPECT_EQ(g_rMyBlackDiamonds, before + 300) << "a receipt delivered again credits nothing";
    EXPECT_EQ(server.requestCount(kReport), 0u) << "its report was answered";
    // A new receipt for the same item is a new purchase. It is credited with 300 again, not 999,
    // though the store is closed and the catalogue says 5: the total is 600 above the start.
    javaCompletes("order-2", "com.kestrova.quorvex.coinpack3", 999);
    EXPECT_EQ(g_rMyBlackDiamonds, before + 600);
    qxtest::expectWalletStored();
    expectReported("order-2");
    // Gives up the reference that came with new; the responder has to outlive the store that calls
    // it.
    responder->release();
}

// No store is opened and nothing was offered for coinpack9, so the passed amount is all there is.
// 40 is credited as 40, while -50 becomes 0: the balance stays and the report says "0".
TEST_F(BlackDiamondStoreTest, WithoutARecordedOfferThePassedAmountIsCreditedButNeverTaken) {
    struct Case {
        const char* receipt;
        int64_t passed;
        int64_t credited;
    };
    for (const Case& c : {Case{"order-40", 40, 40}, Case{"order-minus", -50, 0}}) {
        SCOPED_TRACE(c.receipt);
        server.clearRequests();
        const int64_t before = g_rMyBlackDiamonds;
        javaCompletes(c.receipt, "com.kestrova.quorvex.coinpack9", c.passed);
        EXPECT_EQ(g_rMyBlackDiamonds, before + c.credited);
        qxtest::expectWalletStored();
        const std::vector<LocalGameServer::Request> reports = server.requestsTo(kReport);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].field("black_diamonds_purchased"), std::to_string(c.credited));
    }
}

TEST_F(BlackDiamondStoreTest, APurchaseTheJavaHalfCannotTakeLeavesTheBuyingState) {
    setPacks({{"coinpack1", 1200}});
    Store* store = open();
    // javaTakesPurchases() hasn't been called yet, so the Java method isn't found. The call is
    // still recorded, with found false, and the store must become free for another try.
    store->onBuy(store->getOffer(0));
    advanceSeconds(0.5);
    ASSERT_EQ(purchaseCalls().size(), 1u);
    EXPECT_FALSE(purchaseCalls()[0].found);
    EXPECT_FALSE(store->isBuying());
    store->onBuy(store->getOffer(0));
    advanceSeconds(0.5);
    // The record adds up over the test: two calls mean the second tap was not swallowed by a
    // buying state left over from the first.
    EXPECT_EQ(purchaseCalls().size(), 2u);

    // A cancelled purchase frees the offers too.
    javaTakesPurchases();
    store->onBuy(store->getOffer(0));
    advanceSeconds(0.5);
    EXPECT_TRUE(store->isBuying());
    qx::NotificationCenter::getInstance()->postNotification(SimpleCoinStoreLayer::kCancelledEvent);
    EXPECT_FALSE(store->isBuying());
    store->onClose();
}

// Either condition is enough to fail: a catalogue that isn't loaded although the game is online,
// or a loaded one while it is offline. Both must lead to the same alert, a single catalogue
// request and the failed callback.
TEST_F(BlackDiamondStoreTest, AStoreThatCannotLoadAlertsFetchesAndFailsAfterATenthOfASecond) {
    struct Case {
        const char* name;
        bool loaded;
        bool online;
    };
    for (const Case& c : {Case{"no catalogue", false, true}, Case{"offline", true, false}}) {
        SCOPED_TRACE(c.name);
        CoinStoreService::sharedCoinStoreService()->setCoinStoreLoaded(c.loaded);
        connected = c.online;
        qx::JniHelper::clearCallRecord();
        server.clearRequests();
        qx::Ref* opened = nullptr;
        Responder* responder = new Responder();
        // Added before the store is opened, because the event is posted during opening. It is
        // expected even from a store that goes on to fail.
        qx::NotificationCenter::getInstance()->addObserver(responder, SimpleCoinStoreLayer::kOpenedEvent,
                                                           [&opened](qx::Ref* object) { opened = object; });
        Store* store = open(responder);
        EXPECT_EQ(opened, store);
        EXPECT_EQ(store->getBackground(), nullptr);
        EXPECT_EQ(store->getExitButton(), nullptr);
        const std::vector<qx::JniCall> alerts = callsOf("displayMessage");
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].args[0].asString(), "Not Connected");
        EXPECT_EQ(alerts[0].args[1].asString(), "Please connect to the internet to access the black diamond store");
        EXPECT_TRUE(responder->calls.empty());
        // Twice the tenth of a second after which the store gives up. The responder removes the
        // store in that callback, so the pointer isn't used afterwards.
        advanceSeconds(0.2);
        EXPECT_EQ(responder->calls, std::vector<std::string>{"failed"});
        settle();
        EXPECT_EQ(server.requestCount("getcoinstore.php"), 1u);
        // The observer is registered under the responder and writes to a local of this loop, so it
        // has to go before either of them does.
        qx::NotificationCenter::getInstance()->removeAllObservers(responder);
        responder->release();
    }
}

TEST_F(BlackDiamondStoreTest, ClosingAsksForThePlacementOfHowTheVisitEnded) {
    struct Case {
        const char* name;
        const char* event;  // posted before the close, or none
        const char* placement;
    };
    for (const Case& c : {Case{"nothing bought", nullptr, "store_close_without_buying"},
                          Case{"cancelled", SimpleCoinStoreLayer::kCancelledEvent, "store_close_cancelled_buy"},
                          Case{"bought", SimpleCoinStoreLayer::kCompletedEvent, "purchase_success"}}) {
        SCOPED_TRACE(c.name);
        // Set by hand because the test opens the store directly; without it, the check that
        // closing clears the flag would pass for nothing.
        GameApplication::actionNode->stores().storeOpen = true;
        Responder* responder = new Responder();
        Store* store = open(responder);
        if (c.event) {
            // The events are posted directly, with no purchase behind them, so the placement
            // depends only on the last outcome the store was told of.
            qx::NotificationCenter::getInstance()->postNotification(c.event, qx::String::create("blackDiamonds,5"));
        }
        int closedPosts = 0;
        qx::NotificationCenter::getInstance()->addObserver(responder, SimpleCoinStoreLayer::kClosedEvent,
                                                           [&closedPosts](qx::Ref*) { ++closedPosts; });
        store->onClose();
        EXPECT_EQ(placement(), c.placement);
        EXPECT_EQ(responder->calls, std::vector<std::string>{"closed"});
        EXPECT_EQ(closedPosts, 0) << "the black-diamond store announces no close";
        EXPECT_FALSE(GameApplication::actionNode->stores().storeOpen);
        qx::NotificationCenter::getInstance()->removeAllObservers(responder);
        responder->release();
    }

    // Without a responder the store removes itself.
    Store* store = open();
    // Keeps the store alive through its own removal, so that its parent can still be read.
    store->retain();
    store->onClose();
    EXPECT_EQ(store->getParent(), nullptr);
    store->release();
}

TEST_F(BlackDiamondStoreTest, ABadServerPackKeepsThePacksOnSale) {
    // Wraps the packs in an otherwise valid sale, so that the packs alone decide whether the list
    // is replaced.
    auto reply = [](const std::string& packs) {
        return R"({"issale":true,"saleid":"S1","coinpacks":[],"blackdiamondpacks":)" + packs + "}";
    };
    // Hands the reply straight to the response handler, with no request sent, and the catalogue
    // can be read right after it.
    auto load = [&](const std::string& packs) {
        TaskManager::getTaskManager()->responseCoinStore(HttpResponse::create(200, reply(packs), "dailySale"));
    };
    // Sets the list that must survive the bad replies. The tag "x" shows that an identifier
    // needn't be a known product to be accepted.
    load(R"([{"blackdiamonds":500,"blackdiamondpack":"coinpack2"},{"blackdiamonds":1,"blackdiamondpack":"x"}])");
    ASSERT_EQ(packAmounts(), (std::vector<int64_t>{500, 1}));
    EXPECT_EQ(static_cast<BlackDiamondPackSaleData*>(
                  CoinStoreService::sharedCoinStoreService()->getBlackDiamondPacks()->objectAtIndex(0))
                  ->getBlackDiamondPackIdentifier(),
              "com.kestrova.quorvex.coinpack2");

    // A single bad entry rejects the whole list: in the case with two packs the first one is
    // valid, yet it isn't taken over. The long number is above the largest unsigned 64-bit value,
    // 18446744073709551615, so it can't be held as a whole number.
    for (const char* packs : {
             R"([{"blackdiamonds":0,"blackdiamondpack":"coinpack1"}])",
             R"([{"blackdiamonds":-5,"blackdiamondpack":"coinpack1"}])",
             R"([{"blackdiamonds":2.5,"blackdiamondpack":"coinpack1"}])",
             R"([{"blackdiamonds":"40","blackdiamondpack":"coinpack1"}])",
             R"([{"blackdiamondpack":"coinpack1"}])",
             R"([{"blackdiamonds":40}])",
             R"([{"blackdiamonds":40,"blackdiamondpack":7}])",
             R"([{"blackdiamonds":40,"blackdiamondpack":""}])",
             R"([{"blackdiamonds":40,"blackdiamondpack":"coinpack1"},{"blackdiamonds":0,"blackdiamondpack":"x"}])",
             R"([{"blackdiamonds":99999999999999999999,"blackdiamondpack":"coinpack1"}])",
             R"([])",
             R"([7])",
             R"({"blackdiamonds":40})",
         }) {
        SCOPED_TRACE(packs);
        load(packs);
        EXPECT_EQ(packAmounts(), (std::vector<int64_t>{500, 1}));
    }
    // A pack amount beyond 32 bits is whole and sells.
    load(R"([{"blackdiamonds":5000000000,"blackdiamondpack":"coinpack1"}])");
    EXPECT_EQ(packAmounts(), (std::vector<int64_t>{5000000000LL}));
}

// The lobby lays its content out in the middle 960 points: the store opened from it sits in them too.
class BlackDiamondStoreLobbyTest : public lobbytest::LobbyFixture {};

// Opens two stores side by side, one through the lobby and one directly, and compares their
// positions. This needs no fixed coordinates and holds for whatever margin the screen has.
TEST_F(BlackDiamondStoreLobbyTest, FromTheLobbyTheStoreSitsFurtherLeftByTheMargin) {
    // This fixture isn't BlackDiamondStoreTest, so the test prepares the shared catalogue itself
    // and resets it at the end.
    CoinStoreService::sharedCoinStoreService()->resetToDefaults();
    CoinStoreService::sharedCoinStoreService()->setCoinStoreLoaded(true);
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    advance();
    // With a margin of zero both stores would sit at the same place and the comparison would show
    // nothing.
    ASSERT_GT(Tools::getLeftMargin(), 0.f);

    Responder other;
    Store* elsewhere = Store::createWithResponder(&other, callfunc_selector(Responder::onClosed),
                                                  callfunc_selector(Responder::onFailed));
    ASSERT_NE(elsewhere, nullptr);
    qx::RefPtr<Store> keep(elsewhere);
    lobby->getParent()->addChild(elsewhere);
    lobby->onBuyBlackDiamonds();
    advance();  // the stores come the frame after their pictures are decoded
    Store* fromLobby = lobby->getBlackDiamondStore();
    ASSERT_NE(fromLobby, nullptr);
    // Checked before the positions are read, since a store that hasn't been built has no
    // background.
    ASSERT_TRUE(fromLobby->getBackground() && elsewhere->getBackground());
    // The difference is positive, so the lobby's store is the one further left. The exit button
    // must move by the same amount, or it would come apart from the background.
    EXPECT_FLOAT_EQ(elsewhere->getBackground()->getPositionX() - fromLobby->getBackground()->getPositionX(),
                    Tools::getLeftMargin());
    EXPECT_FLOAT_EQ(elsewhere->getExitButton()->getPositionX() - fromLobby->getExitButton()->getPositionX(),
                    Tools::getLeftMargin());
    EXPECT_EQ(fromLobby->getOpenedFromSource(), "stage_select");
    fromLobby->onClose();
    // The lobby has to drop its pointer when the store closes.
    EXPECT_EQ(lobby->getBlackDiamondStore(), nullptr);
    // This store's responder was never given a store to remove, so the test takes it out itself.
    elsewhere->removeFromParentAndCleanup(true);
    CoinStoreService::sharedCoinStoreService()->resetToDefaults();
}

}  // namespace
