// The match-any machine's play, headless (visual mode off): the weighted picks of the drop and wild odds, the
// odds reply, the values of runs, wilds and crossings, the fall of the items into the holes, the boards dealt
// without wins and the order of the end of the spin.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "machines/MatchAnyFixture.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Plays the match-any machine with scripted or seeded random numbers and checks each stage of a
// spin: the weighted picks, the odds in force, the search for runs, the score, the fall of new
// items and the settlement at the end. The fixture deals a board without runs, and the tests
// change single cells of it or hand the machine an odds reply directly. With the visual mode off a
// spin runs to its end inside simulateSpin, so results can be read right after the call; the last
// test turns the mode on and has to advance the clock.
constexpr double kBalance = 1000000.0;
// The weights add up to 610, and a draw is compared with their running sums 150, 280, 390, 480,
// 550, 590, 597, 606 and 610. The position in the table is the kind, with the jackpot last.
const std::array<int, MatchGridCell::kKindCount> kDefaultDropWeights = {150, 130, 110, 90, 70, 40, 7, 9, 4};

using matchany::stillBoard;

class MatchAnyMachinePlayTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // No side experience on this theme: the end of the spin follows the explosions at once.
        g_sCurrentTheme = "dragon_match";
        // The drop weights belong to the process and not to one machine, so they are set before
        // the machine is created and put back in TearDown. Otherwise a test that overrides them
        // would change the draws of the tests after it.
        MatchAnyMachine::dropWeights() = kDefaultDropWeights;
        qxtest::putWallet(kBalance, 0, 0);
        machine = MatchAnyMachine::create();
        ASSERT_NE(machine, nullptr);
        runScene()->addChild(machine);
        machine->setVisualMode(false);
        machine->setBets(1.0, 36.0);
        // This board has no run in any row or column: row 0 reads 0 1 2 3 4 5 and column 0 reads 0
        // 2 4 0 2 4. Whatever a search finds therefore comes from the cells a test puts.
        machine->setGridItems(stillBoard());
    }
    void TearDown() override {
        MatchAnyMachine::dropWeights() = kDefaultDropWeights;
        GameTest::TearDown();
    }
    // Hands the reply to the machine's handler directly, without a server, so the new odds are in
    // force as soon as the call returns.
    void reply(const std::string& body, int status = 200) {
        machine->getGameOddsResponse(HttpResponse::create(status, body, MatchAnyMachine::kOddsNotification));
    }
    // A wild keeps a kind of its own under the wild mark, and that kind matters to the runs, so
    // both are set each time. The default also clears a mark left on the cell.
    void put(int row, int column, int item, bool wild = false) {
        MatchGridCell* cell = machine->getCell(row, column);
        ASSERT_NE(cell, nullptr);
        cell->setCellType(item);
        cell->setIsWild(wild);
    }
    MatchAnyMachine* machine = nullptr;
};

