// The bar stage of "german": bar symbols pour into the tank by the bet, the goal holds the spin's result
// until its popup's collect pays the prize by the machine's currency (once), drains the tank and doubles the
// goal; refused spins leave the tank alone and a stop hold delays the whole tank step.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "machines/reels/BarStageWinLayer.h"
#include "machines/reels/BetDependentBarStage.h"
#include "nodes/ProgressTimer.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"

namespace {

// Opens protected state of the stage so that the tests can stand in for the reels: they write the
// window, the bet and the spin flag, then call the stage's own stop processing. That path takes no
// stake, so a change of the balance comes from a prize or a win.
class ProbeBarStage : public BarStage {
public:
    static ProbeBarStage* create() { return qx::createWith(new (std::nothrow) ProbeBarStage()); }

    using BarStage::m_bGoalReached;
    using BaseStage::m_bSpinFlag;
    using BaseStage::m_eBetCurrencyType;
    using BaseStage::m_nBetIndex;
    using BaseStage::m_nNumberOfBetLines;

    // The visible window, bottom row first, reel by reel.
    void setWindow(const std::vector<int>& bottomFirst) {
        // Cell 7 is row 1 of reel 2 (7 / 5 and 7 % 5), so the vector must hold at least fifteen
        // types. Each type is translated to the stage's symbol index first, and a cell without a
        // symbol is skipped.
        for (int cell = 0; cell < 15; ++cell) {
            SymbolSprite* symbol = getSymbolAtRow(cell / 5, cell % 5);
            if (symbol) changeSymbol(symbol, returnIdxBySymbolIdx(bottomFirst[cell]));
        }
    }
    // A window without a line win (no symbol of the first reel on the second) with that many bar symbols,
    // on the last three reels up to nine, everywhere beyond.
    void setBarsInWindow(int bars) {
        // Indexed by reel, then by row. Reel 0 holds 0, 1 and 2 and reel 1 holds 3, 4 and 5; as
        // they share no type, the later reels may repeat types freely without completing a line
        // from the left.
        const int kColumns[5][3] = {{0, 1, 2}, {3, 4, 5}, {6, 0, 1}, {2, 3, 4}, {5, 6, 0}};
        std::vector<int> cells(15);
        for (int cell = 0; cell < 15; ++cell) cells[cell] = kColumns[cell % 5][cell / 5];
        int placed = 0;
        // Fills reel after reel from the bottom: five bar symbols take all of reel 2 and the lower
        // two rows of reel 3. Reels 0 and 1 stay as they are, which keeps the window free of line
        // wins.
        for (int reel = 2; reel < 5; ++reel) {
            for (int row = 0; row < 3 && placed < bars; ++row, ++placed) cells[row * 5 + reel] = kBarSymbolType;
        }
        // Places the tenth and later bar symbols on the first two reels, row by row: cells 0, 1,
        // 5, 6, 10, 11. From eleven on the whole bottom row is bar symbols, so such windows suit
        // checks of the count, not of the payout.
        for (int cell = 0; cell < 15 && placed < bars; ++cell) {
            if (cell % 5 < 2) {
                cells[cell] = kBarSymbolType;
                ++placed;
            }
        }
        setWindow(cells);
    }
    // The spin's own result displays (the base's display announces each).
    int displayCount = 0;
    void countDisplays() {
        qx::NotificationCenter::getInstance()->addObserver(this, "BASESTAGE_DISP_MATCHING_INFO_EVENT",
                                                           [this](qx::Ref*) { ++displayCount; });
    }
    // The observer's lambda captures this probe, so it has to be unregistered before the probe is
    // gone; a later display would otherwise write to a dead counter.
    ~ProbeBarStage() override {
        qx::NotificationCenter::getInstance()->removeObserver(this, "BASESTAGE_DISP_MATCHING_INFO_EVENT");
    }
};

class BarStageTest : public stagetest::StageFixture {
protected:
    // The saved count and goal are written before the machine opens because the stage takes its
    // tank from them while opening. A goal of 0 leaves the stored goal as it is. All lines are
    // bet, which makes a bar symbol worth 2 at bet index 0, and displays are counted from here on,
    // so those of the opening are left out.
    ProbeBarStage* openGerman(int collected = 0, int goal = 0) {
        AppSettings::setBarSybolsCollected(collected, "german");
        if (goal > 0) AppSettings::setBarSymbolsGoal(goal, "german");
        ProbeBarStage* stage = openAs<ProbeBarStage>("german");
        if (stage) {
            stage->m_nNumberOfBetLines = stage->getMaxLines();
            stage->countDisplays();
        }
        return stage;
    }

