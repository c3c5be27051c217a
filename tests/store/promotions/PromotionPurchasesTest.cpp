// Purchases from offers, from their start to their settlement against the local game server: what each sale
// type credits and reports from the offer kept for it, the receipt body, the sound and notifications, and the
// results that find no kept offer (a restart, another product, an out-of-coins index off the list, a sale
// type no offer uses), which credit what the purchase's start recorded and nothing else.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/PurchaseLedger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "net/VerifyParams.h"
#include "platform/jni/JniHelper.h"
#include "store/PurchaseResult.h"
#include "store/PurchaseResultFixture.h"
#include "store/StoreFixture.h"
#include "store/StoreLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/SinglePackPromoPurchaseTools.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "support/FileSizeLimit.h"

using qxtest::LocalGameServer;
using Store = PurchaseResult::Store;

namespace {

// Out-of-coins lists name a pack by the part after the last dot, so "coinpack3" in noMoneyPacks
// has to keep matching the end of this id.
constexpr const char* kPackA = "com.kestrova.quorvex.coinpack3";
constexpr const char* kPackB = "com.kestrova.quorvex.coinpack9";
constexpr const char* kBuySound = "Sound/AllSound/buycoins.mp3";

// SetUp and TearDown both walk this list. A notification that is not named here never reaches
// notices, so a check that notices is empty speaks for these seven only.
const char* const kWatched[] = {
    "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT", "SINGLE_PACK_SHOOT_COINS", "SINGLE_PACK_SHOOT_GEMS",
    "SINGLE_PACK_SHOOT_BLACK_DIAMONDS",      "VIP_SLIDER_SHOOT_COINS",  "VIP_SLIDER_SHOOT_GEMS",
    "VIP_SLIDER_SHOOT_BLACK_DIAMONDS"};

// Carries no behaviour. It is only the identity under which the blocks are registered and later
// removed.
class Listener : public qx::Ref {};

// The prize goes in as text even when it is a number, which lets a case pass "0" or "-40" as well
// as "500".
qx::Dictionary* boost(const std::string& currency, const std::string& prize) {
    qx::Dictionary* d = qx::Dictionary::create();
    d->setObject(qx::String::create(currency), "currency");
    d->setObject(qx::String::create(prize), "prize");
    return d;
}

// Takes the fixture's default terms for the id and coins, then overrides the product and the other
// two amounts. Both record builders below go through it, so their offers differ only in image and
// placement.
PackOfferTerms packTermsOf(const std::string& promoId, const std::string& productId, int64_t coins, int gems,
                           int64_t blackDiamonds) {
    PackOfferTerms terms = offertest::packTerms(promoId, coins);
    terms.productId = productId;
    terms.gems = gems;
    terms.blackDiamonds = blackDiamonds;
    return terms;
}

// The placement set here is what the purchase start is later expected to send to Java and to
// record as the purchase source, so changing it breaks those checks.
SinglePackPromoData* singlePack(const std::string& promoId, const std::string& productId, int64_t coins, int gems,
                                int64_t blackDiamonds, qx::Dictionary* boostParameters = nullptr) {
    PackOfferTerms terms = packTermsOf(promoId, productId, coins, gems, blackDiamonds);
    terms.imageUrl = "http://cdn/p.png";
    terms.placement = "hourly_bonus";
    terms.boostParameters = boostParameters;
    return SinglePackPromoData::createWithCoinPack(terms, false);
}

VipSlidingPromoData* vipSliding(const std::string& promoId, const std::string& productId, int64_t coins, int gems,
                                int64_t blackDiamonds) {
    PackOfferTerms terms = packTermsOf(promoId, productId, coins, gems, blackDiamonds);
    terms.imageUrl = "http://cdn/v.png";
    terms.placement = "enter_machine";
    return VipSlidingPromoData::createWithCoinPack(terms, false);
}

// The order of the arguments matters: noMoneyPackIndex counts from 0 into this list. Coins are
// stored as text, so a pack can carry a fraction such as "2500.75".
qx::Array* noMoneyPacks(std::initializer_list<std::pair<const char*, const char*>> packs) {
    qx::Array* list = qx::Array::create();
    for (const auto& pack : packs) {
        qx::Dictionary* entry = qx::Dictionary::create();
        entry->setObject(qx::String::create(pack.first), "packname");
        entry->setObject(qx::String::create(pack.second), "coins");
        list->addObject(entry);
    }
    return list;
}

// Adds to the shared purchase fixture a record of the watched notifications and helpers that
// measure a case by differences, because wallet, sounds and log carry over from one case to the
// next.
class PromotionPurchasesTest : public storetest::PurchaseResultTest {
protected:
    void SetUp() override {
        PurchaseResultTest::SetUp();
        listener = new Listener();
        for (const char* name : kWatched) {
            // The block captures this fixture, so it must be removed before the fixture goes away.
            // The captured name points to a string literal and stays valid throughout.
            qx::NotificationCenter::getInstance()->addObserver(listener, name, [this, name](qx::Ref* object) {
                auto* text = dynamic_cast<qx::String*>(object);
                notices.push_back(std::string(name) + ":" + (text ? text->getString() : "<none>"));
            });
        }
    }

