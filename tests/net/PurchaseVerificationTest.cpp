// What a settled store purchase reports beyond the body: the purchase source of the store that is open, the
// completion notification a frame later, the VIP status asked after an invalid answer, and the attribution
// event of the latest record.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "base/NotificationCenter.h"
#include "data/String.h"
#include "net/VerifyParams.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/VipCoinStoreLayer.h"
#include "store/VipGemStoreLayer.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

constexpr const char* kReport = "reportpurchase.php";
constexpr const char* kVipStatus = "getisvipunlocked.php";

// The observer needs an object as its identity for adding and removing. It carries no behaviour,
// because the work is done in the lambda passed to addObserver.
class Listener : public qx::Ref {};

class PurchaseVerificationTest : public AppServerTest {
protected:
    // The VIP flag is set through a static call, so it does not belong to one fixture object.
    // Clearing it here keeps an unlocked state from one test out of the next, where an invalid
    // answer would then ask for nothing.
    void SetUp() override {
        AppServerTest::SetUp();
        server.on(kVipStatus, LocalGameServer::Reply::json(R"({"isvipunlocked":false})"));
        AppSettings::setIsVIPUnlocked(false);
    }

    // Reports one purchase and has the server give the answer as its reply. The tests read request
    // counts and index 0 after several purchases, which works because each call starts with a
    // fresh request log.
    void purchase(const std::string& itemId, int64_t amount, const std::string& saleType, const std::string& answer) {
        ask(kReport, answer, [&] {
            TaskManager::getTaskManager()->resultOfPurchaseOperation(itemId, amount, saleType, "store=googleplay", "p");
        });
    }

    // Reads the newest event of that name, whose "parameters" field is itself JSON text and has to
    // be parsed again. The "<no event>" result keeps a missing event apart from an empty source,
    // which is a valid result once the store is closed. A missing purchase_source would be null
    // and throw on conversion instead of passing as empty.
    std::string sentSource(const char* event = "PURCHASE") {
        const auto sent = events(event);
        if (sent.empty()) return "<no event>";
        return nlohmann::json::parse(sent.back().field("parameters"))["purchase_source"];
    }
};

TEST_F(PurchaseVerificationTest, PurchaseSourceIsTheOpenStores) {
    CoinStoreLayer* opener = CoinStoreLayer::create();
    ASSERT_NE(opener, nullptr);
    // Holds the opener across the frame that advance() runs and the purchases after it; the
    // release at the end of this block balances it.
    opener->retain();
    // Deliberately unlike any expected source, so a mix-up of the two values fails the checks
    // below.
    opener->setOpenedFromSource("lobby_button");
    opener->openCoinsStore(nullptr, nullptr, nullptr, nullptr);
    advance();  // the store comes the frame after its pictures are decoded
    auto* store = dynamic_cast<SimpleCoinStoreLayer*>(opener->getStore());
    ASSERT_NE(store, nullptr);
    purchase("com.kestrova.quorvex.coinpack2", 900, "COIN_STORE", "validpurchase");
    EXPECT_EQ(sentSource(), "COIN_STORE") << "the coin store's purchase source, not where it was opened";
    purchase("com.kestrova.quorvex.gempack2", 120, "GEM_STORE", "validpurchase");
    EXPECT_EQ(sentSource(), "GEM_STORE") << "the gem store names itself, wherever it was opened from";
    purchase("com.kestrova.quorvex.coinpack2", 900, "VIP_COIN_STORE", "validpurchase");
    EXPECT_EQ(sentSource(), "VIP_") << "no VIP store open: the prefix alone";
    // The opener is still retained here, so the empty source below comes from closing the store
    // and not from destroying its opener.
    store->onClose();
    purchase("com.kestrova.quorvex.coinpack2", 900, "COIN_STORE", "validpurchase");
    EXPECT_EQ(sentSource(), "") << "a closed store names no source";
    opener->release();

    BlackDiamondStoreLayer* diamonds = BlackDiamondStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
    ASSERT_NE(diamonds, nullptr);
    diamonds->retain();
    diamonds->setOpenedFromSource("machine");
    purchase("com.kestrova.quorvex.bd1", 40, "BLACK_DIAMONDS_STORE", "validpurchase");
    EXPECT_EQ(sentSource(), "BLACK_DIAMONDS_STORE") << "the black-diamond store's own, wherever it was opened";
    EXPECT_EQ(server.requestsTo(kReport).at(0).field("black_diamonds_purchased"), "40");
    diamonds->release();

    VipCoinStoreLayer* vipCoins = VipCoinStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
    VipGemStoreLayer* vipGems = VipGemStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
    // Both VIP stores exist at the same time from here on, so the sale type alone must decide
    // which one's source is sent.
    ASSERT_TRUE(vipCoins && vipGems);
    vipCoins->retain();
    vipGems->retain();
    vipCoins->setOpenedFromSource("lounge");
    vipGems->setOpenedFromSource("suite");
    purchase("com.kestrova.quorvex.coinpack2", 900, "VIP_COIN_STORE", "validpurchase");
    EXPECT_EQ(sentSource(), "VIP_COIN_STORE") << "the VIP coin store's purchase source, not where it was opened";
    purchase("com.kestrova.quorvex.gempack2", 90, "VIP_GEM_STORE", "validpurchase");
    EXPECT_EQ(sentSource(), "VIP_GEM_STORE");
    vipCoins->release();
    vipGems->release();
}

