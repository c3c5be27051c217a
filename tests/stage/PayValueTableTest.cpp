// The pay tables by odds type: every table's size and sum against the pay sheets (a mistyped cell moves
// the sum), spot values, the currency and theme choices, the retro table, the cases without a table, the
// ranges, and the mini jackpot's three-of-a-kind share on the open machine.

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/SymbolType.h"
#include "stage/OddsType.h"
#include "stage/PayValueTable.h"
#include "stage/RotatingEventsService.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// Clears the rotating events on both sides of each test. The service is shared by the whole
// process, and a mini jackpot left in it would change what three jackpot symbols pay in a later
// test.
class PayValueTableTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RotatingEventsService::sharedRotatingEventsService()->clearEvents();
    }
    void TearDown() override {
        RotatingEventsService::sharedRotatingEventsService()->clearEvents();
        GameTest::TearDown();
    }

    // Adds the float cells in a double, which keeps the rounding of a long sum small. Cells such
    // as 0.01 have no exact float value, so callers compare with a tolerance.
    static double sum(const PayValueTable::Rows& rows) {
        double total = 0.0;
        for (const auto& row : rows) {
            for (float value : row) total += value;
        }
        return total;
    }

private:
};

// One pay table with the choices that lead to it. A sum catches a single mistyped cell but not two
// cells that changed places; the spot values below check some cells by position.
struct TableCase {
    // Odds types that share one table. The first is summed, the others must return the very same
    // rows.
    std::vector<int> oddsTypes;
    int currency;
    // Tells tables apart within one odds type: type 10 gives 14652 for "lucky_leprechauns" and
    // 1790 for "three_dragons".
    std::string tag;
    double total;  // every cell of the pay sheet's row, the shared special rows included
};

TEST_F(PayValueTableTest, EveryTableMatchesThePaySheetsBySum) {
    const std::vector<TableCase> cases = {
        {{0, 21, 22, 28, 32}, CURRENCY_COINS, "", 6705.51},
        {{1}, CURRENCY_COINS, "", 2790.51},
        {{2, 30}, CURRENCY_COINS, "", 5440.51},
        {{3}, CURRENCY_COINS, "", 5192.51},
        {{4}, CURRENCY_COINS, "", 5742.51},
        {{5}, CURRENCY_COINS, "", 3595.51},
        {{6}, CURRENCY_COINS, "", 5465.51},
        {{7}, CURRENCY_COINS, "", 6063.51},
        {{9}, CURRENCY_COINS, "", 1526.51},
        {{9}, CURRENCY_GEMS, "", 7941.51},
        {{10}, CURRENCY_COINS, "mighty_zeus", 1615.0},
        {{10}, CURRENCY_COINS, "four_pandas", 1615.0},
        {{10}, CURRENCY_COINS, "purple_magic", 1615.0},
        {{10}, CURRENCY_COINS, "space_adventures", 1615.0},
        {{10}, CURRENCY_COINS, "romance_of_three_kingdoms", 1615.0},
        {{10}, CURRENCY_COINS, "lucky_leprechauns", 14652.0},
        {{10}, CURRENCY_COINS, "three_dragons", 1790.0},
        {{10}, CURRENCY_BLACK_DIAMONDS, "phoenix_synergy", 1095.0},
        {{13}, CURRENCY_COINS, "", 37094.51},
        {{15}, CURRENCY_COINS, "", 5654.0},
        {{16}, CURRENCY_COINS, "", 2610.51},
        {{17}, CURRENCY_COINS, "", 3950.51},
        {{18}, CURRENCY_COINS, "", 2105.51},
        {{19, 23}, CURRENCY_COINS, "", 5642.0},
        {{20}, CURRENCY_COINS, "", 6755.51},
        {{24}, CURRENCY_COINS, "", 89053.51},
        {{25}, CURRENCY_COINS, "", 265333.51},
        {{26}, CURRENCY_COINS, "", 53313.51},
        {{27, 34, 36}, CURRENCY_COINS, "", 7596.51},
        {{29}, CURRENCY_COINS, "", 3539.0},
        {{31}, CURRENCY_COINS, "", 1531.51},
        {{33}, CURRENCY_COINS, "", 5804.0},
        {{35}, CURRENCY_COINS, "", 1545.51},
        {{37}, CURRENCY_COINS, "", 3402.0},
    };
    // The list has 34 entries. The five of odds type 10 that total 1615 count as one table, which
    // leaves 30. A new table needs a new count here as well as its own entry.
    EXPECT_EQ(PayValueTable::tableCount(), 30);
    for (const TableCase& c : cases) {
        const PayValueTable::Rows* first = PayValueTable::rowsFor(c.oddsTypes.front(), c.currency, c.tag);
        // Stops the test on a missing table, since the rows are dereferenced next.
        ASSERT_NE(first, nullptr) << "odds type " << c.oddsTypes.front() << " " << c.tag;
        EXPECT_NEAR(sum(*first), c.total, 1e-3) << "odds type " << c.oddsTypes.front() << " " << c.tag;
        for (int oddsType : c.oddsTypes) {
            // Compares pointers, not contents: an equal copy of the table would fail.
            EXPECT_EQ(PayValueTable::rowsFor(oddsType, c.currency, c.tag), first) << "odds type " << oddsType;
        }
        // The one-of-a-kind column and the unused row 10 are 0 in every table.
        for (int row = 0; row < PayValueTable::ROW_COUNT; ++row) EXPECT_EQ((*first)[row][4], 0.f);
        for (float value : (*first)[10]) EXPECT_EQ(value, 0.f);
    }
}