    void TearDown() override {
        // Observers are removed while the listener still exists, since it is the key they are
        // found by. Only then is the reference from new given up, and the base fixture is torn
        // down last.
        for (const char* name : kWatched) qx::NotificationCenter::getInstance()->removeObserver(listener, name);
        listener->release();
        storetest::forgetPurchases();
        PurchaseResultTest::TearDown();
    }

    // A result as the billing delivers it; the notifications it posts come a frame later.
    void deliver(const std::string& receipt, const std::string& itemId, const std::string& saleType, int64_t coins = 0,
                 int gems = 0, int64_t blackDiamonds = 0, Store store = Store::GOOGLE_PLAY) {
        // The base call needs its class name because this overload hides it.
        PurchaseResultTest::deliver(call(store, receipt, itemId, saleType, coins, gems, blackDiamonds));
        runFrames(2);
    }

    // Clears what was observed, not the state of the game: wallet, ledger, kept offers, audio
    // record and log stay, so each case takes its own baselines after this call.
    void startCase() {
        notices.clear();
        fulfilled.clear();
        server.clearRequests();
    }

    // Coins are a double compared exactly. That holds because the tests use whole amounts small
    // enough for a double to store without rounding.
    struct Gain {
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
        bool operator==(const Gain& o) const {
            return coins == o.coins && gems == o.gems && blackDiamonds == o.blackDiamonds;
        }
        // Lets a failed comparison print the three amounts in readable form.
        friend std::ostream& operator<<(std::ostream& out, const Gain& g) {
            return out << "{" << g.coins << ", " << g.gems << ", " << g.blackDiamonds << "}";
        }
    };
    // Reads the live balances, so call it after the frames that settle a result and before
    // anything else changes the wallet.
    static Gain gainSince(const Wallet3& before) {
        return {g_rMyBalance - before.coins, g_rMyGems - before.gems, g_rMyBlackDiamonds - before.blackDiamonds};
    }

    // Counts over the whole audio record, which startCase does not clear. Callers compare two
    // counts, and other kinds of audio event for the same file are left out.
    size_t buySounds() const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            count += event.path == kBuySound && event.kind == qx::AudioEventKind::PLAY_EFFECT ? 1 : 0;
        }
        return count;
    }

    Listener* listener = nullptr;
    // One "name:text" entry per notification in the order posted, so comparing the whole vector
    // checks the order too.
    std::vector<std::string> notices;
};

}  // namespace