TEST_F(MatchAnyMachinePlayTest, TheDropPickGivesEachKindItsShareOfTheTotal) {
    struct Case {
        const char* name;
        std::array<int, MatchGridCell::kKindCount> weights;
        std::array<int, MatchGridCell::kKindCount> expected;
    };
    const Case cases[] = {
        // The first kind wins one value more than its weight, the jackpot one fewer.
        {"defaults", kDefaultDropWeights, {151, 130, 110, 90, 70, 40, 7, 9, 3}},
        // Black diamonds: the jackpot never drops.
        {"no jackpot", {150, 130, 110, 90, 70, 40, 7, 9, 0}, {151, 130, 110, 90, 70, 40, 7, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int total = 0;
        for (int weight : c.weights) total += weight;
        // Each possible draw from 0 to the total less one is scripted exactly once, so the counts
        // are exact shares and not estimates. A draw equal to a running sum still belongs to the
        // kind that ends there: 0 to 150 is kind 0, which makes 151 values, and 607 to 609 leaves
        // the jackpot 3.
        std::vector<uint32_t> values;
        for (int r = 0; r < total; ++r) values.push_back(static_cast<uint32_t>(r));
        RandomSource::setScriptedSequence(values);
        std::array<int, MatchGridCell::kKindCount> counts = {};
        for (int r = 0; r < total; ++r) ++counts[static_cast<size_t>(MatchAnyMachine::pickDropKind(c.weights))];
        EXPECT_EQ(counts, c.expected);
    }
    // The black-diamond machine's override is the process's table from then on.
    MatchAnyMachine::overrideSpecificOddsWithOddsDictionary({{MATCH_ITEM_JACKPOT, 0}, {42, 7}});
    EXPECT_EQ(MatchAnyMachine::dropWeights()[MATCH_ITEM_JACKPOT], 0);
    // A key that is no kind is logged and skipped, while the valid entry beside it is still
    // applied.
    EXPECT_TRUE(logged("42: 7 is not a kind's weight"));
}

TEST_F(MatchAnyMachinePlayTest, TheWildCountPickReadsTheListItIsGiven) {
    struct Case {
        const char* name;
        std::vector<int> weights;
        uint32_t draw;
        int wilds;
    };
    // The pick is the position in the list plus one, with the same inclusive comparison as the
    // drop pick. The default list adds up to 100: 40 is still within the first 40 and gives 1
    // wild, 41 goes on to the second weight and gives 2, and 99 reaches the sixth. With {0, 5} the
    // draw 0 already meets the first sum, 0, and gives 1.
    const Case cases[] = {
        {"defaults, first value", {40, 25, 15, 10, 7, 3}, 0, 1},
        {"defaults, last of one", {40, 25, 15, 10, 7, 3}, 40, 1},
        {"defaults, first of two", {40, 25, 15, 10, 7, 3}, 41, 2},
        {"defaults, last value", {40, 25, 15, 10, 7, 3}, 99, 6},
        {"a leading zero still wins 0", {0, 5}, 0, 1},
        {"then two", {0, 5}, 1, 2},
        {"then two, last", {0, 5}, 4, 2},
        {"an empty list places none", {}, 12345, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(MatchAnyMachine::pickWildCount(c.weights), c.wilds);
    }
}

TEST_F(MatchAnyMachinePlayTest, TheOddsReplyTunesTheDropsAndKeepsWhatItCannotRead) {
    struct Expected {
        double nonWin;
        bool wilds;
        unsigned wildRate;
        std::vector<int> wildOdds;
        std::string id;
    };
    // Each of these values differs from its default, so a field that was kept (30) can be told
    // from one that was reset (52).
    const Expected tuned = {30.0, false, 4, {1, 2}, "TUNED"};
    const std::string tunedBody = R"({"non_win_drop_rate":30,"should_generate_wilds":false,"wild_drop_rate":4,)"
                                  R"("wild_amount_drop_odds":[1,2],"odds_id":"TUNED"})";
    const Expected defaults = {52.0, true, 10, {40, 25, 15, 10, 7, 3}, "MATCH_ANY_6X6"};
    struct Case {
        const char* name;
        std::string body;
        int status;
        Expected expected;
    };
    // Three rules are mixed here. A field that is absent or null goes back to its default; a field
    // of the wrong type or out of range keeps the value in force; a body that is no JSON object,
    // or a failed status, changes nothing. Numbers may come as text, "75" being read as 75, but
    // the text "true" turns the wilds off.
    const Case cases[] = {
        {"a text rate, the rest to defaults",
         R"({"non_win_drop_rate":"75"})",
         200,
         {75.0, true, 10, defaults.wildOdds, defaults.id}},
        {"an empty object restores the defaults", "{}", 200, defaults},
        {"nulls count as absent", R"({"odds_id":null,"wild_drop_rate":null})", 200, defaults},
        {"wilds as text turn them off",
         R"({"should_generate_wilds":"true"})",
         200,
         {52.0, false, 10, defaults.wildOdds, defaults.id}},
        {"wilds as a boolean", R"({"should_generate_wilds":true})", 200, defaults},
        {"a text wild rate",
         R"({"non_win_drop_rate":30,"should_generate_wilds":false,"wild_drop_rate":"7","wild_amount_drop_odds":[1,2],"odds_id":"TUNED"})",
         200,
         {30.0, false, 7, {1, 2}, "TUNED"}},
        {"an empty id keeps the id",
         R"({"non_win_drop_rate":30,"should_generate_wilds":false,"wild_drop_rate":4,"wild_amount_drop_odds":[1,2],"odds_id":""})",
         200, tuned},
        {"wrong types keep the values in force",
         R"({"non_win_drop_rate":true,"should_generate_wilds":false,"wild_drop_rate":[3],"wild_amount_drop_odds":"1,2","odds_id":5})",
         200, tuned},
        {"bad entries keep the wild odds",
         R"({"non_win_drop_rate":30,"should_generate_wilds":false,"wild_drop_rate":-3,"wild_amount_drop_odds":[1,"2"],"odds_id":"TUNED"})",
         200, tuned},
        {"a negative weight keeps them",
         R"({"non_win_drop_rate":30,"should_generate_wilds":false,"wild_drop_rate":4,"wild_amount_drop_odds":[3,-1],"odds_id":"TUNED"})",
         200, tuned},
        {"a short list is a list",
         R"({"non_win_drop_rate":30,"should_generate_wilds":false,"wild_drop_rate":4,"wild_amount_drop_odds":[9],"odds_id":"TUNED"})",
         200,
         {30.0, false, 4, {9}, "TUNED"}},
        {"not JSON", "{\"non_win_drop_rate\":", 200, tuned},
        {"an array", "[1,2]", 200, tuned},
        {"a failed request", "{}", 500, tuned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tuned odds are put in force again before every case, since the case before may have
        // reset or replaced them.
        reply(tunedBody);
        ASSERT_EQ(machine->getCurrentOddsID(), "TUNED");
        reply(c.body, c.status);
        EXPECT_DOUBLE_EQ(machine->getNonWinDropRate(), c.expected.nonWin);
        EXPECT_EQ(machine->getShouldGenerateWilds(), c.expected.wilds);
        EXPECT_EQ(machine->getWildDropRate(), c.expected.wildRate);
        EXPECT_EQ(machine->getWildOdds(), c.expected.wildOdds);
        EXPECT_EQ(machine->getCurrentOddsID(), c.expected.id);
        // The in-flight flag has to come down after a failed or unreadable reply as well, or no
        // later request could go out.
        EXPECT_FALSE(machine->isOddsRequestInFlight());
    }
}

TEST_F(MatchAnyMachinePlayTest, RunsWildsAndCrossingsPayTheirCellsOnce) {
    struct Put {
        int row, column, item;
        bool wild;
    };
    struct Case {
        const char* name;
        std::vector<Put> puts;
        size_t exploding;
        double value;
        double valueDuringFreeSpins;
    };
    // Values are in bets. A 0 is worth 2, a 1 is worth 5, a 2 is worth 8 and a wild 40: three 0s
    // and three 1s give 6 + 15 = 21, and 2, wild, 2 gives 8 + 40 + 8 = 56. Free spins double the
    // plain items but not the wilds, so the latter becomes 16 + 40 + 16 = 72.
    const Case cases[] = {
        {"three 0s then three 1s",
         {{0, 0, 0, false}, {0, 1, 0, false}, {0, 2, 0, false}, {0, 3, 1, false}, {0, 4, 1, false}, {0, 5, 1, false}},
         6,
         21.0,
         42.0},
        {"an L pays its corner once",
         {{0, 0, 0, false}, {0, 1, 0, false}, {0, 2, 0, false}, {1, 0, 0, false}, {2, 0, 0, false}, {3, 0, 3, false}},
         5,
         10.0,
         20.0},
        {"2, a wild, 2", {{0, 0, 2, false}, {0, 1, 5, true}, {0, 2, 2, false}}, 3, 56.0, 72.0},
        {"two wilds and a 1, the second wild a 1", {{0, 0, 0, true}, {0, 1, 1, true}, {0, 2, 1, false}}, 3, 85.0, 90.0},
        {"two wilds and a 1, the second wild a 4", {{0, 0, 0, true}, {0, 1, 4, true}, {0, 2, 1, false}}, 0, 0.0, 0.0},
        {"specials never run, even beside a wild",
         {{0, 0, 6, false}, {0, 1, 6, false}, {0, 2, 6, false}, {1, 0, 7, false}, {1, 1, 7, true}, {1, 2, 7, false}},
         0,
         0.0,
         0.0},
    };
    for (const Case& c : cases) {
        for (const bool freeSpins : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (freeSpins ? ", free spins" : ""));
            machine->setGridItems(stillBoard());
            // The L needs its sixth put: the still board has a 0 at row 3 of column 0, which would
            // make the column a run of four, so a 3 goes there.
            for (const Put& p : c.puts) put(p.row, p.column, p.item, p.wild);
            machine->setScatterSpinsLeft(freeSpins ? 3 : 0);
            machine->setBets(2.0, 72.0);
            // The win adds up over the rounds of a spin, so the amount of the case before is taken
            // off to start from 0.
            machine->addWinAmountToRoundwin(-machine->getCurrentWin());
            machine->processBoardMatches();
            EXPECT_EQ(machine->getCellsToExplode().size(), c.exploding);
            machine->addExplodingCellsToScore();
            EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 2.0 * (freeSpins ? c.valueDuringFreeSpins : c.value));
            // Scoring must leave no cell marked as counted; a mark that stayed would carry over
            // into the next search.
            for (int i = 0; i < 36; ++i) EXPECT_FALSE(machine->getCell(i / 6, i % 6)->isCounted());
        }
    }
}

TEST_F(MatchAnyMachinePlayTest, TheBoardAndItsExplodingCellsAreWrittenToTheLog) {
    // Row 0: 2, a wild (its own kind 5), 2 explode; the rest of the board is still.
    put(0, 0, 2);
    put(0, 1, 5, true);
    put(0, 2, 2);
    machine->processBoardMatches();
    ASSERT_EQ(machine->getCellsToExplode().size(), 3u);
    const std::string rule(37, '=');
    // The rule may already be in the log from earlier prints, so the test compares the growth, two
    // lines for one grid, and not the total.
    const size_t rules = logCount(rule);
    machine->printVisualGrid();
    EXPECT_EQ(logCount(rule), rules + 2);
    EXPECT_TRUE(logged(" 2 5 2 3 4 5"));
    EXPECT_TRUE(logged(" 2 3 4 5 0 1"));
    machine->printCellsToExplode();
    // One character per cell: the kind of an exploding cell, W for an exploding wild, a blank for
    // the rest. The grid print above shows the wild's own kind, 5, in the same place.
    EXPECT_TRUE(logged("2W2   "));
    EXPECT_EQ(logCount("      "), 5u) << "the rows without an exploding cell";
}

TEST_F(MatchAnyMachinePlayTest, AWinBreaksIntoStreaksOfLikeItemsUntilAtMostThreeBetsAreLeft) {
    struct Case {
        const char* name;
        double bet;
        double amount;
    };
    const Case cases[] = {
        {"a big win", 2.0, 1000.0},
        {"a win below three bets", 2.0, 5.0},
        // With a bet of 0 no streak is worth anything: the amount stays.
        {"nothing to break it with", 0.0, 100.0},
    };
    // Builds the exact line the machine logs on giving up, with the six decimals of %f, so the
    // amount it reports is checked too.
    const auto giveUp = [](double remaining) {
        char text[96];
        std::snprintf(text, sizeof text, "Could not break score to the bet factor, remaining score : %f", remaining);
        return std::string(text);
    };
    RandomSource::seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->setBets(c.bet, c.bet * 36.0);
        machine->resetSpinResultBreakdown();
        const size_t gaveUp = logCount("Could not break score");
        machine->breakWinAmountIntoElements(c.amount);
        const MatchAnyMachine::SpinResultBreakdown& breakdown = machine->getSpinResultBreakdown();
        double score = 0.0;
        for (int item = 0; item < MatchGridCell::kKindCount; ++item) {
            for (const MatchGridShapeLine& streak : breakdown[static_cast<size_t>(item)]) {
                EXPECT_GE(streak.getNumberOfCells(), 3);
                EXPECT_LE(streak.getNumberOfCells(), 6);
                // A single item's value already includes the bet, so the sum can be taken straight
                // from the amount.
                score += machine->getSingleItemValue(item) * streak.getNumberOfCells();
            }
        }
        const double remaining = c.amount - score;
        EXPECT_GE(remaining, 0.0);
        // Up to three bets may be left over in silence: 5.0 at a bet of 2 is below 6.0. Between
        // three and six bets no streak fits any more, as three of the cheapest items cost 3 x 2 =
        // 6 bets, and the machine has to say so.
        if (remaining <= 3.0 * c.bet) {
            EXPECT_EQ(logCount("Could not break score"), gaveUp);
        } else {
            // It gives up only with less left than three of the cheapest item (2 bets each) are worth.
            EXPECT_TRUE(logged(giveUp(remaining))) << giveUp(remaining);
            // With a bet of 0 the bound would be 0 and the whole 100 is left, so the check applies
            // to real bets.
            if (c.bet > 0.0) {
                EXPECT_LT(remaining, 6.0 * c.bet);
            }
        }
        char actual[64];
        std::snprintf(actual, sizeof actual, "Actual score: %f", score);
        machine->printBreakDownResults();
        EXPECT_TRUE(logged(actual)) << actual;
    }
    machine->resetSpinResultBreakdown();
    for (const auto& streaks : machine->getSpinResultBreakdown()) EXPECT_TRUE(streaks.empty());
    // A streak that costs exactly the amount fits: 3 x 8 = 24 goes into 24.0 but not into 23.9,
    // and a streak worth 0 goes into 0.0.
    const struct {
        int count;
        int value;
        double amount;
        bool fits;
    } streaks[] = {{3, 8, 24.0, true}, {3, 8, 23.9, false}, {6, 0, 0.0, true}};
    for (const auto& s : streaks) {
        EXPECT_EQ(MatchAnyMachine::canMakeAStreakOfElements(s.count, s.value, s.amount), s.fits)
            << s.count << " x " << s.value << " in " << s.amount;
    }
}

TEST_F(MatchAnyMachinePlayTest, ItemsFallIntoTheHolesAndNewOnesFillTheTop) {
    // Column 0 holds 0, 2, 4, 0, 2, 4; rows 4 and 5 explode (row 4 given twice: it falls once).
    // Every new item is a 5 (a draw of 560), which makes no run with the rest.
    RandomSource::setScriptedSequence({560});
    const double before = g_rMyBalance;
    machine->explodeSpecificCells({machine->getCell(4, 0), machine->getCell(4, 0), machine->getCell(5, 0)});
    // The four survivors 0, 2, 4, 0 keep their order and move down two rows, and the two new 5s
    // take rows 0 and 1. The draw of 560 gives a 5 because it lies above the running sum 550 and
    // not above 590.
    const std::vector<int> column = {5, 5, 0, 2, 4, 0};
    for (int row = 0; row < 6; ++row) EXPECT_EQ(machine->getCell(row, 0)->getCellType(), column[row]) << row;
    // The two cells paid 8 and 20 times the bet, once each; the spin went on to its end.
    EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 28.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + 28.0);
    EXPECT_EQ(machine->getEndOfSpinSteps(), (std::vector<std::string>{"pay", "next"}));
    // Nothing to explode ends the spin as a search that found none.
    machine->explodeSpecificCells({});
    // The steps go on adding up within one spin, so a second end brings the two entries to four.
    EXPECT_EQ(machine->getEndOfSpinSteps().size(), 4u);
    EXPECT_FALSE(machine->isExploding());
}

