// The constant-reels machines' strips and the draws that fill their variable positions, on scripted draws:
// the tables (sizes, spot values, totals), the families by theme, the two-stage draw of the variable-reel
// machines with its free-spin symbol, the leprechaun machine's single symbol and the choice sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "machines/reels/ConstantReelsConsts.h"
#include "machines/reels/ConstantReelsTable.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

using Strips = ConstantReelsConsts::ReelStrips;

// The cast turns std::count's signed difference type into the int that the expected counts use.
int countOf(const std::vector<int>& strip, int type) {
    return static_cast<int>(std::count(strip.begin(), strip.end(), type));
}

// The total is what a weighted draw is reduced by, so it also says at which value the draws start
// over.
int sum(const std::vector<int>& weights) {
    return std::accumulate(weights.begin(), weights.end(), 0);
}

// Drops the scripted draws after every case, even one that an ASSERT cut short, so the cases set
// scripts without clearing them.
class ConstantReelsConstsTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        qxtest::GameTest::TearDown();
    }

    // Uses EXPECT because gtest's ASSERT macros return void and cannot stand in a function that
    // returns a value. A null is reported and still handed back, so a caller that must stop checks
    // it again.
    ConstantReelsConsts* make(const std::string& theme) {
        ConstantReelsConsts* consts = ConstantReelsConsts::createWithConstantReelStage(theme);
        EXPECT_NE(consts, nullptr);
        return consts;
    }
};

// Pins each strip set by its lengths, its number of variable positions and a few single symbols,
// so a shifted or shortened table shows up without the whole strips being repeated here.
TEST_F(ConstantReelsConstsTest, TheStripTablesHoldTheirLengthsAndSpotValues) {
    struct Case {
        const char* name;
        const ConstantReelsTable::StripSet* set;
        std::vector<size_t> lengths;
        int variablePositions;
        // Reel index, position, symbol.
        std::vector<std::array<int, 3>> spots;
    };
    // variablePositions is the total over all five reels: the variable-reel set has 359 among its
    // 678 positions, the leprechaun set 41 among 228, and the choice sets none. Reels in the spots
    // count from 0, while the failure messages count from 1.
    const Case cases[] = {
        {"variable reels",
         &ConstantReelsTable::variableReelStrips(),
         {132, 136, 137, 137, 136},
         66 + 66 + 63 + 82 + 82,
         {{0, 31, 17}, {0, 32, 8}, {0, 131, 8}, {1, 32, 15}, {2, 108, 8}, {3, 40, 6}, {4, 135, 4}}},
        {"leprechaun",
         &ConstantReelsTable::leprechaunStrips(),
         {47, 46, 49, 43, 43},
         41,
         {{0, 1, 11}, {0, 20, 17}, {1, 2, 15}, {2, 48, 8}, {3, 5, 17}, {4, 42, 1}}},
        {"choice, ordinary",
         ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_NONE),
         {58, 58, 60, 60, 58},
         0,
         {{0, 0, 8}, {0, 20, 13}, {1, 25, 15}, {2, 59, 8}, {3, 4, 15}, {4, 57, 2}}},
        {"choice, 15 spins",
         ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_15_FREE_SPINS),
         {58, 58, 60, 60, 58},
         0,
         {{0, 0, 4}, {1, 9, 9}, {1, 55, 9}, {4, 1, 15}}},
        {"choice, 10 spins",
         ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_10_FREE_SPINS),
         {58, 58, 60, 60, 58},
         0,
         {{1, 0, 15}, {1, 9, 13}, {1, 55, 13}}},
        {"choice, 5 spins",
         ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_5_FREE_SPINS),
         {58, 58, 60, 60, 58},
         0,
         {{1, 40, 15}, {4, 15, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.set, nullptr);
        int variable = 0;
        for (int reel = 0; reel < 5; ++reel) {
            EXPECT_EQ((*c.set)[reel].size(), c.lengths[reel]) << "reel " << reel + 1;
            variable += countOf((*c.set)[reel], ConstantReelsConsts::kVariableSymbol);
            for (int type : (*c.set)[reel]) {
                // Types 0 to 15 are the ones the 16-entry weight tables can index. 17 marks a
                // position that is still to be filled, and 16 must not occur.
                EXPECT_TRUE((type >= 0 && type <= 15) || type == 17) << type;
            }
        }
        EXPECT_EQ(variable, c.variablePositions);
        for (const auto& spot : c.spots) {
            // Indexed without a bounds check, and a wrong length above does not stop the case, so
            // a spot's position has to be below its reel's length: {0, 131, 8} reads the last of
            // reel 1's 132.
            EXPECT_EQ((*c.set)[spot[0]][spot[1]], spot[2]) << "reel " << spot[0] + 1 << " position " << spot[1];
        }
    }
    // Configurations run from 0 to 3; the values just outside give a null pointer, which callers
    // have to check before dereferencing.
    EXPECT_EQ(ConstantReelsTable::choiceStrips(4), nullptr);
    EXPECT_EQ(ConstantReelsTable::choiceStrips(-1), nullptr);
}

