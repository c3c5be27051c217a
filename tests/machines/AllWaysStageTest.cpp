// The all-ways stage: ways across adjacent reels from the window (wilds, the symbols that never take part,
// every combination on its own), the wins the pay table gives them, their payment through the base, the
// win display on a machine of one payline, and the factory's builder.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "data/Array.h"
#include "machines/reels/AllWaysStage.h"
#include "stage/DrawLine.h"
#include "stage/PaylineEvaluator.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/StageFactoryTable.h"

namespace {

constexpr int W = 15;
constexpr int X = 9;  // never part of a way

// The using lines make protected members of the base public, so the tests can set the window and
// the display's state without playing a spin.
class ProbeAllWaysStage : public AllWaysStage {
public:
    static ProbeAllWaysStage* create() { return qx::createWith(new (std::nothrow) ProbeAllWaysStage()); }
    using BaseStage::m_bShowAllLines;
    using BaseStage::m_nMaxLines;
    using BaseStage::m_pReelSymbols;
    using BaseStage::m_pWinInfoArray;

    // The window between spins: three rows of five types, top row first.
    void setWindow(const std::vector<std::vector<int>>& rows) {
        // A reel's symbols are stored from the bottom up, while the tests write the top row first.
        // Row 0 therefore goes to index 2 and row 2 to index 0. The rows must be three lists of
        // five.
        for (int row = 0; row < 3; ++row) {
            for (int reel = 0; reel < 5; ++reel) changeSymbol(m_pReelSymbols[reel][2 - row], rows[row][reel]);
        }
    }
    // A way as its types and window positions.
    std::string describe(qx::Array* way) {
        // Positions run along the rows from the top left, five to a row: "3@1" is a 3 in the top
        // row on the second reel, "5@6" a 5 in the middle row on the same reel, "15@12" a wild in
        // the bottom row on the third. The space after the last entry stays, so the expected texts
        // end with one.
        std::string text;
        for (qx::Ref* object : *way) {
            auto* symbol = static_cast<SymbolSprite*>(object);
            text += std::to_string(symbol->getSymbolInfo()->getNType()) + "@" + std::to_string(getSymbolIndex(symbol)) +
                    " ";
        }
        return text;
    }
    std::vector<std::string> describeAll(qx::Array* ways) {
        std::vector<std::string> all;
        for (qx::Ref* way : *ways) all.push_back(describe(static_cast<qx::Array*>(way)));
        return all;
    }
    double valueOf(int type, int length) {
        // The last argument counts down from five: a way of 5 asks with 0, one of 3 with 2 and one
        // of 1 with 4.
        return getSymbolRatesService()->returnMatchingValueWithType(type, type, 5 - length);
    }
};

class AllWaysStageTest : public stagetest::StageFixture {
protected:
    // The stage runs on the casino machine's symbols and pay table, so the values used below are
    // that machine's.
    ProbeAllWaysStage* openMachine() { return openAs<ProbeAllWaysStage>("casino"); }
};

TEST_F(AllWaysStageTest, WaysRunAcrossAdjacentReelsAndTakeTheirFirstNonWildType) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> rows;
        std::vector<std::string> ways;
    };
    // In the second case the opening wild goes on to a 3 or a 5 on the second reel. Each of these
    // can go on to its own type or to the wild on the third, which gives 2 x 2 = 4 ways. In the
    // third case the wilds leave the type open until the 4, and the 6 on the last reel then ends
    // the way.
    const Case cases[] = {
        {"a wild then a 3 and a 5", {{W, 3, X, X, X}, {X, 5, X, X, X}, {X, X, X, X, X}}, {"15@0 3@1 ", "15@0 5@6 "}},
        {"only the way's type or a wild goes on",
         {{W, 3, 3, X, X}, {X, 5, 5, X, X}, {X, X, W, X, X}},
         {"15@0 3@1 3@2 ", "15@0 3@1 15@12 ", "15@0 5@6 5@7 ", "15@0 5@6 15@12 "}},
        {"all wilds, then a symbol", {{W, W, 4, 4, 6}, {X, X, X, X, X}, {X, X, X, X, X}}, {"15@0 15@1 4@2 4@3 "}},
        // A longer way takes the place of the one it grew from at the end of the list.
        {"a way that stops keeps its length, the others go on",
         {{2, 2, 2, X, X}, {6, X, X, X, X}, {7, 7, X, X, X}},
         {"6@5 ", "7@10 7@11 ", "2@0 2@1 2@2 "}},
        {"types 8 to 14 start nothing", {{8, 1, 1, 1, 1}, {11, 1, 1, 1, 1}, {14, 1, 1, 1, 1}}, {}},
        {"nor extend a way", {{1, 8, X, X, X}, {X, 12, X, X, X}, {X, 13, X, X, X}}, {"1@0 "}},
    };
    ProbeAllWaysStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->setWindow(c.rows);
        // The lists are compared in order, so the order in which ways are collected is checked as
        // well.
        EXPECT_EQ(stage->describeAll(stage->collectWays()), c.ways);
    }
}

