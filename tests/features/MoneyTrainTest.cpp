// The money train: its rewards by bet currency and chest kind with the cap, the chest-kind draw (odds
// summing to nothing give the coin chest), the run from the first car to the brake and the opened chest,
// the collect that credits once and the two callbacks 6 s later, once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bonus/FeaturePackage.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "features/MoneyTrain.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/SurpriseShowStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// The stage, with its two train callbacks recorded.
class TrainStage : public stagetest::SurpriseShowStage {
public:
    static TrainStage* create() { return qx::createWith(new (std::nothrow) TrainStage()); }

    // One string holds the callbacks in the order they come: "C" for closed, "R" for collected,
    // and "C!" if closed is handed an object. Comparing it with "CR" therefore checks the order,
    // the count and the null argument at once, and an empty string means that neither has come.
    std::string calls;
    // A reward of 0 is a real result (a gem chest pays 0 coins), so both amounts start at -1 to
    // tell "paid nothing" from "never called".
    double coins = -1.0;
    int64_t gems = -1;
    void closed(qx::Ref* object) { calls += object ? "C!" : "C"; }
    // The letter is added before the checks, so a call with a bad payload still shows in the
    // order. A failed ASSERT leaves only this method, not the test that caused the call. The
    // payload is an array of exactly two Numbers, coins first and read as a double, then gems read
    // as a whole number.
    void collected(qx::Ref* object) {
        calls += "R";
        auto* rewards = dynamic_cast<qx::Array*>(object);
        ASSERT_NE(rewards, nullptr);
        ASSERT_EQ(rewards->count(), 2u);
        coins = static_cast<qx::Number*>(rewards->objectAtIndex(0))->getDoubleValue();
        gems = static_cast<qx::Number*>(rewards->objectAtIndex(1))->getLongValue();
    }

protected:
    TrainStage() = default;
};

class MoneyTrainTest : public stagetest::MachineTest<TrainStage> {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked
    // about here before the stage is used. The rates service is fetched once the start-up requests
    // are drained, and the tests change it through this pointer.
    void SetUp() override {
        MachineTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(drainRequests());
        rates = stage->getSymbolRatesService();
        ASSERT_NE(rates, nullptr);
    }

    // Only this chest kind can be drawn.
    void onlyChest(MoneyTrain::ChestKind kind) {
        // With weights of 1, 0 and 0 the total is 1, so whatever number the random source gives,
        // the draw can only land on the wanted kind and no scripted sequence is needed. The tests
        // that use this call it before they open their train.
        stage->setParam(FP_MONEY_TRAIN_BOTH_CHEST_ODDS, kind == MoneyTrain::CHEST_BOTH ? 1 : 0);
        stage->setParam(FP_MONEY_TRAIN_COIN_CHEST_ODDS, kind == MoneyTrain::CHEST_COIN ? 1 : 0);
        stage->setParam(FP_MONEY_TRAIN_GEM_CHEST_ODDS, kind == MoneyTrain::CHEST_GEM ? 1 : 0);
    }

    // Gives null when the train refuses to open, so callers assert on the result first. The test
    // holds a plain pointer without a retain: the stage keeps the train alive as its child, and
    // the pointer must not be used once the train has left the stage.
    MoneyTrain* openTrain(double bet, int currency) {
        MoneyTrain* made =
            MoneyTrain::createWithResponder(stage, callfuncO_selector(TrainStage::closed),
                                            callfuncO_selector(TrainStage::collected), bet, currency, rates);
        if (made) stage->addChild(made, 0, BehindReels::kStageChildTag);
        return made;
    }

    // The feature package where a download puts it (the app package's stand-in pictures, as the test server
    // serves them).
    void installPackage() { ASSERT_TRUE(package.install(MoneyTrain::kFeatureTag, "Money_train")); }

    // The stage's children of one z-order.
    int stageChildrenAt(int z) {
        // Only direct children of the stage count. The train puts its brake, popup and flying
        // prizes on the stage and not under itself, which is why their z-order is enough to find
        // them, while its cars are its own children and are not seen here.
        int count = 0;
        for (qx::Node* child : std::vector<qx::Node*>(stage->getChildren()))
            if (child->getZOrder() == z) ++count;
        return count;
    }

    SymbolRatesService* rates = nullptr;
    bonustest::FeaturePackage package;
};

