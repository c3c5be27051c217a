// The guaranteed-wild machines: the column drawn by the wild-column ratios (the compiled-in ones and the
// server's, reel 1 or 5 or nothing turned into reel 4), the column laid over a moving reel or left standing,
// the reels right of it stopping three cells sooner, the result event once per accepted spin and never on a
// refused one, the standing column's rows readable as the next result, the initial board's column wild in
// all three rows, and the scatter anticipation counted without the column.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/WildMachineProbe.h"
#include "machines/reels/GuaranteedWildColumnStage.h"
#include "stage/StageFixture.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

class Probe : public wildtest::Probe<GuaranteedWildColumnStage, Probe> {
public:
    using GuaranteedWildColumnStage::m_bReelHasScatter;
    using GuaranteedWildColumnStage::m_nShownWildColumn;
    using GuaranteedWildColumnStage::m_nWildColumn;
    using GuaranteedWildColumnStage::m_spin;
};

constexpr const char* kResultEvent = "GUARANTEED_WILD_SYMBOL_RESULT_EVENT";
constexpr const char* kFallbackLog =
    "GuranteedWildsColumnStage:: an unsuppored column was selected defaulting to column 4";

class GuaranteedWildColumnStageTest : public wildtest::WildStageFixture<Probe> {
protected:
    Probe* openMachine(const std::string& tag = "circus") { return openAs<Probe>(tag); }

    // Draws the column with one scripted value.
    static int drawWith(Probe* machine, uint32_t value) {
        RandomSource::setScriptedSequence({value});
        machine->chooseWildColumn();
        RandomSource::clearScriptedSequence();
        return machine->getWildColumn();
    }

    // A spin whose column is drawn from one scripted value (the rest of the spin draws from the seed);
    // true when it started.
    static bool spinWithDraw(Probe* machine, uint32_t value) {
        RandomSource::setScriptedSequence({value});
        machine->nextTops = {"7777", "7777", "7777", "7777", "7777"};
        machine->processSpin();
        RandomSource::clearScriptedSequence();
        return machine->getSpinFlag();
    }

    bool finishSpin(Probe* machine) {
        return runUntil([machine] { return !machine->getSpinFlag(); });
    }

    // The strip lengths a spin gives before the column is laid.
    static int builtLength(Probe* machine, int reel) {
        return machine->getNormalSpinReelSymbolNumberAdditionForMachine(machine->getThemeTag(),
                                                                        machine->getSpinSpeedState()) +
               4 + 3 * reel;
    }

    static std::string rows(Probe* machine, int reel) { return machine->stripText(reel).substr(0, 3); }

    static void serverRatios(Probe* machine, const std::string& ratios) {
        machine->getSymbolRatesService()->responseTryLoadingOddsFromServer(200,
                                                                           R"({"guaranteedWilds":)" + ratios + "}");
    }
};

TEST_F(GuaranteedWildColumnStageTest, TheColumnIsDrawnByTheRatios) {
    Probe* machine = openMachine();
    ASSERT_NE(machine, nullptr);
    for (int type = 0; type <= 2; ++type) EXPECT_EQ(machine->getSymbolInfoAt(type)->getNMatch(), 3);
    // Compiled-in 0, 4, 7, 10, 0: reel 2 for 0 to 3, reel 3 for 4 to 10, reel 4 for 11 to 20.
    struct Case {
        uint32_t value;
        int column;
    };
    for (const Case& c : {Case{0, 2}, Case{3, 2}, Case{4, 3}, Case{10, 3}, Case{11, 4}, Case{20, 4}, Case{21, 2}}) {
        EXPECT_EQ(drawWith(machine, c.value), c.column) << c.value;
    }
    EXPECT_FALSE(logged(kFallbackLog));

    // The server's ratios replace them; a draw of reel 1 or 5 or of nothing lands on reel 4, logged.
    struct ServerCase {
        const char* ratios;
        uint32_t value;
        int column;
        bool fallback;
    };
    const ServerCase cases[] = {
        {"[0,0,0,0,5]", 0, 4, true}, {"[0,0,0,0,5]", 4, 4, true},  {"[3,0,0,0,0]", 1, 4, true},
        {"[0,0,0,0,0]", 7, 4, true}, {"[0,1,1,1,0]", 1, 3, false}, {"[2,0,0,0,3]", 2, 4, true},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(std::string(c.ratios) + " " + std::to_string(c.value));
        serverRatios(machine, c.ratios);
        const size_t before = logCount(kFallbackLog);
        EXPECT_EQ(drawWith(machine, c.value), c.column);
        EXPECT_EQ(logCount(kFallbackLog), before + (c.fallback ? 1u : 0u));
    }
}

TEST_F(GuaranteedWildColumnStageTest, TheBoardOpensWithItsColumnWildInEveryRow) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        RandomSource::seed(seed);
        Probe* machine = openMachine();
        ASSERT_NE(machine, nullptr);
        const int column = machine->getShownWildColumn();
        ASSERT_GE(column, 2);
        ASSERT_LE(column, 4);
        EXPECT_EQ(rows(machine, column - 1), "WWW") << "seed " << seed;
        // The three-cell picture stands on the middle row.
        EXPECT_GT(machine->m_pReelSymbols[column - 1][1]->getM_sprite()->getChildrenCount(), 0u);
        EXPECT_FALSE(machine->m_pReelSymbols[column - 1][1]->hasAnimation());
    }
}