    // The reels have stopped on the window: the stop is processed as after the last reel.
    static void stopOn(ProbeBarStage* stage, int bars) {
        stage->setBarsInWindow(bars);
        // Raised by hand because no spin was started. The tests read it again afterwards: it falls
        // when the stop has run to its end.
        stage->m_bSpinFlag = true;
        stage->processStopSpin();
    }

    // Null while no popup is open, which lets the tests use it both to wait for the popup and to
    // check that it has gone.
    BarStageWinLayer* popupOf(BarStage* stage) {
        return dynamic_cast<BarStageWinLayer*>(stage->getPersonalGoalWinLayer());
    }
};

TEST_F(BarStageTest, EachBarSymbolPoursInByTheLinesAndTheBetIndex) {
    ProbeBarStage* stage = openGerman();
    ASSERT_NE(stage, nullptr);
    const int maxLines = stage->getMaxLines();
    ASSERT_GT(maxLines, 1);
    struct Case {
        int lines;
        int betIndex;
        int perBarSymbol;
    };
    // ceil(L (B + 1) / (M 20) x 19) + 1.
    const Case cases[] = {
        {maxLines, 0, 2},   {maxLines, 1, 3},
        {maxLines, 4, 6},   {maxLines, 9, 11},
        {maxLines, 18, 20}, {maxLines, 19, 20},
        {1, 0, 2},          {1, 19, static_cast<int>(std::ceil(20.f / (maxLines * 20.f) * 19.f)) + 1},
    };
    // With every line bet, index 4 gives 5 / 20 x 19 = 4.75, rounded up to 5, plus 1 makes 6.
    // Indexes 18 (18.05) and 19 (19) both end at 20. A single line at index 0 gives a fraction
    // below 1, which still rounds up, so 2 is the least a bar symbol brings.
    for (const Case& c : cases) {
        SCOPED_TRACE("lines " + std::to_string(c.lines) + " bet index " + std::to_string(c.betIndex));
        stage->m_nNumberOfBetLines = c.lines;
        stage->m_nBetIndex = c.betIndex;
        EXPECT_EQ(stage->getBarSymbolsWonPerBarSymbol(), c.perBarSymbol);
    }
    // Fifteen bar symbols at the top bet with every line: 15 x 20.
    stage->m_nNumberOfBetLines = maxLines;
    stage->m_nBetIndex = 19;
    stage->setBarsInWindow(15);
    EXPECT_EQ(stage->numOfBarSymbolsInResult(), 15);
    EXPECT_EQ(stage->getBarSymbolsAdditionFromResultSet(), 300);
    stage->setBarsInWindow(0);
    EXPECT_EQ(stage->getBarSymbolsAdditionFromResultSet(), 0);
}

TEST_F(BarStageTest, TheGoalPrizeGrowsWithTheLogarithmOfTheGoal) {
    struct Case {
        int goal;
        int level;
        double prize;
    };
    // The prize is 100 per level plus a logarithmic part that sets in at a goal of 3000: 500 x ln
    // 2 = 346.57 there and 500 x ln 4 at 6000. The row for 2999 guards that edge, since a plain
    // ratio 2999 / 1500 would already add about 346, and the row for 1000 guards against a
    // negative part.
    const Case cases[] = {
        {1000, 10, 1000.0},
        {1500, 10, 1000.0},
        {1500, 1, 100.0},
        {2999, 10, 1000.0},
        {3000, 10, 500.0 * std::log(2.0) + 1000.0},
        {6000, 10, 500.0 * std::log(4.0) + 1000.0},
        {6000, 37, 500.0 * std::log(4.0) + 3700.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("goal " + std::to_string(c.goal));
        EXPECT_NEAR(BarStage::goalPrizeFor(c.goal, c.level), c.prize, 1e-9);
    }
    EXPECT_NEAR(BarStage::goalPrizeFor(3000, 10) - 1000.0, 346.57, 0.01);
}

TEST_F(BarStageTest, ASpinWithoutBarSymbolsShowsItsResultAtOnce) {
    ProbeBarStage* stage = openGerman(100);
    ASSERT_NE(stage, nullptr);
    stopOn(stage, 0);
    // The tank step counts as done even when it adds nothing; the flag tells that the step was
    // taken, not that the tank rose.
    EXPECT_TRUE(stage->isTankRaisedThisSpin());
    EXPECT_FALSE(stage->isGoalReached());
    EXPECT_EQ(stage->getBarSymbolsCollected(), 100);
    EXPECT_EQ(stage->displayCount, 1) << "the result display is not held";
    EXPECT_FALSE(stage->getSpinFlag());
    ASSERT_NE(stage->getTankProgress(), nullptr);
    EXPECT_FLOAT_EQ(stage->getTankProgress()->getPercentage(), 100.f / 1500.f * 100.f);
}

// The goal of each collect: reached at or past the goal, held, paid once from the popup, drained, doubled.
TEST_F(BarStageTest, TheGoalHoldsTheSpinUntilItsPrizeIsCollectedOnce) {
    struct Case {
        int collected;
        int goal;
        int bars;
    };
    // Exactly on the goal (1499 + 1 bar symbol of 2 at bet index 0 passes it by one), and well past it.
    const Case cases[] = {{1498, 1500, 1}, {1499, 1500, 3}, {2990, 3000, 9}, {5999, 6000, 1}};
    // At 2 for each bar symbol the counts become 1498 + 2 = 1500, 1499 + 6 = 1505, 2990 + 18 =
    // 3008 and 5999 + 2 = 6001, so the goal is met exactly once and passed three times.
    for (const Case& c : cases) {
        SCOPED_TRACE("goal " + std::to_string(c.goal));
        qxtest::putWallet(5000.0, 0, 0);
        ProbeBarStage* stage = openGerman(c.collected, c.goal);
        ASSERT_NE(stage, nullptr);
        stage->m_nBetIndex = 0;
        stopOn(stage, c.bars);
        EXPECT_TRUE(stage->isGoalReached());
        EXPECT_EQ(stage->displayCount, 0) << "the result waits for the collect";
        EXPECT_FALSE(stage->isContinueProcess()) << "auto and free spins wait";
        EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("german"), c.collected + 2 * c.bars);
        ASSERT_NE(stage->getBarSymbolsCollectedLabel(), nullptr);

        // The stop processed again (a surprise ending) neither raises the tank again nor shows the result.
        stage->processStopSpin();
        EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("german"), c.collected + 2 * c.bars);
        EXPECT_EQ(stage->displayCount, 0);

        ASSERT_TRUE(runUntil([&] { return popupOf(stage) != nullptr; }, 120));
        BarStageWinLayer* popup = popupOf(stage);
        const double prize = BarStage::goalPrizeFor(c.goal, kLevel);
        EXPECT_DOUBLE_EQ(popup->getWinAmount(), prize);
        // Each count here has four digits, so the separator must stand at index 1, as in "1,500".
        EXPECT_EQ(stage->getBarSymbolsCollectedLabel()->getString().find(','), 1u) << "at most the goal, with commas";

        // The first collect takes the popup off the stage, so the extra reference keeps it alive
        // for the second call. After the release the pointer must not be used again. The direct
        // call to the stage is a third attempt at the same prize.
        popup->retain();
        popup->onCollect(nullptr);
        popup->onCollect(nullptr);
        stage->onPersonalGoalCollect(prize);
        popup->release();
        EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0 + prize) << "paid once (the spin itself wins nothing)";
        qxtest::expectWalletStored();
        EXPECT_EQ(popupOf(stage), nullptr);
        EXPECT_FALSE(stage->isGoalReached());
        EXPECT_EQ(stage->displayCount, 1) << "the held result is shown";
        EXPECT_FALSE(stage->getSpinFlag());
        EXPECT_TRUE(logged("\"goal\":" + std::to_string(c.goal)));
        // What lies beyond the goal is not carried over: 1505 against a goal of 1500 leaves 0, not
        // 5.
        EXPECT_EQ(stage->getBarSymbolsCollected(), 0);
        EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("german"), 0);
        EXPECT_EQ(stage->getBarSymbolsGoal(), 2 * c.goal);
        EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme("german"), 2 * c.goal);
        ASSERT_NE(stage->getBarSymbolsGoalLabel(), nullptr);
        EXPECT_EQ(stage->getBarSymbolsGoalLabel()->getString(),
                  c.goal == 1500 ? "3,000" : (c.goal == 3000 ? "6,000" : "12,000"));
        // The drain ends on the empty tank.
        advanceSeconds(2 * c.goal / std::ceil(c.goal / 100.0 * 30.0) + 0.5);
        // For a goal of 1500 the wait was 3000 / 450 + 0.5, about 7.2 s. The larger goals need the
        // same time, because the drain speed grows with the goal.
        EXPECT_FLOAT_EQ(stage->getTankProgress()->getPercentage(), 0.f);
        EXPECT_EQ(stage->getBarSymbolsCollectedLabel()->getString(), "0");
        close();
    }
}

