// The evaluation of fixed grids: one table of grids run through the stage's own path (processMatchingSymbols
// then repeatWinRemove, on the "casino" definition whose lines 1, 2, 3 are the middle, top and bottom rows),
// the one-win-per-line rule on win lists a grid cannot make, the evaluator's special cells and bad input;
// then pricing and payment per currency, the mystery prize, jackpot eligibility and the win tiers at their
// boundaries.

#include <array>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "stage/EvaluationStage.h"
#include "stage/LineSystemInfo.h"
#include "stage/PaylineEvaluator.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using stagetest::EvaluationStage;

// One row of the grid table. A row is played by GridTableThroughTheStage, which turns the middle
// fields into stage settings and compares the two texts with EvaluationStage::wins() at two
// moments: after the evaluation and after the removal of repeated line wins. An empty text stands
// for an empty win list.
struct GridCase {
    const char* name;
    const char* grid;
    int lines;
    // The wild's nMatch. A larger nMatch lets a shorter run pay: type 0 has 4 and pays from two,
    // type 3 has 3 and pays from three, the jackpot has 2 and pays from four. So with 3 here, the
    // two wilds of WW345 make no run of their own and count for the 3 that follows.
    int wildMatch;
    // Becomes bet index 7 or 6 in coins, the two sides of the jackpot's lower limit.
    bool jackpotEligible;
    // The list as processMatchingSymbols leaves it: specials first, then line wins, a wild run
    // ahead of the symbol run of the same line. Specials carry line number 1 even when no line is
    // played, so "@1" alone does not mark a win of payline 1.
    const char* wins;
    // After repeatWinRemove.
    const char* kept;
};

// Pays of the test table: 3 of the wild 16, 4 of type t 10 x (t + 1), 3 of type t t + 1.
const GridCase kGridCases[] = {
    {"wilds below their minimum lead the symbol", "01234|WW345|56789", 1, 3, false, "3x3@1", "3x3@1"},
    {"leading wilds: a wild run and a longer symbol run", "01234|WWW45|56789", 1, 4, false, "15x3@1w 4x4@1", "4x4@1"},
    {"a wild run that pays more than the symbol run stays", "01234|WWW05|56789", 1, 4, false, "15x3@1w 0x4@1",
     "15x3@1w"},
    {"repeats on three lines, each settled on its own line", "WWW12|WWW45|WWW05", 3, 4, false,
     "15x3@1w 4x4@1 15x3@2w 1x4@2 15x3@3w 0x4@3", "4x4@1 1x4@2 15x3@3w"},
    {"specials before the repeated line wins stay", "S0S23|WWW45|8901S", 1, 4, false, "11x3@1 15x3@1w 4x4@1",
     "11x3@1 4x4@1"},
    {"five wilds pay as five of the wild", "01234|WWWWW|56789", 1, 4, false, "15x5@1", "15x5@1"},
    {"a line starting with a scatter pays nothing", "01234|S3333|56789", 1, 4, false, "", ""},
    {"wilds then a special symbol pay nothing", "01234|WWS33|56789", 1, 4, false, "", ""},
    {"five of a kind", "01234|33333|56789", 1, 4, false, "3x5@1", "3x5@1"},
    {"wilds substitute inside the run", "01234|3W3W3|56789", 1, 4, false, "3x5@1", "3x5@1"},
    {"a trailing wild completes five", "01234|4444W|56789", 1, 4, false, "4x5@1", "4x5@1"},
    {"one leading wild is no wild run", "01234|W3W45|56789", 1, 4, false, "3x3@1", "3x3@1"},
    {"two of a kind pays where the symbol pays from two", "01234|00123|56789", 1, 4, false, "0x2@1", "0x2@1"},
    {"two of a kind below the minimum", "01234|33456|56789", 1, 4, false, "", ""},
    {"a special symbol ends the run", "01234|333S3|56789", 1, 4, false, "3x3@1", "3x3@1"},
    {"top and bottom lines when three are played", "33312|45678|W6601", 3, 4, false, "3x3@2 6x3@3", "3x3@2 6x3@3"},
    {"unplayed lines do not pay", "33312|45678|W6601", 1, 4, false, "", ""},
    {"three scatters anywhere", "S0123|45S67|8901S", 0, 4, false, "11x3@1", "11x3@1"},
    {"four scatters", "S0S23|45S67|8901S", 0, 4, false, "11x4@1", "11x4@1"},
    {"five scatters", "S0S23|45S67|89S1S", 0, 4, false, "11x5@1", "11x5@1"},
    {"two scatters are no scatter win", "S0123|45667|8901S", 0, 4, false, "", ""},
    {"specials in table order, then the lines", "SBM01|333SB|SBMM4", 1, 4, false, "11x3@1 12x3@1 14x3@1 3x3@1",
     "11x3@1 12x3@1 14x3@1 3x3@1"},
    // The jackpot symbol's nMatch is 2: it pays from four.
    {"four jackpot symbols at an eligible bet", "J0J23|45J67|89J12", 0, 4, true, "13x4@1", "13x4@1"},
    {"three jackpot symbols are not enough", "J0J23|45J67|89012", 0, 4, true, "", ""},
    {"jackpot symbols at an ineligible bet", "J0J23|45J67|89J12", 0, 4, false, "", ""},
};

