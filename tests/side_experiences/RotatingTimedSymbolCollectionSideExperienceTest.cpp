// The sushi recipes of "sushi_machine": the recipe table and its times, the prize growing by the spins'
// contributions (counted once a spin), a collection pass that counts every symbol of an ingredient while the bar
// counts only what the recipe needs, a recipe completed in time (the clock paused, the host waiting for the
// collect, which pays floor(prize) black diamonds once), the clock running out between spins, the pool of five
// without repetition, the end delays by spin speed, and the clock stopping when the side experience unregisters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/TimedEvent.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/RotatingTimedSymbolCollectionSideExperience.h"
#include "stage/StageFixture.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Recipes = RotatingTimedSymbolCollectionSideExperience;

// Opens the bet and the spin speed, so a test can set them without the host's buttons, and finds
// the side experience under test among those registered on the host.
class SushiHost : public BaseStageWithSideExperienceEntryPoints {
public:
    static SushiHost* create() { return qx::createWith(new (std::nothrow) SushiHost()); }
    using BaseStage::m_dTotalBet;
    using BaseStage::m_nSpinSpeed;
    void addToSumTotalBetForLevelProgress(double) override {}

    // Takes the first registered side experience of the recipe type; null means that there is
    // none, which the tests rule out before going on.
    Recipes* recipes() const {
        for (SideExperience* experience : getSideExperiences()) {
            if (auto* found = dynamic_cast<Recipes*>(experience)) return found;
        }
        return nullptr;
    }
};

// Types 8 and 9 only: no ingredient lands.
const std::vector<int> kNoIngredients = {8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8, 9, 8};
// Two rice (type 3), the rest types 8 and 9.
const std::vector<int> kTwoRice = {3, 9, 8, 9, 8, 9, 8, 9, 3, 9, 8, 9, 8, 9, 8};
// Three rice on top of the two above make 5 where "Spicy Salmon" needs 4, one more than the recipe
// can use.
const std::vector<int> kThreeRice = {3, 9, 8, 9, 8, 9, 3, 9, 3, 9, 8, 9, 8, 9, 8};
// Everything "I/O" needs: 5 avocado (0), 3 ginger (1), 3 likra (2), 2 rice (3), 1 wasabe (7).
const std::vector<int> kWholeIO = {0, 1, 9, 3, 7, 1, 2, 3, 0, 0, 2, 0, 1, 0, 2};

class RotatingTimedSymbolCollectionSideExperienceTest : public sidetest::BlackDiamondPackageFixture {
protected:
    void SetUp() override {
        BlackDiamondPackageFixture::SetUp();
        setUpPackage("sushi_machine");
    }

    SushiHost* openHost() { return openPackageHost<SushiHost>("sushi_machine"); }

    // The next recipe is the one of that name (it must not be the current one).
    static void chooseRecipe(Recipes* recipes, const std::string& name) {
        // Repeats the draw on a copy of the pool: the current recipe leaves it, an emptied pool
        // becomes the whole table, and the draw picks a position in what remains. With all five in
        // table order and "Salmon Roll" current, "I/O" is position 1 of the four left. The name
        // must therefore still be in the pool.
        std::vector<SushiRecipe> left = recipes->getRecipes();
        left.erase(left.begin() + recipes->getCurrentRecipeIndex());
        if (left.empty()) left = Recipes::recipeTable();
        const auto found = std::find_if(left.begin(), left.end(), [&](const SushiRecipe& r) { return r.name == name; });
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_NE(found, left.end());
        // A single scripted number makes the draw inside clearOldValuesForNewRecipe land on the
        // position just found. The script is cleared straight after, so it cannot steer any later
        // draw.
        RandomSource::setScriptedSequence({static_cast<uint32_t>(found - left.begin())});
        recipes->clearOldValuesForNewRecipe();
        RandomSource::clearScriptedSequence();
        recipes->clearLabels();
        recipes->loadLabels();
        ASSERT_EQ(recipes->getCurrentRecipeName(), name);
    }

