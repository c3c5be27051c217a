// The retro three-reel machine on its package definition: blank stops drawn from the random source, the
// three-of-a-kind lines and the special patterns, their pay in line bets, the lowered celebration tiers,
// the blank correction of a reel's travel, the win records, and a whole spin through the base flow.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "machines/grid/DiagonalReelsPatternWin.h"
#include "machines/reels/RetroStyleMachineWinInfo.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"

namespace {

class TestRetroMachine : public RetroStyleSlotMachine {
public:
    static TestRetroMachine* create() { return qx::createWith(new (std::nothrow) TestRetroMachine()); }

    using BaseStage::m_bBigWinPending;
    using BaseStage::m_dBet;
    using BaseStage::m_dLastWin;
    using BaseStage::m_eBetCurrencyType;
    using BaseStage::m_fBigWinFactor;

    // The spin's blank stops, as the reels take them when they start moving.
    void stopOnBlanks(bool r1, bool r2, bool r3) {
        const bool blanks[] = {r1, r2, r3};
        for (int reel = 0; reel < kRetroReels; ++reel) {
            setIsReelShouldStopOnNonSymbol(blanks[reel], reel);
            commitReelStop(reel);
        }
    }
    // Only the middle payline's cells hold symbols (array indices); every other cell is empty.
    void evaluateMiddleRow(int a, int b, int c) {
        int grid[15];
        for (int& cell : grid) cell = -1;
        grid[5] = a;
        grid[6] = b;
        grid[7] = c;
        evaluateResultGrid(grid);
    }
    // What the same grid is reckoned to pay as the reels start (which popups' pictures to decode ahead).
    double comingMiddleRow(int a, int b, int c) {
        int grid[15];
        for (int& cell : grid) cell = -1;
        grid[5] = a;
        grid[6] = b;
        grid[7] = c;
        return comingLineWinInLineBets(grid);
    }
    int normalWins() const { return static_cast<int>(getWinInfoArray()->count()); }
    void closeCelebrations() {
        if (m_pBigWinLayer) removeWinLayer();
        if (m_pMegaWinLayer) removeMegaWinLayer();
        if (m_pVelloraWinLayer) removeVelloraWinLayer();
        setM_fBigWin(false);
    }
};

class RetroStyleSlotMachineTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        machine = openAs<TestRetroMachine>("red_yellow_blue");
        ASSERT_NE(machine, nullptr);
        machine->setNumberOfBetLines(machine->getMaxLines());
        machine->m_eBetCurrencyType = 0;
        machine->m_dBet = 100.0;
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        stagetest::StageFixture::TearDown();
    }
    TestRetroMachine* machine = nullptr;
};

}  // namespace

TEST_F(RetroStyleSlotMachineTest, OpensAsThreeReelsOfSixSymbolsWithItsOwnOdds) {
    EXPECT_EQ(RetroStyleSlotMachine::Instance(), machine);
    EXPECT_FLOAT_EQ(machine->getBigWinFactor(), 0.3f);
    EXPECT_EQ(machine->getSymbolInfoArray()->count(), 6u);
    EXPECT_EQ(machine->getMaxLines(), 5);
    ASSERT_NE(machine->getSymbolRatesService(), nullptr);
    EXPECT_EQ(machine->getSymbolRatesService()->getSpecialMachineWinForPattern(0), 300.0);
    for (int symbol = 0; symbol < 6; ++symbol) {
        auto* info = static_cast<SymbolInfo*>(machine->getSymbolInfoArray()->objectAtIndex(symbol));
        EXPECT_EQ(info->getNMatch(), 1) << symbol;
    }
    EXPECT_TRUE(machine->isAllReelsStoppedOnSymbol());
}