TEST_F(PromotionPurchasesTest, EachSaleTypeSettlesFromTheOfferKeptForIt) {
    struct Case {
        const char* name;
        const char* saleType;
        const char* itemId;
        // Puts in place the offer the result should find. It receives the app as an argument, so
        // the table's lambdas need not capture the fixture.
        std::function<void(GameApplication*)> keep;
        // What the billing call claims. Where an offer is kept these differ from its amounts, so
        // the gain shows which source was used: the single pack passes 1500 coins but credits its
        // record's 1000.
        int64_t passedCoins, passedGems, passedBlackDiamonds;
        Gain gain;
        // The report's sale id, text and amounts.
        const char* saleId;
        const char* reportText;
        // Coins, gems and black diamonds in that order, as the text the report's fields carry.
        // They can differ from the gain: the single pack credits 2 black diamonds and reports the
        // call's 9.
        const char* reported[3];
        std::vector<std::string> notices;
        size_t sounds;
    };
    const Case cases[] = {
        {"single pack: its totals, the call's black diamonds reported",
         "SINGLE_PACK_PROMO",
         kPackA,
         [](GameApplication* app) {
             app->offerPurchase().pendingSinglePackPromoId = "sp1";
             // The 500-coin boost is not part of the record's totals. The call's 1500 includes it,
             // yet the expected credit stays at 1000.
             app->setPendingSinglePackPromo(singlePack("sp1", kPackA, 1000, 0, 2, boost("coins", "500")));
         },
         1500,
         0,
         9,
         {1000, 0, 2},
         "sp1",
         "SINGLE_PACK_PROMO-sp1",
         {"1000", "0", "9"},
         {"PURCHASE_COMPLETED_SUCCESSFULLY_EVENT:sp1", "SINGLE_PACK_SHOOT_COINS:paramString",
          "SINGLE_PACK_SHOOT_BLACK_DIAMONDS:paramString"},
         1},
        {"VIP tab: totals of at least 1",
         "VIP_SLIDING_PROMO",
         kPackA,
         [](GameApplication* app) { app->setPendingVipSlidingPromo(vipSliding("vip1", kPackA, 0, 12, 0)); },
         5,
         5,
         5,
         {0, 12, 0},
         "vip1",
         "VIP_SLIDING_PROMO-vip1",
         {"0", "12", "0"},
         {"PURCHASE_COMPLETED_SUCCESSFULLY_EVENT:vip1", "VIP_SLIDER_SHOOT_GEMS:paramString"},
         1},
        {"out of coins: the pack's coins text cut to whole coins",
         "NO_MORE_MONEY",
         kPackA,
         [](GameApplication* app) {
             // Index 1 selects "coinpack3", which agrees with the product delivered. Its "2500.75"
             // is credited and reported as 2500, while the "90.0" of the first entry would show a
             // wrong index.
             app->noMoreCoins().packs = noMoneyPacks({{"coinpack1", "90.0"}, {"coinpack3", "2500.75"}});
             app->noMoreCoins().saleId = "nm7";
             app->offerPurchase().noMoneyPackIndex = 1;
         },
         1,
         1,
         1,
         {2500, 0, 0},
         "nm7",
         "NO_MORE_MONEY-nm7",
         {"2500", "0", "0"},
         {"PURCHASE_COMPLETED_SUCCESSFULLY_EVENT:"},
         1},
        {"scratch card: nothing, no sound",
         "SCRATCH_CARD",
         kPackA,
         [](GameApplication* app) {
             ScratchOffCardPromoData::Terms terms;
             terms.promoId = "sc4";
             terms.placement = "lobby";
             terms.productId = kPackA;
             // The id and product are handed over beside the record as well as inside it, and the
             // report is expected to carry "sc4" as its sale id.
             app->setCurrentScratchOffCardPromo(ScratchOffCardPromoData::createWithPromoId(terms), "sc4", kPackA);
         },
         3,
         3,
         3,
         {0, 0, 0},
         "sc4",
         "SCRATCH_CARD-sc4",
         {"0", "0", "0"},
         {"PURCHASE_COMPLETED_SUCCESSFULLY_EVENT:sc4"},
         0},
        {"two packs: the call's amounts",
         "DOUBLE_PACK_PROMO",
         kPackB,
         [](GameApplication*) {},
         7000,
         4,
         1,
         {7000, 4, 1},
         kPackB,
         "DOUBLE_PACK_PROMO-com.kestrova.quorvex.coinpack9",
         {"7000", "4", "1"},
         {"PURCHASE_COMPLETED_SUCCESSFULLY_EVENT:com.kestrova.quorvex.coinpack9"},
         1},
    };
    // Gives each delivery a receipt of its own, from "offer-1" up. A receipt the ledger already
    // knows credits nothing, so a shared one would make every case after the first fail.
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        c.keep(app);
        // Baselines are taken after the offer is kept and right before delivery, so only the
        // result itself is measured.
        const size_t soundsBefore = buySounds();
        const size_t backupsBefore = logCount("backing up data after purchase from promo");
        const Wallet3 before = wallet();
        deliver("offer-" + std::to_string(++receipt), c.itemId, c.saleType, c.passedCoins,
                static_cast<int>(c.passedGems), c.passedBlackDiamonds);
        EXPECT_EQ(gainSince(before), c.gain);
        qxtest::expectWalletStored();
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(buySounds() - soundsBefore, c.sounds);
        EXPECT_EQ(logCount("backing up data after purchase from promo") - backupsBefore, 1u);
        // Must stop the test on a mismatch, because the next line reads the first request.
        ASSERT_EQ(server.requestCount(kReport), 1u);
        const LocalGameServer::Request report = server.requestsTo(kReport).at(0);
        EXPECT_EQ(report.field("saleid"), c.saleId);
        EXPECT_EQ(report.field("coins_purchased"), c.reported[0]);
        EXPECT_EQ(report.field("gems_purchased"), c.reported[1]);
        EXPECT_EQ(report.field("black_diamonds_purchased"), c.reported[2]);
        // The parameters are still held by the task manager after the report was sent. Their
        // purchase source joins sale type and sale id with a dash, as in "NO_MORE_MONEY-nm7".
        VerifyParams* kept = TaskManager::getTaskManager()->getVerifyReportParams();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getPurchaseSource(), c.reportText);
    }
    // Checked once after the loop: each case set its own pending state, and nothing but its result
    // has cleared it since. For the out-of-coins pack, cleared means the index went from 1 back to
    // -1.
    EXPECT_EQ(app->offerPurchase().pendingSinglePackPromo, nullptr) << "let go by its result";
    EXPECT_TRUE(app->offerPurchase().pendingSinglePackPromoId.empty());
    EXPECT_EQ(app->offerPurchase().pendingVipSlidingPromo, nullptr);
    EXPECT_EQ(app->offerPurchase().noMoneyPackIndex, -1);
}