// One lookup and its expected pay. The row comes from position for a normal symbol and from type
// for a special one; matchIndex picks the column, from 0 for five of a kind to 4 for one.
struct ValueCase {
    int oddsType;
    int currency;
    std::string tag;
    int type;
    int position;
    int matchIndex;
    float expected;
};

TEST_F(PayValueTableTest, SpotValuesAndChoices) {
    // The same cell of the respin odds shows the choice by currency: 35 in gems, 5 in coins, 0 in
    // black diamonds. In the retro cases both numbers have to be within the first six symbols:
    // type 6 at position 5 pays 3, while type 7 at position 5 and type 1 at position 6 pay
    // nothing.
    const std::vector<ValueCase> cases = {
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", NORMAL_SYMBOL1, 0, 0, 1200.f},
        {ODDS_TYPE_UNDERWATER_MYSTERY, CURRENCY_BLACK_DIAMONDS, "", NORMAL_SYMBOL1, 0, 0, 70.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", WILD_SYMBOL, 15, 2, 150.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", JACKPOT_SYMBOL, 13, 1, 0.5f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", JACKPOT_SYMBOL, 13, 2, 0.01f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", MYSTERYBOX_SYMBOL, 14, 0, 400.f},
        // A normal symbol pays by its place in the machine's table, not by its type.
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", NORMAL_SYMBOL9, 3, 0, 200.f},
        // A special symbol pays by its type, wherever it sits in the table.
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", WILD_SYMBOL, 4, 0, 1500.f},
        {ODDS_TYPE_RESPIN, CURRENCY_GEMS, "", NORMAL_SYMBOL3, 2, 2, 35.f},
        {ODDS_TYPE_RESPIN, CURRENCY_COINS, "", NORMAL_SYMBOL3, 2, 2, 5.f},
        {ODDS_TYPE_RESPIN, CURRENCY_BLACK_DIAMONDS, "", NORMAL_SYMBOL3, 2, 2, 0.f},
        {ODDS_TYPE_CONSTANT_REELS, CURRENCY_COINS, "three_dragons", WILD_SYMBOL, 15, 0, 0.f},
        {ODDS_TYPE_CONSTANT_REELS, CURRENCY_COINS, "three_dragons", JACKPOT_SYMBOL, 13, 0, 25.f},
        {ODDS_TYPE_CONSTANT_REELS, CURRENCY_COINS, "lucky_leprechauns", SCATTER_SYMBOL, 11, 0, 9000.f},
        {ODDS_TYPE_CONSTANT_REELS, CURRENCY_COINS, "mighty_zeus", NORMAL_SYMBOL10, 9, 0, 0.f},
        {ODDS_TYPE_LATINO_CHRISTMAS2016, CURRENCY_COINS, "", BONUS_SYMBOL, 12, 0, 5.f},
        {ODDS_TYPE_LATINO_CHRISTMAS2016, CURRENCY_COINS, "", JACKPOT_SYMBOL, 13, 0, 0.f},
        {ODDS_TYPE_AZTEC_HIDDEN_FOREST, CURRENCY_GEMS, "", WILD_SYMBOL, 15, 0, 60000.f},
        {ODDS_TYPE_REEL_SWEET, CURRENCY_GEMS, "", NORMAL_SYMBOL1, 0, 3, 450.f},
        // The retro machine: three, two and one of a kind from its own table; nothing else pays.
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", NORMAL_SYMBOL1, 0, 2, 200.f},
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", NORMAL_SYMBOL1, 0, 3, 0.f},
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", NORMAL_SYMBOL1, 0, 4, 0.f},
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", NORMAL_SYMBOL1, 0, 0, 0.f},
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", NORMAL_SYMBOL6, 5, 2, 3.f},
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", NORMAL_SYMBOL7, 5, 2, 0.f},
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", NORMAL_SYMBOL1, 6, 2, 0.f},
        {ODDS_TYPE_RETRO, CURRENCY_COINS, "", WILD_SYMBOL, 15, 2, 0.f},
        // Out of range: no row, no match index, no kind of symbol.
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", NORMAL_SYMBOL1, 0, 5, 0.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", NORMAL_SYMBOL1, 0, -1, 0.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", NORMAL_SYMBOL1, 16, 0, 0.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", NORMAL_SYMBOL1, -1, 0, 0.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", RANDOM_SYMBOL, 0, 0, 0.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", 16, 0, 0, 0.f},
        {ODDS_TYPE_DEFAULT, CURRENCY_COINS, "", -1, 0, 0, 0.f},
    };
    for (const ValueCase& c : cases) {
        // Currency and tag are passed in, so no machine has to be open for this lookup.
        EXPECT_FLOAT_EQ(PayValueTable::compiledValue(c.oddsType, c.currency, c.tag, c.type, c.position, c.matchIndex),
                        c.expected)
            << "odds type " << c.oddsType << " currency " << c.currency << " " << c.tag << " type " << c.type
            << " position " << c.position << " match " << c.matchIndex;
    }
}