// The table of the stage's test symbols (index = type), for the evaluator alone.
std::vector<EvaluatedSymbol> testTable(int wildMatch) {
    // The entry's position equals its type here, so a grid made by gridTypes, which holds types,
    // can be handed to the evaluator as table indices.
    std::vector<EvaluatedSymbol> table(16);
    for (int type = 0; type < 16; ++type) {
        table[type].type = type;
        table[type].match = type == WILD_SYMBOL ? wildMatch : stagetest::defaultMatch(type);
        for (int k = 0; k < 4; ++k) table[type].score[k] = stagetest::testScore(type, k);
        // The jackpot behaviour is a flag of the entry rather than a fixed type, so it has to be
        // set for the jackpot cells to be counted.
        table[type].behavesLikeJackpot = type == JACKPOT_SYMBOL;
    }
    return table;
}

// Writes evaluator wins in the same form as EvaluationStage::wins(). The type is looked up through
// symbolIdx, so two table entries of the same type give the same text; a test that must tell them
// apart has to compare symbolIdx as well.
std::string winsText(const PaylineEvaluator& evaluator, const std::vector<GridWin>& wins) {
    std::string text;
    for (const GridWin& win : wins) {
        if (!text.empty()) text += ' ';
        text += std::to_string(evaluator.symbols()[win.symbolIdx].type) + "x" + std::to_string(win.matchNum) + "@" +
                std::to_string(win.lineIdx) + (win.wildRun ? "w" : "");
    }
    return text;
}

// Cells are numbered from 0 at the top left, row by row: in this grid the scatters stand in cells
// 0, 7 and 14 and the jackpots in 5 and 10. The lists must come in rising cell order.
TEST(PaylineEvaluatorTest, SpecialCellsByKindInCellOrder) {
    PaylineEvaluator evaluator;
    evaluator.setSymbols(testTable(4));
    const std::vector<int> grid = stagetest::gridTypes("S0M23|J5S67|JBM1S");
    PaylineEvaluator::SpecialCells specials;
    evaluator.countSpecials(grid.data(), true, specials);
    // Indexed by kind, so the order of these lists must follow the evaluator's kinds: mystery box,
    // scatter, bonus, jackpot. A change in the order of the kinds has to be made here too.
    const std::vector<int> expected[PaylineEvaluator::KIND_COUNT] = {{2, 12}, {0, 7, 14}, {11}, {5, 10}};
    for (int kind = 0; kind < PaylineEvaluator::KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        // An assertion rather than an expectation, because the loop below runs to the counted
        // number and would read past the expected list if the count were too high.
        ASSERT_EQ(specials.count[kind], static_cast<int>(expected[kind].size()));
        for (int k = 0; k < specials.count[kind]; ++k) EXPECT_EQ(specials.cells[kind][k], expected[kind][k]);
    }
    // The same result object is passed again on purpose: the counts must start afresh in each
    // call, otherwise the scatters would now stand at 6 instead of 3.
    evaluator.countSpecials(grid.data(), false, specials);
    EXPECT_EQ(specials.count[PaylineEvaluator::KIND_JACKPOT], 0) << "not counted at an ineligible bet";
    EXPECT_EQ(specials.count[PaylineEvaluator::KIND_SCATTER], 3);
}

TEST(PaylineEvaluatorTest, ScoreIndexAndBadInput) {
    // Pairs of run length and score index. Five of a kind is index 0 and two of a kind index 3;
    // shorter runs give 4, one past the four scores of an entry, and lengths above five are held
    // at index 0.
    const int expected[][2] = {{0, 4}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {9, 0}, {15, 0}};
    for (const auto& e : expected) EXPECT_EQ(PaylineEvaluator::scoreIndex(e[0]), e[1]) << e[0];
    // A payline off the grid never pays and keeps the line numbers of those after it; a grid cell outside the
    // table counts as no symbol.
    PaylineEvaluator evaluator;
    evaluator.setSymbols(testTable(4));
    // Payline cells are numbered from 1 to 15, unlike grid cells, which start at 0. Entry 16 is
    // therefore one past the grid, and {6, 7, 8, 9, 10} is the middle row, grid cells 5 to 9.
    evaluator.setPaylines({{6, 7, 8, 9, 16}, {6, 7, 8, 9, 10}});
    std::vector<int> grid = stagetest::gridTypes("01234|33333|56789");
    std::vector<GridWin> wins;
    // Asks for five lines where two are set, so the played count may exceed the paylines. The
    // valid line still reports as number 2, not 1, although the one before it is dropped.
    evaluator.evaluateLines(grid.data(), 5, wins);
    EXPECT_EQ(winsText(evaluator, wins), "3x5@2");
    // Grid cell 5 is the first cell of the middle row, payline entry 6.
    grid[5] = 99;
    evaluator.evaluateLines(grid.data(), 2, wins);
    EXPECT_EQ(winsText(evaluator, wins), "") << "the line starts with no symbol and pays nothing";
    PaylineEvaluator::SpecialCells specials;
    // Now one entry lies below the table and one above it; neither may be looked up or counted as
    // a special symbol.
    grid[0] = -1;
    evaluator.countSpecials(grid.data(), true, specials);
    for (int count : specials.count) EXPECT_EQ(count, 0);
}