TEST_F(PromotionPurchasesTest, TheReceiptBodyEndsWithTheWalletTheCreditLeaves) {
    // Fixes the starting balance so the body can be compared literally: 12000 plus the record's
    // 345 gives 12345. A body built before the credit would still say 12000.
    qxtest::putWallet(12000.0, 7, 0);
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("hourly_bonus");
    app->setPendingSinglePackPromo(singlePack("sp2", kPackA, 345, 0, 0));
    app->offerPurchase().pendingSinglePackPromoId = "sp2";
    // Passes no amounts, so the 345 coins can come only from the kept record.
    deliver("body-1", kPackA, "SINGLE_PACK_PROMO");
    ASSERT_EQ(server.requestCount(kReport), 1u);
    const LocalGameServer::Request report = server.requestsTo(kReport).at(0);
    // Matches the raw body rather than single fields, which pins the order of the three balances
    // and the one decimal of "12345.0". The closing ampersand keeps a longer number from matching
    // the 0.
    EXPECT_NE(report.body.find("&balance=12345.0&gems=7&black_diamonds=0&"), std::string::npos) << report.body;
    EXPECT_EQ(report.field("placement"), PromotionsManager::getPromotionsManager()->getCurrentPlacement());
    EXPECT_EQ(report.field("data"), "body-1");
}

// A kept record pays only for its own product; its product's result lets it go, and the same receipt again
// credits nothing (the ledger's step), while a credit the store cannot save keeps the record for the next
// delivery and tells Amazon nothing.
TEST_F(PromotionPurchasesTest, AKeptRecordSettlesOnlyItsOwnProductOnce) {
    app->offerPurchase().pendingSinglePackPromoId = "spA";
    app->setPendingSinglePackPromo(singlePack("spA", kPackA, 40000, 0, 0));
    // The braces hold sale type, coins, gems, black diamonds and purchase source.
    PurchaseLedger::recordOffer(kPackB, {"SINGLE_PACK_PROMO", 900, 0, 0, "lobby"});

    Wallet3 before = wallet();
    // The call passes 40000, the same as the record kept for the other pack. Only the ledger's
    // entry can give 900, so using either wrong source would show.
    deliver("other-product", kPackB, "SINGLE_PACK_PROMO", 40000);
    EXPECT_EQ(gainSince(before), (Gain{900, 0, 0})) << "the other product's recorded amounts";
    EXPECT_TRUE(notices.empty());
    ASSERT_NE(app->offerPurchase().pendingSinglePackPromo, nullptr) << "still kept for its own result";

    startCase();
    before = wallet();
    {
        // With a limit of 0 bytes no file can grow, so saving the credit fails. The limit covers
        // the delivery and its three frames and ends with this block, before the results are
        // settled.
        qxtest::FileSizeLimit full(0);
        PurchaseResult::deliver(call(Store::AMAZON, "full-disk", kPackA, "SINGLE_PACK_PROMO"));
        runFrames(3);
    }
    // Runs with the limit lifted, so a credit or report that was merely postponed would turn up in
    // the checks below.
    settle();
    EXPECT_EQ(gainSince(before), (Gain{0, 0, 0}));
    EXPECT_TRUE(fulfilled.empty()) << "delivered again by Amazon";
    EXPECT_EQ(server.requestCount(kReport), 0u);
    EXPECT_TRUE(notices.empty());
    ASSERT_NE(app->offerPurchase().pendingSinglePackPromo, nullptr);

    // The same receipt succeeds now because the failed attempt did not enter it in the ledger as
    // done.
    deliver("full-disk", kPackA, "SINGLE_PACK_PROMO", 0, 0, 0, Store::AMAZON);
    // The baseline still dates from before the failed attempt, so 40000 covers both deliveries. A
    // credit left over from the first would make it 80000.
    EXPECT_EQ(gainSince(before), (Gain{40000, 0, 0}));
    EXPECT_EQ(fulfilled, std::vector<std::string>{"full-disk"});
    EXPECT_EQ(app->offerPurchase().pendingSinglePackPromo, nullptr);
    // A purchase is known by its store and receipt together, not by the receipt alone.
    EXPECT_TRUE(PurchaseLedger::isKnown(PurchaseLedger::identityOf("amazon", "full-disk")));

    startCase();
    before = wallet();
    deliver("full-disk", kPackA, "SINGLE_PACK_PROMO", 0, 0, 0, Store::AMAZON);
    EXPECT_EQ(gainSince(before), (Gain{0, 0, 0})) << "credited once";
    EXPECT_TRUE(notices.empty());
}