    // Spins onto the grid and runs the frames until the reels have stopped and the host has asked point 6.
    bool spinOnto(SushiHost* host, const std::vector<int>& grid) {
        if (!placeNextGrid(host, grid)) return false;
        host->onSpinPressed();
        if (!host->getSpinFlag()) return false;
        // Reel 4 is the last of the five. Its stop alone is not enough: the entry point must also
        // have moved on from the spin start, or a test could look at the side experience before it
        // was asked about the symbols.
        return runUntil(
            [host] { return !host->isReelScheduled(4) && host->getCurrentEntryPoint() != ENTRY_POINT_SPIN_STARTED; });
    }

    // Waits out the rest of the spin after spinOnto. The host may still be held when the reels
    // have stopped, so both flags have to be down before the next press.
    bool settle(SushiHost* host) {
        return runUntil([host] { return !host->isDuringSpin() && !host->isHoldingWait(); });
    }
};

TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, TheFiveRecipesAndTheirTimes) {
    struct Case {
        const char* name;
        int distinct;
        int total;
        float seconds;
    };
    // Each time is 7 s for every item plus 7 s for every different ingredient: "Salmon Roll" has 7
    // x (24 + 3) = 189, "Spicy Salmon" 7 x (11 + 4) = 105, "Chef's Special" 7 x (54 + 8) = 434. A
    // changed amount in the table therefore moves both the total and the time expected here.
    const Case cases[] = {
        {"Salmon Roll", 3, 24, 189.f}, {"Spicy Salmon", 4, 11, 105.f},   {"I/O", 5, 12, 119.f},
        {"Tuna Deluxe", 6, 30, 252.f}, {"Chef's Special", 8, 54, 434.f},
    };
    const std::vector<SushiRecipe>& table = Recipes::recipeTable();
    // An ASSERT, because the loop indexes cases by the table's position; a sixth recipe would read
    // past the end.
    ASSERT_EQ(table.size(), 5u);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(table[i].name, cases[i].name);
        EXPECT_EQ(static_cast<int>(table[i].ingredients.size()), cases[i].distinct);
        int total = 0;
        for (const auto& entry : table[i].ingredients) {
            // Numbers count from 1 and 0 means no ingredient, so this catches a misspelt key in
            // the table.
            EXPECT_GE(Recipes::ingredientNumber(entry.first), 1) << entry.first;
            total += entry.second;
        }
        EXPECT_EQ(total, cases[i].total);
        EXPECT_FLOAT_EQ(Recipes::timeLimitFor(table[i]), cases[i].seconds);
    }
    EXPECT_EQ(table[4].ingredients.at("NORMAL_SYMBOL6"), 15);
    EXPECT_EQ(Recipes::ingredientNumber("NORMAL_SYMBOL9"), 0);
    EXPECT_EQ(Recipes::ingredientNumber("WILD"), 0);
    // The number is one above the symbol type: rice is type 3 on the grids and number 4 here,
    // wasabe type 7 and number 8.
    EXPECT_STREQ(Recipes::ingredientImage(4), "rice_symbol");
    EXPECT_STREQ(Recipes::ingredientImage(8), "wasabe_symbol");
    EXPECT_EQ(Recipes::getTriggeringSymbolsTypeForStage("sushi_machine").size(), 8u);
    EXPECT_TRUE(Recipes::getTriggeringSymbolsTypeForStage("scrabble").empty());
    // Small recipes take 5 s per item, two-ingredient ones 1 s.
    SushiRecipe small{"small", {{"NORMAL_SYMBOL1", 2}, {"NORMAL_SYMBOL2", 3}}};
    // 5 x (5 items + 2 ingredients) = 35. This recipe has two ingredients as well, so the small
    // total decides before the ingredient count does.
    EXPECT_FLOAT_EQ(Recipes::timeLimitFor(small), 35.f);
    SushiRecipe pair{"pair", {{"NORMAL_SYMBOL1", 4}, {"NORMAL_SYMBOL2", 3}}};
    // 1 x (7 items + 2 ingredients) = 9.
    EXPECT_FLOAT_EQ(Recipes::timeLimitFor(pair), 9.f);
}