TEST_F(MoneyTrainTest, OpensOnlyOnASlotStage) {
    qx::Node* plain = qx::Node::create();
    // A node that is not a slot stage and a null responder are both turned down with null, so a
    // caller must be ready to get no train at all.
    EXPECT_EQ(MoneyTrain::createWithResponder(plain, nullptr, nullptr, 100.0, CURRENCY_COINS, rates), nullptr);
    EXPECT_EQ(MoneyTrain::createWithResponder(nullptr, nullptr, nullptr, 100.0, CURRENCY_COINS, rates), nullptr);
    MoneyTrain* train = openTrain(100.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    EXPECT_TRUE(train->isListenerOfSpinMachineType());
    EXPECT_TRUE(logged("Money train experience begin"));
}

TEST_F(MoneyTrainTest, RewardsByCurrencyAndChestWithTheDefaultFactors) {
    struct Case {
        const char* name;
        int currency;
        double bet;
        MoneyTrain::ChestKind kind;
        double coins;
        int gems;
        const char* mainLabel;
        const char* secondaryLabel;  // nullptr: not shown
    };
    // Coins are the bet times 50 for the coin chest and times 20 for both, and a gem bet with both
    // counts each gem as 10,000 coins: 20 x 20 x 10,000 = 4,000,000. The gem bet's coin chest
    // leaves that step out: 20 x 50 = 1,000. Gem rows fit a factor of 10, or 5 with both, over
    // 10,000 for coin bets: 3,999 x 10 / 10,000 = 3.999 gives 3, and 2,500 x 5 / 10,000 = 1.25
    // gives 1. Gems stop at 5, and a coin bet gives at least 1.
    const Case cases[] = {
        {"coinBetCoinChest", CURRENCY_COINS, 10000.0, MoneyTrain::CHEST_COIN, 500000.0, 0, "500,000", nullptr},
        {"coinBetGemChest", CURRENCY_COINS, 10000.0, MoneyTrain::CHEST_GEM, 0.0, 5, "5", nullptr},
        {"coinBetBothChest", CURRENCY_COINS, 10000.0, MoneyTrain::CHEST_BOTH, 200000.0, 5, "200,000", "5"},
        {"smallCoinBetGemChestPaysOneGem", CURRENCY_COINS, 10.0, MoneyTrain::CHEST_GEM, 0.0, 1, "1", nullptr},
        {"smallCoinBetBothChestPaysOneGem", CURRENCY_COINS, 10.0, MoneyTrain::CHEST_BOTH, 200.0, 1, "200", "1"},
        {"coinBetBothChestGemsFloor", CURRENCY_COINS, 2500.0, MoneyTrain::CHEST_BOTH, 50000.0, 1, "50,000", "1"},
        {"coinBetGemChestGemsFloor", CURRENCY_COINS, 3999.0, MoneyTrain::CHEST_GEM, 0.0, 3, "3", nullptr},
        {"gemBetCoinChestNoTenThousand", CURRENCY_GEMS, 20.0, MoneyTrain::CHEST_COIN, 1000.0, 0, "1,000", nullptr},
        {"gemBetBothChest", CURRENCY_GEMS, 20.0, MoneyTrain::CHEST_BOTH, 4000000.0, 5, "4,000,000", "5"},
        {"gemBetGemChestCapped", CURRENCY_GEMS, 20.0, MoneyTrain::CHEST_GEM, 0.0, 5, "5", nullptr},
        {"smallGemBetGemChestTruncated", CURRENCY_GEMS, 0.35, MoneyTrain::CHEST_GEM, 0.0, 3, "3", nullptr},
        {"blackDiamondBetPaysNothing", CURRENCY_BLACK_DIAMONDS, 10000.0, MoneyTrain::CHEST_BOTH, 0.0, 0, "0", "0"},
        {"coinBetCoinsAreTruncatedOnTheLabel", CURRENCY_COINS, 12.345, MoneyTrain::CHEST_COIN, 617.25, 0, "617",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onlyChest(c.kind);
        MoneyTrain* train = openTrain(c.bet, c.currency);
        ASSERT_NE(train, nullptr);
        // Called directly, the winning screen needs no run of the cars: the kind, both rewards and
        // the labels can be read straight after it. The coin reward keeps its fraction and only
        // the label drops it: 12.345 x 50 is 617.25, shown as 617.
        train->DisplayWinningScreen();
        EXPECT_EQ(train->getChestKind(), c.kind);
        EXPECT_DOUBLE_EQ(train->getCoinReward(), c.coins);
        EXPECT_EQ(train->getGemReward(), c.gems);
        ASSERT_NE(train->getMainLabel(), nullptr);
        EXPECT_EQ(train->getMainLabel()->getString(), c.mainLabel);
        if (c.secondaryLabel) {
            EXPECT_EQ(train->getSecondaryLabel()->getString(), c.secondaryLabel);
        }
        // All cases share one stage, so each train clears its pieces and leaves before the next
        // one opens. Clearing the pieces does not remove the train itself, hence the separate
        // removal at the end.
        train->removeAssetsFromBaseStage();
        advanceSeconds(1.6);
        train->removeFromParent();
    }
}

TEST_F(MoneyTrainTest, TheCoinRewardIsCappedAtTheMaxCoinsReward) {
    onlyChest(MoneyTrain::CHEST_COIN);
    struct Case {
        int64_t cap;
        double coins;
    };
    // 10000 x 50 = 500,000 against caps below, at and above it.
    for (const Case& c : {Case{5000, 5000.0}, Case{500000, 500000.0}, Case{500001, 500000.0}}) {
        SCOPED_TRACE(c.cap);
        // The cap stays on the service until it is set again, so every case sets its own before
        // its train opens. The reward is the smaller of the two: 5,000 wins over 500,000, while a
        // cap of 500,001 changes nothing.
        rates->setMoneyTrainMaxCoinsReward(c.cap);
        MoneyTrain* train = openTrain(10000.0, CURRENCY_COINS);
        ASSERT_NE(train, nullptr);
        train->DisplayWinningScreen();
        EXPECT_DOUBLE_EQ(train->getCoinReward(), c.coins);
        train->removeFromParent();
    }
    // The popup shows, and the collect pays, exactly the cap.
    rates->setMoneyTrainMaxCoinsReward(5000);
    MoneyTrain* train = openTrain(10000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    train->DisplayWinningScreen();
    EXPECT_EQ(train->getMainLabel()->getString(), "5,000");
    const double balance = g_rMyBalance;
    train->onCollectClick(nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 5000.0);
}

TEST_F(MoneyTrainTest, TheChestKindIsOneWeightedDrawOverBothCoinAndGemOdds) {
    struct Case {
        int both, coin, gem;
        uint32_t draw;
        MoneyTrain::ChestKind kind;
    };
    // Weights 2, 3 and 5 split the ten draws in the order both, coin, gem: 0 and 1 give both, 2 to
    // 4 the coin chest, 5 to 9 the gem chest, so the rows sit on the edges of each range. In the
    // last row -4 must become 0 before the sum: added as it stands it would make the total -3, and
    // the coin chest would come without a draw.
    const Case cases[] = {
        {2, 3, 5, 0, MoneyTrain::CHEST_BOTH},
        {2, 3, 5, 1, MoneyTrain::CHEST_BOTH},
        {2, 3, 5, 2, MoneyTrain::CHEST_COIN},
        {2, 3, 5, 4, MoneyTrain::CHEST_COIN},
        {2, 3, 5, 5, MoneyTrain::CHEST_GEM},
        {2, 3, 5, 9, MoneyTrain::CHEST_GEM},
        {0, 100, 0, 57, MoneyTrain::CHEST_COIN},
        {0, 0, 7, 3, MoneyTrain::CHEST_GEM},
        // A negative weight counts as none.
        {-4, 0, 1, 0, MoneyTrain::CHEST_GEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.both << "/" << c.coin << "/" << c.gem << " draw " << c.draw);
        // Setting a sequence also starts the draw count again, so each case counts only its own.
        // Exactly one draw per chest matters to every scripted test: a second one would shift the
        // numbers that later draws receive.
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(MoneyTrain::drawChestKind(c.both, c.coin, c.gem), c.kind);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u);
    }
    // Odds that sum to nothing give the coin chest without a draw (the draw's modulus would be 0).
    for (const std::vector<int>& odds : {std::vector<int>{0, 0, 0}, std::vector<int>{-1, -5, 0}}) {
        // The 7 is there to be left over: a count of 0 shows that the choice was made before the
        // random source was asked. Odds of -1, -5 and 0 count as three zeros, so they take the
        // same way out.
        RandomSource::setScriptedSequence({7u});
        EXPECT_EQ(MoneyTrain::drawChestKind(odds[0], odds[1], odds[2]), MoneyTrain::CHEST_COIN);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    }
    EXPECT_TRUE(logged("MoneyTrain::drawChestKind - chest odds 0, 0, 0: the coin chest"));
    // The defaults (both 0, coin 100, gem 0) give the coin chest.
    RandomSource::clearScriptedSequence();
    MoneyTrain* train = openTrain(100.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    // No odds are set in this test, so the stage's defaults decide. Only the coin chest has weight
    // there, so the result is certain even with the scripted sequence cleared and real random
    // numbers in use.
    train->initPrizeOdds();
    EXPECT_EQ(train->getChestKind(), MoneyTrain::CHEST_COIN);
}

TEST_F(MoneyTrainTest, CollectCreditsOnceAndCallsBackClosedThenCollectedSixSecondsLater) {
    onlyChest(MoneyTrain::CHEST_BOTH);
    MoneyTrain* train = openTrain(10000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    train->DisplayWinningScreen();
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    advanceSeconds(1.6);
    ASSERT_NE(train->getCollectItem(), nullptr);
    // This goes through the menu item as a tap does. The second collect further down calls the
    // handler directly, past the item that is now disabled, so it is the handler's own once-only
    // rule that is tested there.
    train->getCollectItem()->activate();
    EXPECT_TRUE(train->isCollected());
    EXPECT_FALSE(train->getCollectItem()->isEnabled());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 200000.0) << "credited at the collect";
    EXPECT_EQ(g_rMyGems, gems + 5);
    // The coins in flight are a fixed 25 whatever the amount, here 200,000, while each of the 5
    // gems has a picture of its own.
    EXPECT_EQ(stageChildrenAt(MoneyTrain::kFlyingZ), 25 + 5) << "25 coins and one gem per gem fly";
    train->onCollectClick(nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 200000.0) << "a second tap pays nothing";

    // Time runs from the collect: at 4.0 s the flights are over, at 5.9 s the popup is gone but no
    // callback has come, and at 6.1 s both have. The two checks either side of 6 s pin the delay
    // down to 0.2 s.
    advanceSeconds(4.0);
    EXPECT_EQ(stageChildrenAt(MoneyTrain::kFlyingZ), 0) << "every flight has ended";
    advanceSeconds(1.9);
    EXPECT_EQ(stage->calls, "");
    EXPECT_EQ(stageChildrenAt(MoneyTrain::kPopupZ), 0) << "the popup, lights and chests are gone";
    advanceSeconds(0.2);
    EXPECT_EQ(stage->calls, "CR");
    EXPECT_DOUBLE_EQ(stage->coins, 200000.0);
    EXPECT_EQ(stage->gems, 5);
    EXPECT_EQ(train->getResponderTarget(), nullptr);
    // A second request to leave must find no responder left to call. The 7 s wait is longer than
    // the 6 s delay, so a repeated callback would have shown up in the string by then.
    train->removeLayerOnDelay();
    advanceSeconds(7.0);
    EXPECT_EQ(stage->calls, "CR") << "once";
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 200000.0);
    EXPECT_TRUE(logged("user collected Behind Reels experience prize, with 200000.00 Coins"));
    EXPECT_TRUE(logged("user collected Behind Reels experience prize, with 5 Gems"));
}

// The reward is owed from the screen that shows it: the app stopped before the collect pays coins and gems
// at the next launch, and the collect afterwards pays nothing a second time.
TEST_F(MoneyTrainTest, ARewardStoppedBeforeItsCollectIsPaidOnceAtTheNextLaunch) {
    onlyChest(MoneyTrain::CHEST_BOTH);
    MoneyTrain* train = openTrain(10000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    // The balance is read before the winning screen, because the reward becomes owed when that
    // screen shows. The check after it proves that showing the reward does not yet pay it.
    const double balance = g_rMyBalance;
    const int64_t gems = g_rMyGems;
    train->DisplayWinningScreen();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);

    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 200000.0);
    EXPECT_EQ(g_rMyGems, gems + 5);
    EXPECT_TRUE(OwedPrizes::owed().empty());

    // The train object is still there after the simulated relaunch, so its collect can be tried
    // against a prize that has already been paid. Waiting 6.1 s also takes in the delayed
    // callbacks, in case a late step were to credit again.
    train->onCollectClick(nullptr);
    advanceSeconds(6.1);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 200000.0) << "paid once";
    EXPECT_EQ(g_rMyGems, gems + 5);
    qxtest::expectWalletStored();
}