TEST_F(PayValueTableTest, RunLengthToMatchIndex) {
    // From one to five symbols the index is 5 minus the run, so three give 5 - 3 = 2. Any other
    // length tried, 0, 6 or -1, falls to index 4, the column that is 0 in every table, so a bad
    // run pays nothing and never reads outside the row.
    const std::vector<std::pair<int, int>> cases = {{5, 0}, {4, 1}, {3, 2}, {2, 3}, {1, 4}, {0, 4}, {6, 4}, {-1, 4}};
    for (const auto& [symbols, index] : cases) EXPECT_EQ(PayValueTable::matchIndexForRun(symbols), index) << symbols;
}

TEST_F(PayValueTableTest, OddsTypesWithoutATablePayNothing) {
    struct NoTable {
        int oddsType;
        std::string tag;
    };
    // Constant reels have tables just for certain tags, so "casino" and the empty tag find none.
    // ODDS_TYPE_COUNT and -1 try the two ends of the range.
    const std::vector<NoTable> cases = {
        {ODDS_TYPE_PROGRESSIVE_JACKPOT, ""},
        {ODDS_TYPE_FACTION_COMBAT, ""},
        {ODDS_TYPE_RAINBOW_JACKPOT, ""},
        {ODDS_TYPE_CONSTANT_REELS, "casino"},
        {ODDS_TYPE_CONSTANT_REELS, ""},
        {ODDS_TYPE_COUNT, ""},
        {-1, ""},
    };
    for (const NoTable& c : cases) {
        EXPECT_EQ(PayValueTable::rowsFor(c.oddsType, CURRENCY_COINS, c.tag), nullptr) << c.oddsType << c.tag;
        // Normal and special symbols both take part. The type doubles as the position, so normal
        // symbols ask for their own row too; 10 is left out, as that row is unused.
        for (int type : {0, 5, 9, 11, 12, 13, 14, 15}) {
            for (int match = 0; match < PayValueTable::MATCH_INDEX_COUNT; ++match) {
                EXPECT_EQ(PayValueTable::compiledValue(c.oddsType, CURRENCY_COINS, c.tag, type, type, match), 0.f);
            }
        }
    }
    // Retro has no rows here although compiledValue pays 200 for three of its first symbol: its
    // table is kept apart. A null result from rowsFor therefore does not prove that an odds type
    // pays nothing.
    EXPECT_EQ(PayValueTable::rowsFor(ODDS_TYPE_RETRO, CURRENCY_COINS, ""), nullptr);
}