TEST_F(BarStageTest, TheGoalPrizeIsPaidByTheMachinesCurrency) {
    struct Case {
        int currency;
        double prize;
        double coins;
        int64_t blackDiamonds;
    };
    const Case cases[] = {
        {0, 1234.9, 1234.9, 0},
        {1, 1234.9, 1234.9, 0},  // gem machines pay their goal in coins
        {2, 1234.9, 0.0, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("currency " + std::to_string(c.currency));
        ProbeBarStage* stage = openGerman(10);
        ASSERT_NE(stage, nullptr);
        qxtest::putWallet(100.0, 5, 7);
        stage->m_eBetCurrencyType = c.currency;
        // Set directly to reach the payment without a spin or a popup. The first collect clears
        // it, which is why the repeated call below pays nothing.
        stage->m_bGoalReached = true;
        stage->onPersonalGoalCollect(c.prize);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 100.0 + c.coins);
        EXPECT_EQ(g_rMyGems, 5);
        // Black diamonds are whole numbers: 1234.9 is cut to 1234, not rounded to 1235, while
        // coins keep their fraction.
        EXPECT_EQ(g_rMyBlackDiamonds, 7 + c.blackDiamonds);
        qxtest::expectWalletStored();
        // Without a goal reached a collect pays nothing.
        stage->onPersonalGoalCollect(c.prize);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 100.0 + c.coins);
        EXPECT_EQ(g_rMyBlackDiamonds, 7 + c.blackDiamonds);
        close();
    }
    EXPECT_TRUE(logged("BarStage::onPersonalGoalCollect - no goal reached"));
}

