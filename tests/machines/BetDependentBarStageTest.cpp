// The bet-dependent bar machines: one bar symbol per bar symbol on screen, a prize pot fed by the bet and paid
// as the goal's prize, goals of 250 + 50 per completion, minimum bets raised on the auto-raise machines, the
// fill record and the completion report, the first-visit info, the clamped tank marker and the popup's timing.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BetDependentBarStage.h"
#include "machines/reels/BetDependentBarStageWinLayer.h"
#include "nodes/ProgressTimer.h"
#include "platform/KeyValueStore.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/Tools.h"

namespace {

// Lifts the stage's protected spin, bet and goal fields to public, so a test can put the machine
// into an exact state without playing its way there.
class ProbeBetDependentBarStage : public BetDependentBarStage {
public:
    static ProbeBetDependentBarStage* create() {
        return qx::createWith(new (std::nothrow) ProbeBetDependentBarStage());
    }

    using BarStage::m_bGoalReached;
    using BarStage::m_bTankRaisedThisSpin;
    using BarStage::m_nBarSymbolsCollected;
    using BaseStage::m_bSpinFlag;
    using BaseStage::m_dBet;
    using BaseStage::m_eBetCurrencyType;
    using BaseStage::m_nBetIndex;
    using BaseStage::m_nNumberOfBetLines;

    // A window without a line win, its first `bars` cells of the last three reels bar symbols.
    void setBarsInWindow(int bars) {
        // Reels 0 and 1 share no type, so a line read from the left breaks at its second cell, and
        // whatever the later reels hold cannot add a line win to the figures under test.
        const int kColumns[5][3] = {{0, 1, 2}, {3, 4, 5}, {6, 0, 1}, {2, 3, 4}, {5, 6, 0}};
        int placed = 0;
        for (int reel = 0; reel < 5; ++reel) {
            for (int row = 0; row < 3; ++row) {
                int type = kColumns[reel][row];
                // Cells are taken reel by reel from reel 2 on, row 0 first: 3 bars fill reel 2, a
                // fourth would go to row 0 of reel 3. Nine is the most that fit; a higher number
                // places nine.
                if (reel >= 2 && placed < bars) {
                    type = kBarSymbolType;
                    ++placed;
                }
                // The table holds symbol types while changeSymbol is handed an index, hence the
                // conversion.
                if (SymbolSprite* symbol = getSymbolAtRow(row, reel)) changeSymbol(symbol, returnIdxBySymbolIdx(type));
            }
        }
    }
};

// Counts the bet changes the stage announces (the stage observes the event itself, so the count has a
// target of its own).
class BetChangeCounter {
public:
    // The callback holds this object's address, so a counter has to stay where it was built. It
    // counts from its construction on; bet changes before that are not in the figure.
    BetChangeCounter() : _target(qx::Node::create()) {
        qx::NotificationCenter::getInstance()->addObserver(_target.get(), "BASESTAGE_CHANGED_BET_EVENT",
                                                           [this](qx::Ref*) { ++count; });
    }
    // The body runs before _target is released, so the observer is taken off while its target
    // still exists.
    ~BetChangeCounter() {
        qx::NotificationCenter::getInstance()->removeObserver(_target.get(), "BASESTAGE_CHANGED_BET_EVENT");
    }
    int count = 0;

private:
    qx::RefPtr<qx::Node> _target;
};

// The spins of a fill record (stored as JSON, so a number of either kind); -1 without a record.
int recordSpins(qx::Dictionary* record) {
    // A missing record, a missing entry and an entry of another type all end at -1, which keeps
    // them apart from a real record of 0 spins.
    qx::Ref* spins = record ? record->objectForKey("spins") : nullptr;
    if (auto* integer = dynamic_cast<qx::Integer*>(spins)) return integer->getValue();
    if (auto* number = dynamic_cast<qx::Number*>(spins)) return number->getIntValue();
    return -1;
}

class BetDependentBarStageTest : public stagetest::StageFixture {
protected:
    // Marks the first-visit info of these machines as seen, since an open info layer leaves the
    // stage's buttons disabled. The test of the first visit clears the flags again for itself.
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setDidEnterZombieHalloweenStage(true);
        AppSettings::setDidEnterJollyEasterStage(true);
        for (const char* tag : {"cats", "auction", "golden_totem", "spooky_treats", "football_fever",
                                "floating_islands", "ultras_fantastic"}) {
            // The setter takes no tag: the flag belongs to the current theme, so the global has to
            // change before each call.
            g_sCurrentTheme = tag;
            AppSettings::setDidEnterBetDependentStage(true);
        }
    }