// matchingValue takes no currency or tag: it finds both through g_sCurrentTheme, so the same call
// gives 35, 5 or 0 as the open machine changes.
TEST_F(PayValueTableTest, OpenMachineChoosesCurrencyAndTag) {
    g_sCurrentTheme = "reel_sweet";  // a gem machine
    // A precondition: if this tag moved to another currency, the expected 35 below would no longer
    // be the right number.
    ASSERT_EQ(AppSettings::getCurrencyBetForTheme(g_sCurrentTheme), CURRENCY_GEMS);
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_RESPIN, NORMAL_SYMBOL3, 2, 2), 35.f);
    g_sCurrentTheme = "casino";
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_RESPIN, NORMAL_SYMBOL3, 2, 2), 5.f);
    g_sCurrentTheme = "winner";  // a black-diamond machine
    ASSERT_EQ(AppSettings::getCurrencyBetForTheme(g_sCurrentTheme), CURRENCY_BLACK_DIAMONDS);
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_RESPIN, NORMAL_SYMBOL3, 2, 2), 0.f);
    g_sCurrentTheme = "three_dragons";
    // Here the tag itself chooses the table, as constant reels have one for this machine.
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_CONSTANT_REELS, JACKPOT_SYMBOL, 13, 0), 25.f);
}

// Follows the order of the choice: the event's share comes first, for three jackpot symbols on the
// event's machine, and the table answers in all the other cases checked.
TEST_F(PayValueTableTest, MiniJackpotMachinePaysTheEventShareForThreeJackpots) {
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    events->setMiniJackpot("casino", 0.25);
    g_sCurrentTheme = "casino";
    // The event's 0.25 replaces the table's 0.01.
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, JACKPOT_SYMBOL, 13, 2), 0.25f);
    // Four and five of a kind keep the table's share; other symbols are untouched.
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, JACKPOT_SYMBOL, 13, 1), 0.5f);
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, JACKPOT_SYMBOL, 13, 0), 1.f);
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, WILD_SYMBOL, 15, 2), 150.f);
    // Whatever the odds type, even one without a table.
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_FACTION_COMBAT, JACKPOT_SYMBOL, 13, 2), 0.25f);
    // Four of a kind gets no event share, and these odds have no table to fall back on, so it pays
    // 0.
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_FACTION_COMBAT, JACKPOT_SYMBOL, 13, 1), 0.f);
    // Another machine pays its table.
    g_sCurrentTheme = "retro";
    // The event is still set for "casino" and the odds type is the same as before, so the current
    // tag alone turns the share off.
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, JACKPOT_SYMBOL, 13, 2), 0.01f);
    // No event machine: an empty current tag does not count as the event's empty tag.
    events->clearEvents();
    // With the events cleared, both tags are empty and would compare equal. The match needs a
    // check for an empty tag as well, or every screen without a machine would pay the event's
    // share.
    g_sCurrentTheme = "";
    EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, JACKPOT_SYMBOL, 13, 2), 0.01f);
}

TEST_F(PayValueTableTest, BadMiniJackpotPercentKeepsTheEventOff) {
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    g_sCurrentTheme = "casino";
    // NaN is false in every ordered comparison, so a plain test for a negative value would let it
    // through; infinity is not negative either. Each needs a test for a finite number.
    for (double bad : {-0.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        events->setMiniJackpot("casino", bad);
        // A bad share leaves the whole event off: the tag stays empty, so no machine counts as the
        // event's.
        EXPECT_EQ(events->getMiniJackpotThemeTag(), "");
        // With the event off, three jackpots pay the table's 0.01, not a bad or zero share.
        EXPECT_FLOAT_EQ(PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, JACKPOT_SYMBOL, 13, 2), 0.01f);
    }
    // The refusal must leave a trace in the log, since the call itself reports nothing here.
    EXPECT_TRUE(logged("RotatingEventsService::setMiniJackpot"));
}

}  // namespace