TEST_F(BarStageTest, ARefusedSpinLeavesTheTankAlone) {
    ProbeBarStage* stage = openGerman(700);
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(0.0, 0, 0);
    // A full window makes the check count: if the refused spin reached the tank step, the count
    // could not stay at 700.
    stage->setBarsInWindow(15);
    stage->processSpin();
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_FALSE(stage->isTankRaisedThisSpin());
    advanceSeconds(1.0);
    EXPECT_EQ(stage->getBarSymbolsCollected(), 700);
    EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("german"), 700);
}

TEST_F(BarStageTest, AStopHoldDelaysTheTankUntilItIsReleased) {
    ProbeBarStage* stage = openGerman(10);
    ASSERT_NE(stage, nullptr);
    stage->m_nBetIndex = 0;
    // The hold must be in place before the stop is processed, as that call is the one that has to
    // park the tank step.
    stage->delayStopSpin();
    stopOn(stage, 2);
    EXPECT_FALSE(stage->isTankRaisedThisSpin());
    EXPECT_EQ(stage->getBarSymbolsCollected(), 10);
    EXPECT_EQ(stage->displayCount, 0);
    EXPECT_TRUE(stage->getSpinFlag()) << "the spin runs on while held";
    stage->continueStopSpin();
    EXPECT_TRUE(stage->isTankRaisedThisSpin());
    // Two bar symbols of 2 each: 10 + 4. Releasing the hold runs the parked step within the same
    // call, so no frames are needed in between.
    EXPECT_EQ(stage->getBarSymbolsCollected(), 14);
    EXPECT_EQ(stage->displayCount, 1);
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_EQ(stage->delayStopSpinCount(), 0);
}