    // Stores the tank's state first and opens the machine afterwards, because the stage takes its
    // count and goal from the settings as it opens. A goal of 0 leaves the stored goal as it is.
    ProbeBetDependentBarStage* openBar(const std::string& tag, int collected = 0, int goal = 0) {
        AppSettings::setBarSybolsCollected(collected, tag);
        if (goal > 0) AppSettings::setBarSymbolsGoal(goal, tag);
        ProbeBetDependentBarStage* stage = openAs<ProbeBetDependentBarStage>(tag);
        if (stage) stage->m_nNumberOfBetLines = stage->getMaxLines();
        return stage;
    }

    // Stands in for a whole spin by going straight to its stop. The window has to be laid before
    // processStopSpin counts it, and both flags are set by hand because no processSpin prepared
    // them. For the same reason such a stop adds no spin to the fill's record.
    static void stopOn(ProbeBetDependentBarStage* stage, int bars) {
        stage->setBarsInWindow(bars);
        stage->m_bSpinFlag = true;
        stage->m_bTankRaisedThisSpin = false;
        stage->processStopSpin();
    }

    // Null both when no goal layer is open and when the open one is of another class.
    static BetDependentBarStageWinLayer* popupOf(BarStage* stage) {
        return dynamic_cast<BetDependentBarStageWinLayer*>(stage->getPersonalGoalWinLayer());
    }
};

TEST_F(BetDependentBarStageTest, EachBarSymbolAddsOneAndItsShareOfTheBetToThePot) {
    struct Case {
        const char* tag;
        int currency;
        double bet;
        int bars;
        double pot;
    };
    // The gem case worked out: 50000 over 9 lines is 5555.56; times 120, plus the bet of 5, is
    // 666671.67 for one bar symbol and 2000015 for three.
    const double gemLine = 5.0 * 10000.0 / 9.0;
    const Case cases[] = {
        {"cats", 0, 1000.0, 3, 6000.0},  // twice the line bet per bar symbol
        {"auction", 0, 2.0, 1, 4.0},    {"golden_totem", 1, 5.0, 3, 3 * (gemLine * 120.0 + 5.0)},
        {"auction", 2, 10.0, 2, 40.0},  // black diamonds as coins
        {"auction", 5, 10.0, 2, 20.0},  // an unknown currency: the line bet alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " currency " + std::to_string(c.currency));
        // The pot outlives the stage in the settings, and "auction" comes up three times here, so
        // without the reset a case would start with the pot of the one before.
        AppSettings::setBarSymbolsPrize(0.0, c.tag);
        ProbeBetDependentBarStage* stage = openBar(c.tag, 10);
        ASSERT_NE(stage, nullptr);
        ASSERT_EQ(stage->getMaxLines(), 9);
        // Written straight into the fields, which allows currencies the machine itself does not
        // use. The high bet index shows that the count per bar symbol stays at 1 while only the
        // pot follows the bet.
        stage->m_eBetCurrencyType = c.currency;
        stage->m_dBet = c.bet;
        stage->m_nBetIndex = 19;
        EXPECT_EQ(stage->getBarSymbolsWonPerBarSymbol(), 1) << "whatever the bet";
        stopOn(stage, c.bars);
        EXPECT_EQ(stage->getBarSymbolsCollected(), 10 + c.bars);
        // Compared with a tolerance because the gem case carries a division by 9.
        EXPECT_NEAR(stage->getBarPrize(), c.pot, 1e-6);
        EXPECT_NEAR(AppSettings::getBarSymbolsPrizeAtTheme(c.tag), c.pot, 1e-6);
        ASSERT_NE(stage->getPrizeLabel(), nullptr);
        EXPECT_EQ(stage->getPrizeLabel()->getString(), Tools::convertDoubleToStringWithOrderOfMagnitude(c.pot));
        close();
    }
    // The label above is compared with the formatter's own output, so one fixed text pins the
    // formatter down as well.
    EXPECT_EQ(Tools::convertDoubleToStringWithOrderOfMagnitude(6000.0), "6K");
}