TEST_F(MatchAnyMachinePlayTest, BoardsDealtWithoutWinsHoldNoRunAndNoFeature) {
    struct Case {
        const char* body;
        bool noWins;
    };
    // The fields left out return to their defaults, so wilds are allowed in both cases. With a
    // rate of 1 their absence in the first case can only come from the board being dealt without
    // wins.
    const Case cases[] = {{R"({"non_win_drop_rate":100,"wild_drop_rate":1})", true},
                          {R"({"non_win_drop_rate":0,"wild_drop_rate":1})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        reply(c.body);
        int cascades = 0;
        int wildSpins = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            RandomSource::seed(seed);
            const double balance = g_rMyBalance;
            machine->simulateSpin();
            // A headless spin is over when simulateSpin returns, cascades and payment included, so
            // the counters and the balance below are final.
            ASSERT_FALSE(machine->isSpinInProgress());
            cascades += machine->getCascadesThisSpin();
            wildSpins += machine->getWildsGeneratedThisSpin() ? 1 : 0;
            if (c.noWins) {
                EXPECT_EQ(machine->getCascadesThisSpin(), 0);
                EXPECT_DOUBLE_EQ(g_rMyBalance, balance - 36.0);
                // These are the counts that set off a feature: three bonuses, three scatters or
                // four jackpots. A board without wins has to stay below each of them as well as
                // hold no run.
                EXPECT_LT(machine->getPlacedSpecialItems(MATCH_ITEM_BONUS), 3);
                EXPECT_LT(machine->getPlacedSpecialItems(MATCH_ITEM_SCATTER), 3);
                EXPECT_LT(machine->getPlacedSpecialItems(MATCH_ITEM_JACKPOT), 4);
            }
        }
        EXPECT_EQ(cascades == 0, c.noWins);
        // A wild drop on every free board (one spin in 1), never on one dealt without wins.
        EXPECT_EQ(wildSpins, c.noWins ? 0 : 60);
    }
}

