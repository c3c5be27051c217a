// The grid machines' round win is owed from the moment it shows until the round's end pays it: a stop in the
// middle of a round (a cascade's win on the label, a bonus win or a jackpot on its screen) pays what was shown
// once at the next launch, and a round played to its end pays its win once and leaves nothing owed. A level-up's
// bonus is owed in the commit of the new level.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "actions/Action.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "machines/DiagonalReelSquareMachine.h"
#include "machines/GridMachineRewards.h"
#include "machines/MatchAnyMachine.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

constexpr double kBalance = 1000000.0;

class RoundMatch : public MatchAnyMachine {
public:
    static RoundMatch* create() { return qx::createWith(new (std::nothrow) RoundMatch()); }
    double win() const { return m_dCurrentWin; }

protected:
    RoundMatch() = default;
};

class RoundDiagonal : public DiagonalReelSquareMachine {
public:
    static RoundDiagonal* create() { return qx::createWith(new (std::nothrow) RoundDiagonal()); }
    double win() const { return m_dRoundWin; }

protected:
    RoundDiagonal() = default;
};

// The wallet a round's win goes to: black diamonds on a machine that bets them, otherwise coins.
double winWallet() {
    return AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2 ? static_cast<double>(g_rMyBlackDiamonds)
                                                                     : g_rMyBalance;
}

double amountOf(const OwedPrizes::Prize& prize) {
    return prize.credit.coins + static_cast<double>(prize.credit.blackDiamonds);
}

// One machine of either kind, as the test drives it: a spin, its win so far, whether it runs.
struct Driven {
    const char* name;
    qx::Node* node = nullptr;
    std::function<void()> spin;
    std::function<double()> win;
    std::function<bool()> running;
    std::function<void(int)> showBonusWin;
};

class GridRoundOwedTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        qxtest::putWallet(kBalance, 50, 100);
        scene = runScene();
    }
    Driven openMatch() {
        g_sCurrentTheme = "dragon_match";
        RoundMatch* machine = RoundMatch::create();
        EXPECT_NE(machine, nullptr);
        scene->addChild(machine);
        machine->setBets(1.0, 36.0);
        return Driven{"match any",
                      machine,
                      [machine] { machine->simulateSpin(); },
                      [machine] { return machine->win(); },
                      [machine] { return machine->isSpinInProgress(); },
                      [machine](int score) { machine->dispBonusWinLayer(score); }};
    }
    Driven openDiagonal() {
        g_sCurrentTheme = "gears_of_fortune";
        RoundDiagonal* machine = RoundDiagonal::create();
        EXPECT_NE(machine, nullptr);
        scene->addChild(machine);
        return Driven{"diagonal",
                      machine,
                      [machine] { machine->simulateSpin(); },
                      [machine] { return machine->win(); },
                      [machine] { return machine->isSpinInProgress(); },
                      [machine](int score) { machine->dispBonusWinLayer(score); }};
    }
    // Each kind in turn, opened when its case starts.
    std::vector<std::function<Driven()>> eachKind() {
        return {[this] { return openMatch(); }, [this] { return openDiagonal(); }};
    }
    // Frames until the spin owes a win it shows and still runs (true) or has ended (false), at most a minute.
    bool untilAWinShowsMidRound(const Driven& machine) {
        for (int frame = 0; frame < 3600; ++frame) {
            if (!machine.running()) return false;
            if (!OwedPrizes::owed().empty()) return true;
            advance();
        }
        return false;
    }
    void untilTheRoundEnds(const Driven& machine) {
        for (int frame = 0; frame < 3600 && machine.running(); ++frame) advance();
    }
    void expectPaidFromLastTime() {
        const std::vector<std::string> toasts = toastsShown();
        ASSERT_FALSE(toasts.empty());
        EXPECT_NE(toasts.back().find("Your prize from last time"), std::string::npos);
    }
    qx::Scene* scene = nullptr;
};

TEST_F(GridRoundOwedTest, AStopMidRoundPaysTheWinShownSoFarOnceAtTheRelaunch) {
    for (const auto& open : eachKind()) {
        const Driven machine = open();
        SCOPED_TRACE(machine.name);
        bool midRound = false;
        for (uint32_t seed = 1; seed <= 60 && !midRound; ++seed) {
            RandomSource::seed(seed);
            machine.spin();
            midRound = untilAWinShowsMidRound(machine);
            if (!midRound) untilTheRoundEnds(machine);
        }
        ASSERT_TRUE(midRound) << "no seed shows a win before the round's end";
        const double charged = winWallet();
        const double shown = machine.win();
        ASSERT_EQ(OwedPrizes::owed().size(), 1u);
        EXPECT_DOUBLE_EQ(amountOf(OwedPrizes::owed().front()), shown) << "owed as the label shows it";
        EXPECT_DOUBLE_EQ(charged, winWallet()) << "shown, not paid yet";

        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(winWallet(), charged + shown);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        expectPaidFromLastTime();
        // The round the stopped app still played goes on to its end: what the launch paid is not paid again.
        untilTheRoundEnds(machine);
        EXPECT_FALSE(machine.running());
        EXPECT_DOUBLE_EQ(winWallet(), charged + shown) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(winWallet(), charged + shown);
        machine.node->removeFromParentAndCleanup(true);
    }
}