TEST_F(AllWaysStageTest, EveryCombinationIsAWinOfItsOwn) {
    ProbeAllWaysStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    stage->setWindow({{2, 2, 2, X, X}, {2, 2, 2, X, X}, {X, X, X, X, X}});
    qx::Array* ways = stage->collectWays();
    // Two 2s on each of the first three reels give 2 x 2 x 2 = 8 ways; the fourth reel has only X
    // and stops them all at length 3.
    ASSERT_EQ(ways->count(), 8u);
    // A way worth less than 1 makes no win, so the eight wins expected next depend on this value
    // of the pay table.
    ASSERT_GE(stage->valueOf(2, 3), 1.0) << "three of type 2 pay on this machine";
    stage->processWaysIntoWins(ways);
    ASSERT_EQ(stage->getWinInfoArray()->count(), 8u);
    for (size_t k = 0; k < 8; ++k) {
        auto* win = static_cast<WinInfo*>(stage->getWinInfoArray()->objectAtIndex(k));
        // The wins number their lines from 1, in the order of the ways.
        EXPECT_EQ(win->getNLineIdx(), static_cast<int>(k) + 1);
        EXPECT_EQ(win->getNMatchNum(), 3);
        EXPECT_EQ(win->getSymInfo()->getNType(), 2);
        for (int reel = 0; reel < 3; ++reel) {
            const int position = win->getSlotIdx(reel);
            // The remainder by five is the reel, so slot 0 must lie on the first reel, slot 1 on
            // the second and slot 2 on the third.
            EXPECT_EQ(position % 5, reel);
            EXPECT_LE(position, 9) << "top or middle row";
        }
    }
    qx::Array* tips = stage->getAllMatchingSymbolTips(ways);
    // The eight ways end on only two sprites, the 2s of the third reel. Four ways share each of
    // them, and it is listed once.
    EXPECT_EQ(tips->count(), 2u) << "each last sprite once";
    EXPECT_TRUE(stage->isSymbolAlreadyMatched(stage->getSymbolAtRow(2, 0), ways));
    EXPECT_FALSE(stage->isSymbolAlreadyMatched(stage->getSymbolAtRow(0, 0), ways));
}

TEST_F(AllWaysStageTest, AShortWayPaysOnlyWhenThePayTableGivesItAWholeValue) {
    ProbeAllWaysStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    // One way of each type 0 to 7 of length 1 and of length 2 (ways of row 0 and row 1), none longer.
    int paying = 0;
    int notPaying = 0;
    for (int type = 0; type < 8; ++type) {
        const int other = (type + 1) % 8;
        // The neighbouring type keeps the two ways apart: for type 7 the other is 0, so the single
        // 7 cannot go on to the 0 on the second reel. One window thus tests length 1 for one type
        // and length 2 for the next.
        stage->setWindow({{type, X, X, X, X}, {other, other, X, X, X}, {X, X, X, X, X}});
        qx::Array* ways = stage->collectWays();
        ASSERT_EQ(ways->count(), 2u);
        stage->processWaysIntoWins(ways);
        int expected = 0;
        for (const auto& way : {std::make_pair(type, 1), std::make_pair(other, 2)}) {
            // The value is cut to a whole number first, so 0.5 counts as 0 and gives no win, while
            // 1.5 counts as 1 and does.
            const bool pays = static_cast<int>(stage->valueOf(way.first, way.second)) >= 1;
            expected += pays;
            pays ? ++paying : ++notPaying;
        }
        EXPECT_EQ(static_cast<int>(stage->getWinInfoArray()->count()), expected) << type;
    }
    // If all short ways paid, or none did, the loop could pass without testing the limit. These
    // two checks make sure both sides came up.
    EXPECT_GT(paying, 0) << "the cases include a short way that pays";
    EXPECT_GT(notPaying, 0) << "and one that does not";
}

