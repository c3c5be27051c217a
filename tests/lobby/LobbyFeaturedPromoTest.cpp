// The lobby's featured promotion record: what its coin pack grants, reports and hands back (once), the
// links its open-link action lets through to the browser, and the sprite it holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "store/promotions/LobbyFeaturedPromoData.h"

namespace {

// Receives the buy result as the lobby does.
class BuyReceiver : public qx::Ref {
public:
    // The two flags are copied out of the dictionary, so a test can read them after the callback
    // has returned.
    struct Result {
        bool success;
        bool shootGems;
    };
    // A failed ASSERT returns before anything is stored. The test then finds fewer results than it
    // expects, so a malformed result cannot pass for a good one.
    void onResult(qx::Ref* object) {
        auto* result = dynamic_cast<qx::Dictionary*>(object);
        ASSERT_NE(result, nullptr);
        auto* success = dynamic_cast<qx::Bool*>(result->objectForKey("success"));
        auto* shootGems = dynamic_cast<qx::Bool*>(result->objectForKey("shootGems"));
        ASSERT_TRUE(success && shootGems);
        results.push_back({success->getValue(), shootGems->getValue()});
        // The balance the receiver sees is already credited.
        balances.push_back(g_rMyBalance);
    }
    // The two lists grow together: the balance at an index is the one seen as the result at the
    // same index arrived.
    std::vector<Result> results;
    std::vector<double> balances;
};

// The three amounts are what the tests vary. The other terms are fixed, and the tests look for
// them again in the report's fields and in the record's getters.
LobbyFeaturedPromoData* pack(int64_t coins, int gems, int64_t blackDiamonds) {
    LobbyFeaturedPromoData::Terms terms;
    terms.coinPack = "coinpack5";
    terms.promoId = "featured9";
    terms.coins = coins;
    terms.gems = gems;
    terms.blackDiamonds = blackDiamonds;
    terms.promoImageUrl = "https://cdn/f/banner.png";
    terms.placement = "lobby_featured";
    terms.machineTag = "casino";
    return LobbyFeaturedPromoData::createWithCoinPack(terms);
}

}  // namespace

// The fixture runs a local server that answers the purchase report, and owns the receiver which
// the records call back.
class LobbyFeaturedPromoTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        ASSERT_TRUE(startServer());
        // An answer the report's reader turns down, so a test can wait until it has been read.
        server.on("reportpurchase.php", qxtest::LocalGameServer::Reply::json(R"({"result":1})"));
        // The fixture owns the reference that comes with new, and gives it back in TearDown.
        receiver = new BuyReceiver();
    }
    void TearDown() override {
        receiver->release();
        nettest::NetTest::TearDown();
    }
    // A call counts only if the class, method, signature and link all match. The number of
    // arguments is tested before the first one is read, so a call without arguments is passed
    // over.
    size_t browserCalls(const std::string& link) const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == LobbyFeaturedPromoData::kOpenUrlMethod &&
                call.className == LobbyFeaturedPromoData::kOpenUrlClass &&
                call.signature == LobbyFeaturedPromoData::kOpenUrlSignature && call.args.size() == 1 &&
                call.args[0].asString() == link) {
                ++count;
            }
        }
        return count;
    }
    // Each answer the reader turns down leaves one such line, so their number tells how many
    // reports have been answered and read. It grows through the whole test and is compared with a
    // running total.
    size_t reportsRead() const { return logCount("TaskManager::responseVerify - Parse Error"); }
    BuyReceiver* receiver = nullptr;
};

