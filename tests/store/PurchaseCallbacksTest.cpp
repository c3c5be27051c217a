// The purchase entries' settlement against the local game server: what each sale type credits, the receipt
// body the server gets, the order of settlement, and that every purchase is credited exactly once.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/GemPackSaleData.h"
#include "data/PurchaseLedger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "net/CoinStoreService.h"
#include "platform/KeyValueStore.h"
#include "store/PurchaseResult.h"
#include "store/PurchaseResultFixture.h"
#include "support/FileSizeLimit.h"

using qxtest::LocalGameServer;
using Store = PurchaseResult::Store;

namespace {

// Hands purchases to PurchaseResult and compares four traces of each: the wallet, the report at
// the local server, the Amazon receipts fulfilled and the completion events posted. A delivery is
// only queued by the call; a later frame credits it, enters it in PurchaseLedger and sends its
// report, which stays pending until a 200. The ledger decides what happens when the same receipt
// comes back, so tests use fresh tokens unless the repeat is the point. Wallet and ledger carry
// over between the rows of a table, which is why gains are measured against a wallet read just
// before.
constexpr const char* kCoinPack = "com.kestrova.quorvex.coinpack2";
constexpr const char* kGemPack = "com.kestrova.quorvex.gempack2";

// Serves only as the identity under which observers are added and removed; the callbacks
// themselves are lambdas.
class Listener : public qx::Ref {};

// Puts a small known catalogue in place of the default one and records each completion event, on
// top of what the base fixture sets up.
class PurchaseCallbacksTest : public storetest::PurchaseResultTest {
protected:
    void SetUp() override {
        PurchaseResultTest::SetUp();
        CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
        catalogue->resetToDefaults();
        // Both numbers of a pack are credited together: 100000 and 20000 make the 120000 the
        // tables expect.
        catalogue->setCoinPacks(list({CoinPackSaleData::coinPackWithIdentifier(kCoinPack, 100000, 20000, "USD")}));
        // The VIP lists reuse the same identifiers with other amounts, so the credited sum tells
        // which list was read: 120000 or 300000 coins, 40 or 90 gems.
        catalogue->setVipCoinPacks(list({CoinPackSaleData::coinPackWithIdentifier(kCoinPack, 300000, 0, "USD")}));
        catalogue->setGemPacks(list({GemPackSaleData::gemPackWithIdentifier(kGemPack, 40, "USD")}));
        catalogue->setVipGemPacks(list({GemPackSaleData::gemPackWithIdentifier(kGemPack, 90, "USD")}));
        listener = new Listener();
        qx::NotificationCenter::getInstance()->addObserver(
            listener, "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT", [this](qx::Ref* object) {
                auto* text = dynamic_cast<qx::String*>(object);
                completions.push_back(text ? text->getString() : "<none>");
            });
    }