TEST_F(PurchaseVerificationTest, CompletionIsAnnouncedInALaterFrame) {
    std::vector<std::string> texts;
    auto* listener = new Listener();
    // The callback holds a reference to the local vector, so the observer has to be removed before
    // this test returns.
    qx::NotificationCenter::getInstance()->addObserver(listener, "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT",
                                                       [&texts](qx::Ref* object) {
                                                           auto* text = dynamic_cast<qx::String*>(object);
                                                           texts.push_back(text ? text->getString() : "<none>");
                                                       });
    // Called directly instead of through purchase(), so the list can be checked before settle()
    // lets the notification arrive.
    TaskManager::getTaskManager()->resultOfPurchaseOperation("com.kestrova.quorvex.gempack2", 120, "GEM_STORE", "",
                                                             "p");
    EXPECT_TRUE(texts.empty()) << "not during the call";
    settle();
    // The amount is above the 32-bit limit of 4294967295. Cut to 32 bits it would read 705032704,
    // so the text below proves the full width survives.
    TaskManager::getTaskManager()->resultOfPurchaseOperation("com.kestrova.quorvex.bd1", 5000000000LL,
                                                             "BLACK_DIAMONDS_STORE", "", "p");
    settle();
    qx::NotificationCenter::getInstance()->removeObserver(listener, "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    listener->release();
    // Comparing the whole list also checks the order and that each purchase is announced once.
    EXPECT_EQ(texts, (std::vector<std::string>{"gems,120", "blackDiamonds,5000000000"}));
    EXPECT_TRUE(logged("backing up data after purchase from store"));
}

TEST_F(PurchaseVerificationTest, InvalidAnswerAsksForTheVipStatusUnlessUnlocked) {
    purchase("com.kestrova.quorvex.coinpack5", 5, "COIN_STORE", "invalidpurchase");
    ASSERT_EQ(server.requestCount(kVipStatus), 1u);
    EXPECT_EQ(server.requestsTo(kVipStatus).at(0).field("deviceid"), "device-1");
    EXPECT_EQ(postCount("VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT"), 0u);

    purchase("com.kestrova.quorvex.coinpack5", 5, "COIN_STORE", "validpurchase");
    EXPECT_EQ(server.requestCount(kVipStatus), 0u) << "a valid answer does not ask";

    AppSettings::setIsVIPUnlocked(true);
    purchase("com.kestrova.quorvex.coinpack5", 5, "COIN_STORE", "invalidpurchase");
    EXPECT_EQ(server.requestCount(kVipStatus), 0u);
    // Without this reset the cases below would never ask for the status, and the first would get
    // no post.
    AppSettings::setIsVIPUnlocked(false);

    // The server's VIP answer: only a true flag is announced.
    struct Case {
        std::string body;
        size_t posts;
    };
    // Only the JSON boolean true counts: the string "yes" is valid JSON of the wrong type, and
    // "<html>" does not parse at all.
    const std::vector<Case> cases = {{R"({"isvipunlocked":true})", 1},
                                     {R"({"isvipunlocked":"yes"})", 0},
                                     {"<html>", 0},
                                     {R"({"isvipunlocked":false})", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Posts add up over the loop, so each case is judged by the difference. After the first
        // case the count is one higher, and the second must leave it there.
        const size_t before = postCount("VIP_UNLOCKED_BY_SERVER");
        server.on(kVipStatus, LocalGameServer::Reply::json(c.body));
        purchase("com.kestrova.quorvex.coinpack5", 5, "COIN_STORE", "invalidpurchase");
        EXPECT_EQ(postCount("VIP_UNLOCKED_BY_SERVER") - before, c.posts);
    }
}

TEST_F(PurchaseVerificationTest, AttributionEventNamesTheLatestItem) {
    std::vector<std::string> items;
    qx::JniHelper::registerStandIn(kTools, "sendAppsFlyerPurchaseEvent", "(Ljava/lang/String;)V",
                                   [&items](const std::vector<qx::JniValue>& args) {
                                       // A call without arguments still adds an entry, so it
                                       // cannot pass for no call.
                                       items.push_back(args.empty() ? "" : args[0].asString());
                                       return qx::JniValue();
                                   });
    // The task manager is shared, so a record left by an earlier purchase is dropped first;
    // otherwise the next call could send that item.
    TaskManager::getTaskManager()->setVerifyReportParams(nullptr);
    TaskManager::getTaskManager()->sendAppsFlyerPurchaseEvent();
    EXPECT_TRUE(items.empty()) << "no purchase reported yet";
    purchase("com.kestrova.quorvex.coinpack3", 7, "COIN_STORE", "validpurchase");
    TaskManager::getTaskManager()->sendAppsFlyerPurchaseEvent();
    // Exactly one entry means that reporting the purchase did not send the event itself; only the
    // explicit call did, taking the item from the stored record.
    EXPECT_EQ(items, std::vector<std::string>{"com.kestrova.quorvex.coinpack3"});
}

}  // namespace
