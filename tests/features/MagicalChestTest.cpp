// The magical chest: its prize by kind and currency, the weighted kind draw (weights summing to 0 or less
// give the coin chest), the taps in their order, at most 25 prizes flying, the collected array of doubles,
// the close once, the report at creation, and the scripted player getting through it button by button.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "bonus/FeaturePackage.h"
#include "data/Array.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "features/MagicalChest.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "stage/SurpriseStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using stagetest::SurpriseTest;

// A responder that records its calls and, like the re-spin machine, removes the chest when it closes.
struct ChestResponder : public qx::Ref {
    void closed() {
        ++closes;
        if (chest) chest->removeFromParentAndCleanup(true);
    }
    void collected(qx::Ref* prizes) {
        auto* array = dynamic_cast<qx::Array*>(prizes);
        ASSERT_NE(array, nullptr);
        ASSERT_EQ(array->count(), 2u);
        auto* coinPrize = dynamic_cast<qx::Number*>(array->objectAtIndex(0));
        auto* gemPrize = dynamic_cast<qx::Number*>(array->objectAtIndex(1));
        ASSERT_NE(coinPrize, nullptr);
        ASSERT_NE(gemPrize, nullptr);
        coins.push_back(coinPrize->getDoubleValue());
        gems.push_back(gemPrize->getDoubleValue());
    }
    MagicalChest* chest = nullptr;
    int closes = 0;
    std::vector<double> coins;
    std::vector<double> gems;
};

class MagicalChestTest : public SurpriseTest {
protected:
    void SetUp() override {
        SurpriseTest::SetUp();
        responder = new ChestResponder();
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        if (responder->chest) responder->chest->release();
        responder->release();
        SurpriseTest::TearDown();
    }
    // Weights both, coin, gem; the four factors are set by the case.
    void setOdds(int both, int coin, int gem) {
        stage->setParam(FP_MAGICAL_CHEST_BOTH_CHEST_ODDS, both);
        stage->setParam(FP_MAGICAL_CHEST_COIN_CHEST_ODDS, coin);
        stage->setParam(FP_MAGICAL_CHEST_GEM_CHEST_ODDS, gem);
    }
    void setFactors(int coinBoth, int gemBoth, int coin, int gem) {
        stage->setParam(FP_MAGICAL_CHEST_COIN_BOTH_FACTOR, coinBoth);
        stage->setParam(FP_MAGICAL_CHEST_GEM_BOTH_FACTOR, gemBoth);
        stage->setParam(FP_MAGICAL_CHEST_COIN_FACTOR, coin);
        stage->setParam(FP_MAGICAL_CHEST_GEM_FACTOR, gem);
    }
    MagicalChest* openChest(double bet, int currency) {
        MagicalChest* chest = MagicalChest::createWithResponder(
            responder, callfunc_selector(ChestResponder::closed), callfuncO_selector(ChestResponder::collected),
            qx::Vec2(), bet, currency, stage->getSymbolRatesService());
        if (!chest) return nullptr;
        chest->retain();
        responder->chest = chest;
        stage->addChild(chest, 29);
        return chest;
    }
    static void tapItem(qx::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        item->activate();
    }

    ChestResponder* responder = nullptr;
};