TEST_F(PromotionPurchasesTest, AResultWithoutItsOfferCreditsOnlyWhatItsStartRecorded) {
    // One recorded offer per product: a purchase's start replaces what its product had recorded.
    const std::string outOfCoins = "com.kestrova.quorvex.coinpack5", vip = "com.kestrova.quorvex.coinpack7",
                      none = "com.kestrova.quorvex.coinpack1";
    // The amounts differ from product to product, so a gain also tells which entry was used.
    PurchaseLedger::recordOffer(kPackA, {"SINGLE_PACK_PROMO", 3000, 2, 1, "lobby"});
    PurchaseLedger::recordOffer(outOfCoins, {"NO_MORE_MONEY", 2500, 0, 0, "machine"});
    PurchaseLedger::recordOffer(kPackB, {"SOME_NEW_OFFER", 0, 15, 0, "lobby"});
    PurchaseLedger::recordOffer(vip, {"VIP_SLIDING_PROMO", 800, 0, 0, "machine"});
    struct Case {
        const char* name;
        const char* saleType;
        std::string itemId;
        // Where the out-of-coins choice points when the result arrives: -1 is no choice, 2 is one
        // past the end of the two-pack list, and 0 is a pack other than the one delivered.
        int noMoneyIndex;
        Gain gain;
    };
    const Case cases[] = {
        {"a single pack after a restart", "SINGLE_PACK_PROMO", kPackA, -1, {3000, 2, 1}},
        {"a VIP tab after a restart", "VIP_SLIDING_PROMO", vip, -1, {800, 0, 0}},
        {"out of coins without an index", "NO_MORE_MONEY", outOfCoins, -1, {2500, 0, 0}},
        {"out of coins past the list", "NO_MORE_MONEY", outOfCoins, 2, {2500, 0, 0}},
        {"out of coins of another pack", "NO_MORE_MONEY", outOfCoins, 0, {2500, 0, 0}},
        {"recorded under another sale type", "VIP_SLIDING_PROMO", kPackA, -1, {0, 0, 0}},
        {"a sale type no offer uses", "SOME_NEW_OFFER", kPackB, -1, {0, 15, 0}},
        {"nothing recorded", "SOME_NEW_OFFER", none, -1, {0, 0, 0}},
        {"a scratch card without its offer", "SCRATCH_CARD", none, -1, {0, 0, 0}},
    };
    // Both entries are decoys. Following index 0 would credit 70000 and looking up the product by
    // name would credit 2600, while the recorded offer gives 2500.
    app->noMoreCoins().packs = noMoneyPacks({{"coinpack9", "70000"}, {"coinpack5", "2600"}});
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        // Set afresh for each case, because a result that does not use the index leaves it as it
        // was.
        app->offerPurchase().noMoneyPackIndex = c.noMoneyIndex;
        const Wallet3 before = wallet();
        // The amounts passed match no recorded offer, so any use of them shows in the gain.
        deliver("restart-" + std::to_string(++receipt), c.itemId, c.saleType, 99999, 99, 99);
        EXPECT_EQ(gainSince(before), c.gain) << "never the call's amounts";
        EXPECT_EQ(server.requestCount(kReport), 1u) << "reported";
        EXPECT_TRUE(notices.empty()) << "no screen waits for it";
        EXPECT_EQ(app->offerPurchase().noMoneyPackIndex, c.noMoneyIndex) << "the out-of-coins pack being bought stays";
    }
    // Comes from the "nothing recorded" case. The scratch card case delivers the same product, but
    // under another sale type.
    EXPECT_TRUE(logged("no offer kept and none recorded for com.kestrova.quorvex.coinpack1 (SOME_NEW_OFFER)"));
}