TEST_F(BetDependentBarStageTest, TheMinimumBetRisesWithTheCompletedBarsOnTheAutoRaiseMachines) {
    // coinSteps is the raise before any cap. In this table it is the whole part of the square root
    // of the completions, except that one completion still gives 0: goal 650 means 8 completions,
    // root 2.83, so 2 steps.
    struct Case {
        int goal;
        int gemMin;
        int coinSteps;
    };
    // Goals after 0, 1, 2, 3, 4, 8, 9 and 400 completions.
    const Case cases[] = {{250, 0, 0}, {300, 0, 0}, {350, 1, 1}, {400, 1, 1},
                          {450, 2, 2}, {650, 2, 2}, {700, 3, 3}, {20250, 13, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE("goal " + std::to_string(c.goal));
        ProbeBetDependentBarStage* gem = openBar("golden_totem", 0, c.goal);
        ASSERT_NE(gem, nullptr);
        gem->calcMinBetIdx();
        gem->calcMaxBetIdx();
        EXPECT_EQ(gem->getMinBetIndex(), c.gemMin);
        EXPECT_EQ(gem->getMaxBetIndex(), 13);
        // At goal 20250 this gives 20 while the index above stops at the machine's top of 13: the
        // cap belongs to calcMinBetIdx, not to this method.
        EXPECT_EQ(gem->getMinBetIndexForAutoRaiseMinimumBetGemBarMachine(), c.coinSteps) << "uncapped";

        ProbeBetDependentBarStage* coin = openBar("cats", 0, c.goal);
        ASSERT_NE(coin, nullptr);
        coin->calcMinBetIdx();
        coin->calcMaxBetIdx();
        EXPECT_EQ(coin->getMinBetIndex(), std::min(c.coinSteps, 19));
        EXPECT_EQ(coin->getMaxBetIndex(), 19);
        // The machine's own minimum is the start.
        coin->getMachineInfo()->setObject(qx::String::create("3"), "MinBetIndex");
        // The raise is added to the machine's own minimum and the sum is capped: 3 + 2 = 5 at goal
        // 650, but 3 + 20 = 23 becomes 19 at goal 20250.
        coin->calcMinBetIdx();
        EXPECT_EQ(coin->getMinBetIndex(), std::min(3 + c.coinSteps, 19));
        close();
    }
}

// A stored pot is outside input: one that is no amount (-20,000 would take coins at the collect, 1e300 pay the
// wallet's top, NaN show "nan") reads as 0, and a goal prize is paid only when it is above 0.
TEST_F(BetDependentBarStageTest, AStoredPotThatIsNoAmountIsNeitherShownNorPaid) {
    for (double stored : {-20000.0, 1e300, std::nan("")}) {
        SCOPED_TRACE(stored);
        qxtest::putWallet(50000.0, 0, 0);
        // Written under the raw key, so the value is in the store whatever the setter would do
        // with it. It has to be there before the stage opens and reads it.
        qx::KeyValueStore::getInstance()->setDoubleForKey("BarSymbolsPrizeAtThemecats_double", stored);
        ProbeBetDependentBarStage* stage = openBar("cats", 0, 400);
        ASSERT_NE(stage, nullptr);
        EXPECT_DOUBLE_EQ(stage->getBarPrize(), 0.0);
        ASSERT_NE(stage->getPrizeLabel(), nullptr);
        EXPECT_EQ(stage->getPrizeLabel()->getString(), "0");
        stage->m_bGoalReached = true;
        stage->onPersonalGoalCollect(stage->getBarPrize());
        EXPECT_DOUBLE_EQ(g_rMyBalance, 50000.0);
        // Lets the timed steps that follow a collect run out before the next round opens a new
        // stage.
        advanceSeconds(1.0);
    }
    // Whatever hands a prize of nothing to the collect, it pays nothing and the goal still completes.
    for (double prize : {-20000.0, 0.0, std::nan("")}) {
        SCOPED_TRACE(prize);
        ProbeBetDependentBarStage* stage = openBar("cats", 400, 400);
        ASSERT_NE(stage, nullptr);
        stage->m_bGoalReached = true;
        stage->onPersonalGoalCollect(prize);
        // The wallet is not set again in this loop, so a payment in one round would also show in
        // the rounds after it.
        EXPECT_DOUBLE_EQ(g_rMyBalance, 50000.0);
        // The goal is completed even though nothing was paid; otherwise the machine would stay
        // stuck at a full tank.
        EXPECT_FALSE(stage->isGoalReached());
        EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("cats"), 0) << "the tank drains";
        advanceSeconds(1.0);
    }
}

