// The match-any machine playing a run of spins by itself: exactly the spins asked, a pause of a frame between
// them, the machine back in visual mode after the last; and the statistics labels, whose rates show "-" while
// nothing divides them.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// The machine with its statistics open to the test.
class SimulationProbe : public MatchAnyMachine {
public:
    // A failed allocation or init gives null, and deleting a null probe does nothing. On success
    // the probe is autoreleased, so the caller must add it to a parent to keep it.
    static SimulationProbe* create() {
        auto* probe = new (std::nothrow) SimulationProbe();
        if (probe && probe->init()) {
            probe->autorelease();
            return probe;
        }
        delete probe;
        return nullptr;
    }
    using MatchAnyMachine::m_dSessionMeanWilds;
    using MatchAnyMachine::m_dSessionTotalBet;
    using MatchAnyMachine::m_dSessionTotalWin;
    using MatchAnyMachine::m_fSessionGenies;
    using MatchAnyMachine::m_nCascadesThisSpin;
    using MatchAnyMachine::m_nSessionBigWins;
    using MatchAnyMachine::m_nSessionBonuses;
    using MatchAnyMachine::m_nSessionJackpots;
    using MatchAnyMachine::m_nSessionScatters;
    using MatchAnyMachine::m_nSessionSpins;
    using MatchAnyMachine::m_nSessionSpinsWonAtLeastBet;
    using MatchAnyMachine::m_nSessionWildDrops;
    using MatchAnyMachine::m_nSessionWinningSpins;
};

class MatchAnySimulationTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The theme and the wallet are set before the machine is created, so it is built with both
        // in place.
        g_sCurrentTheme = "dragon_match";
        qxtest::putWallet(1000000.0, 50, 100);
        machine = SimulationProbe::create();
        ASSERT_NE(machine, nullptr);
        // The scene takes hold of the autoreleased machine here; without a parent it would be gone
        // once the pool is drained.
        runScene()->addChild(machine);
        machine->setBets(1.0, 36.0);
    }
    // Frames of a hundredth of a second until the run is over (a bound keeps a broken run from hanging).
    void playRun() {
        // 5000 frames make 50 seconds of game time. The loop also ends quietly at that bound, so a
        // caller must still check that the run is over.
        for (int frame = 0; frame < 5000 && machine->isSimulationRunning(); ++frame) advanceSeconds(0.01);
    }
    SimulationProbe* machine = nullptr;
};

TEST_F(MatchAnySimulationTest, TheLabelsShowTheStatisticsAndADashForEveryRateWithNothingToDivide) {
    // Nothing has been played, so each rate has a zero divisor and shows a dash, while counts,
    // totals and averages show zero.
    EXPECT_EQ(machine->simulationLabelTexts(), (std::vector<std::string>{
                                                   "PAYOUT(   -%",
                                                   "Total,  0.0",
                                                   "Total,  0.0",
                                                   "Spins,  0",
                                                   "Winning,  0",
                                                   "WINNING SPINS, -% ABOVE TOTAL BET, -%",
                                                   "Bonus once every - spins",
                                                   "Scatter once every - spins",
                                                   "Total Free Spins,    0",
                                                   "Total Jackpot,    0",
                                                   "Total Flying,    0",
                                                   "Wilds drop every - spins, with average wilds per drop 0.0",
                                                   "Genie appears every - spins",
                                                   "Total big,    0",
                                                   "Total mega,   0",
                                                   "Total vellora,    0",
                                                   "Total Chained,    0",
                                                   "Average Chained Win,    0.0",
                                                   "Longest Chained,    0",
                                               }));
    // The numbers are chosen to be worked out by hand: 34200 won of 36000 bet is 95.0%, 400
    // winning spins of 1000 are 40.0%, and 150 that won at least the bet are 15.0%. The scatters
    // stay at 0, so their row keeps its dash even with spins played.
    machine->m_nSessionSpins = 1000;
    machine->m_dSessionTotalBet = 36000.0;
    machine->m_dSessionTotalWin = 34200.0;
    machine->m_nSessionWinningSpins = 400;
    machine->m_nSessionSpinsWonAtLeastBet = 150;
    machine->m_nSessionBonuses = 3;
    machine->m_nSessionJackpots = 1;
    // 1000 spins over 7 drops is 142.86, and the label cuts it to 142 instead of rounding up.
    machine->m_nSessionWildDrops = 7;
    machine->m_dSessionMeanWilds = 2.5;
    machine->m_fSessionGenies = 4.f;
    machine->m_nSessionBigWins = 12;
    const std::vector<std::string> texts = machine->simulationLabelTexts();
    // The rows are read by index below, so a shorter list has to stop the test here.
    ASSERT_EQ(texts.size(), 19u);
    // Each pair is a row's position in the list and its text. The two rows that begin with
    // "Total," differ by position alone: the win comes first, then the bet.
    const std::pair<size_t, const char*> expected[] = {
        {0, "PAYOUT(   95.0%"},
        {1, "Total,  34200.0"},
        {2, "Total,  36000.0"},
        {3, "Spins,  1000"},
        {5, "WINNING SPINS, 40.0% ABOVE TOTAL BET, 15.0%"},
        // 1000 spins with 3 bonuses: once every 333.
        {6, "Bonus once every 333 spins"},
        {7, "Scatter once every - spins"},
        {9, "Total Jackpot,    1"},
        {11, "Wilds drop every 142 spins, with average wilds per drop 2.5"},
        {12, "Genie appears every 250 spins"},
        {13, "Total big,    12"},
    };
    for (const auto& [row, text] : expected) EXPECT_EQ(texts[row], text) << row;
}