// The percentages 17, 20 and 25: a draw mod 100 below the reel's percentage stops it on a blank.
TEST_F(RetroStyleSlotMachineTest, BlankStopsAreDrawnPerReel) {
    struct Case {
        uint32_t draw;
        bool blank[3];
    };
    const Case cases[] = {
        {16, {true, true, true}},     {17, {false, true, true}},  {19, {false, true, true}},
        {20, {false, false, true}},   {24, {false, false, true}}, {25, {false, false, false}},
        {199, {false, false, false}}, {116, {true, true, true}},
    };
    for (const Case& c : cases) {
        RandomSource::setScriptedSequence({c.draw});
        for (int reel = 0; reel < 3; ++reel) {
            EXPECT_EQ(machine->generateIsReelShouldStopOnNonSymbol(reel), c.blank[reel])
                << "draw " << c.draw << " reel " << reel;
        }
    }
    // Outside the three reels nothing is stored and nothing is drawn.
    RandomSource::setScriptedSequence({0});
    EXPECT_FALSE(machine->generateIsReelShouldStopOnNonSymbol(3));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    machine->setIsReelShouldStopOnNonSymbol(true, 3);
    machine->setIsReelShouldStopOnNonSymbol(true, -1);
    EXPECT_FALSE(machine->isNextSpinReelNeedsToStopOnNonSymbolPosition(3));

    machine->stopOnBlanks(false, true, false);
    EXPECT_FALSE(machine->isAllReelsStoppedOnSymbol());
    EXPECT_TRUE(machine->isFirstXReelsStoppedOnSymbol(1));
    EXPECT_FALSE(machine->isFirstXReelsStoppedOnSymbol(2));
    EXPECT_TRUE(machine->isFirstXReelsStoppedOnSymbol(0));
}

// Symbols numbered 1 to 6 (array indices 0 to 5) on the middle line: the pattern found, the normal wins,
// and what the line pays in line bets (reckoned alike as the reels start).
TEST_F(RetroStyleSlotMachineTest, LinesAndSpecialPatternsPay) {
    const double threeOfSymbol1 = machine->getSymbolRatesService()->returnMatchingValueWithType(0, 0, 2);
    EXPECT_EQ(threeOfSymbol1, 200.0);
    struct Case {
        int a, b, c;
        int pattern;  // of the special win, 4 for none
        int normalWins;
        double pays;
    };
    const Case cases[] = {
        {0, 1, 2, RETRO_PATTERN_ICONIC_123, 0, 300.0},
        {2, 1, 0, RETRO_PATTERN_ANY_123, 0, 10.0},
        {0, 0, 0, RETRO_PATTERN_NONE, 1, threeOfSymbol1},
        {0, 0, 1, RETRO_PATTERN_ANY_123, 0, 10.0},
        {3, 4, 5, RETRO_PATTERN_ICONIC_456, 0, 30.0},
        {5, 5, 4, RETRO_PATTERN_ANY_456, 0, 1.0},
        {2, 3, 4, RETRO_PATTERN_NONE, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a + 1 << "," << c.b + 1 << "," << c.c + 1);
        const double balance = g_rMyBalance;
        machine->m_dLastWin = 0.0;
        machine->stopOnBlanks(false, false, false);
        EXPECT_DOUBLE_EQ(machine->comingMiddleRow(c.a, c.b, c.c), c.pays);
        machine->evaluateMiddleRow(c.a, c.b, c.c);
        EXPECT_EQ(machine->normalWins(), c.normalWins);
        const auto& specials = machine->getSpecialWins();
        ASSERT_EQ(specials.size(), c.pattern == RETRO_PATTERN_NONE ? 0u : 1u);
        if (!specials.empty()) {
            EXPECT_TRUE(specials[0]->getIsSpecial());
            EXPECT_EQ(specials[0]->getSpecialPattern(), c.pattern);
            EXPECT_EQ(specials[0]->getNMatchNum(), 3);
            EXPECT_EQ(specials[0]->getNLineIdx(), 1);
        }
        EXPECT_EQ(machine->isWinningSpin(), c.pays > 0.0);
        machine->calcWinScore();
        EXPECT_DOUBLE_EQ(machine->m_dLastWin, c.pays * 100.0);
        EXPECT_DOUBLE_EQ(g_rMyBalance - balance, c.pays * 100.0);
        // The special win joins the line wins, so the base shows it like one.
        EXPECT_EQ(static_cast<int>(machine->getWinInfoArray()->count()),
                  c.normalWins + (c.pattern == RETRO_PATTERN_NONE ? 0 : 1));
        machine->closeCelebrations();
    }
}