// The walk in blocks against the walk one payline at a time, over many drawn grids: cells drawn mostly from
// a few symbols and two wild entries so runs of every length come, with special symbols and entries outside
// the table among them; tables whose minimum runs go from one to more than five (and nMatch values outside
// 0 to 6); 40 paylines over the grid, two of them off it, played in part or in full.
TEST(PaylineEvaluatorTest, LinesInBlocksGiveTheWinsOfTheWalkOneByOne) {
    // A fixed seed makes the paylines and grids the same on each run, so the spin number of a
    // failure leads back to the same grid.
    std::mt19937 random(20260615);
    std::vector<std::array<int, PaylineEvaluator::kReels>> paylines(40);
    for (auto& line : paylines) {
        for (int& cell : line) cell = 1 + static_cast<int>(random() % PaylineEvaluator::kCells);
    }
    paylines[7][2] = 0;
    paylines[33][4] = 16;
    // Runs from values that ask for more wilds than there are reels to values that ask for hardly
    // any, because a larger match means a shorter minimum run.
    const int wildMatches[] = {-2, 0, 3, 4, 5, 9};
    int wildWins = 0;
    int fives = 0;
    int symbolWins = 0;
    for (int wildMatch : wildMatches) {
        for (size_t entries : {16, 17}) {
            SCOPED_TRACE(entries);
            std::vector<EvaluatedSymbol> table = testTable(wildMatch);
            // A second wild entry (in place of entry 10, or as entry 16: both table sizes have a walk of their
            // own), and symbols that pay from one and from none.
            table.resize(entries, table[WILD_SYMBOL]);
            table[entries == 16 ? 10 : 16] = table[WILD_SYMBOL];
            // A minimum of its own for the second wild entry. For most values of wildMatch the two
            // wilds then differ in what they pay from, so mixing up the entries changes the
            // result.
            table[entries == 16 ? 10 : 16].match = 4;
            table[1].match = 5;
            table[2].match = 8;
            table[4].match = -7;
            PaylineEvaluator evaluator;
            evaluator.setSymbols(table);
            evaluator.setPaylines(paylines);
#if defined(__x86_64__)
            // Without this check a build that fell back to the walk one line at a time would
            // compare that walk with itself and pass without having tested the blocks.
            ASSERT_TRUE(evaluator.walksLinesInBlocks());
#endif
            // Table indices to draw from. The wild stands twice to be drawn more often. 10 and 16
            // are the place of the second wild in one table size each; with 16 entries, 16 is
            // outside the table. 17 and -1 are outside both sizes.
            const int picks[] = {0, 1, 2, 4, WILD_SYMBOL, WILD_SYMBOL, 10, 16, SCATTER_SYMBOL, BONUS_SYMBOL, 17, -1, 3};
            std::vector<GridWin> blocks;
            std::vector<GridWin> oneByOne;
            for (int spin = 0; spin < 4000; ++spin) {
                int grid[PaylineEvaluator::kCells];
                // Even spins draw from the first eight picks, rich in wilds and therefore in long
                // runs; odd spins use the whole list with its special symbols and invalid entries.
                const size_t kinds = spin % 2 == 0 ? 8 : sizeof picks / sizeof picks[0];
                for (int& cell : grid) cell = picks[random() % kinds];
                // 0 to 44 lines: none at all, part of the 40, and up to four more than exist.
                const int lines = static_cast<int>(random() % 45);
                // Both walks get the same grid and line count. The two vectors are reused from
                // spin to spin, so each call must replace the former content and not append to it.
                evaluator.evaluateLines(grid, lines, blocks);
                evaluator.evaluateLinesOneByOne(grid, lines, oneByOne);
                // Equal texts also mean equally many wins, which the loop below relies on when it
                // reads oneByOne with the indices of blocks.
                ASSERT_EQ(winsText(evaluator, blocks), winsText(evaluator, oneByOne)) << "spin " << spin;
                for (size_t k = 0; k < blocks.size(); ++k) {
                    // The text shows types, and both wild entries have the same type, so a win
                    // credited to the wrong wild would go unnoticed without this.
                    ASSERT_EQ(blocks[k].symbolIdx, oneByOne[k].symbolIdx) << "the entry, not only its type";
                    wildWins += blocks[k].wildRun ? 1 : 0;
                    fives += blocks[k].matchNum == 5 ? 1 : 0;
                    symbolWins += blocks[k].wildRun ? 0 : 1;
                }
            }
        }
    }
    // The grids reached every kind of win.
    EXPECT_GT(wildWins, 100);
    // These totals guard the test itself: if a change of picks or tables made wins rare, the
    // comparison above would pass on empty lists.
    EXPECT_GT(fives, 100);
    EXPECT_GT(symbolWins, 1000);
}

// A stage with the test pays, one line played and the lowest bet index. A test that needs other
// lines, bets or pays sets them itself; the stage is made anew for each test but shared by the
// cases within one.
class EvaluationTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // A failed assertion in the base SetUp leaves just that function, so this one would go on
        // and use a null stage without a check of its own.
        ASSERT_NE(stage, nullptr);
        Wallet::putGems(100, "test");
        stage->useTestTable();
        stage->m_nNumberOfBetLines = 1;
        stage->m_nBetIndex = 0;
    }
    // A record of a type with a count on a line, at the end of the stage's win list.
    void addWin(int type, int count, int line) {
        // Bypasses the evaluation, so a test can build lists in any order and with any number of
        // wins per line. Lines are numbered from 1, and the score comes from the type's entry in
        // the stage's symbol table.
        WinInfo* win = WinInfo::create();
        win->setSymInfo(stage->getSymbolInfoAt(type));
        win->setNMatchNum(count);
        win->setNLineIdx(line);
        stage->getWinInfoArray()->addObject(win);
    }
};