// Derives each smaller set from the next larger one instead of listing it, so an edit to one
// choice strip has to be carried through to the sets built from it.
TEST_F(ConstantReelsConstsTest, FewerChosenSpinsTurnOnesAndThenZerosIntoWilds) {
    const auto& fifteen = *ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_15_FREE_SPINS);
    const auto& ten = *ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_10_FREE_SPINS);
    const auto& five = *ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_5_FREE_SPINS);
    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel + 1);
        std::vector<int> expectedTen = fifteen[reel];
        std::vector<int> expectedFive;
        // Reel 1 is left alone because it carries no wild in any configuration; on the other four
        // every 1 becomes 15.
        if (reel > 0) std::replace(expectedTen.begin(), expectedTen.end(), 1, 15);
        // Reel 2 differs in two more places that the replacement cannot produce: positions 9 and
        // 55 hold 9 with fifteen spins and 13 with ten.
        if (reel == 1) expectedTen[9] = expectedTen[55] = 13;
        EXPECT_EQ(ten[reel], expectedTen);
        // Starts from the ten-spin strip, not the fifteen-spin one, so the five-spin strip keeps
        // the wilds made from ones and the two 13s, and then turns its zeros into wilds as well.
        expectedFive = ten[reel];
        if (reel > 0) std::replace(expectedFive.begin(), expectedFive.end(), 0, 15);
        EXPECT_EQ(five[reel], expectedFive);
    }
    for (int configuration = 0; configuration <= 3; ++configuration) {
        EXPECT_EQ(countOf((*ConstantReelsTable::choiceStrips(configuration))[0], 15), 0) << "reel 1 has no wild";
    }
}

TEST_F(ConstantReelsConstsTest, TheWeightTablesHoldTheirTotals) {
    const std::vector<int> first = ConstantReelsTable::variableSymbolTableWeights();
    ASSERT_EQ(first.size(), 16u);
    // With a total of 10000 a weight reads as hundredths of a percent: 1664 for type 3 is 16.64%,
    // and 479 for type 11 is 4.79%.
    EXPECT_EQ(sum(first), 10000);
    EXPECT_EQ(first[3], 1664);
    EXPECT_EQ(first[11], 479);
    // A weight of 0 means the first stage cannot choose that type, so these five need no
    // second-stage table.
    for (int type : {9, 10, 12, 13, 14}) EXPECT_EQ(first[type], 0) << type;

    const std::vector<int> leprechaun = ConstantReelsTable::leprechaunWeights();
    ASSERT_EQ(leprechaun.size(), 16u);
    // Only types 0 to 9 carry weight here, and together they make up the 45.
    EXPECT_EQ(sum(leprechaun), 45);
    for (int type = 10; type < 16; ++type) EXPECT_EQ(leprechaun[type], 0) << type;

    // The eleven tables the first stage can choose: the 16 types without the five whose weight is
    // 0.
    for (int table : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 15}) {
        for (int reel = 0; reel < 5; ++reel) {
            SCOPED_TRACE(std::to_string(table) + " reel " + std::to_string(reel + 1));
            const std::vector<int> weights = ConstantReelsTable::secondStageWeights(table, reel);
            ASSERT_EQ(weights.size(), 16u);
            // Table 11 puts a single weight of 1 on type 11 for the three middle reels, so
            // whatever is drawn there gives 11. The other weight lists total 1000, tenths of a
            // percent.
            const bool scatterOnly = table == 11 && reel >= 1 && reel <= 3;
            EXPECT_EQ(sum(weights), scatterOnly ? 1 : 1000);
            if (scatterOnly) {
                EXPECT_EQ(weights[11], 1);
            }
            for (int type : {9, 10, 12, 13, 14}) EXPECT_EQ(weights[type], 0);
        }
    }
    // In table 6 the first reel gets symbol 6 in 800 of 1000 draws.
    EXPECT_EQ(ConstantReelsTable::secondStageWeights(6, 0)[6], 800);
    EXPECT_EQ(ConstantReelsTable::secondStageWeights(6, 1)[7], 15);
    EXPECT_EQ(ConstantReelsTable::secondStageWeights(15, 4)[15], 970);
    EXPECT_EQ(ConstantReelsTable::secondStageWeights(11, 0)[15], 347);
    // Table 9 cannot be chosen and reels 5 and -1 do not exist; all three answer with an empty
    // list, from which a weighted draw gives -1.
    EXPECT_TRUE(ConstantReelsTable::secondStageWeights(9, 0).empty());
    EXPECT_TRUE(ConstantReelsTable::secondStageWeights(0, 5).empty());
    EXPECT_TRUE(ConstantReelsTable::secondStageWeights(0, -1).empty());
}