// Each start adds the floor of what earlier spins contributed, and each spin then contributes a
// tenth of the bet. The contribution stands at 0, 100, 200 and 300 at the four starts, so the
// prize goes 1000, 1100, 1300, 1600, and the contribution ends at 400.
TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, ThePrizeGrowsByTheSpinsContributionsCountedOnceASpin) {
    SushiHost* host = openHost();
    ASSERT_NE(host, nullptr);
    Recipes* recipes = host->recipes();
    ASSERT_NE(recipes, nullptr);
    ASSERT_TRUE(recipes->isAttached());
    host->m_dTotalBet = 1000.0;
    // The bet has to be set before this call, which takes it as the opening prize.
    recipes->clearOldValuesForNewRecipe();
    EXPECT_DOUBLE_EQ(recipes->getPrize(), 1000.0) << "a recipe's prize starts at the total bet";
    // B + floor(0.1 B) + floor(0.2 B) + ... over the spin starts, whatever the host asks in between.
    const double expected[] = {1000.0, 1100.0, 1300.0, 1600.0};
    for (double prize : expected) {
        qx::NotificationCenter::getInstance()->postNotification(Recipes::kSpinStartEvent);
        EXPECT_DOUBLE_EQ(recipes->getPrize(), prize);
        // Asked twice on purpose: one question after a start may add to the contribution, the
        // repeat may not, otherwise the second prize would be 1200 instead of 1100.
        recipes->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED);
        recipes->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED);
        EXPECT_FALSE(recipes->shouldFireNow(ENTRY_POINT_PRE_LINE_WIN_CALCULATED));
    }
    EXPECT_NEAR(recipes->getPrizeContribution(), 400.0, 1e-3);
    ASSERT_NE(recipes->getPrizeLabel(), nullptr);
    EXPECT_EQ(recipes->getPrizeLabel()->getString(), "Prize : 1600");
}

TEST_F(RotatingTimedSymbolCollectionSideExperienceTest,
       ASpinRefusedForWantOfFundsNeitherRaisesThePrizeNorStartsTheClock) {
    SushiHost* host = openHost();
    ASSERT_NE(host, nullptr);
    Recipes* recipes = host->recipes();
    ASSERT_NE(recipes, nullptr);
    const double prize = recipes->getPrize();
    const float remaining = recipes->getRecipeTimer()->getRemainingDuration();
    // An empty wallet makes the host refuse the bet. The post count then shows that the start
    // event, which raises the prize, was not sent at all.
    qxtest::putWallet(0, 0, 0);
    host->onSpinPressed();
    ASSERT_FALSE(host->getSpinFlag());
    EXPECT_EQ(postCount(Recipes::kSpinStartEvent), 0u);
    advanceSeconds(2.0);
    EXPECT_DOUBLE_EQ(recipes->getPrize(), prize);
    EXPECT_FLOAT_EQ(recipes->getRecipeTimer()->getRemainingDuration(), remaining) << "the clock waits for a spin";
    // The next spin that goes ahead is the recipe's first.
    qxtest::putWallet(1e9, 0, 1000000);
    // Read before the spin, because the spin adds its own share later and the prize rises by what
    // stood there at the start.
    const double contribution = recipes->getPrizeContribution();
    ASSERT_TRUE(spinOnto(host, kNoIngredients));
    EXPECT_EQ(postCount(Recipes::kSpinStartEvent), 1u);
    EXPECT_DOUBLE_EQ(recipes->getPrize(), prize + std::floor(static_cast<float>(contribution)));
    advanceSeconds(2.0);
    EXPECT_LT(recipes->getRecipeTimer()->getRemainingDuration(), remaining);
}