TEST_F(BarStageTest, AGoalLeftUnpaidIsReachedAgainByTheNextBarSymbol) {
    ProbeBarStage* stage = openGerman(1499);
    ASSERT_NE(stage, nullptr);
    stage->m_nBetIndex = 0;
    stopOn(stage, 1);
    ASSERT_TRUE(stage->isGoalReached());
    close();
    EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("german"), 1501) << "nothing paid, nothing drained";
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);

    // Opened without openGerman, which would overwrite the saved 1501 this part depends on. The
    // display counter and the number of lines are therefore set by hand.
    ProbeBarStage* again = openAs<ProbeBarStage>("german");
    if (again) again->countDisplays();
    ASSERT_NE(again, nullptr);
    // The saved 1501 is past the goal of 1500, so the tank opens one short of it. That way the
    // goal is not reached on opening, yet the smallest addition, 2, reaches it.
    EXPECT_EQ(again->getBarSymbolsCollected(), 1499) << "goal - 1";
    EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("german"), 1501) << "the saved count is not rewritten";
    EXPECT_FALSE(again->isGoalReached());
    again->m_nNumberOfBetLines = again->getMaxLines();
    again->m_nBetIndex = 0;
    stopOn(again, 1);
    EXPECT_TRUE(again->isGoalReached());
}

TEST_F(BarStageTest, TheTankRisesToTheCountAndItsLabelCountsUp) {
    ProbeBarStage* stage = openGerman(300);
    ASSERT_NE(stage, nullptr);
    stage->m_nBetIndex = 19;
    stopOn(stage, 5);  // 100 bar symbols, 4 s of rise
    EXPECT_EQ(stage->getBarSymbolsCollected(), 400);
    ASSERT_NE(stage->getBarSymbolsCollectedLabel(), nullptr);
    advanceSeconds(2.0);
    // The count is already 400 while the label is still on its way, near 350 at half of the 4 s.
    // std::stoi works because the values stay below 1000; it would stop at a thousands separator.
    const int midway = std::stoi(stage->getBarSymbolsCollectedLabel()->getString());
    EXPECT_GT(midway, 300);
    EXPECT_LT(midway, 400);
    advanceSeconds(2.5);
    EXPECT_EQ(stage->getBarSymbolsCollectedLabel()->getString(), "400");
    EXPECT_FLOAT_EQ(stage->getTankProgress()->getPercentage(), 400.f / 1500.f * 100.f);
    ASSERT_NE(stage->getTankProgressHead(), nullptr);
    // The head sits at the tank's fill level, the same 400 / 1500 of the height as the percentage
    // above.
    EXPECT_NEAR(stage->getTankProgressHead()->getPositionY(),
                stage->getTankProgress()->getContentSize().height * 400.f / 1500.f, 0.01f);
    EXPECT_FLOAT_EQ(stage->getTankProgressHead()->getScale(), 1.f) << "the pulse ends with the rise";
}

}  // namespace