// The next goal is 50 more, saturating: a stored goal near the int's top does not wrap to a refused one.
TEST_F(BetDependentBarStageTest, TheNextGoalSaturatesAtTheTop) {
    // 400 takes the plain step to 450. INT_MAX - 10 has room for only 10 of the 50, so it has to
    // stop at INT_MAX.
    for (int goal : {400, INT_MAX - 10}) {
        SCOPED_TRACE(goal);
        ProbeBetDependentBarStage* stage = openBar("cats", 0, goal);
        ASSERT_NE(stage, nullptr);
        stage->m_bGoalReached = true;
        stage->onPersonalGoalCollect(0.0);
        EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme("cats"), goal == 400 ? 450 : INT_MAX);
        advanceSeconds(1.0);
    }
}

// A completion on a coin auto-raise machine: the pot is paid once, the goal grows by 50, the bet moves up to
// the new minimum with its event, the report carries the fill, and the pot and the record start again.
TEST_F(BetDependentBarStageTest, ACompletionPaysThePotOnceAndRaisesGoalAndBet) {
    qxtest::putWallet(50000.0, 0, 0);
    AppSettings::setBarSymbolsPrize(0.0, "cats");
    AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine("cats");
    ProbeBetDependentBarStage* stage = openBar("cats", 0, 400);
    ASSERT_NE(stage, nullptr);
    // Goal 400 stands for 3 completions, which makes 1 the minimum. The bet is put exactly there,
    // so the raise to 2 has to move it.
    stage->setBetIndex(1);
    ASSERT_EQ(stage->getBetIndex(), 1);
    ASSERT_EQ(stage->getMinBetIndex(), 1);
    // An accepted spin goes into the fill's record.
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    ASSERT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
    advanceSeconds(3.0);
    // The real spin may have landed bar symbols of its own. Stage and settings are therefore both
    // set to 398, so that the two bars below reach 400 exactly.
    stage->m_nBarSymbolsCollected = 398;
    AppSettings::setBarSybolsCollected(398, "cats");
    // Created only now, after setBetIndex(1), so the one change it counts is the raise at the
    // completion.
    BetChangeCounter betChanges;
    stage->m_dBet = 2.0;
    // The real spin may have fed the pot too, so the check below measures the growth: two bars at
    // 2 + 2 each, 8 in all.
    const double potBefore = stage->getBarPrize();
    stopOn(stage, 2);
    ASSERT_TRUE(stage->isGoalReached());
    BetDependentBarStageWinLayer* popup = popupOf(stage);
    ASSERT_NE(popup, nullptr) << "under 25 bar symbols the popup opens at once";
    const double pot = stage->getBarPrize();
    EXPECT_DOUBLE_EQ(pot, potBefore + 2 * (2.0 + 2.0));
    EXPECT_DOUBLE_EQ(popup->getWinAmount(), pot);
    const double before = g_rMyBalance;
    popup->onCollect(nullptr);
    // The popup is still in its exit and takes the second press, so the guard against paying twice
    // has to work before the layer is gone.
    popup->onCollect(nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + pot) << "paid once";
    qxtest::expectWalletStored();
    EXPECT_NE(popupOf(stage), nullptr) << "the popup leaves after its exit";
    advanceSeconds(0.7);
    EXPECT_EQ(popupOf(stage), nullptr);

    // The settings hold the new goal, the empty tank and the empty pot by now, while the stage's
    // own count and goal are checked only after the longer wait below.
    EXPECT_EQ(AppSettings::getBarSymbolsGoalAtTheme("cats"), 450);
    EXPECT_EQ(AppSettings::getBarSymbolsCollectedAtTheme("cats"), 0);
    EXPECT_DOUBLE_EQ(AppSettings::getBarSymbolsPrizeAtTheme("cats"), 0.0);
    EXPECT_DOUBLE_EQ(stage->getBarPrize(), 0.0);
    EXPECT_EQ(stage->getMinBetIndex(), 2);
    EXPECT_EQ(stage->getBetIndex(), 2) << "moved up to the new minimum";
    EXPECT_EQ(betChanges.count, 1);
    EXPECT_TRUE(logged("\"spins\":1"));
    EXPECT_TRUE(logged("\"minCoinBet\":2"));
    char reward[64];
    // "%f" gives six decimals, the form in which this machine's report writes the reward, as
    // quoted text.
    std::snprintf(reward, sizeof reward, "\"reward\":\"%f\"", pot);
    EXPECT_TRUE(logged(reward));
    qx::Dictionary* record = AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine("cats");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(recordSpins(record), 0) << "the next fill starts its own record";
    advanceSeconds(4.0);
    EXPECT_EQ(stage->getBarSymbolsCollected(), 0);
    EXPECT_EQ(stage->getBarSymbolsGoal(), 450) << "taken up by the labels";
    ASSERT_NE(stage->getBarSymbolsNeededLabel(), nullptr);
    EXPECT_EQ(stage->getBarSymbolsNeededLabel()->getString(), "450");
}