TEST_F(PromotionPurchasesTest, ASinglePackPurchaseStartsWithItsBoostAndRecordsItsTotals) {
    // The amounts are those sent to Java with the boost added. The amounts recorded for the result
    // are the same in every case and are checked separately below.
    struct Case {
        const char* currency;
        const char* prize;
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
    };
    // Each offer starts from 1000 coins and 3 gems. A boost adds to its own currency, so 500 coins
    // make 1500 and 5 gems make 8. An unknown currency, a zero or a negative prize adds nothing.
    const Case cases[] = {
        {"coins", "500", 1500, 3, 0},    {"gems", "5", 1000, 8, 0},  {"black_diamonds", "2", 1000, 3, 2},
        {"diamonds", "500", 1000, 3, 0}, {"coins", "0", 1000, 3, 0}, {"coins", "-40", 1000, 3, 0},
        {nullptr, nullptr, 1000, 3, 0},
    };
    // Has to come before the first purchase: the end of this test shows the start failing once the
    // Java side is gone.
    storetest::javaTakesPurchases();
    for (const Case& c : cases) {
        // A string must not be built from a null pointer, so the case without a boost gets its own
        // label.
        SCOPED_TRACE(c.currency ? std::string(c.currency) + " " + c.prize : std::string("no boost"));
        // The call record adds up across purchases, so it is emptied to let each case expect
        // exactly one call.
        qx::JniHelper::clearCallRecord();
        SinglePackPromoData* record =
            singlePack("sp9", kPackA, 1000, 3, 0, c.currency ? boost(c.currency, c.prize) : nullptr);
        ASSERT_TRUE(SinglePackPromoPurchaseTools::purchaseItemFromPromo(record, "Promo offer"));
        const std::vector<qx::JniCall> calls = storetest::purchaseCalls();
        ASSERT_EQ(calls.size(), 1u);
        const std::vector<qx::JniValue>& args = calls[0].args;
        // Guards the indexing below. The arguments are product, sale type, placement, coins, gems
        // and black diamonds, with gems as an int and the other two amounts as longs.
        ASSERT_EQ(args.size(), 6u);
        EXPECT_EQ(args[0].asString(), kPackA);
        EXPECT_EQ(args[1].asString(), "SINGLE_PACK_PROMO");
        EXPECT_EQ(args[2].asString(), "hourly_bonus");
        EXPECT_EQ(args[3].asLong(), c.coins);
        EXPECT_EQ(args[4].asInt(), c.gems);
        EXPECT_EQ(args[5].asLong(), c.blackDiamonds);
        // Compares pointers: the very record that was bought is kept, not an equal one.
        EXPECT_EQ(app->offerPurchase().pendingSinglePackPromo, record);
        EXPECT_EQ(app->offerPurchase().pendingSinglePackPromoId, "sp9");
        PurchaseOffer offer;
        // An entry is found by product and sale type together, so the result must arrive under the
        // sale type the purchase started with.
        ASSERT_TRUE(PurchaseLedger::findOffer(kPackA, "SINGLE_PACK_PROMO", offer));
        EXPECT_EQ(offer.coins, 1000) << "what the result credits, the record's totals";
        EXPECT_EQ(offer.gems, 3);
        EXPECT_EQ(offer.purchaseSource, "hourly_bonus");
    }
    EXPECT_TRUE(logged("- consumable: com.kestrova.quorvex.coinpack3\n- sale type: SINGLE_PACK_PROMO"));

    // Removes the call left by the last loop case, which would otherwise count against the empty
    // check.
    qx::JniHelper::clearCallRecord();
    EXPECT_FALSE(SinglePackPromoPurchaseTools::purchaseItemFromPromo(singlePack("sp11", "", 1, 0, 0), "Promo offer"));
    EXPECT_TRUE(storetest::purchaseCalls().empty()) << "an offer of no store product buys nothing";
    // The loop left its last record pending, so a refused start also drops the record kept by an
    // earlier one.
    EXPECT_EQ(app->offerPurchase().pendingSinglePackPromo, nullptr);

    // Takes the Java side away again. This offer has a valid product, so the start fails at the
    // call into Java and not at the product check.
    storetest::forgetPurchases();
    EXPECT_FALSE(
        SinglePackPromoPurchaseTools::purchaseItemFromPromo(singlePack("sp10", kPackA, 1, 0, 0), "Promo offer"));
    EXPECT_TRUE(logged("JNI Method not found"));
    EXPECT_EQ(app->offerPurchase().pendingSinglePackPromo, nullptr) << "no purchase under way";
    EXPECT_FALSE(SinglePackPromoPurchaseTools::purchaseItemFromPromo(nullptr, "Promo offer"));
}