TEST_F(MatchAnyMachinePlayTest, TheEndOfTheSpinSettlesJackpotBonusPaymentThenScatter) {
    struct Case {
        const char* name;
        int jackpots, bonuses, scatters;
        bool eligible;
        std::vector<std::string> steps;
    };
    // Bet index 7 is eligible for the jackpot and 6 is not. The same four jackpots and three
    // bonuses therefore give a jackpot step in the first case and none in the second, while the
    // bonus comes before the payment in both.
    const Case cases[] = {
        {"jackpot, then bonus, then the payment", 4, 3, 0, true, {"jackpot", "bonus", "pay", "next"}},
        {"not eligible: the bonus at once", 4, 3, 0, false, {"bonus", "pay", "next"}},
        {"three jackpots are none", 3, 0, 0, true, {"pay", "next"}},
        {"the scatter after the payment", 0, 0, 3, true, {"pay", "scatter", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A whole spin is played first to start the list of steps afresh; the counts are set after
        // it, since the spin would write its own over them.
        machine->simulateSpin();
        machine->setCollectedSpecialItems(MATCH_ITEM_JACKPOT, c.jackpots);
        machine->setCollectedSpecialItems(MATCH_ITEM_BONUS, c.bonuses);
        machine->setCollectedSpecialItems(MATCH_ITEM_SCATTER, c.scatters);
        machine->setBetIndex(c.eligible ? 7 : 6);
        machine->onNoMoreExplosionsThisSpin();
        std::vector<std::string> steps = machine->getEndOfSpinSteps();
        // The spin's own board ended once before the counts were set.
        ASSERT_GE(steps.size(), 2u);
        // Drops the two entries of the spin's own end, so that what remains comes from the
        // onNoMoreExplosionsThisSpin call above.
        steps.erase(steps.begin(), steps.begin() + 2);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(MatchAnyMachinePlayTest, WhatSideExperiencesPaidIsNotPaidAgain) {
    struct Case {
        int currency;
        double before, after;
    };
    // Of a win of 800 the side experiences have already paid 500, so the end of the spin adds 300.
    // Currency 0 goes to the coins and 2 to the black diamonds, from 50 to 350.
    const Case cases[] = {{0, kBalance, kBalance + 300.0}, {2, 50.0, 350.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        qxtest::putWallet(kBalance, 0, 50);
        machine->setBetCurrency(c.currency);
        // Both setters add to what is there, so the current value is subtracted to land on exactly
        // 800 and 500, whatever the case before left.
        machine->addWinAmountToRoundwin(800.0 - machine->getCurrentWin());
        machine->onSideExperienceAddedAmountDirectlyToBalance(500.0 - machine->getSideExperiencePaid());
        machine->onSpinEnded();
        EXPECT_DOUBLE_EQ(c.currency == 2 ? static_cast<double>(g_rMyBlackDiamonds) : g_rMyBalance, c.after);
    }
}

TEST_F(MatchAnyMachinePlayTest, ASpinThatCannotBePaidTakesNothingAndDealsNothing) {
    // The wallet of 10 is below the total bet of 36 set in SetUp.
    qxtest::putWallet(10.0, 0, 0);
    machine->simulateSpin();
    EXPECT_DOUBLE_EQ(g_rMyBalance, 10.0);
    EXPECT_FALSE(machine->isSpinInProgress());
    EXPECT_NE(machine->getNoMoneyLayer(), nullptr);
    EXPECT_EQ(machine->getCell(0, 1)->getCellType(), 1) << "the board stays";
    // A free spin takes no stake and deals a board.
    machine->onNoMoreCoinsLayerClosed();
    machine->setScatterSpinsLeft(1);
    machine->simulateSpin();
    // The balance moves by the win alone; a stake of 36 would show in the difference.
    EXPECT_DOUBLE_EQ(g_rMyBalance, 10.0 + machine->getCurrentWin());
    EXPECT_EQ(machine->getFreeSpinsRemaining(), 0);
}

TEST_F(MatchAnyMachinePlayTest, PlacesOutsideTheGridHoldNoCell) {
    // One place beyond each edge. Column 6 of row 0 needs its own check, because counted as row
    // times 6 plus column it would be 6, the same as the valid place at row 1, column 0.
    const int places[][2] = {{-1, 0}, {0, -1}, {0, 6}, {6, 0}};
    for (const auto& place : places) EXPECT_EQ(machine->getCellAtRow(place[0], place[1]), nullptr);
    EXPECT_NE(machine->getCellAtRow(5, 5), nullptr);
}

}  // namespace

namespace {

// With the visual mode on, each explosion and each new search waits on the engine's clock; the spin still
// comes to its end and hands the buttons back.
TEST_F(MatchAnyMachinePlayTest, AVisualSpinComesToItsEndOnTheEnginesClock) {
    machine->setVisualMode(true);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        RandomSource::seed(seed);
        machine->simulateSpin();
        // Up to 600 steps of 0.1 s give each spin a minute of engine time; the limit makes a spin
        // that hangs fail the check below instead of blocking the run.
        for (int frame = 0; frame < 600 && machine->isSpinInProgress(); ++frame) advanceSeconds(0.1);
        EXPECT_FALSE(machine->isSpinInProgress()) << seed;
        // Cells emptied by explosions and filled again must have a picture too, not just those of
        // the first deal.
        for (int i = 0; i < 36; ++i) EXPECT_NE(machine->getCell(i / 6, i % 6)->getSprite(), nullptr);
    }
}

}  // namespace