TEST_F(BetDependentBarStageTest, TheCompletionReportHasTheFormOfTheMachine) {
    struct Case {
        const char* tag;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Three forms: a machine without auto-raise reports neither spins nor a minimum bet, a coin
    // machine adds both and quotes the reward, and a gem machine writes the reward as a bare
    // number.
    const Case cases[] = {
        {"auction", {"\"reward\":\"12.500000\"", "\"goal\":250"}, {"\"spins\"", "minCoinBet", "minGemBet"}},
        {"spooky_treats", {"\"reward\":\"12.500000\"", "\"spins\":0", "\"minCoinBet\":1"}, {"minGemBet"}},
        {"floating_islands", {"\"reward\":12.5", "\"spins\":0", "\"minGemBet\":1"}, {"minCoinBet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ProbeBetDependentBarStage* stage = openBar(c.tag, 0, 250);
        ASSERT_NE(stage, nullptr);
        // The log keeps the lines of earlier cases, so the search starts behind them.
        const size_t first = logLines().size();
        stage->reportBarCompletedEvent(12.5);
        std::string report;
        const std::vector<std::string> lines = logLines();
        for (size_t i = first; i < lines.size(); ++i) {
            if (lines[i].find("BAR_COMPLETED") != std::string::npos) report = lines[i];
        }
        // Has to stop the test here: an empty report would pass every check for absent text below.
        ASSERT_FALSE(report.empty());
        for (const std::string& text : c.present) EXPECT_NE(report.find(text), std::string::npos) << text;
        for (const std::string& text : c.absent) EXPECT_EQ(report.find(text), std::string::npos) << text;
        close();
    }
}

TEST_F(BetDependentBarStageTest, ARefusedSpinRecordsNothing) {
    AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("golden_totem");
    // With the gem notice marked as seen, the empty wallet is left as the reason for the refusal.
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    ProbeBetDependentBarStage* stage = openBar("golden_totem", 30);
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(0.0, 0, 0);
    stage->processSpin();
    EXPECT_FALSE(stage->getSpinFlag());
    qx::Dictionary* record = AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine("golden_totem");
    // 0 and not -1: the record laid by the reset is still there, with no spin added.
    EXPECT_EQ(recordSpins(record), 0);
    EXPECT_EQ(stage->getBarSymbolsCollected(), 30);
}

TEST_F(BetDependentBarStageTest, TheFirstVisitShowsTheInfoOnceAndTheInfoButtonAgain) {
    struct Case {
        const char* tag;
        bool (*flag)();
        void (*clear)(bool);
    };
    const Case cases[] = {
        {"cats", AppSettings::getDidEnterBetDependentStage, AppSettings::setDidEnterBetDependentStage},
        {"zombie", AppSettings::getDidEnterZombieHalloweenStage, AppSettings::setDidEnterZombieHalloweenStage},
        {"jolly_easter", AppSettings::getDidEnterJollyEasterStage, AppSettings::setDidEnterJollyEasterStage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Set before the flag is cleared, because the flag of "cats" is kept for the current
        // theme.
        g_sCurrentTheme = c.tag;
        c.clear(false);
        ProbeBetDependentBarStage* stage = openBar(c.tag);
        ASSERT_NE(stage, nullptr);
        EXPECT_NE(stage->getBetDependentInfoLayer(), nullptr) << "the first visit";
        // The flag is set by opening the machine, not by closing the info, so a player who leaves
        // with the info still open has used up the first visit.
        EXPECT_TRUE(c.flag());
        EXPECT_FALSE(stage->areButtonsEnabled());
        stage->onInfoPlayNow();
        EXPECT_EQ(stage->getBetDependentInfoLayer(), nullptr);
        EXPECT_TRUE(stage->areButtonsEnabled());

        ProbeBetDependentBarStage* again = openBar(c.tag);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getBetDependentInfoLayer(), nullptr) << "seen already";
        again->onInfo();
        EXPECT_NE(again->getBetDependentInfoLayer(), nullptr) << "the info button";
        // Without this the layer just opened would still be there, and the busy check below could
        // not tell it from a new one.
        again->removeBetDependentInfo();
        again->m_bSpinFlag = true;
        again->onInfo();
        EXPECT_EQ(again->getBetDependentInfoLayer(), nullptr) << "not while the machine is busy";
        again->m_bSpinFlag = false;
        close();
    }
}

TEST_F(BetDependentBarStageTest, TheTankMarkerStaysBetweenATenthAndNineTenths) {
    struct Case {
        int collected;
        float share;
    };
    // Shares worked out for a goal of 250: 10 is 0.04 and is lifted to 0.1, 125 is 0.5 and stays,
    // 240 is 0.96 and is lowered to 0.9.
    for (const Case& c : {Case{0, 0.1f}, Case{10, 0.1f}, Case{125, 0.5f}, Case{240, 0.9f}, Case{249, 0.9f}}) {
        SCOPED_TRACE(c.collected);
        ProbeBetDependentBarStage* stage = openBar("auction", c.collected, 250);
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->getTankProgress(), nullptr);
        ASSERT_NE(stage->getTankLevelNode(), nullptr);
        const qx::Size tank = stage->getTankProgress()->getContentSize();
        EXPECT_NEAR(stage->getTankLevelNode()->getPositionY(), c.share * tank.height, 0.01f);
        EXPECT_NEAR(stage->getTankLevelNode()->getPositionX(), 0.48f * tank.width, 0.01f);
        // The fill itself is not clamped: at 10 of 250 it shows 4 percent while the marker stands
        // at a tenth.
        EXPECT_FLOAT_EQ(stage->getTankProgress()->getPercentage(), c.collected / 250.f * 100.f);
        close();
    }
}

TEST_F(BetDependentBarStageTest, TheGoalPopupOpensByTheRaisesWholeSeconds) {
    // notBefore and by bound the moment of opening, in seconds after the bar symbols are added.
    // The rise takes 0.04 s per symbol and the wait drops the fraction: 30 symbols take 1.2 s, so
    // the popup comes after 1 s.
    struct Case {
        const char* tag;
        int collected;
        int added;
        double notBefore;
        double by;
    };
    const Case cases[] = {
        {"auction", 245, 10, 0.0, 0.0},  // 0.4 s of rise: at once
        {"auction", 230, 30, 0.9, 1.1},  // 1.2 s of rise: after 1 s
        {"auction", 200, 60, 1.9, 2.1},  // 2.4 s: after 2 s
        {"zombie", 245, 10, 5.3, 5.7},   // the ten brain pictures first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " +" + std::to_string(c.added));
        ProbeBetDependentBarStage* stage = openBar(c.tag, c.collected, 250);
        ASSERT_NE(stage, nullptr);
        stage->addBarSymbols(c.added);
        // With a bound of 0 no frame runs at all, so the popup has to be open when addBarSymbols
        // returns.
        if (c.notBefore > 0) {
            advanceSeconds(c.notBefore);
            EXPECT_EQ(popupOf(stage), nullptr);
            // Advances only the rest of the span, so the total comes to c.by: 0.9 and then 0.2
            // make 1.1 s.
            advanceSeconds(c.by - c.notBefore);
        }
        EXPECT_NE(popupOf(stage), nullptr);
        close();
    }
}

}  // namespace