    void TearDown() override {
        // The lambda holds this fixture's pointer, so it must be unregistered before the fixture
        // goes, and before the listener that names it is released.
        qx::NotificationCenter::getInstance()->removeObserver(listener, "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
        listener->release();
        // The catalogue is a shared object; without the reset the next test would start with these
        // packs.
        CoinStoreService::sharedCoinStoreService()->resetToDefaults();
        PurchaseResultTest::TearDown();
    }

    // Builds the array the catalogue setters take, in the order given. T is deduced from the whole
    // list, so coin and gem packs cannot be mixed in one call.
    template <typename T>
    static qx::Array* list(std::initializer_list<T*> packs) {
        qx::Array* array = qx::Array::create();
        for (T* pack : packs) array->addObject(pack);
        return array;
    }

    // What one case of a table sees starts empty.
    void startCase() {
        // The wallet, the ledger and the log are not reset here; cases compare them with values
        // read beforehand.
        completions.clear();
        fulfilled.clear();
        server.clearRequests();
    }

    // Owned through the reference from new, which TearDown releases.
    Listener* listener = nullptr;
    // Texts of the completion events in the order they were posted, such as "coins,120000".
    std::vector<std::string> completions;
};

TEST_F(PurchaseCallbacksTest, EachSaleTypeCreditsItsOwnAmountAndHandsOnToItsSettler) {
    // The passed amounts go into the call, while coins, gems and blackDiamonds are the gains
    // expected from it. They differ by design: the first row passes 1, 1, 1 and expects 120000, 0,
    // 0, because a pack's amounts come from the catalogue.
    struct Case {
        const char* name;
        Store store;
        const char* saleType;
        const char* itemId;
        int64_t passedCoins;
        int passedGems;
        int64_t passedBlackDiamonds;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
        const char* completion;  // "" for none
        // Whether the sale takes the promotion path, seen as exactly one more "Verifying a PROMO
        // purchase" line in the log.
        bool promotion;
    };
    // Restored amounts are judged one by one, not as a set: 700, -10, 2 credits 700, 0, 2, and the
    // row with two amounts too large for a wallet still credits its 3 gems.
    const Case cases[] = {
        {"coins", Store::GOOGLE_PLAY, "COIN_STORE", kCoinPack, 1, 1, 1, 120000, 0, 0, "coins,120000", false},
        {"VIP coins from the VIP list", Store::GOOGLE_PLAY, "VIP_COIN_STORE", kCoinPack, 0, 0, 0, 300000, 0, 0,
         "coins,300000", false},
        {"gems", Store::GOOGLE_PLAY, "GEM_STORE", kGemPack, 0, 0, 0, 0, 40, 0, "gems,40", false},
        {"VIP gems", Store::AMAZON, "VIP_GEM_STORE", kGemPack, 0, 0, 0, 0, 90, 0, "gems,90", false},
        {"black diamonds as passed", Store::GOOGLE_PLAY, "BLACK_DIAMONDS_STORE", "bd2", 0, 0, 300, 0, 0, 300,
         "blackDiamonds,300", false},
        {"letter case is an offer's", Store::GOOGLE_PLAY, "coin_store", kCoinPack, 5, 0, 0, 0, 0, 0, "", true},
        {"an offer's tag", Store::GOOGLE_PLAY, "SINGLE_PACK_PROMO", kCoinPack, 5, 0, 0, 0, 0, 0, "", true},
        {"Google knows no restore", Store::GOOGLE_PLAY, "EXIT_GAME_AFTER_PURCHASE", kCoinPack, 5, 6, 7, 0, 0, 0, "",
         true},
        {"Amazon restores as passed", Store::AMAZON, "EXIT_GAME_AFTER_PURCHASE", kCoinPack, 5, 6, 7, 5, 6, 7, "",
         false},
        {"Amazon restores a coin pack", Store::AMAZON, "EXIT_GAME_AFTER_PURCHASE_FROM_COIN_STORE", kCoinPack, 0, 0, 0,
         120000, 0, 0, "", false},
        {"Amazon restores a VIP coin pack", Store::AMAZON, "EXIT_GAME_AFTER_PURCHASE_FROM_VIP_COIN_STORE", kCoinPack, 0,
         0, 0, 300000, 0, 0, "", false},
        {"Amazon coins", Store::AMAZON, "COIN_STORE", kCoinPack, 0, 0, 0, 120000, 0, 0, "coins,120000", false},
        // What credits nothing takes nothing away and is not announced to an open store.
        {"Amazon restores nothing below 0", Store::AMAZON, "EXIT_GAME_AFTER_PURCHASE", kCoinPack, -50000, -10, -5, 0, 0,
         0, "", false},
        {"Amazon restores what is not below 0", Store::AMAZON, "EXIT_GAME_AFTER_PURCHASE", kCoinPack, 700, -10, 2, 700,
         0, 2, "", false},
        {"black diamonds below 0", Store::GOOGLE_PLAY, "BLACK_DIAMONDS_STORE", "bd7", 0, 0, -5, 0, 0, 0, "", false},
        // An amount past what a wallet holds is refused, not clamped into a wallet filled to its limit.
        {"Amazon restores nothing past a wallet", Store::AMAZON, "EXIT_GAME_AFTER_PURCHASE", kCoinPack,
         int64_t{1} << 62, 3, (int64_t{1} << 53) + 1, 0, 3, 0, "", false},
        {"black diamonds past a wallet", Store::GOOGLE_PLAY, "BLACK_DIAMONDS_STORE", "bd8", 0, 0, int64_t{1} << 60, 0,
         0, 0, "", false},
        {"gems of an unknown item", Store::GOOGLE_PLAY, "GEM_STORE", "com.kestrova.quorvex.gempack9", 0, 0, 0, 0, 0, 0,
         "", false},
        {"coins of an unknown item", Store::GOOGLE_PLAY, "COIN_STORE", "com.kestrova.quorvex.coinpack9", 0, 0, 0, 0, 0,
         0, "", false},
    };
    // Numbers the tokens, since a receipt the ledger already knows would credit nothing in the
    // next row.
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        // The log grows over all rows, so only the difference counts.
        const size_t promotionsBefore = logCount("Verifying a PROMO purchase");
        const Wallet3 before = wallet();
        const std::string token = "receipt-" + std::to_string(++receipt);
        deliver(call(c.store, token, c.itemId, c.saleType, c.passedCoins, c.passedGems, c.passedBlackDiamonds));
        expectGained(before, c.coins, c.gems, c.blackDiamonds);
        // Builds a list of one text or of none, so an unexpected event fails the rows that expect
        // silence.
        EXPECT_EQ(completions, std::vector<std::string>(*c.completion ? 1 : 0, c.completion));
        EXPECT_EQ(logCount("Verifying a PROMO purchase") - promotionsBefore, c.promotion ? 1u : 0u);
        ASSERT_EQ(server.requestCount(kReport), 1u) << "every sale is reported, a restored one too";
        char balance[64];
        // The report carries the balance after the credit, with one decimal; the first row goes
        // from 2500 to "122500.0".
        std::snprintf(balance, sizeof balance, "%.1f", g_rMyBalance);
        EXPECT_EQ(server.requestsTo(kReport).at(0).field("balance"), balance);
        // Amazon purchases are fulfilled even when they credit nothing, Google ones never through
        // this list.
        EXPECT_EQ(fulfilled, std::vector<std::string>(c.store == Store::AMAZON ? 1 : 0, token));
    }
}

TEST_F(PurchaseCallbacksTest, ReceiptBodyKeepsItsOrderAndItsTextsThroughTheForm) {
    // Chosen so that 880000 + 120000 gives 1000000, a value that default stream formatting would
    // write as 1e+06 and not as "1000000.0".
    qxtest::putWallet(880000.0, 20, 3);
    PurchaseResult::Call google = call(Store::GOOGLE_PLAY, "", kCoinPack, "COIN_STORE", 100000, 0, 0);
    // These texts are full of characters a form gives meaning to: unescaped, a plus would be read
    // as a space and an ampersand would end the field.
    google.data = R"({"orderId":"a+b/c=d&e"})";
    google.signature = "s+/=&==";
    deliver(google);
    ASSERT_EQ(server.requestCount(kReport), 1u);
    const LocalGameServer::Request report = server.requestsTo(kReport).at(0);
    EXPECT_EQ(report.field("data"), google.data);
    EXPECT_EQ(report.field("signature"), google.signature);
    EXPECT_EQ(report.field("balance"), "1000000.0");
    EXPECT_EQ(report.field("gems"), "20");
    EXPECT_EQ(report.field("black_diamonds"), "3");
    EXPECT_EQ(report.field("store"), "googleplay");
    EXPECT_EQ(report.field("level"), "12");
    EXPECT_EQ(report.field("openid"), "device-1");
    // The amount as passed in the call, not the 120000 that was credited.
    EXPECT_EQ(report.field("coinAmount"), "100000");
    EXPECT_EQ(report.field("placement"), "lobby_button");
    // The first key has no ampersand because it opens the body; the others include theirs, so that
    // "&gems=" cannot match inside a longer name.
    const std::vector<std::string> order = {
        "data=",    "&signature=", "&itemId=", "&coinAmount=", "&gemAmount=", "&blackDiamondsAmount=", "&fbid=",
        "&openid=", "&level=",     "&store=",  "&balance=",    "&gems=",      "&black_diamonds="};
    size_t at = 0;
    for (const std::string& key : order) {
        // Each search starts behind the previous key, so a key that is present but too early is
        // not found.
        const size_t found = report.body.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " after " << at;
        at = found + key.size();
    }

    // Emptied so that the first report read below is the Amazon one.
    server.clearRequests();
    deliver(call(Store::AMAZON, "token-1", kCoinPack, "COIN_STORE"));
    const LocalGameServer::Request amazon = server.requestsTo(kReport).at(0);
    EXPECT_EQ(amazon.field("userid"), "amazon-user");
    EXPECT_EQ(amazon.field("purchasetoken"), "token-1");
    // Amazon identifies a purchase by user and token, so the Google receipt field must be absent
    // altogether, not just empty.
    EXPECT_EQ(amazon.fieldCount("data"), 0u);
    EXPECT_EQ(amazon.field("store"), "amazon");
}

TEST_F(PurchaseCallbacksTest, TwoEntriesInOneFrameSettleInTwoLaterFramesInOrder) {
    // Calls PurchaseResult directly, so that the test itself decides when a frame runs.
    PurchaseResult::deliver(call(Store::GOOGLE_PLAY, "first", kCoinPack, "COIN_STORE"));
    PurchaseResult::deliver(call(Store::GOOGLE_PLAY, "second", kGemPack, "GEM_STORE"));
    EXPECT_EQ(g_rMyBalance, 2500.0) << "nothing on the Java thread's call";
    // One frame settles one entry: coins go from 2500 to 122500 while the gems stay at 20 until
    // the next frame adds 40.
    advance();
    EXPECT_EQ(g_rMyBalance, 122500.0);
    EXPECT_EQ(g_rMyGems, 20);
    advance();
    EXPECT_EQ(g_rMyGems, 60);
    settle();
    ASSERT_EQ(server.requestCount(kReport), 2u);
    // The gem sale changes no coins, so its report shows the first sale's result; both reports
    // built at the same moment from the starting wallet would show 2500.0.
    EXPECT_EQ(server.requestsTo(kReport).at(1).field("balance"), "122500.0") << "the balance the first one left";
}

TEST_F(PurchaseCallbacksTest, ASaleWithoutItsPackCreditsTheRecordedOfferElseNothing) {
    // Kept in a named string because the rows below hold its c_str() pointer.
    const std::string unknown = "com.kestrova.quorvex.coinpack9";
    // An offer is recorded with its sale type, and the fallback needs both the item and the type
    // to match.
    PurchaseLedger::recordOffer(unknown, {"COIN_STORE", 70000, 0, 0, "lobby"});
    PurchaseLedger::recordOffer("bd1", {"BLACK_DIAMONDS_STORE", 0, 0, 1200, "machine"});
    struct Case {
        const char* itemId;
        const char* saleType;
        int64_t passedBlackDiamonds;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
    };
    // A recorded offer wins over the passed amount: bd1 passes 40 and gains 1200. Black diamonds
    // without a record fall back to what was passed, so bd3 gains 40, while the unrecorded gem
    // pack gains nothing.
    const Case cases[] = {
        {unknown.c_str(), "COIN_STORE", 0, 70000, 0, 0},
        {unknown.c_str(), "VIP_COIN_STORE", 0, 0, 0, 0},  // recorded for another sale type
        {"com.kestrova.quorvex.gempack9", "GEM_STORE", 0, 0, 0, 0},
        {"bd1", "BLACK_DIAMONDS_STORE", 40, 0, 0, 1200},
        {"bd3", "BLACK_DIAMONDS_STORE", 40, 0, 0, 40},
    };
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.itemId) + " " + c.saleType);
        server.clearRequests();
        const Wallet3 before = wallet();
        deliver(call(Store::GOOGLE_PLAY, "offer-" + std::to_string(++receipt), c.itemId, c.saleType, 0, 0,
                     c.passedBlackDiamonds));
        expectGained(before, c.coins, c.gems, c.blackDiamonds);
        // Even a sale that credited nothing is reported to the server.
        EXPECT_EQ(server.requestCount(kReport), 1u);
    }
    EXPECT_TRUE(logged("no pack and no recorded offer for com.kestrova.quorvex.gempack9"));
}

