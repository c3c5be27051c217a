// Prizes of features outside the reels that count as the machine's own: coins, free spins, the mystery box,
// with the feature named as the win's source in the reports.

#include <gtest/gtest.h>

#include <string>

#include "data/String.h"
#include "stage/PopupStage.h"
#include "stage/SymbolRatesService.h"

namespace {

using stagetest::PopupStageTest;

// Each test drives one simulated prize on the fixture's stage, then checks the amount kept by the
// stage, along with the notification and analytics event for coins and free spins and the opened
// layer for the mystery box.
class SimulatedWinsTest : public PopupStageTest {};

TEST_F(SimulatedWinsTest, CoinsArePaidWithTheirSourceAndReportedWhole) {
    const double balance = g_rMyBalance;
    // Zeroed first, so the 500.7 read back below can only come from this win.
    stage->m_dLastWin = 0.0;
    stage->setCurrentlyReportedWinSource(qx::String::create("PUZZLE_EXPERIENCE"));
    stage->simulateCoinsWin(500.7, false);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 500.7);
    EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), 500.7);
    EXPECT_EQ(postCount("BASESTAGE_ON_SIMULATE_FREE_COINS_WIN"), 1u);
    const auto reports = reportedEvents("QXANALYTIC_FREE_COINS_WIN", 1);
    ASSERT_EQ(reports.size(), 1u);
    // The report drops the fraction, 500.7 becoming 500, while the balance and the last win keep
    // it.
    EXPECT_EQ(reports[0], R"({"winAmount":500,"winSource":"PUZZLE_EXPERIENCE"})");

    stage->resetCurrentlyReportedWinSource();
    EXPECT_EQ(stage->getCurrentlyReportedWinSource(), "BASESTAGE_WIN_SOURCE");
    stage->setCurrentlyReportedWinSource(nullptr);  // not a text: ignored
    EXPECT_EQ(stage->getCurrentlyReportedWinSource(), "BASESTAGE_WIN_SOURCE");
}

TEST_F(SimulatedWinsTest, FreeSpinsStartARunAndCountExactly) {
    // The counts below are exact only from zero: 10 starts the run, and 5 more on top give 15.
    ASSERT_EQ(stage->getFreeSpinsLeft(), 0);
    stage->simulateFreeSpinsWin(10);
    EXPECT_EQ(stage->getFreeSpinsLeft(), 10) << "the run's first spin is one of the ten: it is not counted off";
    EXPECT_TRUE(stage->isFreeSpinMode());
    stage->simulateFreeSpinsWin(5);
    EXPECT_EQ(stage->getFreeSpinsLeft(), 15) << "the stage is the registered source now";
    EXPECT_EQ(postCount("BASESTAGE_ON_SIMULATE_FREE_SPINS_WIN"), 2u);
    const auto reports = reportedEvents("SCATTER", 2);
    ASSERT_EQ(reports.size(), 2u);
    // rfind with position 0 is a starts-with test, which leaves the bet amount after the prefix
    // open.
    EXPECT_EQ(reports[0].rfind(R"({"freeSpins":10,"winSource":"BASESTAGE_WIN_SOURCE","bet":)", 0), 0u) << reports[0];
}

TEST_F(SimulatedWinsTest, MysteryBoxPrizeIsTheTotalBetTimesValueAndFactor) {
    stage->setBetIndex(2);
    // The total follows the bet index only once recalculated, so this comes before the read.
    stage->calculateTotalBet();
    const double totalBet = stage->getTotalBet();
    ASSERT_GT(totalBet, 0.0);
    // rand() % 4 picks the value entry, then the factor draw: 5 % 3 + 1 = 3.
    RandomSource::setScriptedSequence({1, 5});
    // The scripted 1 gives 1 % 4 = 1, so the expected value is read from entry 1.
    const int value = stage->getSymbolRatesService()->returnMysteryValue(1);
    stage->simulateMysteryBoxWin();
    EXPECT_DOUBLE_EQ(stage->getMysteryPrize(), totalBet * value * 3);
    EXPECT_NE(stage->getMysteryBoxLayer(), nullptr) << "the box opens for the prize";
}

}  // namespace