// Each case sets the table, grid, lines, currency and bet index anew, because the cases run on one
// stage. All of them must be in place before processMatchingSymbols, which reads them to fill the
// win list.
TEST_F(EvaluationTest, GridTableThroughTheStage) {
    for (const GridCase& c : kGridCases) {
        SCOPED_TRACE(c.name);
        stage->useTestTable(c.wildMatch);
        stage->setGrid(c.grid);
        stage->m_nNumberOfBetLines = c.lines;
        stage->m_eBetCurrencyType = 0;
        stage->m_nBetIndex = c.jackpotEligible ? 7 : 6;
        stage->processMatchingSymbols();
        EXPECT_EQ(stage->wins(), c.wins);
        // Checked before repeatWinRemove, so the winning flag is known to come from the evaluation
        // itself.
        EXPECT_EQ(stage->isWinningSpin(), std::string(c.wins) != "");
        stage->repeatWinRemove();
        EXPECT_EQ(stage->wins(), c.kept);
    }
}

// Four of type 4 pays 10 x 5 = 50, and the wild's score for three is raised from 16 to the same
// 50. With equal pays the win listed first stays, and that is the wild run.
TEST_F(EvaluationTest, RepeatWinRemoveKeepsTheEarlierOnATie) {
    stage->setGrid("01234|WWW45|56789");
    // The wild's three now pay what 4 x 4 pays.
    stage->getSymbolInfoAt(WILD_SYMBOL)->setScoreInfoAtIndex(2, stagetest::testScore(4, 1));
    stage->processMatchingSymbols();
    ASSERT_EQ(stage->wins(), "15x3@1w 4x4@1");
    stage->repeatWinRemove();
    EXPECT_EQ(stage->wins(), "15x3@1w");
}