TEST_F(PurchaseCallbacksTest, AReceiptDeliveredAgainIsCreditedOnce) {
    struct Delivery {
        Store store;
        const char* saleType;
    };
    // All deliveries of a case share one token and one item; only the store and the sale type may
    // change between them.
    struct Case {
        const char* name;
        std::vector<Delivery> deliveries;
        double coins;
        // Also chooses the token in the loop: 1 stands for a receipt seen again, 2 for deliveries
        // without a receipt.
        size_t reports;
    };
    const std::vector<Case> cases = {
        {"a Google receipt twice", {{Store::GOOGLE_PLAY, "COIN_STORE"}, {Store::GOOGLE_PLAY, "COIN_STORE"}}, 120000, 1},
        {"a credited Amazon purchase restored",
         {{Store::AMAZON, "COIN_STORE"}, {Store::AMAZON, "EXIT_GAME_AFTER_PURCHASE_FROM_COIN_STORE"}},
         120000,
         1},
        {"an offer's receipt twice",
         {{Store::GOOGLE_PLAY, "NO_MORE_MONEY"}, {Store::GOOGLE_PLAY, "NO_MORE_MONEY"}},
         0,
         1},
        // Without a receipt there is nothing to know it by: each delivery is settled on its own.
        {"an empty Amazon token twice", {{Store::AMAZON, "COIN_STORE"}, {Store::AMAZON, "COIN_STORE"}}, 240000, 2},
    };
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        const Wallet3 before = wallet();
        ++receipt;
        // An empty token must stay empty for both deliveries, as any text would make the second a
        // known purchase.
        const std::string token = c.reports == 1 ? "again-" + std::to_string(receipt) : "";
        for (const Delivery& d : c.deliveries) deliver(call(d.store, token, kCoinPack, d.saleType));
        expectGained(before, c.coins, 0, 0);
        if (token.empty()) {
            EXPECT_TRUE(logged("came without a receipt"));
        }
        EXPECT_EQ(server.requestCount(kReport), c.reports) << "a report answered with a 200 does not go again";
        // One event per credited delivery: two for the 240000 coins without a receipt, one for a
        // repeated coin receipt, none for the offer, which credits no coins here.
        EXPECT_EQ(completions.size(), c.coins > 0 ? c.reports : 0u) << "a known receipt posts nothing";
        if (c.deliveries[0].store == Store::AMAZON) {
            // The repeat is not credited but is fulfilled again, so the token appears twice.
            EXPECT_EQ(fulfilled, (std::vector<std::string>{token, token}));
        }
    }
}