TEST_F(MoneyTrainTest, CoinAndGemChestsFlyOnlyTheirCurrency) {
    struct Case {
        MoneyTrain::ChestKind kind;
        double bet;
        int flying;
    };
    // A coin chest on a bet of 100 pays 5,000 and sends the fixed 25 coins. A gem chest on 25,000
    // reaches the limit of 5 gems, one flying for each. The count covers both currencies, so an
    // exact match shows that none of the other kind flies.
    for (const Case& c : {Case{MoneyTrain::CHEST_COIN, 100.0, 25}, Case{MoneyTrain::CHEST_GEM, 25000.0, 5}}) {
        SCOPED_TRACE(c.kind);
        onlyChest(c.kind);
        MoneyTrain* train = openTrain(c.bet, CURRENCY_COINS);
        ASSERT_NE(train, nullptr);
        train->DisplayWinningScreen();
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        train->onCollectClick(nullptr);
        EXPECT_EQ(stageChildrenAt(MoneyTrain::kFlyingZ), c.flying);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + train->getCoinReward());
        EXPECT_EQ(g_rMyGems, gems + train->getGemReward());
        // The next case counts flying pieces on the same stage, so this one must let its flights
        // and its 6 s callbacks finish before its train goes.
        advanceSeconds(6.1);
        train->removeFromParent();
    }
}