// Lists no grid makes (more than two wins on a line, lines out of order): each win is compared once, with
// the next win of its line.
TEST_F(EvaluationTest, RepeatWinRemoveComparesEachWinOnceWithTheNextOnItsLine) {
    struct Win {
        int type, count, line;
    };
    struct Case {
        const char* name;
        std::vector<Win> list;
        const char* kept;
    };
    // 3 of type t pays t + 1, 4 of it 10 x (t + 1).
    const Case cases[] = {
        {"a later better win takes the place of the earlier",
         {{3, 3, 1}, {11, 3, 1}, {5, 3, 1}, {2, 3, 1}},
         "11x3@1 5x3@1"},
        {"after a removal the next win is compared afresh", {{5, 3, 1}, {3, 3, 1}, {7, 3, 1}}, "5x3@1 7x3@1"},
        {"other lines between do not matter", {{3, 3, 2}, {4, 4, 1}, {1, 4, 2}, {6, 3, 1}}, "4x4@1 1x4@2"},
        {"one win per line stays as it is", {{3, 3, 2}, {4, 4, 1}}, "3x3@2 4x4@1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->getWinInfoArray()->removeAllObjects();
        for (const Win& w : c.list) addWin(w.type, w.count, w.line);
        // A leftover amount, to show that repeatWinRemove sets the spin win back to zero. Hence
        // the order of the calls: run after calcWinScore, it would wipe the amount just worked
        // out.
        stage->m_dSpinWin = 5.0;
        stage->repeatWinRemove();
        EXPECT_EQ(stage->wins(), c.kept);
        EXPECT_EQ(stage->getSpinWin(), 0.0);
    }
}

// The evaluator keeps the paylines between spins: a definition loaded again is read again.
TEST_F(EvaluationTest, ReloadedDefinitionIsEvaluatedWithItsOwnLines) {
    // Line 12 of casino runs 1 7 8 9 5; auction has nine lines.
    stage->setGrid("30123|43335|56789");
    stage->m_nNumberOfBetLines = 12;
    stage->processMatchingSymbols();
    EXPECT_EQ(stage->wins(), "3x5@12");
    // The tag selects the definition that loadLineSystemInfo reads; until that call the stage
    // still plays the former lines.
    stage->m_sThemeTag = "auction";
    ASSERT_TRUE(stage->loadLineSystemInfo());
    // Pays and grid are set again after each load, so the outcome depends on the newly read lines
    // and not on whatever the load left in the symbol table or on the reels.
    stage->useTestTable();
    stage->setGrid("30123|43335|56789");
    stage->processMatchingSymbols();
    EXPECT_EQ(stage->wins(), "") << "a nine-line machine has no line 12";
    stage->m_sThemeTag = "casino";
    ASSERT_TRUE(stage->loadLineSystemInfo());
    stage->useTestTable();
    stage->setGrid("30123|43335|56789");
    stage->processMatchingSymbols();
    EXPECT_EQ(stage->wins(), "3x5@12");
}

// Runs the whole path of a spin's evaluation for special symbols. Such wins leave marks for a
// later popup instead of money, and a mark of one kind must not appear for another.
TEST_F(EvaluationTest, SpecialWinsAndTheirMarks) {
    struct Case {
        const char* name;
        const char* grid;
        // The scatter's nMatch: 3 pays from three scatters and 4 from two. The value 4 yields a
        // recorded win of two scatters, which still must not bring free spins, as those need
        // three.
        int scatterMatch;
        const char* wins;
        // Expected for both m_bWillDispFreeSpinsWon and m_bScatterIsDisplayed, which are set
        // together.
        bool freeSpins;
        bool bonus;
        bool mystery;
    };
    const Case cases[] = {
        {"three scatters win free spins", "S0123|45S67|8901S", 3, "11x3@1", true, false, false},
        {"four scatters", "S0S23|45S67|8901S", 3, "11x4@1", true, false, false},
        {"five scatters", "S0S23|45S67|89S1S", 3, "11x5@1", true, false, false},
        {"two scatters paying from two win no free spins", "S0123|45667|8901S", 4, "11x2@1", false, false, false},
        {"three bonus symbols", "B0123|45B67|8901B", 3, "12x3@1", false, true, false},
        {"three mystery boxes", "M0123|45M67|8901M", 3, "14x3@1", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->useTestTable();
        stage->setMatch(SCATTER_SYMBOL, c.scatterMatch);
        stage->setGrid(c.grid);
        // The marks are cleared by hand because the cases share the stage: one left from the
        // three-scatter case would make the two-scatter case fail.
        stage->m_bScatterIsDisplayed = false;
        stage->m_bWillDispFreeSpinsWon = false;
        stage->m_bBonusPending = false;
        stage->m_bMysteryWinPending = false;
        stage->m_dBet = 10.0;
        stage->m_dTotalBet = 10.0;
        const double balance = g_rMyBalance;
        stage->processMatchingSymbols();
        EXPECT_EQ(stage->wins(), c.wins);
        stage->repeatWinRemove();
        stage->calcWinScore();
        EXPECT_EQ(stage->m_bWillDispFreeSpinsWon, c.freeSpins);
        EXPECT_EQ(stage->m_bScatterIsDisplayed, c.freeSpins);
        EXPECT_EQ(stage->m_bBonusPending, c.bonus);
        EXPECT_EQ(stage->m_bMysteryWinPending, c.mystery);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "special wins pay nothing here";
    }
}

// Follows one line win from the grid to the wallet. The win amount and what the wallet receives
// are separate columns, since black diamonds are paid in whole pieces while the win itself keeps
// its fraction.
TEST_F(EvaluationTest, PaymentPerCurrency) {
    struct Case {
        const char* name;
        int currency;
        // Goes into m_dBet, whose meaning depends on the currency: the bet per line for coins and
        // black diamonds, but the bet over all lines for gems. 10 gems are worth 100000 coins, so
        // 20 lines make 5000 coins a line.
        double bet;
        int lines;
        bool freeSpin;
        const char* theme;
        const char* grid;
        double win;
        double coinsPaid;
        // Two of type 0 pay half a line bet: 3 x 0.5 = 1.5, of which 1 reaches the wallet.
        int64_t blackDiamondsPaid;
    };
    const Case cases[] = {
        // 4 of a kind of type 3 pays 40 line bets.
        {"coins: line bet times the pay", 0, 100.0, 1, false, "casino", "01234|33335|56789", 4000.0, 4000.0, 0},
        {"two lines add up", 0, 100.0, 2, false, "casino", "44401|33335|56789", 4500.0, 4500.0, 0},
        // Gem bet 10 on 20 lines: a line bet of 5000 coins; 3 of a kind of type 7 pays 8.
        {"gems win coins at the gem line bet", 1, 10.0, 20, false, "casino", "01234|77745|56089", 40000.0, 40000.0, 0},
        {"black diamonds are paid whole", 2, 3.0, 1, false, "casino", "01234|00123|56789", 1.5, 0.0, 1},
        {"a free spin doubles line wins", 0, 100.0, 1, true, "casino", "01234|33335|56789", 8000.0, 8000.0, 0},
        {"not on a mega free spins machine", 0, 100.0, 1, true, "leopards_secret", "01234|33335|56789", 4000.0, 4000.0,
         0},
        // The largest bets keep every whole coin: 40 x 123456789 is exact in a double.
        {"large bets lose no coin", 0, 123456789.0, 1, false, "casino", "01234|33335|56789", 4938271560.0, 4938271560.0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setGrid(c.grid);
        stage->m_eBetCurrencyType = c.currency;
        stage->m_dBet = c.bet;
        stage->m_nNumberOfBetLines = c.lines;
        stage->m_bFreeSpinMode = c.freeSpin;
        // Changes the tag alone and loads no definition. Lines and pays stay those of casino, so
        // the two free-spin cases differ in nothing but the rule for doubling: 8000 against 4000.
        stage->m_sThemeTag = c.theme;
        // The win meter carries over from case to case, so it is emptied to show this win alone.
        stage->m_dLastWin = 0.0;
        Wallet::putBalance(1000.0, "test");
        Wallet::putBlackDiamonds(10, "test");
        Wallet::putGems(10, "test");
        stage->processMatchingSymbols();
        stage->repeatWinRemove();
        stage->calcWinScore();
        EXPECT_DOUBLE_EQ(stage->getSpinWin(), c.win);
        EXPECT_DOUBLE_EQ(stage->getLineWin(), c.win);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), c.win) << "the win meter";
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0 + c.coinsPaid);
        // The line above checks the balance in memory, this one the stored setting; a payment has
        // to reach both.
        EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 1000.0 + c.coinsPaid) << "saved at once";
        EXPECT_EQ(g_rMyBlackDiamonds, 10 + c.blackDiamondsPaid);
        EXPECT_EQ(g_rMyGems, 10) << "gem bets win coins";
    }
    stage->m_bFreeSpinMode = false;
    stage->m_sThemeTag = "casino";
}