TEST_F(GridRoundOwedTest, ARoundPlayedToItsEndPaysItsWinOnceAndLeavesNothingOwed) {
    for (const auto& open : eachKind()) {
        const Driven machine = open();
        SCOPED_TRACE(machine.name);
        bool won = false;
        for (uint32_t seed = 1; seed <= 60 && !won; ++seed) {
            RandomSource::seed(seed);
            machine.spin();
            ASSERT_TRUE(machine.running());
            const double charged = winWallet();
            untilTheRoundEnds(machine);
            ASSERT_FALSE(machine.running());
            EXPECT_DOUBLE_EQ(winWallet(), charged + machine.win()) << seed;
            EXPECT_TRUE(OwedPrizes::owed().empty()) << seed;
            won = machine.win() > 0.0;
        }
        EXPECT_TRUE(won);
        const double paid = winWallet();
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(winWallet(), paid);
        machine.node->removeFromParentAndCleanup(true);
    }
}

// The bonus game's win on its popup is owed with the round's win before the popup's close adds it.
TEST_F(GridRoundOwedTest, AStopOnTheBonusWinPopupPaysTheBonusWinOnce) {
    for (const auto& open : eachKind()) {
        const Driven machine = open();
        SCOPED_TRACE(machine.name);
        machine.spin();
        ASSERT_TRUE(machine.running());
        const double charged = winWallet();
        machine.showBonusWin(40);
        const std::vector<OwedPrizes::Prize> owed = OwedPrizes::owed();
        ASSERT_EQ(owed.size(), 1u);
        const double bonus = amountOf(owed.front()) - machine.win();
        EXPECT_GT(bonus, 0.0);
        EXPECT_DOUBLE_EQ(winWallet(), charged);

        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(winWallet(), charged + machine.win() + bonus);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        expectPaidFromLastTime();
        machine.node->removeFromParentAndCleanup(true);
    }
}

// The jackpot joins the round's win on the screen that shows it, owed from there.
TEST_F(GridRoundOwedTest, AStopOnTheJackpotScreenPaysTheJackpotOnce) {
    g_sCurrentTheme = "dragon_match";
    RoundMatch* machine = RoundMatch::create();
    ASSERT_NE(machine, nullptr);
    scene->addChild(machine);
    machine->setBets(1.0, 36.0);
    machine->setBetIndex(7);
    g_rJackpot = 2000000.0;
    machine->simulateSpin();
    const double charged = winWallet();
    machine->setCollectedSpecialItems(MATCH_ITEM_JACKPOT, 5);
    const double jackpot = machine->calculateJackpotWinAmount();
    ASSERT_GT(jackpot, 0.0);
    const double before = machine->win();
    machine->showJackpotWinLayer();
    EXPECT_DOUBLE_EQ(machine->win(), before + jackpot);
    EXPECT_DOUBLE_EQ(winWallet(), charged);

    qxtest::relaunchAfterAStop();
    EXPECT_DOUBLE_EQ(winWallet(), charged + before + jackpot);
    EXPECT_TRUE(OwedPrizes::owed().empty());
    machine->removeFromParentAndCleanup(true);
}

// The level-up's bonus is owed in the commit that stores the new level: a stop right after it pays the bonus
// at the launch, and the payment that follows pays nothing more. Without a stop it is paid once.
TEST_F(GridRoundOwedTest, ALevelUpBonusIsOwedWithTheNewLevelAndPaidOnce) {
    struct Case {
        const char* name;
        bool stopAfterTheLevel;
    };
    for (const Case& c : {Case{"a stop after the level's commit", true}, Case{"no stop", false}}) {
        SCOPED_TRACE(c.name);
        const double before = g_rMyBalance;
        const int level = g_nLevel;
        GridMachineRewards::payLevelUpBonus(
            500.0,
            [&] {
                ++g_nLevel;
                GameApplication::actionNode->saveHistoryVariables();
                EXPECT_EQ(OwedPrizes::owed().size(), 1u) << "owed in the level's commit";
                if (c.stopAfterTheLevel) qxtest::relaunchAfterAStop();
            },
            "GridRoundOwedTest level-up");
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + 500.0);
        EXPECT_EQ(g_nLevel, level + 1);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, before + 500.0);
    }
}

}  // namespace