// A pack bought from its own popup, from the press to the billing's result: the popup keeps its record for
// the result, which credits the record's totals once and lets the record go; the same receipt again
// credits nothing.
TEST_F(PromotionPurchasesTest, APackBoughtFromItsPopupIsCreditedOnceAndLetsItsRecordGo) {
    struct Case {
        const char* name;
        const char* saleType;
        std::function<void()> press;
        // Asks the app each time it is called, so the same function shows the record kept after
        // the press and gone after the result. The common base type lets both kinds of record
        // share one table.
        std::function<const qx::Ref*()> kept;
        Gain gain;
        std::string completion;
    };
    // With its boost this pack sends 1500 coins to Java, while the expected gain is the record's
    // 1000, so the boost would show if it were credited.
    SinglePackPromoData* pack = singlePack("sp-e2e", kPackA, 1000, 3, 0, boost("coins", "500"));
    VipSlidingPromoData* vip = vipSliding("vip-e2e", kPackB, 2000, 0, 4);
    SinglePackPromoLayer* popup = SinglePackPromoLayer::createWithPromoData(pack);
    VipSlidingPromoLayer* tab = VipSlidingPromoLayer::createWithPromoData(vip);
    // Held through the frames that settle the results.
    popup->retain();
    tab->retain();
    const Case cases[] = {
        {"the single-pack popup",
         "SINGLE_PACK_PROMO",
         [popup] { popup->onBuy(); },
         [this]() -> const qx::Ref* { return app->offerPurchase().pendingSinglePackPromo; },
         {1000, 3, 0},
         "sp-e2e"},
        {"the VIP tab",
         "VIP_SLIDING_PROMO",
         [tab] { tab->onBuy(); },
         [this]() -> const qx::Ref* { return app->offerPurchase().pendingVipSlidingPromo; },
         {2000, 0, 4},
         "vip-e2e"},
    };
    storetest::javaTakesPurchases();
    int receipt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCase();
        qx::JniHelper::clearCallRecord();
        c.press();
        const std::vector<qx::JniCall> calls = storetest::purchaseCalls();
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_NE(c.kept(), nullptr) << "kept for the result";
        const std::vector<qx::JniValue>& args = calls[0].args;
        // Built once per case and used for both deliveries, which is what makes the second one a
        // repeat.
        const std::string body = "popup-" + std::to_string(++receipt);

        // The result as the billing delivers it, then the same purchase delivered again.
        for (const Gain& expected : {c.gain, Gain{0, 0, 0}}) {
            // Taken anew for each delivery, so the repeat is measured alone and has to give
            // exactly zero.
            const Wallet3 before = wallet();
            // Feeds back what the press sent to Java, so product and amounts follow the real start
            // of the purchase instead of being restated here.
            deliver(body, args[0].asString(), c.saleType, args[3].asLong(), args[4].asInt(), args[5].asLong());
            EXPECT_EQ(gainSince(before), expected);
            EXPECT_EQ(c.kept(), nullptr) << "let go by its result";
        }
        // Nothing is cleared between the two deliveries, so the first entry belongs to the one
        // that credited.
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.front(), "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT:" + c.completion);
    }
    EXPECT_TRUE(app->offerPurchase().pendingSinglePackPromoId.empty());
    popup->release();
    tab->release();
}