// Follows rice through two spins: 2 and then 3 land on a need of 4. The count goes to 5, while the
// label stops at 4, the amount still open at 0, and the bar at 4 of the recipe's 11 items, about
// 36.4 percent.
TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, EverySymbolOfAnIngredientCountsTheBarOnlyWhatIsNeeded) {
    SushiHost* host = openHost();
    ASSERT_NE(host, nullptr);
    Recipes* recipes = host->recipes();
    ASSERT_NE(recipes, nullptr);
    if (recipes->getCurrentRecipeName() == "Spicy Salmon") chooseRecipe(recipes, "I/O");
    chooseRecipe(recipes, "Spicy Salmon");
    // Rice (type 3) is ingredient 4: four of them.
    ASSERT_EQ(recipes->getRequiredAmount(3), 4);
    ASSERT_TRUE(recipes->willStartTimerOnNextSpin());

    ASSERT_TRUE(spinOnto(host, kTwoRice));
    EXPECT_FALSE(recipes->willStartTimerOnNextSpin()) << "the clock starts with the recipe's first spin";
    ASSERT_TRUE(settle(host));
    EXPECT_EQ(recipes->getCollectedCount(3), 2);
    ASSERT_NE(recipes->getCollectedLabel(3), nullptr);
    EXPECT_EQ(recipes->getCollectedLabel(3)->getString(), "2");

    ASSERT_TRUE(spinOnto(host, kThreeRice));
    ASSERT_TRUE(settle(host));
    EXPECT_EQ(recipes->getCollectedCount(3), 5) << "all three fly and count";
    EXPECT_EQ(recipes->getCollectedLabel(3)->getString(), "4") << "the label shows the amount";
    EXPECT_EQ(recipes->getCurrentRecipe().ingredients.at("NORMAL_SYMBOL4"), 0) << "rice is complete";
    EXPECT_FLOAT_EQ(recipes->getProgressPercent(), 4.f / 11.f * 100.f) << "the bar counts the four needed";

    // No ingredient on the board: nothing fires.
    ASSERT_TRUE(spinOnto(host, kNoIngredients));
    EXPECT_FALSE(recipes->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    ASSERT_TRUE(settle(host));
    EXPECT_EQ(recipes->getCollectedCount(3), 5);
}

TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, ARecipeCompletedInTimePaysItsPrizeOnceAtTheCollect) {
    SushiHost* host = openHost();
    ASSERT_NE(host, nullptr);
    Recipes* recipes = host->recipes();
    ASSERT_NE(recipes, nullptr);
    if (recipes->getCurrentRecipeName() == "I/O") chooseRecipe(recipes, "Salmon Roll");
    chooseRecipe(recipes, "I/O");
    // On a fresh host no spin has contributed yet, so the start of the next spin adds 0 and this
    // is still the prize when the recipe completes.
    const double prize = recipes->getPrize();
    ASSERT_GT(prize, 0.0);
    const size_t left = recipes->getRecipes().size();

    ASSERT_TRUE(spinOnto(host, kWholeIO));
    const int64_t afterBet = g_rMyBlackDiamonds;
    ASSERT_TRUE(runUntil([recipes] { return recipes->getWinScreen() != nullptr; }, 600));
    EXPECT_TRUE(recipes->isRecipeCompleteNow());
    TimedEvent* clock = recipes->getRecipeTimer();
    ASSERT_NE(clock, nullptr);
    const float remaining = clock->getRemainingDuration();
    EXPECT_GT(remaining, 100.f);
    advanceSeconds(5.0);
    EXPECT_FLOAT_EQ(clock->getRemainingDuration(), remaining) << "the clock is paused";
    EXPECT_TRUE(host->isBusy()) << "the host waits for the collect";
    EXPECT_EQ(g_rMyBlackDiamonds, afterBet);

    qx::MenuItem* collect = recipes->getCollectButton();
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->getTag(), Recipes::kCollectButtonTag);
    recipes->onCollect(collect);
    recipes->onCollect(collect);
    // Rounded to float before the floor: above 2^24 a float no longer holds each whole number, so
    // a plain floor of the double could differ from the sum paid.
    const int64_t paid = static_cast<int64_t>(std::floor(static_cast<float>(prize)));
    EXPECT_EQ(g_rMyBlackDiamonds, afterBet + paid) << "a second tap before the button goes pays nothing";
    EXPECT_EQ(recipes->getLastPayment(), paid);
    qxtest::expectWalletStored();
    EXPECT_NE(recipes->getCurrentRecipeName(), "I/O") << "a new recipe starts";
    EXPECT_EQ(recipes->getRecipes().size(), left - 1);
    EXPECT_TRUE(recipes->willStartTimerOnNextSpin());
    // 0.4 s is short of the 0.5 s wait and 0.6 s is past it, so the pair brackets the moment
    // without depending on an exact frame.
    advanceSeconds(0.4);
    EXPECT_TRUE(host->isBusy());
    advanceSeconds(0.2);
    EXPECT_FALSE(host->isBusy()) << "the host goes on 0.5 s after the tap";
    // The spin's own line wins come after; the collect pays nothing more.
    ASSERT_TRUE(settle(host));
    const int64_t settled = g_rMyBlackDiamonds;
    recipes->onCollect(nullptr);
    EXPECT_EQ(g_rMyBlackDiamonds, settled);
}