// The draw is taken modulo the total and compared with the running sums. For {0, 2, 0, 3} these
// are 0, 2, 2 and 5: remainders 0 and 1 give index 1, 2 to 4 give index 3, and the entries of
// weight 0 are passed over.
TEST_F(ConstantReelsConstsTest, AWeightedDrawTakesTheFirstIndexTheRemainderPasses) {
    const std::vector<int> weights = {0, 2, 0, 3};
    struct Case {
        uint32_t value;
        int index;
    };
    // The last two values wrap: 5 % 5 is 0 and gives index 1, 9 % 5 is 4 and gives index 3.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 3}, Case{4, 3}, Case{5, 1}, Case{9, 3}}) {
        RandomSource::setScriptedSequence({c.value});
        EXPECT_EQ(ConstantReelsConsts::drawWeightedIndex(weights), c.index) << c.value;
    }
    // This value has to stay unused. A total of 0 must be caught before the modulo, which would
    // divide by zero, and before a draw is spent, which would shift the values for whatever draws
    // next.
    RandomSource::setScriptedSequence({7});
    EXPECT_EQ(ConstantReelsConsts::drawWeightedIndex({}), -1);
    EXPECT_EQ(ConstantReelsConsts::drawWeightedIndex({0, 0}), -1);
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u) << "nothing to draw from draws nothing";
}

// The theme name alone selects the family, and each family answers only for its own kind of odds;
// the getters of the others return empty lists.
TEST_F(ConstantReelsConstsTest, EachThemeLoadsItsFamilysStrips) {
    const std::vector<std::string> variable = {"mighty_zeus", "four_pandas", "purple_magic", "space_adventures",
                                               "romance_of_three_kingdoms"};
    for (const std::string& theme : variable) {
        ConstantReelsConsts* consts = make(theme);
        ASSERT_NE(consts, nullptr);
        EXPECT_EQ(consts->getFamily(), ConstantReelsConsts::Family::VariableReels) << theme;
        const auto& set = ConstantReelsTable::variableReelStrips();
        // The table's set is copied into a Strips value because the two container types cannot be
        // compared directly.
        EXPECT_EQ(consts->getReels(), Strips(set.begin(), set.end())) << theme;
        EXPECT_EQ(consts->getOddsForVariableSymbolTable().size(), 16u);
        EXPECT_TRUE(consts->getOddsForVariableSymbol().empty());
        EXPECT_TRUE(consts->getConstantReels(theme, REEL_CONFIGURATION_NONE).empty());
    }
    // One symbol fills the whole spin here, so this machine has neither a first-stage table nor
    // weights per reel.
    ConstantReelsConsts* leprechaun = make("lucky_leprechauns");
    const auto& leprechaunSet = ConstantReelsTable::leprechaunStrips();
    EXPECT_EQ(leprechaun->getReels(), Strips(leprechaunSet.begin(), leprechaunSet.end()));
    EXPECT_TRUE(leprechaun->getOddsForVariableSymbolTable().empty());
    EXPECT_TRUE(leprechaun->getOddsForSymbolTableArray(0, 0).empty());

    // These two machines start on the ordinary set and can be asked for any of the four
    // configurations.
    for (const char* theme : {"three_dragons", "phoenix_synergy"}) {
        ConstantReelsConsts* choice = make(theme);
        const auto& none = *ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_NONE);
        EXPECT_EQ(choice->getReels(), Strips(none.begin(), none.end())) << theme;
        for (int configuration = 0; configuration <= 3; ++configuration) {
            const auto& set = *ConstantReelsTable::choiceStrips(configuration);
            EXPECT_EQ(choice->getConstantReels(theme, configuration), Strips(set.begin(), set.end()));
        }
        // The null set for configuration 4 reaches the caller as an empty list.
        EXPECT_TRUE(choice->getConstantReels(theme, 4).empty());
        // Changes the strips the machine itself holds, so getReels() follows the chosen
        // configuration from here on.
        choice->setNewConstantReelsForReelConfiguration(REEL_CONFIGURATION_10_FREE_SPINS);
        const auto& ten = *ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_10_FREE_SPINS);
        EXPECT_EQ(choice->getReels(), Strips(ten.begin(), ten.end()));
        RandomSource::setScriptedSequence({3});
        // The choice strips have no variable positions, so they come back unchanged and the
        // scripted 3 is left undrawn.
        EXPECT_EQ(choice->getConstantReelsAndReplaceVariableSymbol(false), choice->getReels()) << "nothing to fill";
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    }

    // An unknown theme still gives an object, not null: its family is None, its lists are empty,
    // and both choosers fall back to symbol 0.
    ConstantReelsConsts* other = make("casino");
    EXPECT_EQ(other->getFamily(), ConstantReelsConsts::Family::None);
    EXPECT_TRUE(other->getReels().empty());
    EXPECT_TRUE(other->getOddsForVariableSymbolTable().empty());
    EXPECT_TRUE(other->getOddsForSymbolTableArray(0, 0).empty());
    EXPECT_TRUE(other->getOddsForVariableSymbol().empty());
    EXPECT_EQ(other->chooseRandomSymbolToReplaceVariable(), 0);
    EXPECT_EQ(other->chooseRandomSymbolToReplaceVariableWithReel(2, false), 0);
    EXPECT_TRUE(other->getConstantReelsAndReplaceVariableSymbol(false).empty());
}