TEST_F(RetroStyleSlotMachineTest, ABlankOnAnyReelBreaksEveryLine) {
    const bool blanks[][3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    const int rows[][3] = {{0, 0, 0}, {0, 1, 2}, {2, 1, 0}, {3, 4, 5}, {5, 5, 4}};
    for (const auto& blank : blanks) {
        for (const auto& row : rows) {
            machine->stopOnBlanks(blank[0], blank[1], blank[2]);
            machine->evaluateMiddleRow(row[0], row[1], row[2]);
            EXPECT_EQ(machine->normalWins(), 0);
            EXPECT_TRUE(machine->getSpecialWins().empty());
            EXPECT_FALSE(machine->isWinningSpin());
        }
    }
    // Blank stops clear with the next spin's stops.
    machine->stopOnBlanks(false, false, false);
    machine->evaluateMiddleRow(0, 1, 2);
    EXPECT_EQ(machine->getSpecialWins().size(), 1u);
}

// Every played line is evaluated and numbered from 1; the statistics count every recorded win.
TEST_F(RetroStyleSlotMachineTest, EveryLineCountsAndRecordsItsNumber) {
    machine->resetSessionCounters();
    machine->stopOnBlanks(false, false, false);
    // Top row 1,2,3; middle 4,4,4; bottom 6,5,4: lines 2 (top), 1 (middle) and 3 (bottom) win.
    int grid[15] = {0, 1, 2, 0, 0, 3, 3, 3, 0, 0, 5, 4, 3, 0, 0};
    machine->evaluateResultGrid(grid);
    ASSERT_EQ(machine->normalWins(), 1);
    auto* normal = static_cast<WinInfo*>(machine->getWinInfoArray()->objectAtIndex(0));
    EXPECT_EQ(normal->getNLineIdx(), 1);
    EXPECT_EQ(normal->getNMatchNum(), 3);
    std::vector<int> patternLines;
    for (RetroStyleMachineWinInfo* win : machine->getSpecialWins()) patternLines.push_back(win->getNLineIdx());
    EXPECT_EQ(patternLines, (std::vector<int>{2, 3}));
    EXPECT_EQ(machine->getLineWinsCount(), 3);
    EXPECT_EQ(machine->getSymbolWinsCount(3), 1);
    EXPECT_EQ(machine->getPatternWinsCount(RETRO_PATTERN_ICONIC_123), 1);
    EXPECT_EQ(machine->getPatternWinsCount(RETRO_PATTERN_ANY_456), 1);

    // Fewer played lines evaluate fewer.
    machine->setNumberOfBetLines(1);
    machine->evaluateResultGrid(grid);
    EXPECT_EQ(machine->normalWins(), 1);
    EXPECT_TRUE(machine->getSpecialWins().empty());
}

// The celebration starts at 60 line bets (big), 120 (mega) and 240 (Vellora), the single-precision products
// of the factor 0.3 (a hair above the whole numbers): an "Iconic 123" alone always brings the top tier, an
// "Iconic 456" alone none.
TEST_F(RetroStyleSlotMachineTest, SpecialWinsCelebrateFromTheLoweredTiers) {
    const char* const kEvents[] = {"BASESTAGE_BIG_WIN_EVENT", "BASESTAGE_MEGA_WIN_EVENT",
                                   "BASESTAGE_VELLORA_WIN_EVENT"};
    struct Case {
        double ratio;
        int tier;
    };
    const Case tiers[] = {{60.001, 0}, {119.99, 0}, {120.001, 1}, {239.99, 1}, {240.001, 2}};
    for (const Case& c : tiers) {
        SCOPED_TRACE(c.ratio);
        size_t before[3];
        for (int e = 0; e < 3; ++e) before[e] = postCount(kEvents[e]);
        machine->BaseStage::dispBigWinLayer(c.ratio * 100.0);
        for (int e = 0; e < 3; ++e) {
            EXPECT_EQ(postCount(kEvents[e]), before[e] + (e == c.tier ? 1 : 0)) << kEvents[e];
        }
        machine->closeCelebrations();
    }

    struct Spin {
        int a, b, c;
        const char* event;
    };
    const Spin spins[] = {{0, 1, 2, "BASESTAGE_VELLORA_WIN_EVENT"}, {3, 4, 5, nullptr}};
    for (const Spin& s : spins) {
        size_t before[3];
        for (int e = 0; e < 3; ++e) before[e] = postCount(kEvents[e]);
        machine->m_bBigWinPending = false;
        machine->stopOnBlanks(false, false, false);
        machine->evaluateMiddleRow(s.a, s.b, s.c);
        machine->calcWinScore();
        machine->processBigWin();
        for (int e = 0; e < 3; ++e) {
            const bool expected = s.event && std::string(s.event) == kEvents[e];
            EXPECT_EQ(postCount(kEvents[e]), before[e] + (expected ? 1 : 0)) << kEvents[e];
        }
        EXPECT_EQ(machine->m_bBigWinPending, s.event != nullptr);
        machine->closeCelebrations();
    }
}

// A reel that leaves a blank for a symbol travels 0.55 symbol widths less, one that leaves a symbol for a
// blank as much more; two stops of the same kind travel the plain distance.
TEST_F(RetroStyleSlotMachineTest, TravelCorrectsForBlankStops) {
    struct Case {
        bool last, next;
        float travel;
    };
    const Case cases[] = {{false, false, 600.f}, {true, true, 600.f}, {true, false, 517.5f}, {false, true, 682.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RetroStyleSlotMachine::getReelTravel(600.f, 150.f, c.last, c.next), c.travel)
            << c.last << c.next;
    }
}

TEST_F(RetroStyleSlotMachineTest, WinRecordsStartEmpty) {
    RetroStyleMachineWinInfo* win = RetroStyleMachineWinInfo::create();
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->getIsSpecial());
    EXPECT_EQ(win->getSpecialPattern(), RETRO_PATTERN_NONE);
    EXPECT_EQ(RetroStyleSlotMachine::getSymbolMatchNumFromSpecialPattern(RETRO_PATTERN_ANY_456), 3);
    EXPECT_EQ(RetroStyleSlotMachine::getSymbolMatchNumFromSpecialPattern(RETRO_PATTERN_NONE), 0);
    EXPECT_EQ(machine->getScoreFromSpecialWinInfo(win), 0.0);

    DiagonalReelsPatternWin record;
    EXPECT_EQ(record.getWinPattern(), 12);
    EXPECT_TRUE(record.getSymbols().empty());
    std::vector<DiagonalReelSymbol*> symbols = {reinterpret_cast<DiagonalReelSymbol*>(&record), nullptr};
    record.setSymbols(symbols);
    record.setWinPattern(9);
    EXPECT_EQ(record.getWinPattern(), 9);
    std::vector<DiagonalReelSymbol*> copy = record.getSymbols();
    EXPECT_EQ(copy, symbols);
    copy.clear();
    EXPECT_EQ(record.getSymbols(), symbols);
}