// A factor from outside that makes the win no amount (an infinite one, as a rates reply of 3e39 read in
// single precision gives) pays nothing and keeps the wallet; a finite win past the wallet's limit pays the
// limit. Neither is converted to a whole count undefined.
TEST_F(EvaluationTest, AWinTheFactorsMadeNoAmountKeepsTheWallet) {
    // The wallet's upper bound as a double, to be compared with the win, which is a double too.
    const double limit = static_cast<double>(AppSettings::kMaxWalletAmount);
    struct Case {
        const char* name;
        int currency;
        // The last case uses 3.0e38, still finite in a float. Times the bet of 3 and the pay of 40
        // it makes 3.6e40, finite in a double but beyond a float, so single precision on the way
        // would turn the capped win into an infinite one.
        float multiplier;
        double win;
        double coins;
        // The full balance afterwards, not the amount paid: 1000000 is the starting amount and
        // means that nothing was added.
        int64_t blackDiamonds;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"black diamonds, an infinite factor", 2, infinity, 0.0, 1000.0, 1000000},
        {"coins, an infinite factor", 0, infinity, 0.0, 1000.0, 1000000},
        {"black diamonds, a factor that is no number", 2, std::numeric_limits<float>::quiet_NaN(), 0.0, 1000.0,
         1000000},
        {"black diamonds, a finite win past the limit", 2, 3.0e38f, limit, 1000.0, AppSettings::kMaxWalletAmount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setGrid("01234|33335|56789");
        stage->m_eBetCurrencyType = c.currency;
        stage->m_dBet = 3.0;
        stage->m_dLastWin = 0.0;
        // Set before the evaluation and pricing of the case. It stays on the stage until it is
        // replaced, hence the return to 1 after the loop.
        stage->setExternalWinMultiplier(c.multiplier);
        qxtest::putWallet(1000.0, 10, 1000000);
        stage->processMatchingSymbols();
        stage->repeatWinRemove();
        stage->calcWinScore();
        EXPECT_DOUBLE_EQ(stage->getSpinWin(), c.win);
        EXPECT_DOUBLE_EQ(stage->getLastWin(), c.win) << "the win meter";
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.coins);
        EXPECT_EQ(g_rMyBlackDiamonds, c.blackDiamonds);
        qxtest::expectWalletStored();
    }
    stage->setExternalWinMultiplier(1.f);
}

TEST_F(EvaluationTest, FreeSpinsWinSum) {
    stage->setGrid("01234|33335|56789");
    stage->m_dBet = 1.0;
    // Turns on the collecting of wins over several spins. Each round pays four of type 3, 40 line
    // bets of one coin, so three rounds must give 3 x 40 = 120.
    stage->setShouldCalcFreeSpinsWinSum(true);
    for (int spin = 0; spin < 3; ++spin) {
        stage->processMatchingSymbols();
        stage->repeatWinRemove();
        stage->calcWinScore();
    }
    EXPECT_DOUBLE_EQ(stage->getFreeSpinsWinSum(), 120.0);
}

// The prize is the total bet times a drawn value times a factor for the number of boxes. The
// expectation reads the value from the same rates service as the stage, so the test pins the
// choice of value and the factor, not the rates themselves.
TEST_F(EvaluationTest, MysteryPrizeComesFromTheRandomSource) {
    SymbolRatesService* rates = stage->getSymbolRatesService();
    ASSERT_NE(rates, nullptr);
    struct Case {
        const char* grid;
        uint32_t draw;
        // Doubles with each box beyond three: 1, 2 and 4.
        int factor;
    };
    const Case cases[] = {
        {"M0M23|45M67|89M1M", 6, 4},  // five boxes, draw 6 mod 4 = 2
        {"M0M23|45M67|8901M", 3, 2},  // four
        {"M0123|45M67|8901M", 4, 1},  // three, draw 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        stage->setGrid(c.grid);
        // A total bet beyond a float's whole numbers.
        stage->m_dTotalBet = 16777217.0 * 3;
        // 16777217 x 3 = 50331651, an odd number above 2^24, which a float cannot hold; a total
        // bet that passed through a float would show in the prize.
        stage->m_dBet = stage->m_dTotalBet;
        // Must come before the evaluation, so that the prize takes its draw from the script.
        RandomSource::setScriptedSequence({c.draw});
        const double balance = g_rMyBalance;
        stage->processMatchingSymbols();
        stage->calcWinScore();
        // Exactly one number may be used. A second draw, or none, would mean that the prize was
        // picked in some other way even if the amount happened to match.
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u);
        const double expected = stage->m_dTotalBet * rates->returnMysteryValue(static_cast<int>(c.draw % 4)) * c.factor;
        EXPECT_DOUBLE_EQ(stage->getMysteryPrize(), expected);
        EXPECT_TRUE(stage->m_bMysteryWinPending);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "the mystery popup pays it";
    }
}

TEST_F(EvaluationTest, JackpotEligibilityByBetIndex) {
    struct Case {
        int currency;
        int betIndex;
        bool eligible;
    };
    // Coins become eligible from index 7, so 6 and 7 are the boundary. Gems and black diamonds are
    // eligible at index 0 already.
    const Case cases[] = {{0, 0, false}, {0, 6, false}, {0, 7, true}, {0, 12, true}, {1, 0, true}, {2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "currency " << c.currency << " index " << c.betIndex);
        stage->m_eBetCurrencyType = c.currency;
        stage->m_nBetIndex = c.betIndex;
        stage->m_dBet = 1.0;
        stage->m_nNumberOfBetLines = 20;
        stage->m_dTotalBet = 20.0;
        EXPECT_EQ(stage->isEligibleToWinJackpot(), c.eligible);
        stage->setGrid("J0J23|45J67|89J12");
        stage->processMatchingSymbols();
        // At an ineligible bet the four symbols on the grid are not counted at all, so there is no
        // win to remove later.
        EXPECT_EQ(stage->getJackpotSymbolCount(), c.eligible ? 4 : 0);
        EXPECT_EQ(stage->wins(), c.eligible ? "13x4@1" : "");
    }
}