TEST_F(LobbyFeaturedPromoTest, APackGrantsReportsAndHandsBackItsResultOnceHoweverOftenItIsBought) {
    struct Case {
        const char* what;
        int64_t coins;
        int gems;
        int64_t blackDiamonds;
        // The expected flag is true exactly in the rows that grant gems; 7 black diamonds without
        // gems still give false.
        bool shootGems;
    };
    const Case cases[] = {
        {"coins only", 25000, 0, 0, false},
        {"no gems but black diamonds: coins fly", 25000, 0, 7, false},
        {"gems only", 0, 12, 0, true},
        {"all three", 25000, 12, 7, true},
    };
    // This is the total over all rows so far. After the second row the server must have had 2
    // requests and no more.
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wallet is put back for each row, so every sum below starts from the same constants.
        // A row with 25000 coins must end at kBalance + 25000, whatever the row before it granted.
        qxtest::putWallet(kBalance, kGems, kBlackDiamonds);
        LobbyFeaturedPromoData* record = pack(c.coins, c.gems, c.blackDiamonds);
        ASSERT_NE(record, nullptr);
        receiver->results.clear();
        receiver->balances.clear();
        record->registerOnBuyCallback(receiver, callfuncO_selector(BuyReceiver::onResult));
        // Posts from earlier rows stay in the count, so the announcement is measured as an
        // increase of 1.
        const size_t purchases = postCount(LobbyFeaturedPromoData::kPurchaseEvent);
        // The pack is bought three times, twice by the button's path and once directly. The checks
        // below allow one grant, one result and one announcement for all three.
        record->onBuy();
        record->onBuy();
        record->purchaseItemFromPromo();

        EXPECT_EQ(g_rMyBalance, kBalance + static_cast<double>(c.coins));
        EXPECT_EQ(g_rMyGems, kGems + c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, kBlackDiamonds + c.blackDiamonds);
        qxtest::expectWalletStored();
        ASSERT_EQ(receiver->results.size(), 1u) << "one result for one grant";
        EXPECT_TRUE(receiver->results[0].success);
        EXPECT_EQ(receiver->results[0].shootGems, c.shootGems);
        EXPECT_EQ(receiver->balances[0], g_rMyBalance);
        EXPECT_EQ(postCount(LobbyFeaturedPromoData::kPurchaseEvent), purchases + 1);
        EXPECT_TRUE(record->isPackGranted());

        ++reports;
        // The request and its answer arrive over later frames. The test waits for both, so that
        // the last request on the server belongs to this row.
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportpurchase.php") == reports; }));
        ASSERT_TRUE(advanceUntil([&] { return reportsRead() >= reports; }));
        const auto report = server.requestsTo("reportpurchase.php").back();
        EXPECT_EQ(report.field("saleid"), "featured9");
        EXPECT_EQ(report.field("coins_purchased"), std::to_string(c.coins));
        EXPECT_EQ(report.field("gems_purchased"), std::to_string(c.gems));
        EXPECT_EQ(report.field("black_diamonds_purchased"), std::to_string(c.blackDiamonds));
        EXPECT_EQ(report.field("placement"), "lobby_featured");
    }
    // A second report would also take some frames to arrive, so these run before the total is
    // compared.
    runFrames(20);
    EXPECT_EQ(server.requestCount("reportpurchase.php"), reports) << "a repeated buy reports nothing more";
    // Two lines are expected for the three calls of each row. After four rows that makes 8 lines,
    // while the server has had 4 reports.
    EXPECT_EQ(logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"), 2 * reports) << "each press is still reported";
}

// No callback is registered here, so the grant must not depend on there being one.
TEST_F(LobbyFeaturedPromoTest, WithoutAReceiverThePackIsStillGrantedReportedAndAnnounced) {
    LobbyFeaturedPromoData* record = pack(1000, 0, 0);
    record->onBuy();
    EXPECT_EQ(g_rMyBalance, kBalance + 1000);
    EXPECT_EQ(postCount(LobbyFeaturedPromoData::kPurchaseEvent), 1u);
    bool sound = false;
    // The flag stays true once the sound has been found, so its place in the record does not
    // matter.
    for (const qx::AudioEvent& event : audioRecord()) sound = sound || event.path == "Sound/AllSound/buycoins.mp3";
    EXPECT_TRUE(sound);
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportpurchase.php") == 1; }));
    EXPECT_TRUE(logged("LOBBY_FEATURED_PROMO-featured9"));
    // The report's answer is read before the test ends.
    ASSERT_TRUE(advanceUntil([&] { return reportsRead() >= 1; }));
}