TEST_F(ConstantReelsConstsTest, TheFirstStageChoosesTheTableSymbolByItsWeights) {
    ConstantReelsConsts* consts = make("mighty_zeus");
    struct Case {
        uint32_t value;
        int table;
    };
    // The values sit on the edges of the running sums. Type 0 weighs 1336 and so takes 0 to 1335;
    // type 11 takes the 479 values from 9503 to 9981; type 15 takes the last 18. 10000 and 19503
    // wrap to 0 and 9503.
    const Case cases[] = {{0, 0},     {1335, 0},  {1336, 1},  {4952, 3},  {4953, 4},  {9502, 8},
                          {9503, 11}, {9981, 11}, {9982, 15}, {9999, 15}, {10000, 0}, {19503, 11}};
    for (const Case& c : cases) {
        RandomSource::setScriptedSequence({c.value});
        consts->choosesSymbolTable();
        EXPECT_EQ(consts->getChosenSymbolTable(), c.table) << c.value;
    }
}

// Six draws make an ordinary spin: the first picks the table, then each reel from the left takes
// one, and that one symbol goes into all of the reel's variable positions.
TEST_F(ConstantReelsConstsTest, TheScatterTableFillsTheMiddleReelsWithScatters) {
    ConstantReelsConsts* consts = make("four_pandas");
    // Table 11; reel 1 draws 40 (the first 193 weigh type 0), the middle reels their single weight, reel 5
    // draws 999 (its last weight, the wild).
    RandomSource::setScriptedSequence({9503, 40, 0, 0, 0, 999});
    const Strips spin = consts->getConstantReelsAndReplaceVariableSymbol(false);
    EXPECT_EQ(consts->getChosenSymbolTable(), 11);
    const auto& set = ConstantReelsTable::variableReelStrips();
    const int replacement[5] = {0, 11, 11, 11, 15};
    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel + 1);
        // An ASSERT because the loop below indexes both strips by the same position.
        ASSERT_EQ(spin[reel].size(), set[reel].size());
        EXPECT_EQ(countOf(spin[reel], 17), 0);
        for (size_t i = 0; i < set[reel].size(); ++i) {
            // Checks the fixed positions too: a symbol that is not 17 must come through the
            // filling untouched.
            EXPECT_EQ(spin[reel][i], set[reel][i] == 17 ? replacement[reel] : set[reel][i]) << i;
        }
    }
    // If the fill were written into the machine's own strips, the next spin would find nothing
    // left to replace.
    EXPECT_EQ(countOf(consts->getReels()[1], 17), 66) << "the strips keep their variable positions";
}