TEST_F(EvaluationTest, JackpotPrize) {
    stage->m_eBetCurrencyType = 0;
    // The lowest index at which a coin bet can win the jackpot; below it the grid would give no
    // win and nothing would be priced.
    stage->m_nBetIndex = 7;
    stage->m_dBet = 50.0;
    stage->m_nNumberOfBetLines = 1;
    stage->m_dTotalBet = 50.0;
    // Beyond a float's whole numbers: the jackpot is priced to the coin.
    g_rJackpot = 16777217.0;
    stage->setGrid("J0J23|45J67|89J12");
    // Switched on first, so that the check below can see calcWinScore stop the counter once the
    // jackpot is won.
    stage->m_bJackpotCounting = true;
    stage->processMatchingSymbols();
    // Posts are counted over the whole test, so the number before the call is kept and compared
    // with the number after it.
    const size_t before = postCount("BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT");
    stage->calcWinScore();
    EXPECT_EQ(postCount("BASESTAGE_JACKPOT_WIN_AMOUNT_CALCULATED_EVENT"), before + 1);
    EXPECT_TRUE(stage->m_bJackpotWinPending);
    EXPECT_FALSE(stage->m_bJackpotCounting);
    // Four jackpot symbols: score index 1 of the jackpot, times the factor of the total bet and the jackpot.
    const double expected = stage->getJackpotFactor() * 16777217.0 * stagetest::testScore(JACKPOT_SYMBOL, 1);
    // The test pay for four jackpot symbols is 10 x 14 = 140, multiplied here by the jackpot and
    // its factor.
    EXPECT_DOUBLE_EQ(stage->getSpinWin(), expected);
}

TEST_F(EvaluationTest, JackpotFactor) {
    // 0.5 at the smallest total bet, never below 1; 50000 at 100 times the 19th bet.
    stage->m_dTotalBet = nBetArray[0];
    EXPECT_DOUBLE_EQ(stage->getJackpotFactor(), 1.0);
    stage->m_dTotalBet = 100.0 * nBetArray[18];
    EXPECT_DOUBLE_EQ(stage->getJackpotFactor(), 50000.0);
}

TEST_F(EvaluationTest, WinTiersAtTheirBoundaries) {
    struct Case {
        float factor;
        // The spin win in line bets. The limits are 200, 400 and 800 times the factor, each
        // belonging to the higher tier: with factor 7 they lie at 1400, 2800 and 5600.
        double ratio;
        // The one event expected, or null below the lowest tier.
        const char* event;
    };
    const Case cases[] = {
        {1.f, 199.99, nullptr},
        {1.f, 200.0, "BASESTAGE_BIG_WIN_EVENT"},
        {1.f, 399.99, "BASESTAGE_BIG_WIN_EVENT"},
        {1.f, 400.0, "BASESTAGE_MEGA_WIN_EVENT"},
        {1.f, 799.99, "BASESTAGE_MEGA_WIN_EVENT"},
        {1.f, 800.0, "BASESTAGE_VELLORA_WIN_EVENT"},
        {7.f, 1399.99, nullptr},
        {7.f, 1400.0, "BASESTAGE_BIG_WIN_EVENT"},
        {7.f, 2800.0, "BASESTAGE_MEGA_WIN_EVENT"},
        {7.f, 5600.0, "BASESTAGE_VELLORA_WIN_EVENT"},
    };
    const char* const kEvents[] = {"BASESTAGE_BIG_WIN_EVENT", "BASESTAGE_MEGA_WIN_EVENT",
                                   "BASESTAGE_VELLORA_WIN_EVENT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << " ratio " << c.ratio);
        stage->m_eBetCurrencyType = 0;
        stage->m_dBet = 250.0;
        stage->m_fBigWinFactor = c.factor;
        // Undoes the division by the line bet: a ratio of 200 at a bet of 250 is a win of 50000.
        stage->m_dSpinWin = c.ratio * 250.0;
        stage->m_bBigWinPending = false;
        stage->m_bBigWinBalanceHold = false;
        // Has to be false here, because a scatter win on display holds back the big win's event.
        stage->m_bScatterIsDisplayed = false;
        size_t before[3];
        for (int e = 0; e < 3; ++e) before[e] = postCount(kEvents[e]);
        stage->processBigWin();
        for (int e = 0; e < 3; ++e) {
            // All three events are checked in each case, so a mega win that also announced a big
            // win would fail.
            const bool expected = c.event && std::string(c.event) == kEvents[e];
            EXPECT_EQ(postCount(kEvents[e]), before[e] + (expected ? 1 : 0)) << kEvents[e];
        }
        EXPECT_EQ(stage->m_bBigWinPending, c.event != nullptr);
        EXPECT_EQ(stage->getM_fBigWin(), c.event != nullptr);
        EXPECT_EQ(stage->m_bBigWinBalanceHold, c.event != nullptr);
        // Takes the opened layer down and clears the big-win flag, so the next case starts without
        // a win on screen.
        stage->closeWinLayers();
    }
}

TEST_F(EvaluationTest, BigWinWaitsBehindWonFreeSpins) {
    stage->m_dBet = 1.0;
    stage->m_fBigWinFactor = 1.f;
    // 500 line bets at factor 1 lie between 400 and 800, the mega tier, so the event counted here
    // is the one that would otherwise be posted.
    stage->m_dSpinWin = 500.0;
    stage->m_bScatterIsDisplayed = true;
    const size_t before = postCount("BASESTAGE_MEGA_WIN_EVENT");
    stage->processBigWin();
    EXPECT_EQ(postCount("BASESTAGE_MEGA_WIN_EVENT"), before);
    // The win is remembered and its balance held although nothing was announced, so the display
    // can follow after the free spins.
    EXPECT_TRUE(stage->m_bBigWinPending);
    EXPECT_TRUE(stage->m_bBigWinBalanceHold);
    stage->m_bScatterIsDisplayed = false;
}

}  // namespace