TEST_F(MagicalChestTest, ThePrizeFollowsTheKindAndTheCurrency) {
    struct Case {
        const char* name;
        MagicalChest::ChestKind kind;
        int currency;
        double bet;
        MagicalChest::Factors factors;  // coin-both, gem-both, coin, gem
        double coins, gems;
    };
    const Case cases[] = {
        {"coins, both, gems floor 0.3 raised to 1", MagicalChest::CHEST_BOTH, 0, 1000, {20, 3, 0, 0}, 20000, 1},
        {"coins, both, gems 20 capped at 5", MagicalChest::CHEST_BOTH, 0, 1000, {20, 200, 0, 0}, 20000, 5},
        {"coins, coin chest", MagicalChest::CHEST_COINS, 0, 10000, {0, 0, 50, 10}, 500000, 0},
        {"coins, gem chest capped", MagicalChest::CHEST_GEMS, 0, 10000, {0, 0, 50, 10}, 0, 5},
        {"coins, gem chest under one gem", MagicalChest::CHEST_GEMS, 0, 100, {0, 0, 50, 10}, 0, 1},
        {"coins, gem chest of 3", MagicalChest::CHEST_GEMS, 0, 3000, {0, 0, 0, 10}, 0, 3},
        {"gems, both", MagicalChest::CHEST_BOTH, 1, 20, {20, 5, 50, 10}, 4000000, 100},
        {"gems, coin chest", MagicalChest::CHEST_COINS, 1, 20, {20, 5, 50, 10}, 10000000, 0},
        {"gems, gem chest", MagicalChest::CHEST_GEMS, 1, 20, {20, 5, 50, 10}, 0, 200},
        {"black diamonds", MagicalChest::CHEST_BOTH, 2, 20, {20, 5, 50, 10}, 0, 0},
        // Beyond a float's whole numbers: 16777217 would have been 16777216.
        {"coins to the coin", MagicalChest::CHEST_COINS, 0, 16777217, {0, 0, 1, 0}, 16777217, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double coins = -1.0;
        double gems = -1.0;
        MagicalChest::prizeFor(c.kind, c.currency, c.bet, c.factors, coins, gems);
        EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(gems, c.gems);
    }
}

TEST_F(MagicalChestTest, OneWeightedDrawPicksTheKindAndNoWeightsGiveTheCoinChest) {
    struct Case {
        int both, coin, gem;
        uint32_t draw;
        MagicalChest::ChestKind kind;
        size_t draws;
    };
    const Case cases[] = {
        {1, 1, 1, 0, MagicalChest::CHEST_BOTH, 1},
        {1, 1, 1, 1, MagicalChest::CHEST_COINS, 1},
        {1, 1, 1, 2, MagicalChest::CHEST_GEMS, 1},
        {5, 0, 3, 4, MagicalChest::CHEST_BOTH, 1},
        {5, 0, 3, 5, MagicalChest::CHEST_GEMS, 1},
        {0, 100, 0, 99, MagicalChest::CHEST_COINS, 1},
        {0, 0, 7, 3, MagicalChest::CHEST_GEMS, 1},
        // Nothing to divide by: the coin chest, with no draw.
        {0, 0, 0, 2, MagicalChest::CHEST_COINS, 0},
        {-4, 2, 1, 2, MagicalChest::CHEST_GEMS, 1},
        {-4, -2, 0, 1, MagicalChest::CHEST_COINS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.both) + " " + std::to_string(c.coin) + " " + std::to_string(c.gem) + " / " +
                     std::to_string(c.draw));
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(MagicalChest::drawKind(c.both, c.coin, c.gem), c.kind);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), c.draws);
    }
    // The chest draws its kind from the machine's odds when it is made, and shows it on its labels.
    setOdds(0, 0, 0);
    setFactors(20, 5, 50, 10);
    MagicalChest* chest = openChest(20.0, 1);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getKind(), MagicalChest::CHEST_COINS);
    EXPECT_EQ(chest->getCoins(), 10000000.0);
    ASSERT_NE(chest->getPrimaryLabel(), nullptr);
    EXPECT_EQ(chest->getPrimaryLabel()->getString(), "10,000,000");
}

// The prize is owed from the tap that opens the chest and paid once: by the collect, or, when the app stops
// before it, at the next launch, and then the collect pays nothing a second time.
TEST_F(MagicalChestTest, ThePrizeShownIsPaidOnceByTheCollectOrTheNextLaunch) {
    setFactors(20, 2, 50, 2);
    setOdds(1, 0, 0);
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped before the collect" : "collected");
        if (responder->chest) responder->chest->release();
        responder->chest = nullptr;
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        MagicalChest* chest = openChest(2.0, 1);
        ASSERT_NE(chest, nullptr);
        advanceSeconds(2.3);
        tapItem(chest->getChestItem());
        ASSERT_TRUE(chest->isOpened());
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "shown, not paid yet";
        if (stopped) {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 400000.0);
            EXPECT_EQ(g_rMyGems, gems + 4);
        }
        advanceSeconds(2.5);
        tapItem(chest->getCollectButton());
        advanceSeconds(6.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 400000.0) << "paid once";
        EXPECT_EQ(g_rMyGems, gems + 4);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
    }
}

