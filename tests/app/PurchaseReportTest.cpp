// The purchase report: the product values, the form body (every field encoded, nothing in the receipt or
// the texts can add a field), the two kinds of answer, two reports answered with their own records, the
// hand-over of a settled store purchase and the Amazon storefront's pending purchases after launch.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "app/NativeCallbacks.h"
#include "base/NotificationCenter.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/VerifyParams.h"
#include "platform/KeyValueStore.h"

using apptest::AppServerTest;
using qxtest::LocalGameServer;

namespace {

// Checks the purchase report from both ends: a test calls the app or the task hub, the local
// server records the posted form and sends a scripted answer, and the assertions read the form,
// the resulting events and the notifications. Requests and events are looked at per ask, while
// notification counts run on through a test. The hub's latest record, the store's sale ids and a
// global fetch flag outlive a single report, so they are checked or reset explicitly.
constexpr const char* kReport = "reportpurchase.php";

class PurchaseReportTest : public AppServerTest {
protected:
    // The event's details travel as JSON text inside one form field, so they are parsed a second
    // time here. parse throws on malformed text, which makes a broken event fail the test instead
    // of comparing as empty.
    nlohmann::json parameters(const LocalGameServer::Request& event) {
        return nlohmann::json::parse(event.field("parameters"));
    }
};

// Plain table of values; the fixture drains the autoreleased answers.
class ProductValueTest : public qxtest::EngineTest {};

TEST_F(ProductValueTest, FixedTableByExactId) {
    // The number in an id says nothing about the price: coinpack1 costs USD99.99 and coinpack5
    // USD0.99. The near misses guard the lookup: 07 would match 7 if the number were parsed, and
    // 4x and xcom would slip through a prefix or substring search.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"com.kestrova.quorvex.coinpack1", "USD99.99"},
        {"com.kestrova.quorvex.coinpack5", "USD0.99"},
        {"com.kestrova.quorvex.coinpack7", "USD74.99"},
        {"com.kestrova.quorvex.coinpack18", "USD74.99"},
        {"com.kestrova.quorvex.coinpack26", "USD1.99"},
        {"com.kestrova.quorvex.gempack15", "USD2.99"},
        {"com.kestrova.quorvex.gempack1", "USD99.99"},
        {"com.kestrova.quorvex.gempack16", ""},
        {"com.kestrova.quorvex.coinpack27", ""},
        {"com.kestrova.quorvex.coinpack0", ""},
        {"com.kestrova.quorvex.coinpack07", ""},
        {"com.kestrova.quorvex.coinpack4x", ""},
        {"xcom.kestrova.quorvex.coinpack4", ""},
        {"com.kestrova.quorvex.coinpack", ""},
        {"", ""},
    };
    for (const auto& entry : cases) {
        // The result is dereferenced unchecked, so an unknown id must give an empty string object
        // and not a null pointer.
        EXPECT_EQ(GameApplication::getProductValue(entry.first)->getString(), entry.second) << entry.first;
    }
}

// The receipt comes encoded and must not be encoded a second time, while sale id and placement
// come as raw text that the report has to encode. Both raw texts contain & and a name the form
// also uses, so a missed encoding shows up as an extra or changed field.
TEST_F(PurchaseReportTest, BodyEncodesEveryFieldAfterTheReceipt) {
    // Receipt values hold "&", "=", "+" and "/" already encoded, as the store's settlement writes them.
    const std::string receipt =
        "data=%7B%22orderId%22%3A%221%26saleid%3D9%22%7D&signature=ab%2B%2F%3D%3D&itemId=com.kestrova.quorvex."
        "coinpack4&store=googleplay&balance=";
    ask(kReport, "validpurchase", [&] {
        app->reportPurchaseWithItemId("com.kestrova.quorvex.coinpack4", "sale&placement=x", "COIN_STORE", 1500000, 0, 0,
                                      receipt, "lobby promo=1&level=99");
    });
    const LocalGameServer::Request request = server.requestsTo(kReport).at(0);
    // One decoding turns %7B%22orderId%22%3A%221%26saleid%3D9%22%7D into this text. Encoding the
    // receipt again would send %257B and leave %7B in the field; decoding it before sending would
    // release saleid=9 as a field of its own.
    EXPECT_EQ(request.field("data"), R"({"orderId":"1&saleid=9"})");
    EXPECT_EQ(request.field("signature"), "ab+/==");
    EXPECT_EQ(request.fieldCount("saleid"), 1u);
    EXPECT_EQ(request.field("saleid"), "sale&placement=x");
    EXPECT_EQ(request.fieldCount("placement"), 1u);
    EXPECT_EQ(request.field("placement"), "lobby promo=1&level=99");
    EXPECT_EQ(request.field("level"), "12") << "the placement cannot replace a common field";
    EXPECT_EQ(request.field("device_id"), AppSettings::getDefaultServerParams()["device_id"]);
    EXPECT_EQ(request.field("coins_purchased"), "1500000");
    EXPECT_EQ(request.field("gems_purchased"), "0");
    EXPECT_EQ(request.field("black_diamonds_purchased"), "0");
    // The receipt first, then the common fields, then the report's own in their order.
    const std::string& body = request.body;
    EXPECT_EQ(body.find("data="), 0u);
    // find returns npos, the largest size, for an absent name, so these lines settle the order
    // only and presence rests on the field checks above. The empty balance closes the receipt, and
    // device_id stands for the common fields.
    EXPECT_LT(body.find("balance="), body.find("device_id="));
    EXPECT_LT(body.find("device_id="), body.find("saleid="));
    EXPECT_LT(body.find("saleid="), body.find("coins_purchased="));
    EXPECT_LT(body.find("coins_purchased="), body.find("gems_purchased="));
    EXPECT_LT(body.find("gems_purchased="), body.find("black_diamonds_purchased="));
    EXPECT_LT(body.find("black_diamonds_purchased="), body.find("placement="));
}