// The prize is owed from the moment the recipe completes: paid once, by the collect, by leaving the machine
// with the win screen up, or, when the app stops before either, at the next launch; then the collect pays
// nothing a second time.
TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, ACompletedRecipesPrizeIsPaidOnceWhateverEndsTheWinScreen) {
    // Collect taps the button, Leave takes the side experience off the host, and Stop relaunches
    // and then still taps the button, to show that the late tap finds the debt settled.
    enum class End { Collect, Leave, Stop };
    const struct {
        const char* what;
        End end;
    } cases[] = {{"collected", End::Collect}, {"stopped", End::Stop}, {"machine left", End::Leave}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SushiHost* host = openHost();
        ASSERT_NE(host, nullptr);
        Recipes* recipes = host->recipes();
        ASSERT_NE(recipes, nullptr);
        if (recipes->getCurrentRecipeName() == "I/O") chooseRecipe(recipes, "Salmon Roll");
        chooseRecipe(recipes, "I/O");
        const double prize = recipes->getPrize();
        ASSERT_TRUE(spinOnto(host, kWholeIO));
        const int64_t afterBet = g_rMyBlackDiamonds;
        ASSERT_TRUE(runUntil([recipes] { return recipes->getWinScreen() != nullptr; }, 600));
        const int64_t paid = static_cast<int64_t>(std::floor(static_cast<float>(prize)));
        EXPECT_EQ(g_rMyBlackDiamonds, afterBet) << "owed, not paid yet";
        ASSERT_EQ(OwedPrizes::owed().size(), 1u);
        EXPECT_EQ(OwedPrizes::owed().front().credit.blackDiamonds, paid);
        switch (c.end) {
            case End::Collect:
                recipes->onCollect(recipes->getCollectButton());
                break;
            case End::Leave:
                host->unregisterSideExperiences();
                break;
            case End::Stop:
                qxtest::relaunchAfterAStop();
                EXPECT_EQ(g_rMyBlackDiamonds, afterBet + paid);
                recipes->onCollect(recipes->getCollectButton());
                break;
        }
        EXPECT_EQ(g_rMyBlackDiamonds, afterBet + paid) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        if (c.end != End::Leave) {
            ASSERT_TRUE(settle(host));
        }
        close();
    }
}

// The failure comes with no spin running: 105 s are allowed, part of them pass during the first
// spin, and 110 s more outlast the rest. The recipe leaves the pool and another takes its place,
// whose clock stands at its full limit until the next start.
TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, TheClockRunningOutBetweenSpinsFailsTheRecipeAtOnce) {
    SushiHost* host = openHost();
    ASSERT_NE(host, nullptr);
    Recipes* recipes = host->recipes();
    ASSERT_NE(recipes, nullptr);
    if (recipes->getCurrentRecipeName() == "Spicy Salmon") chooseRecipe(recipes, "I/O");
    chooseRecipe(recipes, "Spicy Salmon");
    ASSERT_TRUE(spinOnto(host, kTwoRice));
    ASSERT_TRUE(settle(host));
    const double contribution = recipes->getPrizeContribution();
    ASSERT_GT(contribution, 0.0);
    ASSERT_NE(recipes->getTimeLabel(), nullptr);
    EXPECT_NE(recipes->getTimeLabel()->getString(), "00:01:45") << "the clock counts down";
    const size_t before = recipes->getRecipes().size();
    advanceSeconds(110.0, 0.25f);
    EXPECT_NE(recipes->getCurrentRecipeName(), "Spicy Salmon");
    EXPECT_EQ(recipes->getRecipes().size(), before - 1);
    EXPECT_TRUE(recipes->willStartTimerOnNextSpin()) << "the new recipe waits for the next spin";
    EXPECT_FALSE(recipes->isTimeExpiredNow());
    EXPECT_EQ(recipes->getCollectedCount(3), 0);
    // The next prize opens at the bare total bet; the contribution is kept aside and joins it at
    // the next spin start.
    EXPECT_DOUBLE_EQ(recipes->getPrize(), host->getTotalBet());
    EXPECT_DOUBLE_EQ(recipes->getPrizeContribution(), contribution) << "the contribution feeds the next prize";
    const float limit = recipes->getTimeLimit();
    advanceSeconds(5.0, 0.25f);
    EXPECT_FLOAT_EQ(recipes->getRecipeTimer()->getRemainingDuration(), limit);
}