TEST_F(MagicalChestTest, TapsCountOnlyInTheirOrderAndTheCloseComesOnce) {
    struct Case {
        const char* name;
        int both, coin, gem;
        double bet;
        int coinsFlying, gemsFlying;
        double coins, gems;
    };
    // Gem machine, factors coin-both 20, gem-both 2, coin 50, gem 2.
    const Case cases[] = {
        {"gem chest of 40", 0, 0, 1, 20.0, 0, 25, 0, 40},  {"gem chest of 3", 0, 0, 1, 1.5, 0, 3, 0, 3},
        {"coin chest", 0, 1, 0, 20.0, 25, 0, 10000000, 0}, {"both chest", 1, 0, 0, 2.0, 25, 4, 400000, 4},
        {"gem chest of none", 0, 0, 1, 0.0, 0, 0, 0, 0},
    };
    setFactors(20, 2, 50, 2);
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOdds(c.both, c.coin, c.gem);
        responder->closes = 0;
        responder->coins.clear();
        responder->gems.clear();
        if (responder->chest) responder->chest->release();
        responder->chest = nullptr;
        MagicalChest* chest = openChest(c.bet, 1);
        ASSERT_NE(chest, nullptr);
        ++reports;
        EXPECT_EQ(reportedEvents("MAGICAL_CHEST", reports).size(), reports) << "reported at creation";
        advanceSeconds(1.0);
        tapItem(chest->getCollectButton());
        tapItem(chest->getChestItem());
        EXPECT_FALSE(chest->isOpened()) << "not yet tappable";
        EXPECT_FALSE(chest->isCollected()) << "collect before the chest is open";
        advanceSeconds(1.3);
        ASSERT_TRUE(chest->isTappable());
        tapItem(chest->getChestItem());
        tapItem(chest->getChestItem());
        EXPECT_TRUE(chest->isOpened());
        EXPECT_TRUE(responder->coins.empty()) << "opening pays nothing";
        advanceSeconds(2.5);
        tapItem(chest->getCollectButton());
        tapItem(chest->getCollectButton());
        ASSERT_EQ(responder->coins.size(), 1u) << "collected once";
        EXPECT_EQ(responder->coins[0], c.coins);
        EXPECT_EQ(responder->gems[0], c.gems);
        EXPECT_EQ(chest->flyingPrizeCount(), c.coinsFlying + c.gemsFlying);
        EXPECT_EQ(responder->closes, 0);
        // The last prize lands within 2.5 + 1 s, the close follows 1 s later; the 4 s timer asks again.
        advanceSeconds(6.0);
        EXPECT_EQ(responder->closes, 1);
        EXPECT_EQ(chest->getParent(), nullptr) << "the responder removed it";
    }
    const std::vector<std::string> sent = reportedEvents("MAGICAL_CHEST", reports);
    ASSERT_EQ(sent.size(), reports);
    EXPECT_NE(sent[0].find("\"chest_type\":\"gem_chest\""), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("\"gems_reward\":40"), std::string::npos) << sent[0];
    EXPECT_NE(sent[3].find("\"chest_type\":\"both_chest\""), std::string::npos) << sent[3];
}

TEST_F(MagicalChestTest, AChestLeftUncollectedNeverCloses) {
    setOdds(0, 1, 0);
    MagicalChest* chest = openChest(10.0, 1);
    ASSERT_NE(chest, nullptr);
    advanceSeconds(3.0);
    tapItem(chest->getChestItem());
    advanceSeconds(20.0);
    EXPECT_EQ(responder->closes, 0);
    EXPECT_TRUE(responder->coins.empty());
    EXPECT_NE(chest->getParent(), nullptr);
}

// The scripted player taps the first button a popup shows, every half second: the chest's own item until
// it opens, then Collect.
TEST_F(MagicalChestTest, TheFirstButtonTappedOverAndOverOpensCollectsAndCloses) {
    setOdds(0, 1, 0);
    MagicalChest* chest = openChest(10.0, 1);
    ASSERT_NE(chest, nullptr);
    for (int i = 0; i < 40 && chest->getParent(); ++i) {
        if (qx::MenuItem* button = host::SceneQuery::findButton(chest)) tap(host::SceneQuery::worldCentre(button));
        advanceSeconds(0.5);
    }
    EXPECT_TRUE(chest->isOpened());
    EXPECT_TRUE(chest->isCollected());
    EXPECT_EQ(responder->coins.size(), 1u);
    EXPECT_EQ(responder->closes, 1);
    EXPECT_EQ(chest->getParent(), nullptr);
}

}  // namespace

namespace {

// The chest is built in the frame of the spin's end that brings it, so its machine has its pictures decoded
// ahead: with them in, the chest decodes none on the game thread from its rise to its prize's flight, for
// either currency that flies.
TEST_F(MagicalChestTest, WithItsPicturesAskedAheadTheChestDecodesNoneInItsFrames) {
    bonustest::FeaturePackage package;
    ASSERT_TRUE(package.install(MagicalChest::kFeatureTag, "Magical_chest"));
    setFactors(20, 2, 50, 2);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->preloadImages(MagicalChest::pictures());
    textures->waitForAsyncLoads();
    advance();
    const uint64_t before = textures->decodesInPlace();
    for (const bool gems : {false, true}) {
        SCOPED_TRACE(gems ? "gem chest" : "coin chest");
        setOdds(0, gems ? 0 : 1, gems ? 1 : 0);
        if (responder->chest) responder->chest->release();
        responder->chest = nullptr;
        MagicalChest* chest = openChest(20.0, 1);
        ASSERT_NE(chest, nullptr);
        advanceSeconds(2.3);
        tapItem(chest->getChestItem());
        advanceSeconds(2.5);
        tapItem(chest->getCollectButton());
        EXPECT_GT(chest->flyingPrizeCount(), 0);
        advanceSeconds(6.0);
        EXPECT_EQ(responder->closes, gems ? 2 : 1);
    }
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
}

}  // namespace