TEST_F(PurchaseReportTest, ReceiptCannotAddTheReportsFields) {
    // A raw value pasted into the receipt: "x==y" is not one field, and "saleid" is the report's own.
    ask(kReport, "validpurchase", [&] {
        // Split at &, this receipt gives data=abc, saleid=evil, coins_purchased=999,
        // signature=x==y and empty pieces. Only data goes through: two names belong to the report,
        // and the signature holds raw = signs that an encoded value would carry as %3D.
        app->reportPurchaseWithItemId("com.kestrova.quorvex.coinpack4", "S1", "COIN_STORE", 10, 0, 0,
                                      "data=abc&saleid=evil&coins_purchased=999&signature=x==y&&", "store");
    });
    const LocalGameServer::Request request = server.requestsTo(kReport).at(0);
    EXPECT_EQ(request.field("data"), "abc");
    EXPECT_EQ(request.fieldCount("saleid"), 1u);
    EXPECT_EQ(request.field("saleid"), "S1");
    EXPECT_EQ(request.fieldCount("coins_purchased"), 1u);
    EXPECT_EQ(request.field("coins_purchased"), "10");
    EXPECT_EQ(request.fieldCount("signature"), 0u);
    EXPECT_TRUE(logged("is not one encoded field"));
    EXPECT_TRUE(logged("receipt field \"saleid\" is written by the report itself"));
}

TEST_F(PurchaseReportTest, EmptyReceiptStartsWithTheFirstCommonField) {
    ask(kReport, "validpurchase",
        [&] { app->reportPurchaseWithItemId("com.kestrova.quorvex.gempack2", "", "GEM_STORE", 0, 120, 0, "", ""); });
    // Position 0 rules out a leading & or an empty field where the receipt would have been. Taking
    // the name from the parameters themselves keeps the test valid when another common field comes
    // first.
    const std::string first = AppSettings::getDefaultServerParams().begin()->first;
    EXPECT_EQ(server.requestsTo(kReport).at(0).body.find(first + "="), 0u);
    EXPECT_EQ(server.requestsTo(kReport).at(0).field("gems_purchased"), "120");
}