// The current recipe stays in the pool until the next one is drawn, so four changes leave 5 - 4 =
// 1. The fifth change takes out that last one and finds the pool empty, which brings back all
// five.
TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, FiveRecipesWithoutRepetitionThenAllFiveAgain) {
    SushiHost* host = openHost();
    ASSERT_NE(host, nullptr);
    Recipes* recipes = host->recipes();
    ASSERT_NE(recipes, nullptr);
    std::set<std::string> seen = {recipes->getCurrentRecipeName()};
    for (int i = 0; i < 4; ++i) {
        recipes->clearOldValuesForNewRecipe();
        EXPECT_TRUE(seen.insert(recipes->getCurrentRecipeName()).second) << recipes->getCurrentRecipeName();
    }
    EXPECT_EQ(recipes->getRecipes().size(), 1u);
    recipes->clearOldValuesForNewRecipe();
    EXPECT_EQ(recipes->getRecipes().size(), 5u) << "the pool refills";
}

// Speeds 0, 1 and 2 hold the host for 1.6, 1.0 and 0.6 s. Each is bracketed by 0.1 s: at speed 0
// the host is still busy 1.5 s after the symbols are counted and free at 1.7 s.
TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, TheHostGoesOnAfterTheEndDelayOfItsSpinSpeed) {
    struct Case {
        int speed;
        double delay;
    };
    for (const Case& c : {Case{0, 1.6}, Case{1, 1.0}, Case{2, 0.6}}) {
        SCOPED_TRACE(c.speed);
        SushiHost* host = openHost();
        ASSERT_NE(host, nullptr);
        Recipes* recipes = host->recipes();
        ASSERT_NE(recipes, nullptr);
        if (recipes->getCurrentRecipeName() == "Spicy Salmon") chooseRecipe(recipes, "I/O");
        chooseRecipe(recipes, "Spicy Salmon");
        host->m_nSpinSpeed = c.speed;
        host->setSpinSpeedState(c.speed);
        ASSERT_TRUE(spinOnto(host, kTwoRice));
        // The end of this wait is the zero of the measurement, so it has to fall on the frame in
        // which the symbols are counted.
        ASSERT_TRUE(runUntil([recipes] { return recipes->getCollectedCount(3) == 2; }, 10));
        ASSERT_TRUE(host->isBusy());
        advanceSeconds(c.delay - 0.1);
        EXPECT_TRUE(host->isBusy());
        advanceSeconds(0.2);
        EXPECT_FALSE(host->isBusy());
        ASSERT_TRUE(settle(host));
        close();
    }
}

// The clock is a child of the host, not of the side experience, so it has to be taken off
// separately at unregistering. The spin sets it running first; the 450 s at the end outlast the
// longest limit, 434 s.
TEST_F(RotatingTimedSymbolCollectionSideExperienceTest, UnregisteringStopsTheClockAndTakesItOffTheStage) {
    SushiHost* host = openHost();
    ASSERT_NE(host, nullptr);
    Recipes* recipes = host->recipes();
    ASSERT_NE(recipes, nullptr);
    ASSERT_EQ(recipes->getRecipeTimer()->getParent(), host);
    ASSERT_TRUE(spinOnto(host, kNoIngredients));
    ASSERT_TRUE(settle(host));
    host->unregisterSideExperiences();
    EXPECT_EQ(host->getChildByTag(Recipes::kTimerTag), nullptr);
    // Past every recipe's time: a clock left behind would call into the side experience that has gone.
    advanceSeconds(450.0, 0.5f);
}

}  // namespace