TEST_F(AllWaysStageTest, TheBaseEvaluationsLineWinsGiveWayToTheWaysAndThoseArePaid) {
    ProbeAllWaysStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    // The 3s fill the top row, so they are both a payline win and a single way. The three 11s
    // cannot take part in a way, so a win of theirs can only come from the base.
    stage->setWindow({{3, 3, 3, 3, 3}, {X, X, X, X, X}, {11, 11, 11, X, X}});
    stage->processMatchingSymbols();
    bool lineWin = false;
    for (qx::Ref* object : *stage->getWinInfoArray()) {
        lineWin |= static_cast<WinInfo*>(object)->getSymInfo()->getNType() == 3;
    }
    // Without a line win at this point, the count of one further down would not show that it had
    // been replaced.
    ASSERT_TRUE(lineWin) << "five 3s on the top row are a payline win of the base";
    // Read just before the call that pays, so the difference afterwards is this payment alone.
    const double balance = g_rMyBalance;
    stage->dispMatchingInfo();
    int ways = 0;
    int scatters = 0;
    for (qx::Ref* object : *stage->getWinInfoArray()) {
        auto* win = static_cast<WinInfo*>(object);
        const int type = win->getSymInfo()->getNType();
        if (type == 3) {
            ++ways;
            EXPECT_EQ(win->getNLineIdx(), 1);
            EXPECT_EQ(win->getNMatchNum(), 5);
        }
        scatters += type == 11;
    }
    // A line win left in the list would make this two, since both wins have type 3. The line index
    // and length checked in the loop fit the way of five.
    EXPECT_EQ(ways, 1) << "the line win gone, one way of five";
    EXPECT_EQ(scatters, 1) << "special wins stay";
    SymbolInfo* three = stage->getSymbolInfoAt(3);
    const double wayPay =
        stage->getLineBetInCurrentCurrency() * three->returnScoreInfo(PaylineEvaluator::scoreIndex(5));
    EXPECT_GT(wayPay, 0.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + stage->getSpinWin());
    // The spin's win may also hold what the 11s pay, so the way's pay is only a lower bound; the
    // balance above must match the whole win.
    EXPECT_GE(stage->getSpinWin(), wayPay);
}

TEST_F(AllWaysStageTest, AWinIsDrawnWithAPaylineEvenOnAMachineOfOneLine) {
    struct Case {
        int maxLines;
        int lineIndex;
        int drawing;
    };
    // The results fit (lineIndex - 1) % (maxLines - 1). With 25 lines, 24 gives 23, 25 gives 24 %
    // 24 = 0 and 30 gives 29 % 24 = 5. With a single line the divisor would be 0, so that machine
    // needs a case of its own, and drawing 0 is expected for both indices tried.
    const Case cases[] = {{1, 1, 0}, {1, 7, 0}, {2, 3, 0}, {25, 1, 0}, {25, 24, 23}, {25, 25, 0}, {25, 30, 5}};
    ProbeAllWaysStage* stage = openMachine();
    ASSERT_NE(stage, nullptr);
    const int lines = stage->m_nMaxLines;
    for (const Case& c : cases) {
        stage->m_nMaxLines = c.maxLines;
        EXPECT_EQ(stage->drawLineIndexForWin(c.lineIndex), c.drawing) << c.maxLines << " " << c.lineIndex;
    }

    // The display of a way's win on one payline.
    stage->setWindow({{4, 4, 4, X, X}, {X, X, X, X, X}, {X, X, X, X, X}});
    stage->processWaysIntoWins(stage->collectWays());
    ASSERT_EQ(stage->getWinInfoArray()->count(), 1u);
    // The count is lowered only once the win exists, so the display is what meets the machine of
    // one line. The real count, kept above, is put back at the end.
    stage->m_nMaxLines = 1;
    stage->m_bShowAllLines = true;
    stage->onMatchDisp(0.f);
    EXPECT_FALSE(stage->m_bShowAllLines) << "the all-lines phase is skipped";
    // The first call only leaves the all-lines phase; this second one draws the win. Drawing 0 is
    // the one to look at, as it is the only payline left.
    stage->onMatchDisp(0.f);
    DrawLine* drawing = stage->getDrawLine(0);
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->m_bDrawEnabled);
    EXPECT_TRUE(drawing->m_bWinMode);
    EXPECT_EQ(drawing->m_nSymbolType, 4);
    EXPECT_EQ(drawing->m_nMatchCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drawing->getPixInfo(i), i + 1) << "window positions 0 to 2, plus one";
    stage->m_nMaxLines = lines;
}

TEST_F(AllWaysStageTest, TheFactoryHasItsBuilderThoughNoMachineIsAllWays) {
    for (const std::string& tag : StageFactoryTable::getKnownTags()) {
        // Compares the letters of the two names, not their addresses, for each tag the factory
        // knows.
        EXPECT_STRNE(StageFactoryTable::screenForTheme(tag).className, "AllWaysStage") << tag;
    }
    // The theme is set before the scene is built, as the builder takes no argument to name the
    // machine. The cast below then shows that the scene's one child really is an all-ways stage.
    g_sCurrentTheme = "casino";
    qx::Scene* scene = AllWaysStage::scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<AllWaysStage*>(scene->getChildren()[0]), nullptr);
}

}  // namespace