TEST_F(PurchaseReportTest, AnswerKinds) {
    struct Case {
        std::string body;
        int status;
        const char* event;  // nullptr: no event at all
    };
    // Plain text must equal validpurchase once outer whitespace is gone; letter case and extra
    // words count, and anything else, even an empty body, is an invalid purchase. A JSON object is
    // judged by status, and only when that is a string: validpurchase2 is invalid, while true or a
    // missing status gives no event. A 500 gives none either, though its body reads validpurchase.
    const std::vector<Case> cases = {
        {"validpurchase", 200, "PURCHASE"},
        {"  validpurchase\n", 200, "PURCHASE"},
        {R"({"status":"validpurchase"})", 200, "PURCHASE"},
        {"invalidpurchase", 200, "INVALID_PURCHASE"},
        {"not a validpurchase", 200, "INVALID_PURCHASE"},
        {"VALIDPURCHASE", 200, "INVALID_PURCHASE"},
        {"", 200, "INVALID_PURCHASE"},
        {R"({"status":"invalidpurchase"})", 200, "INVALID_PURCHASE"},
        {R"({"status":"validpurchase2"})", 200, "INVALID_PURCHASE"},
        {R"({"status":true})", 200, nullptr},
        {R"({"result":"validpurchase"})", 200, nullptr},
        {"validpurchase", 500, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " / " + std::to_string(c.status));
        // postCount is not reset by ask, so each case compares the growth since this point.
        const size_t validBefore = postCount("VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
        ask(
            kReport, c.body,
            [&] {
                app->reportPurchaseWithItemId("com.kestrova.quorvex.coinpack5", "S", "COIN_STORE", 5, 0, 0, "", "p");
            },
            c.status);
        const bool valid = c.event && std::string(c.event) == "PURCHASE";
        const bool invalid = c.event && std::string(c.event) == "INVALID_PURCHASE";
        // Each ask starts a fresh request record: these are this answer's events.
        EXPECT_EQ(events("PURCHASE").size(), valid ? 1u : 0u);
        EXPECT_EQ(events("INVALID_PURCHASE").size(), invalid ? 1u : 0u);
        EXPECT_EQ(postCount("VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT") - validBefore, valid ? 1u : 0u);
    }
    EXPECT_TRUE(logged("TaskManager::responseVerify - Parse Error"));
}

TEST_F(PurchaseReportTest, AnswerEventCarriesTheRecord) {
    ask(kReport, R"({"status":"validpurchase"})",
        [&] { app->reportPurchaseWithItemId("com.kestrova.quorvex.coinpack5", "S", "COIN_STORE", 5, 0, 0, "", "p"); });
    ASSERT_EQ(events("PURCHASE").size(), 1u);
    const nlohmann::json sent = parameters(events("PURCHASE").at(0));
    EXPECT_EQ(sent["item_id"], "com.kestrova.quorvex.coinpack5");
    EXPECT_EQ(sent["purchase_value"], "USD0.99");
    // Amounts are compared with strings because the record carries them as text; a JSON number 5
    // would not equal the string.
    EXPECT_EQ(sent["coins_purchased"], "5");
    EXPECT_EQ(sent["gems_purchased"], "0");
    EXPECT_EQ(sent["purchase_source"], "COIN_STORE");
    EXPECT_EQ(sent["saleid"], "S");
    EXPECT_EQ(sent["placement"], "p");
    EXPECT_EQ(sent["level"], "12");
}

TEST_F(PurchaseReportTest, TwoReportsInARowAreAnsweredWithTheirOwnRecords) {
    server.on(kReport, [](const LocalGameServer::Request& request) {
        // The first purchase's answer comes last.
        const bool first = request.field("saleid") == "first";
        LocalGameServer::Reply reply = LocalGameServer::Reply::json(first ? "invalidpurchase" : "validpurchase");
        // Holding this answer back 150 ms lets the second one overtake it.
        if (first) reply.delayMs = 150;
        return reply;
    });
    app->reportPurchaseWithItemId("com.kestrova.quorvex.coinpack1", "first", "COIN_STORE", 111, 0, 0, "", "a");
    // Sent before anything settles, so both reports are open together and the second record
    // replaces the first in the hub.
    app->reportPurchaseWithItemId("com.kestrova.quorvex.gempack3", "second", "GEM_STORE", 0, 222, 0, "", "b");
    settle();
    ASSERT_EQ(events("INVALID_PURCHASE").size(), 1u);
    ASSERT_EQ(events("PURCHASE").size(), 1u);
    // When this answer arrives the hub already holds the second record, so finding coinpack1 and
    // 111 here shows that an answer is matched with the record its own report was sent with.
    const nlohmann::json firstSent = parameters(events("INVALID_PURCHASE").at(0));
    EXPECT_EQ(firstSent["item_id"], "com.kestrova.quorvex.coinpack1");
    EXPECT_EQ(firstSent["coins_purchased"], "111");
    EXPECT_EQ(firstSent["purchase_value"], "USD99.99");
    EXPECT_EQ(firstSent["saleid"], "first");
    const nlohmann::json secondSent = parameters(events("PURCHASE").at(0));
    EXPECT_EQ(secondSent["item_id"], "com.kestrova.quorvex.gempack3");
    EXPECT_EQ(secondSent["gems_purchased"], "222");
    EXPECT_EQ(secondSent["placement"], "b");
    // The hub still holds the latest record for its other readers.
    ASSERT_NE(TaskManager::getTaskManager()->getVerifyReportParams(), nullptr);
    EXPECT_EQ(TaskManager::getTaskManager()->getVerifyReportParams()->getSaleId(), "second");
}

TEST_F(PurchaseReportTest, SettledStorePurchaseIsReportedByItsSaleType) {
    // Both ids are set so that the choice shows: GEM_STORE takes saleId, and VIP_COIN_STORE
    // further down takes vipSaleId.
    app->stores().saleId = "SALE";
    app->stores().vipSaleId = "VIPSALE";
    ask(kReport, "validpurchase", [&] {
        TaskManager::getTaskManager()->resultOfPurchaseOperation("com.kestrova.quorvex.gempack2", 120, "GEM_STORE",
                                                                 "store=googleplay", "p");
    });
    const LocalGameServer::Request request = server.requestsTo(kReport).at(0);
    // The hub gets a single amount and the sale type picks its currency: 120 goes to gems here,
    // 900 to coins for the VIP purchase.
    EXPECT_EQ(request.field("gems_purchased"), "120");
    EXPECT_EQ(request.field("coins_purchased"), "0");
    EXPECT_EQ(request.field("saleid"), "SALE");
    // Both ids go, also the one that was not used; a leftover would be attached to a later
    // purchase.
    EXPECT_TRUE(app->stores().saleId.empty());
    EXPECT_TRUE(app->stores().vipSaleId.empty());
    EXPECT_EQ(postCount("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT"), 1u);

    app->stores().vipSaleId = "VIPSALE";
    ask(kReport, "validpurchase", [&] {
        TaskManager::getTaskManager()->resultOfPurchaseOperation("com.kestrova.quorvex.coinpack2", 900,
                                                                 "VIP_COIN_STORE", "", "p");
    });
    EXPECT_EQ(server.requestsTo(kReport).at(0).field("saleid"), "VIPSALE");
    EXPECT_EQ(server.requestsTo(kReport).at(0).field("coins_purchased"), "900");

    // Another letter case is not a store sale: no report, no notification, the sale ids still emptied.
    app->stores().saleId = "SALE";
    // The next call does not go through ask, so the VIP report has to be cleared by hand before a
    // count of 0 can speak for it.
    server.clearRequests();
    TaskManager::getTaskManager()->resultOfPurchaseOperation("com.kestrova.quorvex.coinpack2", 5, "coin_store", "", "");
    settle();
    EXPECT_EQ(server.requestCount(kReport), 0u);
    EXPECT_TRUE(app->stores().saleId.empty());
    EXPECT_EQ(postCount("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT"), 2u);
}

TEST_F(PurchaseReportTest, AmazonPendingPurchasesAfterTheMatchingCatalogue) {
    int calls = 0;
    qx::JniHelper::registerStandIn("com/kestrova/quorvex/QuorvexAmazonActivity",
                                   "onPurchaseUpdatesResponseAfterFinishLaunching", "()V",
                                   [&calls](const std::vector<qx::JniValue>&) {
                                       ++calls;
                                       return qx::JniValue();
                                   });
    AppSettings::setIsVIPUnlocked(true);
    // A process-wide flag that an earlier test may have left set; starting from true, the handler
    // would make no call and the count below would stay 0.
    g_didFetchCoinStore = false;
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // One handler serves both notifications and is given only the object, so the string posted
    // with it tells which catalogue arrived.
    auto onFetched = [this](qx::Ref* object) { app->onPurchaseUpdatesResponseAfterFinishLaunching(object); };
    center->addObserver(app, "FETCHED_COIN_STORE", onFetched);
    center->addObserver(app, "FETCHED_VIP_COIN_STORE", onFetched);

    center->postNotification("FETCHED_COIN_STORE", qx::String::create("CoinStore"));
    EXPECT_EQ(calls, 0) << "with VIP unlocked only the VIP catalogue counts";
    EXPECT_FALSE(g_didFetchCoinStore);
    center->postNotification("FETCHED_VIP_COIN_STORE", qx::String::create("VipCoinStore"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(g_didFetchCoinStore);
    center->postNotification("FETCHED_VIP_COIN_STORE", qx::String::create("VipCoinStore"));
    center->postNotification("FETCHED_COIN_STORE", qx::String::create("CoinStore"));
    EXPECT_EQ(calls, 1) << "observed once per process";
    g_didFetchCoinStore = false;
}

}  // namespace