TEST_F(ConstantReelsConstsTest, AFreeSpinRunRepeatsOneSymbolUntilAnOrdinarySpin) {
    ConstantReelsConsts* consts = make("purple_magic");
    // Finds the first 17 of each unfilled strip and reads the spin at that place, giving one
    // symbol per reel. It needs a 17 on every reel, which this set has.
    const auto filledWith = [](const Strips& spin) {
        std::vector<int> symbols;
        const auto& set = ConstantReelsTable::variableReelStrips();
        for (int reel = 0; reel < 5; ++reel)
            symbols.push_back(spin[reel][std::find(set[reel].begin(), set[reel].end(), 17) - set[reel].begin()]);
        return symbols;
    };
    // The run's symbol: the draw AND 3.
    RandomSource::setScriptedSequence({6});
    // 6 AND 3 is 2, on all five reels.
    EXPECT_EQ(filledWith(consts->getConstantReelsAndReplaceVariableSymbol(true)), std::vector<int>(5, 2));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u) << "one draw for all five reels, no second stage";
    // A fresh draw of 1 would give symbol 1. The 2 that comes back, with no draw counted, shows
    // that the run's symbol was remembered. The draw count starts over with each new script.
    RandomSource::setScriptedSequence({1});
    EXPECT_EQ(filledWith(consts->getConstantReelsAndReplaceVariableSymbol(true)), std::vector<int>(5, 2));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u) << "the run's later spins draw nothing";

    // An ordinary spin (table 0, each reel's first weight) ends the run's symbol.
    RandomSource::setScriptedSequence({0});
    EXPECT_EQ(filledWith(consts->getConstantReelsAndReplaceVariableSymbol(false)), std::vector<int>(5, 0));
    // With the flag cleared, the next free spin has to draw its own symbol: 7 AND 3 gives 3.
    EXPECT_FALSE(consts->isFreeSpinSymbolChosen());
    RandomSource::setScriptedSequence({7});
    EXPECT_EQ(filledWith(consts->getConstantReelsAndReplaceVariableSymbol(true)), std::vector<int>(5, 3));
    EXPECT_EQ(consts->getSymbolForFreeSpin(), 3);
    // Ends the run without a spin in between. The remembered 3 is gone, and the draw of 4 gives 4
    // AND 3, which is 0.
    consts->setFreeSpin(false);
    RandomSource::setScriptedSequence({4});
    EXPECT_EQ(consts->getSymbolForFreeSpin(), 0);
}

TEST_F(ConstantReelsConstsTest, TheLeprechaunMachineFillsEveryVariablePositionWithOneSymbol) {
    ConstantReelsConsts* consts = make("lucky_leprechauns");
    // Cumulative weights 3, 8, 12, 16, 20, 25, 31, 37, 39, 45 for types 0 to 9.
    struct Case {
        uint32_t value;
        int symbol;
    };
    // Both sides of several edges: type 5 covers 20 to 24, so 24 gives 5 and 25 gives 6; type 9
    // covers 39 to 44, and 45 wraps to 0.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {24, 5}, {25, 6}, {38, 8}, {39, 9}, {44, 9}, {45, 0}};
    const auto& set = ConstantReelsTable::leprechaunStrips();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        RandomSource::setScriptedSequence({c.value});
        // Even values run as free spins and odd ones as ordinary spins. The second case is a free
        // spin straight after another and still draws once, so no symbol is carried over as in the
        // variable-reel machines.
        const Strips spin = consts->getConstantReelsAndReplaceVariableSymbol(c.value % 2 == 0);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u) << "one draw for the whole spin, free or not";
        int filled = 0;
        for (int reel = 0; reel < 5; ++reel) {
            for (size_t i = 0; i < set[reel].size(); ++i) {
                if (set[reel][i] != 17) continue;
                EXPECT_EQ(spin[reel][i], c.symbol);
                ++filled;
            }
        }
        // Makes sure the loop compared all the variable positions and did not pass by finding
        // none.
        EXPECT_EQ(filled, 41);
    }
}

// Guards the strips as a shared source: neither spin may leave its fill behind in them or in the
// other's result.
TEST_F(ConstantReelsConstsTest, TwoSpinsDrawTheirOwnFillsFromTheSameStrips) {
    ConstantReelsConsts* consts = make("space_adventures");
    const Strips before = consts->getReels();
    // The first zero picks table 0, and the other five take the first weight on each reel, which
    // is type 0.
    RandomSource::setScriptedSequence({0, 0, 0, 0, 0, 0});
    const Strips first = consts->getConstantReelsAndReplaceVariableSymbol(false);
    // Table 1, reel 1's second weight.
    RandomSource::setScriptedSequence({1336, 5, 5, 5, 5, 5});
    const Strips second = consts->getConstantReelsAndReplaceVariableSymbol(false);
    // Reel 1 opens with a variable position, so this one place shows each spin's own fill, and the
    // first result still holds its 0 after the second spin.
    EXPECT_EQ(first[0][0], 0);
    EXPECT_EQ(second[0][0], 1);
    EXPECT_EQ(consts->getReels(), before);
}

}  // namespace