TEST_F(MoneyTrainTest, TheBrakeStopsTheCarOfTheNextTickAndTheChestCarOpens) {
    MoneyTrain* train = openTrain(1000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    advanceSeconds(4.75);
    EXPECT_EQ(train->getPreparedCarCount(), 8) << "the final train is built by 4.7 s";
    advanceSeconds(8.2);
    EXPECT_EQ(train->getCurrentCar(), nullptr) << "no car before 13 s";
    advanceSeconds(0.5);
    ASSERT_NE(train->getCurrentCar(), nullptr);
    // The clock stands at 13.45 s, so cars are passing but the brake is not ready. A pull this
    // early is dropped and not remembered: at 15.05 s, with the brake ready, there is still no
    // stop request.
    train->onStopClick(nullptr);
    EXPECT_FALSE(train->isStopRequested()) << "the brake is not ready before 15 s";
    advanceSeconds(1.6);
    EXPECT_TRUE(train->isBrakeReady());
    EXPECT_FALSE(train->isStopRequested());
    qx::Sprite* before = train->getCurrentCar();
    train->onStopClick(nullptr);
    EXPECT_TRUE(train->isStopRequested());
    EXPECT_EQ(train->getCurrentCar(), before) << "nothing happens until the next car tick";

    // The next tick sends one more car, which brakes instead of leaving; the times below count from it.
    const float interval = MoneyTrain::kCarCrossingTime * 2.02f / (4.f * train->getSpeedFactor());
    // Stepping frame by frame fixes the moment of the change to within one frame, which the times
    // that follow rely on. With a tick of at most 0.3 s the next car comes well inside 60 frames,
    // and the limit turns a train that sends none into a failed check instead of an endless loop.
    for (int frame = 0; frame < 60 && train->getCurrentCar() == before; ++frame) advance();
    qx::Sprite* braking = train->getCurrentCar();
    ASSERT_NE(braking, before);
    EXPECT_LE(interval, 0.3f);
    advanceSeconds(1.0);
    EXPECT_EQ(train->getCurrentCar(), braking) << "no car is sent after the stop";
    EXPECT_EQ(braking->getParent(), train) << "the braking car stays";
    advanceSeconds(6.3 - 1.0);
    // Measured from the braking car, the checks fall at 6.3 s (moving), 6.6 s (stopped) and 7.6 s
    // (not moved since), around the brake's 6.5 s. The doors are then checked at 8.2 s and 8.4 s,
    // around 8.3 s, and the popup at 10.5 s, after the 2 s fade that ends at about 10.3 s.
    const float stillMoving = braking->getPositionX();
    advanceSeconds(0.3);
    const float stopped = braking->getPositionX();
    EXPECT_LT(stopped, stillMoving) << "the brake's moves last 6.5 s";
    advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(braking->getPositionX(), stopped) << "and no longer";
    EXPECT_EQ(braking->getParent(), train);
    EXPECT_FALSE(train->areDoorsOpen());
    advanceSeconds(0.6);
    EXPECT_FALSE(train->areDoorsOpen()) << "at 8.2 s";
    advanceSeconds(0.2);
    EXPECT_TRUE(train->areDoorsOpen()) << "the doors open 8.3 s after the stop";
    EXPECT_EQ(train->getChestKind(), MoneyTrain::CHEST_COIN);
    EXPECT_EQ(train->getMainLabel(), nullptr) << "the popup comes after a 2 s fade";
    advanceSeconds(2.1);
    ASSERT_NE(train->getMainLabel(), nullptr);
    // No odds were set, so the default coin chest pays 1,000 x 50.
    EXPECT_EQ(train->getMainLabel()->getString(), "50,000");
    ASSERT_NE(stage->getChildByTag(MoneyTrain::kOverlayTag), nullptr);
}

// The brake's touch area lies over the reward popup's corner: once pulled it is switched off, so the collect
// is the one button of the train a player (or a helper looking for a way out) finds live on the popup.
TEST_F(MoneyTrainTest, ThePulledBrakeTakesNoTapsAndTheCollectIsTheLiveButtonOfThePopup) {
    MoneyTrain* train = openTrain(1000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    advanceSeconds(15.5);
    ASSERT_TRUE(train->isBrakeReady());
    ASSERT_NE(train->getStopItem(), nullptr);
    EXPECT_TRUE(train->getStopItem()->isEnabled());
    train->getStopItem()->activate();
    EXPECT_TRUE(train->isStopRequested());
    EXPECT_FALSE(train->getStopItem()->isEnabled()) << "pulled once";
    // Long enough for the popup to be up: at most 0.3 s to the next car, 8.3 s until the doors
    // open and 2 s of fade make about 10.6 s.
    advanceSeconds(12.0);
    ASSERT_TRUE(train->areDoorsOpen());
    ASSERT_NE(train->getCollectItem(), nullptr);
    EXPECT_TRUE(train->getCollectItem()->isEnabled());
    EXPECT_FALSE(train->getStopItem()->isEnabled()) << "the brake is gone with the opened chest";
}

TEST_F(MoneyTrainTest, WithoutABrakePullTheCarsPassForEver) {
    MoneyTrain* train = openTrain(1000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    // This is 45 s past the moment the brake becomes ready. The train has no time limit of its
    // own: without a pull it neither opens a chest nor calls back, so whoever opens it depends on
    // the player to end it.
    advanceSeconds(60.0);
    EXPECT_FALSE(train->areDoorsOpen());
    ASSERT_NE(train->getCurrentCar(), nullptr);
    EXPECT_EQ(train->getCurrentCar()->getParent(), train) << "cars still pass";
    EXPECT_EQ(stage->calls, "");
}

TEST_F(MoneyTrainTest, RewardAtOnceCallsOnlyTheCollectedCallbackOnce) {
    onlyChest(MoneyTrain::CHEST_COIN);
    MoneyTrain* train = openTrain(100.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    const double balance = g_rMyBalance;
    // This path skips the run, the popup and the 6 s delay: the reward, 100 x 50 = 5,000, is
    // credited and reported inside the call, with no frame advanced. It calls collected without
    // closed, and the second call finds the reward already given.
    train->calcAndShootReward();
    train->calcAndShootReward();
    EXPECT_EQ(stage->calls, "R");
    EXPECT_DOUBLE_EQ(stage->coins, 5000.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 5000.0);
}

}  // namespace

namespace {

TEST_F(MoneyTrainTest, ATrainRemovedEarlyTakesItsPiecesOffTheStage) {
    // Counted before the train opens, so the comparison at the end catches any piece left behind,
    // of whatever z-order, as well as the train itself.
    const size_t children = stage->getChildrenCount();
    MoneyTrain* train = openTrain(1000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(stageChildrenAt(MoneyTrain::kBrakeZ), 4) << "lever, hand and tooltip on the stage";
    train->DisplayWinningScreen();
    EXPECT_GT(stageChildrenAt(MoneyTrain::kPopupZ), 0);
    train->removeFromParent();
    EXPECT_EQ(stageChildrenAt(MoneyTrain::kBrakeZ), 0);
    EXPECT_EQ(stageChildrenAt(MoneyTrain::kPopupZ), 0);
    EXPECT_EQ(stageChildrenAt(MoneyTrain::kCollectZ), 0);
    EXPECT_EQ(stage->getChildrenCount(), children);
    // Long enough to pass the 13 s and 15 s marks of a normal run and the 6 s callback delay, so a
    // timer that outlived its train would show itself here.
    advanceSeconds(20.0);
    EXPECT_EQ(stage->calls, "");
}

}  // namespace

namespace {

// With its package downloaded (the app package's stand-in pictures, as the test server serves them) the
// train is built from the package's pictures, none missing.
TEST_F(MoneyTrainTest, WithItsPackageEveryPictureComesFromThePackage) {
    installPackage();
    // The chest with both prizes brings the coin and the gem pictures into play in one run, so a
    // missing one of either kind would be logged and counted below.
    onlyChest(MoneyTrain::CHEST_BOTH);
    MoneyTrain* train = openTrain(1000.0, CURRENCY_COINS);
    ASSERT_NE(train, nullptr);
    advanceSeconds(15.5);
    train->onStopClick(nullptr);
    advanceSeconds(12.0);
    ASSERT_TRUE(train->areDoorsOpen());
    ASSERT_NE(train->getCollectItem(), nullptr);
    EXPECT_GT(train->getCollectItem()->getContentSize().width, 0.f);
    train->onCollectClick(nullptr);
    advanceSeconds(6.1);
    EXPECT_EQ(stage->calls, "CR");
    EXPECT_EQ(logCount("MoneyTrain::picture"), 0u) << "no picture of the train is missing from its package";
}

}  // namespace

namespace {

// The run's pictures are decoded on the workers ahead of the frames that show them: with them asked for before
// the train opens (its stage asks while the reels end the spin that brings it), the train decodes none of its
// own on the game thread; opened without that notice, only its first frame decodes (its scene and brake), the
// rest being asked for from its start and the flying coins once the chest is drawn.
TEST_F(MoneyTrainTest, NoPictureOfTheRunIsDecodedInItsFramesPastTheFirst) {
    installPackage();
    onlyChest(MoneyTrain::CHEST_COIN);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "asked ahead" : "without notice");
        // The second pass must not find pictures left by the first. This only works because the
        // first train was removed and a frame run at the end of the loop, so nothing still holds
        // them.
        textures->removeUnusedTextures();
        if (ahead) {
            textures->preloadImages(MoneyTrain::pictures());
            textures->waitForAsyncLoads();
            advance();
        }
        // Taken after the preload and the frame that follows it, so only decoding caused by the
        // train counts. The opening may add 0 with notice and 7 without, and from the next reading
        // on neither pass may add any.
        const uint64_t before = textures->decodesInPlace();
        MoneyTrain* train = openTrain(1000.0, CURRENCY_COINS);
        ASSERT_NE(train, nullptr);
        EXPECT_EQ(textures->decodesInPlace() - before, ahead ? 0u : 7u) << textures->lastDecodedInPlace();
        const uint64_t opened = textures->decodesInPlace();
        // The host lets the workers finish before every frame.
        textures->waitForAsyncLoads();
        advanceSeconds(15.5);
        train->onStopClick(nullptr);
        advanceSeconds(10.5);
        ASSERT_TRUE(train->areDoorsOpen());
        // The doors open at most about 8.6 s after the pull, so by now the chest is drawn and its
        // flying coins have been asked for. The wait lets the workers finish them before the
        // collect sends them off; otherwise they could be decoded in the frame that shows them.
        textures->waitForAsyncLoads();
        advanceSeconds(1.5);
        train->onCollectClick(nullptr);
        advanceSeconds(6.1);
        EXPECT_EQ(stage->calls, "CR");
        EXPECT_EQ(textures->decodesInPlace(), opened) << "the last: " << textures->lastDecodedInPlace();
        // Both passes use one stage, so the record is emptied or the second would read "CRCR".
        stage->calls.clear();
        train->removeFromParent();
        advance();
    }
}

}  // namespace