TEST_F(MatchAnySimulationTest, ChainsOfTwoOrMoreStepsMakeTheChainStatistics) {
    // Each entry of steps is the cascade count of one spin. Spins of a single step stay out of
    // both the count and the mean: {4, 1, 2} gives 2 chains with a mean of (4 + 2) / 2 = 3, and
    // the longest stays 4.
    struct Case {
        const char* name;
        std::vector<int> steps;
        int chained;
        float mean;
        int longest;
    };
    const Case cases[] = {
        {"one step is no chain", {1}, 0, 0.f, 0},
        {"three steps the first time", {3}, 1, 3.f, 3},
        {"a running mean", {3, 5}, 2, 4.f, 5},
        {"a longest that stays", {4, 1, 2}, 2, 3.f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one machine, so without the reset the chains of one would enter the mean
        // of the next.
        machine->resetSessionCounters();
        for (int steps : c.steps) {
            // The cascade count is set by hand in place of a played spin, and the update then adds
            // it to the session as if that spin had just ended.
            machine->m_nCascadesThisSpin = steps;
            machine->updateSimulationProgress();
        }
        EXPECT_EQ(machine->getSessionChainedSpins(), c.chained);
        EXPECT_FLOAT_EQ(machine->getSessionMeanChain(), c.mean);
        EXPECT_EQ(machine->getSessionLongestChain(), c.longest);
    }
}

TEST_F(MatchAnySimulationTest, ARunPlaysExactlyItsSpinsAndWritesTheLabelsBeforeEach) {
    // The labels are written before each spin, so after the run they are one spin behind: a run of
    // 4 ends with "Spins,  3".
    struct Case {
        int spins;
        const char* lastWritten;
    };
    const Case cases[] = {{1, "Spins,  0"}, {4, "Spins,  3"}};
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    // Zero stands for not measured yet; the first run fills it in and the second is compared with
    // it.
    size_t childrenAfterFirstRun = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spins);
        machine->simulateNubmerOfSpins(c.spins, false);
        // The first spin is played inside the call itself. A run of one is therefore over when the
        // call returns, with the visuals already back, while a run of four is still going with
        // them off.
        EXPECT_EQ(machine->getSessionSpins(), 1) << "the first spin at once, the next a frame later";
        EXPECT_EQ(machine->isSimulationRunning(), c.spins > 1);
        EXPECT_EQ(machine->isVisualMode(), c.spins == 1);
        playRun();
        EXPECT_FALSE(machine->isSimulationRunning());
        EXPECT_TRUE(machine->isVisualMode()) << "visuals back after the run";
        // The second run must count 4 and not 5, so the session starts again from zero with each
        // run.
        EXPECT_EQ(machine->getSessionSpins(), c.spins);
        const std::vector<qx::LabelBMFont*>& labels = machine->getSimulationLabels();
        ASSERT_EQ(labels.size(), 19u) << "a second run reuses the labels";
        // The label list alone would not show old labels left behind on the machine, so its
        // children are counted as well.
        const size_t children = machine->getChildren().size();
        if (childrenAfterFirstRun == 0) childrenAfterFirstRun = children;
        EXPECT_EQ(children, childrenAfterFirstRun) << "no new labels for a second run";
        EXPECT_EQ(labels[3]->getString(), c.lastWritten) << "written before the last spin";
        EXPECT_EQ(labels[0]->getParent(), machine);
        EXPECT_EQ(labels[0]->getZOrder(), 8);
        EXPECT_FLOAT_EQ(labels[0]->getPositionX(), 0.05f * window.width);
        EXPECT_FLOAT_EQ(labels[0]->getPositionY(), 0.95f * window.height);
        // The first row sits at 0.95 of the height and the last at 0.05, which leaves 0.90 for the
        // 18 gaps between the 19 rows.
        EXPECT_FLOAT_EQ(labels[18]->getPositionY(), 0.05f * window.height);
        // This comes to 0.5 on a high-resolution screen and 0.25 on others.
        EXPECT_FLOAT_EQ(labels[0]->getScale(), (Tools::isHighRes() ? 1.f : 0.5f) * 0.5f);
    }
    // A run of zero spins must not start at all: no later frame may be left waiting for a last
    // spin that does not come.
    machine->simulateNubmerOfSpins(0, false);
    EXPECT_FALSE(machine->isSimulationRunning()) << "a run of no spins is none";
}

}  // namespace