TEST_F(GuaranteedWildColumnStageTest, TheColumnMovesOrStandsAndTheReelsRightOfItStopSooner) {
    struct Case {
        const char* what;
        uint32_t first, second;  // draws: 1 gives reel 2, 5 reel 3, 12 reel 4
        int column;
        bool stands;
    };
    const Case cases[] = {
        {"from reel 4 to reel 2", 12, 1, 2, false},
        {"from reel 2 to reel 4", 1, 12, 4, false},
        {"reel 3 twice", 5, 5, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe* machine = openMachine();
        ASSERT_NE(machine, nullptr);
        ASSERT_TRUE(spinWithDraw(machine, c.first));
        ASSERT_TRUE(finishSpin(machine));
        const size_t events = postCount(kResultEvent);

        ASSERT_TRUE(spinWithDraw(machine, c.second));
        EXPECT_EQ(machine->getWildColumn(), c.column);
        EXPECT_EQ(machine->getShownWildColumn(), c.column);
        EXPECT_EQ(postCount(kResultEvent), events + 1);
        const int reel = c.column - 1;
        // What the result event's observers read: the column's next rows are wild.
        for (int row = 0; row < 3; ++row) {
            SymbolSprite* next = machine->getNextResultSymbolAtRow(row, reel);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->getSymbolInfo()->getNType(), GuaranteedWildColumnStage::kWildType);
        }
        if (c.stands) {
            EXPECT_EQ(machine->getReelLength(reel), 4) << "the kept cells";
            EXPECT_FALSE(machine->isReelScheduled(reel)) << "the column does not move";
        } else {
            EXPECT_EQ(machine->getReelLength(reel), 8);
            EXPECT_EQ(machine->stripText(reel).substr(4, 3), "WWW");
            EXPECT_EQ(machine->m_pReelSymbols[reel][5]->getM_sprite()->getChildrenCount(), 2u)
                << "the 3x picture with its sparkles and mark";
        }
        for (int right = reel + 1; right < 5; ++right) {
            EXPECT_EQ(machine->getReelLength(right), builtLength(machine, right) - 3) << "reel " << right + 1;
        }
        for (int left = 0; left < reel; ++left) EXPECT_EQ(machine->getReelLength(left), builtLength(machine, left));
        ASSERT_TRUE(finishSpin(machine));
        EXPECT_EQ(rows(machine, reel), "WWW") << "the result holds the column";
        for (int other = 0; other < 5; ++other) {
            if (other == reel) continue;
            EXPECT_EQ(rows(machine, other), "777") << "reel " << other + 1;
        }
    }
}

TEST_F(GuaranteedWildColumnStageTest, ARefusedSpinKeepsTheBoardAndPostsNoResult) {
    Probe* machine = openMachine();
    ASSERT_NE(machine, nullptr);
    const int shown = machine->getShownWildColumn();
    const std::string before = rows(machine, shown - 1);
    qxtest::putWallet(0.0, kGems, kBlackDiamonds);
    const size_t events = postCount(kResultEvent);
    EXPECT_FALSE(spinWithDraw(machine, shown == 4 ? 1 : 12));
    EXPECT_TRUE(machine->isSpinRefused());
    EXPECT_EQ(machine->getShownWildColumn(), shown);
    EXPECT_EQ(rows(machine, shown - 1), before);
    EXPECT_EQ(postCount(kResultEvent), events);
}

TEST_F(GuaranteedWildColumnStageTest, ScatterAnticipationIsCountedWithoutTheColumn) {
    struct Case {
        const char* what;
        int column;
        std::vector<int> scatterReels;  // 1 to 5
        int argument;
        bool anticipation;
        std::vector<int> added;  // cells added to reels 1 to 5
    };
    const Case cases[] = {
        {"reel 1 and the column only", 3, {1, 3}, 3, false, {0, 0, 0, 0, 0}},
        {"the second scatter on reel 5", 2, {1, 5}, 5, false, {0, 0, 0, 0, 0}},
        {"left of the column on reel 4", 4, {1, 2}, 2, true, {0, 0, 16, 32, 32}},
        {"left of the column on reel 3", 3, {1, 2}, 2, true, {0, 0, 16, 16, 32}},
        {"right of the column", 2, {1, 3}, 3, true, {0, 0, 0, 16, 32}},
        {"the column's scatter skipped", 2, {1, 2, 3}, 2, true, {0, 0, 0, 16, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe* machine = openMachine();
        ASSERT_NE(machine, nullptr);
        for (int reel = 0; reel < 5; ++reel) {
            machine->buildStrip(reel, "777777777777");
            machine->m_bReelHasScatter[reel] = false;
        }
        for (int reel : c.scatterReels) machine->m_bReelHasScatter[reel - 1] = true;
        machine->m_nWildColumn = c.column;
        machine->m_spin.scatterAnticipation = true;
        machine->processScatter(c.argument);
        EXPECT_EQ(machine->m_spin.scatterAnticipation, c.anticipation);
        for (int reel = 0; reel < 5; ++reel) {
            EXPECT_EQ(machine->getReelLength(reel), 12 + c.added[reel]) << "reel " << reel + 1;
        }
    }

    // The fire never runs along the standing column: it moves one reel on.
    Probe* machine = openMachine();
    ASSERT_NE(machine, nullptr);
    machine->m_nShownWildColumn = 3;
    machine->processScatterAni(3);
    EXPECT_FALSE(machine->isScatterFireBurning(3));
    EXPECT_TRUE(machine->isScatterFireBurning(4));
}

}  // namespace