namespace {

TEST_F(EvaluationTest, WinListViews) {
    stage->m_nNumberOfBetLines = 3;
    stage->setGrid("33314|45S67|S901S");
    stage->processMatchingSymbols();
    ASSERT_EQ(stage->wins(), "11x3@1 3x3@2");
    // The two views split the win list: line wins on one side, special symbols on the other, with
    // no win in both.
    qx::Array* lines = stage->getWinningLinesOnly();
    qx::Array* specials = stage->getSpecialWinningInfoOnly();
    ASSERT_EQ(lines->count(), 1u);
    ASSERT_EQ(specials->count(), 1u);
    auto* lineWin = static_cast<WinInfo*>(lines->objectAtIndex(0));
    LineSystemInfo* payline = stage->getLineInfoFromWinInfo(lineWin);
    ASSERT_NE(payline, nullptr);
    EXPECT_EQ(payline->getLineSystemInfo(0), 1) << "line 2 is the top row";
    auto* scatterWin = static_cast<WinInfo*>(specials->objectAtIndex(0));
    // Slot indices count grid cells from 0, while the payline above counts them from 1: its cell 1
    // is the top left, which would be slot 0. Mixing the two shifts a win by one cell.
    EXPECT_EQ(scatterWin->getSlotIdx(0), 7);
    EXPECT_EQ(scatterWin->getSlotIdx(1), 10);
    EXPECT_EQ(scatterWin->getSlotIdx(2), 14);
    // True for a special symbol that has a win in the current list. The bonus symbol below is
    // special too, but this grid holds none.
    EXPECT_TRUE(stage->isValidSymbol(SCATTER_SYMBOL));
    EXPECT_FALSE(stage->isValidSymbol(3)) << "never for a line symbol";
    EXPECT_FALSE(stage->isValidSymbol(BONUS_SYMBOL));
    EXPECT_EQ(stage->getLineInfoFromWinInfo(nullptr), nullptr);
    // A number past the definition's paylines must give null instead of reading beyond them, just
    // as a null win does.
    lineWin->setNLineIdx(101);
    EXPECT_EQ(stage->getLineInfoFromWinInfo(lineWin), nullptr);
    EXPECT_TRUE(logged("SCATTER_SYMBOL"));
    EXPECT_TRUE(logged("NORMAL_SYMBOL4"));
}

TEST_F(EvaluationTest, JackpotCounterAndJackpotsWonElsewhere) {
    g_rJackpot = 12000000.0;
    stage->onJackPot(1.f);
    EXPECT_EQ(g_rJackpot, 12000001.0) << "one increment a second";
    EXPECT_EQ(AppSettings::getJackpot(), 12000001.f) << "saved";
    // From 2^24 on a float counter would stand still; the stored key stays a float.
    g_rJackpot = 16777216.0;
    // Three steps from 2^24 must give exactly 3 more. A float has no 16777217 there, and adding 1
    // would round back to the same number.
    for (int second = 0; second < 3; ++second) stage->onJackPot(1.f);
    EXPECT_EQ(g_rJackpot, 16777219.0);
    // The stored value may differ from the counter: as a float 16777219 becomes 16777220, so the
    // expected value is rounded in the same way.
    EXPECT_EQ(AppSettings::getJackpot(), static_cast<float>(16777219.0));
    stage->m_eBetCurrencyType = 0;
    stage->m_dBet = 20.0;
    // An amount from outside is turned into line bets: 5000 / 20 = 250. Winning also stops the
    // counter, which is why it is checked next.
    stage->setDidWinJackpot(true, 5000.0);
    EXPECT_DOUBLE_EQ(stage->getSpinWin(), 250.0) << "in line bets";
    EXPECT_TRUE(stage->m_bJackpotWinPending);
    EXPECT_FALSE(stage->m_bJackpotCounting);
    // With no line bet there is nothing to divide by, so the former 250 stays. The flag false
    // still sets the counter running again.
    stage->m_dBet = 0.0;
    stage->setDidWinJackpot(false, 5000.0);
    EXPECT_DOUBLE_EQ(stage->getSpinWin(), 250.0) << "no line bet: the win stays";
    EXPECT_TRUE(stage->m_bJackpotCounting);
}

TEST_F(EvaluationTest, LevelUpBonusShownMinimisedReachesTheWinMeter) {
    for (int currency : {0, 1, 2}) {
        SCOPED_TRACE(currency);
        stage->m_eBetCurrencyType = currency;
        stage->m_dLastWin = 10.0;
        // Set in each round because the call below uses the flag up; the last check of the loop
        // confirms that it is cleared.
        stage->m_bLevelUpShownMinimized = true;
        stage->setWinAmountAfterLevelupWasDisplayedMinimized();
        // Coin and gem machines both show wins in coins, so the coin bonus joins their meter. A
        // black-diamond machine's meter counts another currency and stays at 10.
        EXPECT_DOUBLE_EQ(stage->m_dLastWin, 10.0 + (currency == 2 ? 0.0 : Tools::getLevelUpBonusAmount()));
        EXPECT_FALSE(stage->m_bLevelUpShownMinimized);
    }
}

}  // namespace
