// The Christmas match machine's collection: what an exploding cell counts, the goals, the golden gift's shake by
// how full the collection is, the prize, the gift screen paying once in the bet currency's wallet (and a stop
// while its coins fly paying nothing more), the simulated spins paying at once, and the progress kept in the
// player's store.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/Values.h"
#include "machines/GridMachineFixture.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "particles/ParticleSystemQuad.h"
#include "support/FileSizeLimit.h"
#include "tools/Tools.h"

namespace {

using Counts = std::array<int, 6>;
const Counts kGoals = {{950, 800, 500, 350, 200, 75}};

class ChristmasMachine : public MatchAnyMachine {
public:
    static ChristmasMachine* create() { return qx::createWith(new (std::nothrow) ChristmasMachine()); }
    void setCounts(const Counts& counts) {
        m_nCollectedItems = counts;
        updateCollectionLabels();
    }
    Counts counts() const { return m_nCollectedItems; }
    void setAggregatedTotalBet(double total) { m_dAggregatedTotalBet = total; }
    void setCurrency(int currency) { m_nBetCurrency = currency; }

protected:
    ChristmasMachine() = default;
};

class MatchAnyChristmasTest : public gridtest::GridMachineTest {
protected:
    // The machine's particle lists as its download leaves them.
    void SetUp() override {
        GridMachineTest::SetUp();
        bonustest::installMachinePackage(MatchAnyMachine::kChristmasCollectionTheme);
    }
    ChristmasMachine* openChristmas() { return open<ChristmasMachine>(MatchAnyMachine::kChristmasCollectionTheme); }
    // The spark emitters on a box: every particle system there but its completion ring.
    static int sparksOn(MatchAnyMachine* machine, int kind) {
        int sparks = 0;
        for (qx::Node* child : machine->getChristmasBox(kind)->getChildren()) {
            if (dynamic_cast<qx::ParticleSystemQuad*>(child) && child != machine->getChristmasCompletionRing(kind)) {
                ++sparks;
            }
        }
        return sparks;
    }
    static Counts storedCounts(double* total = nullptr) {
        Counts counts{{-1, -1, -1, -1, -1, -1}};
        qx::Dictionary* progress = AppSettings::getChristmas2015MatchCollectionProgress();
        if (!progress) return counts;
        auto* items = dynamic_cast<qx::Array*>(progress->objectForKey("PROGRESS_COLLECTED_ITEMS"));
        for (size_t k = 0; items && k < 6 && k < items->count(); ++k) {
            if (auto* value = dynamic_cast<qx::Integer*>(items->objectAtIndex(k))) counts[k] = value->getValue();
        }
        if (auto* value = dynamic_cast<qx::Double*>(progress->objectForKey("PROGRESS_AGGREGATED_TOTAL_BET"))) {
            if (total) *total = value->getValue();
        }
        return counts;
    }
    static qx::MenuItem* collectButton(MatchAnyMachine* machine) {
        qx::Node* screen = machine->getChildByTag(MatchAnyMachine::kChristmasGiftScreenTag);
        return screen ? dynamic_cast<qx::MenuItem*>(
                            Tools::getChildByTagRecursive(MatchAnyMachine::kChristmasGiftCollectButtonTag, screen))
                      : nullptr;
    }
    // Frames until the number of landed prize coins reaches the count (at most 10 s).
    void untilCoinsLanded(MatchAnyMachine* machine, int count) {
        for (int frame = 0; frame < 600 && machine->getCoinsReached() < count; ++frame) advance();
    }
};

TEST_F(MatchAnyChristmasTest, EachExplodingCellCountsTowardsItsGoalAndAWildTowardsAll) {
    struct Case {
        const char* name;
        Counts before;
        int kind;
        bool wild;
        Counts after;
        std::array<bool, 6> spark;
    };
    const Case cases[] = {
        {"a wild with kind 5 full",
         {{10, 10, 10, 10, 10, 75}},
         0,
         true,
         {{11, 11, 11, 11, 11, 75}},
         {{true, true, true, true, true, false}}},
        {"a wild completing two kinds",
         {{949, 0, 0, 0, 199, 0}},
         3,
         true,
         {{950, 1, 1, 1, 200, 1}},
         {{false, true, true, true, false, true}}},
        {"goal - 1 hit by its kind", {{949, 0, 0, 0, 0, 0}}, 0, false, {{950, 0, 0, 0, 0, 0}}, {}},
        {"goal - 2 hit by its kind",
         {{0, 0, 0, 348, 0, 0}},
         3,
         false,
         {{0, 0, 0, 349, 0, 0}},
         {{false, false, false, true, false, false}}},
        {"a full kind hit again", {{0, 0, 0, 0, 0, 75}}, 5, false, {{0, 0, 0, 0, 0, 75}}, {}},
        {"a bonus item", {{1, 1, 1, 1, 1, 1}}, MATCH_ITEM_BONUS, false, {{1, 1, 1, 1, 1, 1}}, {}},
        {"a jackpot item", {{1, 1, 1, 1, 1, 1}}, MATCH_ITEM_JACKPOT, false, {{1, 1, 1, 1, 1, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChristmasMachine* machine = openChristmas();
        ASSERT_NE(machine, nullptr);
        machine->setCounts(c.before);
        MatchGridCell cell(2, 3);
        cell.setCellType(c.kind);
        cell.setIsWild(c.wild);
        machine->addExplodingCellToCollectedScore(&cell);
        EXPECT_EQ(machine->counts(), c.after);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(sparksOn(machine, k), c.spark[static_cast<size_t>(k)] ? 1 : 0);
            EXPECT_EQ(machine->getChristmasCountLabel(k)->getString(), std::to_string(c.after[static_cast<size_t>(k)]));
            ASSERT_NE(machine->getChristmasCompletionRing(k), nullptr);
            EXPECT_EQ(machine->getChristmasCompletionRing(k)->isVisible(),
                      c.after[static_cast<size_t>(k)] >= kGoals[k]);
        }
        machine->removeFromParentAndCleanup(true);
    }
}

// Complete only when every count has reached its goal; the gift screen then takes the end of the spin over and
// pays nothing of the spin yet.
TEST_F(MatchAnyChristmasTest, TheCollectionIsCompleteOnlyWithEveryGoalReached) {
    ChristmasMachine* machine = openChristmas();
    ASSERT_NE(machine, nullptr);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        Counts counts = kGoals;
        counts[static_cast<size_t>(k)] -= 1;
        machine->setCounts(counts);
        EXPECT_FALSE(machine->getIsAllItemsColleted());
    }
    machine->setCounts(kGoals);
    EXPECT_TRUE(machine->getIsAllItemsColleted());
    machine->onSpinEnded();
    EXPECT_NE(machine->getChildByTag(MatchAnyMachine::kChristmasGiftScreenTag), nullptr);
    EXPECT_FALSE(machine->isTouchOn());
    EXPECT_TRUE(machine->getEndOfSpinSteps().empty()) << "the spin's win waits for the gift screen";
}

// p, the collection's fill, drives the shake every 5 s: sparkles at 480 p + 20 a second, a shake of
// 0.02 p + 0.005 of the gift's size.
TEST_F(MatchAnyChristmasTest, TheGiftShakesHarderTheFullerTheCollection) {
    struct Case {
        const char* name;
        Counts counts;
        float fill;
    };
    for (const Case c : {Case{"empty", {{0, 0, 0, 0, 0, 0}}, 0.f}, Case{"full", kGoals, 1.f},
                         Case{"a fifth of the goals' sum", {{0, 0, 500, 0, 0, 75}}, 0.2f}}) {
        SCOPED_TRACE(c.name);
        ChristmasMachine* machine = openChristmas();
        ASSERT_NE(machine, nullptr);
        EXPECT_TRUE(machine->isScheduled(schedule_selector(MatchAnyMachine::scheduledChrsitmasGiftShake)));
        machine->setCounts(c.counts);
        EXPECT_FLOAT_EQ(machine->getCompletionPercentOfCollection(), c.fill);
        qx::Sprite* gift = machine->getChristmasGoldenGift();
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getPosition(), machine->getChristmasGoldenGiftStartPosition());
        const qx::Vec2 origin = gift->getPosition();
        machine->scheduledChrsitmasGiftShake(MatchAnyMachine::kChristmasGiftShakeSeconds);
        qx::ParticleSystemQuad* sparkles = nullptr;
        for (qx::Node* child : gift->getChildren()) {
            if (auto* emitter = dynamic_cast<qx::ParticleSystemQuad*>(child)) sparkles = emitter;
        }
        ASSERT_NE(sparkles, nullptr);
        EXPECT_FLOAT_EQ(sparkles->getEmissionRate(), 480.f * c.fill + 20.f);
        EXPECT_EQ(sparkles->getZOrder(), 2);
        EXPECT_TRUE(sparkles->isAutoRemoveOnFinish());
        // The shake's first step: left by the strength times the gift's drawn width.
        advance(0.025f);
        const float strength = 0.02f * c.fill + 0.005f;
        EXPECT_NEAR(gift->getPositionX(), origin.x - gift->getScaleX() * gift->getContentSize().width * strength,
                    0.01f);
        advanceSeconds(1.1);
        EXPECT_EQ(gift->getPosition(), origin);
        machine->removeFromParentAndCleanup(true);
    }
}

TEST_F(MatchAnyChristmasTest, ThePrizeIsThreePercentOfTheTotalBetTakenDown) {
    struct Case {
        double total;
        double prize;
    };
    const Case cases[] = {
        {1000000.0, 29999.0}, {100.0, 2.0}, {0.0, 0.0}, {-50.0, 0.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(MatchAnyMachine::christmasGiftPrize(c.total), c.prize);
    }
}

// The gift screen: the collect button shows after 5 s; its press fixes the prize (a second press does
// nothing); 15 coins fly, the first to land credits the prize to the coins (coin and gem bets) or the black
// diamonds, the last closes the screen and the spin ends as usual.
TEST_F(MatchAnyChristmasTest, TheGiftScreenPaysThePrizeOnceInTheBetCurrency) {
    struct Case {
        const char* name;
        int currency;
        bool toBlackDiamonds;
    };
    for (const Case c : {Case{"coins", 0, false}, Case{"gems", 1, false}, Case{"black diamonds", 2, true}}) {
        SCOPED_TRACE(c.name);
        ChristmasMachine* machine = openChristmas();
        ASSERT_NE(machine, nullptr);
        machine->setCurrency(c.currency);
        machine->setCounts(kGoals);
        machine->setAggregatedTotalBet(1000000.0);
        const double coins = g_rMyBalance;
        const int64_t diamonds = g_rMyBlackDiamonds;
        const size_t reported = logCount(event("CHRISTMAS_MATCH_GIFT_COLLECTION_COMPLETE"));
        machine->onSpinEnded();
        qx::MenuItem* collect = collectButton(machine);
        ASSERT_NE(collect, nullptr);
        advanceSeconds(4.9);
        EXPECT_FALSE(collect->isEnabled());
        advanceSeconds(0.7);
        ASSERT_TRUE(collect->isEnabled());
        tap(collect->getParent()->convertToWorldSpace(collect->getPosition()));
        EXPECT_EQ(machine->getChristmasGiftWin(), 29999.0);
        collect->activate();
        EXPECT_EQ(logCount(event("CHRISTMAS_MATCH_GIFT_COLLECTION_COMPLETE")), reported + 1);

        untilCoinsLanded(machine, 1);
        ASSERT_EQ(machine->getCoinsReached(), 1);
        const double paidCoins = c.toBlackDiamonds ? 0.0 : 29999.0;
        const int64_t paidDiamonds = c.toBlackDiamonds ? 29999 : 0;
        EXPECT_EQ(g_rMyBalance, coins + paidCoins);
        EXPECT_EQ(g_rMyBlackDiamonds, diamonds + paidDiamonds);
        EXPECT_EQ(machine->counts(), (Counts{{0, 0, 0, 0, 0, 0}}));
        EXPECT_EQ(machine->getAggregatedTotalBet(), 0.0);

        untilCoinsLanded(machine, MatchAnyMachine::kChristmasGiftCoins);
        EXPECT_EQ(machine->getCoinsShot(), MatchAnyMachine::kChristmasGiftCoins);
        advanceSeconds(1.0);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kChristmasGiftScreenTag), nullptr);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kChristmasGiftCopyTag), nullptr);
        EXPECT_EQ(machine->getCoinsShot(), MatchAnyMachine::kChristmasGiftCoins) << "no sixteenth coin";
        const std::vector<std::string>& steps = machine->getEndOfSpinSteps();
        EXPECT_NE(std::find(steps.begin(), steps.end(), "pay"), steps.end()) << "the spin ended after the screen";
        EXPECT_EQ(g_rMyBalance, coins + paidCoins) << "credited once";
        EXPECT_EQ(g_rMyBlackDiamonds, diamonds + paidDiamonds);
        qxtest::expectWalletStored();
        machine->removeFromParentAndCleanup(true);
    }
}