// A receipt delivered twice before the server answers sends its report twice; the second answer is not
// counted as another purchase.
TEST_F(PurchaseCallbacksTest, TwoAnswersToOnePurchaseCountItOnce) {
    size_t valid = 0;
    // TearDown does not remove this observer, and the lambda refers to a local, so the test has to
    // unregister it before it returns.
    qx::NotificationCenter::getInstance()->addObserver(listener, "VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT",
                                                       [&valid](qx::Ref*) { ++valid; });
    const Wallet3 before = wallet();
    const PurchaseResult::Call purchase = call(Store::GOOGLE_PLAY, "both-in-flight", kCoinPack, "COIN_STORE");
    // Both are queued before a frame runs, so the second settles while the first report is still
    // unanswered.
    PurchaseResult::deliver(purchase);
    PurchaseResult::deliver(purchase);
    runFrames(3);
    settle();
    qx::NotificationCenter::getInstance()->removeObserver(listener, "VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
    expectGained(before, 120000, 0, 0);
    // The second delivery finds a known receipt and credits nothing, but the report is still
    // pending and is sent again.
    EXPECT_EQ(server.requestCount(kReport), 2u);
    EXPECT_EQ(valid, 1u);
    EXPECT_TRUE(logged("was reported before: not counted again"));
}

TEST_F(PurchaseCallbacksTest, AnUnansweredReportGoesAgainUntilA200AndAfterALaunch) {
    const PurchaseResult::Call purchase = call(Store::GOOGLE_PLAY, "pending", kCoinPack, "COIN_STORE");
    const std::string identity = PurchaseLedger::identityOf("googleplay", "pending");
    // The server turns the report down, which must not undo the credit: the coins stay and only
    // the report remains open.
    server.on(kReport, LocalGameServer::Reply::json("busy", 503));
    deliver(purchase);
    EXPECT_EQ(g_rMyBalance, 122500.0);
    EXPECT_TRUE(PurchaseLedger::isReportPending(identity));

    // The process dies after the commit: the store file is all the next launch has.
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // Read before the store is closed, to reopen the same file.
    const std::string path = store->getFilePath();
    store->close();
    ASSERT_TRUE(store->open(path));
    EXPECT_EQ(AppSettings::getBalance(), 122500.0);
    // The balance in memory survived the closing, so it is loaded anew from the store; otherwise
    // the checks below would prove nothing about the file.
    qxtest::loadWalletAsTheLaunch();
    ASSERT_TRUE(PurchaseLedger::isReportPending(identity));

    server.clearRequests();
    deliver(purchase);
    EXPECT_EQ(g_rMyBalance, 122500.0) << "credited before the kill";
    EXPECT_EQ(server.requestCount(kReport), 1u) << "its report goes again";
    // The list was not cleared since the first delivery, so one entry means the second added none.
    EXPECT_TRUE(completions.size() == 1u) << "only the first delivery is announced";

    server.clearRequests();
    // The body is not even JSON: the status alone settles the report.
    server.on(kReport, LocalGameServer::Reply::json("<html>", 200));
    PurchaseLedger::resendPendingReports();
    settle();
    EXPECT_EQ(server.requestCount(kReport), 1u);
    EXPECT_FALSE(PurchaseLedger::isReportPending(identity)) << "any 200 means the server has it";
    server.clearRequests();
    // With the report answered, neither the resend nor another delivery of the same receipt has
    // anything left to send.
    PurchaseLedger::resendPendingReports();
    deliver(purchase);
    EXPECT_EQ(server.requestCount(kReport), 0u);
}

// The store can be edited on the device: an entry made to nest very deep is still read, reported and marked,
// and written back with only what the ledger keeps.
TEST_F(PurchaseCallbacksTest, AnEntryEditedToNestVeryDeepIsStillReportedAndMarked) {
    const PurchaseResult::Call purchase = call(Store::GOOGLE_PLAY, "deep", kCoinPack, "COIN_STORE");
    const std::string identity = PurchaseLedger::identityOf("googleplay", "deep");
    // Keeps the report pending, so that there is still an entry to resend after the edit.
    server.on(kReport, LocalGameServer::Reply::json("busy", 503));
    deliver(purchase);
    ASSERT_TRUE(PurchaseLedger::isReportPending(identity));
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    const std::string key = "purchase_ledger_" + identity;
    std::string entry = store->getStringForKey(key);
    ASSERT_FALSE(entry.empty());
    // The insertion below relies on the closing brace being the last character.
    ASSERT_EQ(entry.back(), '}');
    // Goes in just before the brace, so the entry remains one object with an extra member and its
    // own fields stay unchanged.
    entry.insert(entry.size() - 1, ",\"note\":" + qxtest::deeplyNested());
    store->setStringForKey(key, entry);

    server.clearRequests();
    server.on(kReport, LocalGameServer::Reply::json("{}", 200));
    PurchaseLedger::resendPendingReports();
    settle();
    EXPECT_EQ(server.requestCount(kReport), 1u) << "the kept report goes";
    EXPECT_FALSE(PurchaseLedger::isReportPending(identity));
    EXPECT_TRUE(PurchaseLedger::isKnown(identity));
    // Marking the report as answered writes the entry anew; the small size shows that the nested
    // note was not carried along.
    EXPECT_LT(store->getStringForKey(key).size(), 4096u);
    deliver(purchase);
    EXPECT_EQ(g_rMyBalance, 122500.0) << "credited once";
}

TEST_F(PurchaseCallbacksTest, ACreditTheStoreCannotCommitCreditsAndFulfilsNothing) {
    const PurchaseResult::Call purchase = call(Store::AMAZON, "full-disk", kCoinPack, "COIN_STORE");
    {
        // The limit holds only within these braces, and the frames run inside them so that the
        // commit is tried while the file cannot grow.
        qxtest::FileSizeLimit full(0);
        PurchaseResult::deliver(purchase);
        runFrames(2);
    }
    settle();
    EXPECT_EQ(g_rMyBalance, 2500.0);
    qxtest::expectWalletStored();
    EXPECT_TRUE(fulfilled.empty()) << "Amazon delivers it again";
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(server.requestCount(kReport), 0u);
    // The failed purchase must leave no entry, or the next delivery would be taken for a repeat
    // and never be credited.
    EXPECT_FALSE(PurchaseLedger::isKnown(PurchaseLedger::identityOf("amazon", "full-disk")));

    // The same token now goes through in full: 2500 + 120000 coins and a single fulfilment.
    deliver(purchase);
    EXPECT_EQ(g_rMyBalance, 122500.0);
    EXPECT_EQ(fulfilled, std::vector<std::string>{"full-disk"});
}

// A ledger the store no longer reads whole never pays twice: an entry that does not parse is still a known
// purchase, and a list of pending reports that does not parse is logged and taken as empty.
TEST_F(PurchaseCallbacksTest, ALedgerThatNoLongerReadsCreditsNothingAgain) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // The text breaks off after the key, so no amount can be read from it; that the entry exists
    // is what blocks a second credit.
    store->setStringForKey("purchase_ledger_" + PurchaseLedger::identityOf("googleplay", "damaged"), "{\"coins\":");
    // Valid JSON but an object where a list belongs, so parsing alone would not notice the damage.
    store->setStringForKey("purchase_ledger_unreported", R"({"not":"a list"})");
    ASSERT_TRUE(store->flush());
    deliver(call(Store::GOOGLE_PLAY, "damaged", kCoinPack, "COIN_STORE"));
    EXPECT_EQ(g_rMyBalance, 2500.0);
    // The pending list counts as empty, so the known purchase has no report to send again.
    EXPECT_EQ(server.requestCount(kReport), 0u);
    EXPECT_TRUE(logged("purchase_ledger_unreported does not read"));

    deliver(call(Store::GOOGLE_PLAY, "fresh", kCoinPack, "COIN_STORE"));
    EXPECT_EQ(g_rMyBalance, 122500.0) << "a new purchase is entered over the damaged list";
    // The report was entered and then settled by the server's answer, so the damaged list does not
    // stop later purchases.
    EXPECT_FALSE(PurchaseLedger::isReportPending(PurchaseLedger::identityOf("googleplay", "fresh")))
        << "answered with a 200";
}

}  // namespace