// A whole spin through the base flow: the bet is taken, the counters move, the scripted draws (99 mod 100
// is never below a blank percentage) leave the placed "Iconic 123" on the middle line, and it is paid.
TEST_F(RetroStyleSlotMachineTest, ASpinPaysItsPatternThroughTheBaseFlow) {
    machine->resetSessionCounters();
    machine->setBetIndex(machine->getMinBetIndex());
    machine->stopOnBlanks(true, true, true);
    ASSERT_TRUE(placeNextGrid(machine, {3, 4, 5, 3, 4, 0, 1, 2, 3, 4, 5, 4, 3, 3, 4}));
    RandomSource::setScriptedSequence({99});
    const double before = g_rMyBalance;
    machine->onSpinPressed();
    ASSERT_TRUE(runUntil([&] { return !machine->getSpinFlag(); }));
    EXPECT_EQ(machine->getSpinsCount(), 1);
    EXPECT_DOUBLE_EQ(machine->getTotalBetSum(), machine->getTotalBet());
    EXPECT_TRUE(machine->isAllReelsStoppedOnSymbol());
    EXPECT_EQ(machine->getPatternWinsCount(RETRO_PATTERN_ICONIC_123), 1);
    const double pattern = 300.0 * machine->getLineBetInCurrentCurrency();
    EXPECT_GE(machine->getLastWin(), pattern);
    EXPECT_DOUBLE_EQ(g_rMyBalance - before, machine->getLastWin() - machine->getTotalBet());
}