// The prize and the collection's reset are stored together when the first coin lands: a machine opened again
// after a stop while the coins fly finds the collection begun anew, and its next spin's end pays no gift.
TEST_F(MatchAnyChristmasTest, AStopWhileTheCoinsFlyDoesNotPayTheGiftAgain) {
    ChristmasMachine* machine = openChristmas();
    ASSERT_NE(machine, nullptr);
    machine->setCounts(kGoals);
    machine->setAggregatedTotalBet(1000000.0);
    machine->saveCollectionProgress();
    const double coins = g_rMyBalance;
    machine->onSpinEnded();
    advanceSeconds(5.6);
    ASSERT_NE(collectButton(machine), nullptr);
    collectButton(machine)->activate();
    untilCoinsLanded(machine, 1);
    ASSERT_EQ(machine->getCoinsReached(), 1);
    double stored = -1.0;
    EXPECT_EQ(storedCounts(&stored), (Counts{{0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(stored, 0.0);
    EXPECT_EQ(AppSettings::getBalance(), coins + 29999.0);

    // The stop: the machine goes with its coins in the air.
    machine->removeFromParentAndCleanup(true);
    ChristmasMachine* again = openChristmas();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->counts(), (Counts{{0, 0, 0, 0, 0, 0}}));
    EXPECT_FALSE(again->getIsAllItemsColleted());
    again->onSpinEnded();
    EXPECT_EQ(again->getChildByTag(MatchAnyMachine::kChristmasGiftScreenTag), nullptr);
    EXPECT_EQ(g_rMyBalance, coins + 29999.0);
}

// The gift is owed from the screen that shows it, with the stored collection's reset: a stop before the first
// coin lands pays it once at the relaunch, the collect of the screen the stopped app still showed pays nothing
// more, and a machine opened again offers no gift.
TEST_F(MatchAnyChristmasTest, AStopOnTheGiftScreenPaysTheGiftOnceAtTheRelaunch) {
    ChristmasMachine* machine = openChristmas();
    ASSERT_NE(machine, nullptr);
    machine->setCounts(kGoals);
    machine->setAggregatedTotalBet(1000000.0);
    machine->saveCollectionProgress();
    const double coins = g_rMyBalance;
    machine->onSpinEnded();
    ASSERT_NE(machine->getChildByTag(MatchAnyMachine::kChristmasGiftScreenTag), nullptr);
    ASSERT_EQ(OwedPrizes::owed().size(), 1u);
    EXPECT_DOUBLE_EQ(OwedPrizes::owed().front().credit.coins, 29999.0);
    EXPECT_EQ(storedCounts(), (Counts{{0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(g_rMyBalance, coins);

    qxtest::relaunchAfterAStop();
    EXPECT_EQ(g_rMyBalance, coins + 29999.0);
    EXPECT_TRUE(OwedPrizes::owed().empty());
    advanceSeconds(5.6);
    ASSERT_NE(collectButton(machine), nullptr);
    collectButton(machine)->activate();
    untilCoinsLanded(machine, MatchAnyMachine::kChristmasGiftCoins);
    EXPECT_EQ(g_rMyBalance, coins + 29999.0) << "paid once";
    machine->removeFromParentAndCleanup(true);

    ChristmasMachine* again = openChristmas();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->getIsAllItemsColleted());
    again->onSpinEnded();
    EXPECT_EQ(again->getChildByTag(MatchAnyMachine::kChristmasGiftScreenTag), nullptr);
    EXPECT_EQ(g_rMyBalance, coins + 29999.0);
}

// Simulated spins have no one to press collect: a spin that completes the collection pays the gift and starts
// the collection again at once, with the spin's own win.
TEST_F(MatchAnyChristmasTest, OutsideTheVisualModeTheGiftIsPaidAndResetAtOnce) {
    ChristmasMachine* machine = openChristmas();
    ASSERT_NE(machine, nullptr);
    machine->setVisualMode(false);
    machine->setCounts(kGoals);
    machine->setAggregatedTotalBet(1000000.0);
    const double coins = g_rMyBalance;
    machine->simulateSpin();
    ASSERT_FALSE(machine->isSpinInProgress());
    const double prize = MatchAnyMachine::christmasGiftPrize(1000000.0 + machine->getTotalBet());
    EXPECT_GT(prize, 29999.0);
    EXPECT_EQ(machine->getChristmasGiftWin(), prize);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kChristmasGiftScreenTag), nullptr);
    EXPECT_NEAR(g_rMyBalance, coins - machine->getTotalBet() + machine->getCurrentWin() + prize, 1e-6);
    EXPECT_EQ(machine->counts(), (Counts{{0, 0, 0, 0, 0, 0}}));
    double stored = -1.0;
    EXPECT_EQ(storedCounts(&stored), (Counts{{0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(stored, 0.0);
    qxtest::expectWalletStored();

    // The next spin starts the new collection with its own bet and pays no gift.
    machine->simulateSpin();
    EXPECT_EQ(machine->getChristmasGiftWin(), 0.0);
    EXPECT_EQ(machine->getAggregatedTotalBet(), machine->getTotalBet());
}

// The counts and the total bet are stored at every spin and read when the machine opens; a stored count out of
// its range is held to it, a stored total bet below 0 read as 0.
TEST_F(MatchAnyChristmasTest, TheProgressIsSavedAndRestored) {
    ChristmasMachine* machine = openChristmas();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->counts(), (Counts{{0, 0, 0, 0, 0, 0}})) << "no progress stored yet";
    machine->setVisualMode(false);
    machine->setCounts({{1, 2, 3, 4, 5, 6}});
    machine->setAggregatedTotalBet(1000.0);
    machine->simulateSpin();
    const Counts afterSpin = machine->counts();
    const double total = machine->getAggregatedTotalBet();
    EXPECT_EQ(total, 1000.0 + machine->getTotalBet());
    machine->removeFromParentAndCleanup(true);

    ChristmasMachine* reopened = openChristmas();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->counts(), afterSpin);
    EXPECT_EQ(reopened->getAggregatedTotalBet(), total);
    EXPECT_EQ(reopened->getChristmasCountLabel(0)->getString(), std::to_string(afterSpin[0]));
    reopened->removeFromParentAndCleanup(true);

    qx::Array* items = qx::Array::create();
    for (int value : {-5, 2000, 3, 4, 5, 6}) items->addObject(qx::Integer::create(value));
    qx::Dictionary* corrupt = qx::Dictionary::create();
    corrupt->setObject(items, "PROGRESS_COLLECTED_ITEMS");
    corrupt->setObject(qx::Double::create(-10.0), "PROGRESS_AGGREGATED_TOTAL_BET");
    AppSettings::setChristmas2015MatchCollectionProgress(corrupt);
    ChristmasMachine* repaired = openChristmas();
    ASSERT_NE(repaired, nullptr);
    EXPECT_EQ(repaired->counts(), (Counts{{0, 800, 3, 4, 5, 6}}));
    EXPECT_EQ(repaired->getAggregatedTotalBet(), 0.0);
    EXPECT_TRUE(logged("MatchAnyMachine::loadCollectionProgress"));
}

// A store that cannot commit the gift credits nothing and keeps the collection complete: the next spin's end
// pays it.
TEST_F(MatchAnyChristmasTest, AGiftTheStoreCannotCommitWaitsForTheNextSpin) {
    ChristmasMachine* machine = openChristmas();
    ASSERT_NE(machine, nullptr);
    machine->setVisualMode(false);
    machine->setCounts(kGoals);
    machine->setAggregatedTotalBet(1000000.0);
    const double coins = g_rMyBalance;
    {
        qxtest::FileSizeLimit full(0);
        machine->onSpinEnded();
    }
    EXPECT_EQ(g_rMyBalance, coins);
    qxtest::expectWalletStored();
    EXPECT_EQ(machine->getChristmasGiftWin(), 0.0);
    EXPECT_EQ(machine->counts(), kGoals);
    EXPECT_TRUE(logged("the collection stays complete"));

    machine->simulateSpin();
    const double prize = MatchAnyMachine::christmasGiftPrize(1000000.0 + machine->getTotalBet());
    EXPECT_EQ(machine->getChristmasGiftWin(), prize);
    EXPECT_NEAR(g_rMyBalance, coins - machine->getTotalBet() + machine->getCurrentWin() + prize, 1e-6);
    EXPECT_EQ(machine->counts(), (Counts{{0, 0, 0, 0, 0, 0}}));
}

}  // namespace