TEST_F(LobbyFeaturedPromoTest, OnlyWebLinksReachTheBrowserAndEveryPressIsReported) {
    struct Case {
        const char* link;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.example.com/offer?id=3", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/x", true},
        {"", false},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///data/data/com.kestrova.quorvex/shared_prefs/prefs.xml", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=com.example", false},
        {" https://example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        LobbyFeaturedPromoData::Terms terms;
        terms.promoId = "link1";
        terms.placement = "lobby_featured";
        terms.promoType = LOBBY_FEATURED_PROMO_OPEN_LINK;
        terms.targetLink = c.link;
        LobbyFeaturedPromoData* record = LobbyFeaturedPromoData::createWithCoinPack(terms);
        // The count is taken in every row, because a refused link must add its line to the log
        // just as an opened one does.
        const size_t reports = logCount("[eventTag: PROMOTION_ACTION_PERFORMED]");
        record->OpenUrlFromPromo();
        EXPECT_EQ(logCount("[eventTag: PROMOTION_ACTION_PERFORMED]"), reports + 1);
        // Each link stands in the table once, so its calls can be counted from zero, with no
        // earlier row to subtract.
        EXPECT_EQ(browserCalls(c.link), c.opened ? 1u : 0u);
        // The check is also asked directly, so that its answer and what reached the browser cannot
        // drift apart.
        EXPECT_EQ(LobbyFeaturedPromoData::isOpenableLink(c.link), c.opened);
    }
    EXPECT_EQ(g_rMyBalance, kBalance) << "a link grants nothing";
}

TEST_F(LobbyFeaturedPromoTest, TheRecordHoldsItsSpriteOnceAndTakesItOffTheScreenWhenItGoes) {
    qx::Scene* scene = runScene();
    LobbyFeaturedPromoData* record = pack(0, 0, 0);
    // The test takes a reference of its own, because the one that came with the creation goes when
    // the next frame runs.
    record->retain();
    EXPECT_FALSE(record->getIsDefault());
    EXPECT_FALSE(record->getIsImageLoaded());
    EXPECT_EQ(record->getCoinPack(), "coinpack5");
    EXPECT_EQ(record->getPromoId(), "featured9");
    EXPECT_EQ(record->getMachineTag(), "casino");
    qx::Sprite* sprite = qx::Sprite::create();
    scene->addChild(sprite);
    // The sprite's count already includes the scene's reference. No frame runs before the readings
    // below, so a change in the count comes from the record.
    const unsigned held = sprite->getReferenceCount();
    record->setSalePromoSprite(sprite);
    // Setting the same sprite again must not add a reference, so the count stays at held + 1 and
    // not held + 2.
    record->setSalePromoSprite(sprite);
    EXPECT_EQ(sprite->getReferenceCount(), held + 1);
    // The pointer keeps this sprite alive after the record lets go of it, so its count can still
    // be read.
    qx::RefPtr<qx::Sprite> other(qx::Sprite::create());
    const unsigned otherHeld = other->getReferenceCount();
    record->setSalePromoSprite(other.get());
    // Going back to the first sprite releases the second one, and the first is again held once by
    // the record.
    record->setSalePromoSprite(sprite);
    EXPECT_EQ(other->getReferenceCount(), otherHeld) << "the replaced sprite is dropped";
    EXPECT_EQ(sprite->getReferenceCount(), held + 1);

    // The sprite must outlive the record and the scene's hold on it, since its parent is asked for
    // at the end.
    qx::RefPtr<qx::Sprite> watch(sprite);
    record->registerOnBuyCallback(receiver, callfuncO_selector(BuyReceiver::onResult));
    // This count is taken after the registration, so it includes the record's own hold on the
    // receiver. Losing exactly 1 shows that the hold ends with the record.
    const unsigned receiverHeld = receiver->getReferenceCount();
    // The release gives back the test's reference. The record goes only when the following frame
    // drops the other one, so the checks come after that frame.
    record->release();
    runFrames(1);  // the creation's autorelease
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(receiver->getReferenceCount(), receiverHeld - 1);
}
