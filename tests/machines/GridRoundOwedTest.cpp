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
#include "base/Ref.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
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
    // The diagonal machine owes its landing board's win from the charge, before the label shows it.
    bool untilAWinShowsMidRound(const Driven& machine) {
        for (int frame = 0; frame < 3600; ++frame) {
            if (!machine.running()) return false;
            const std::vector<OwedPrizes::Prize> owed = OwedPrizes::owed();
            if (!owed.empty() && amountOf(owed.front()) == machine.win()) return true;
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

// The diagonal machine's board is decided when its spin starts (the result symbols the slide brings): the
// round owes what it pays in the bet's commit, so a stop during the 1.5 to 2.5 s slide pays it at the relaunch.
// The stop owes the same again, and the round's end pays it once. A losing board owes nothing.
class DiagonalSlideOwedTest : public GridRoundOwedTest {
protected:
    // Every result symbol waiting beyond the board gets a type by the half it lands on: the lower halves 1 and
    // the upper 2 (every pattern spans both: nothing wins); on a winning board two squares of one type each
    // besides, (1, 1) of type 0 and (3, 1) of type 4, which pay a square each and open no bonus.
    static void setNextBoard(RoundDiagonal* machine, bool winning) {
        struct Square {
            int reel;
            int row;
            int type;
        };
        const Square squares[] = {{1, 2, 0}, {2, 3, 0}, {3, 3, 4}, {4, 2, 4}};
        for (int reel = 0; reel < DiagonalReelSquareMachine::kReelCount; ++reel) {
            const int length = DiagonalReelSquareMachine::getReelLength(reel);
            const int results = DiagonalReelSquareMachine::getNumberOfResultSymbolsOnReel(reel);
            for (int row = 0; row < results; ++row) {
                const bool upper = DiagonalReelSquareMachine::getRotationOfSymbolOnReel(reel, row) == 180.f;
                int type = upper ? 2 : 1;
                for (const Square& square : squares) {
                    if (winning && square.reel == reel && square.row == row) type = square.type;
                }
                DiagonalReelSymbol* symbol = machine->getSymbolOnReel(reel, length - results + row);
                ASSERT_NE(symbol, nullptr);
                symbol->setSymbolType(type);
            }
        }
    }
    static Driven driven(RoundDiagonal* machine) {
        return Driven{"diagonal",
                      machine,
                      nullptr,
                      [machine] { return machine->win(); },
                      [machine] { return machine->isSpinInProgress(); },
                      nullptr};
    }
    RoundDiagonal* open() {
        g_sCurrentTheme = "gears_of_fortune";
        RoundDiagonal* machine = RoundDiagonal::create();
        EXPECT_NE(machine, nullptr);
        if (machine) scene->addChild(machine);
        return machine;
    }
};

TEST_F(DiagonalSlideOwedTest, TheLandingBoardsWinIsOwedFromTheChargeAndPaidOnce) {
    struct Case {
        const char* name;
        bool winning;
        double stopAfterSeconds;  // < 0: no stop
        bool freeSpin;
        bool afterAWin;  // the last round's win is still on the label when the spin starts
    };
    const Case cases[] = {
        {"a stop at the charge", true, 0.0, false, false},
        {"a stop mid-slide, after the label's reset", true, 1.5, false, false},
        {"a stop as the last strip slides", true, 2.3, false, false},
        {"a stop mid-slide of a free spin", true, 1.5, true, false},
        {"a stop at the charge of the spin after a win", true, 0.0, false, true},
        {"the round played to its end", true, -1.0, false, false},
        {"a losing spin, stopped mid-slide", false, 1.5, false, false},
        {"a losing spin after a win, stopped at the charge", false, 0.0, false, true},
        {"a losing spin played to its end", false, -1.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundDiagonal* machine = open();
        ASSERT_NE(machine, nullptr);
        if (c.afterAWin) {
            setNextBoard(machine, true);
            machine->simulateSpin();
            untilTheRoundEnds(driven(machine));
            ASSERT_FALSE(machine->isSpinInProgress());
            ASSERT_GT(machine->win(), 0.0);
            ASSERT_TRUE(OwedPrizes::owed().empty());
        }
        if (c.freeSpin) machine->setFreeSpinsRemaining(3);
        setNextBoard(machine, c.winning);
        const double before = winWallet();
        machine->simulateSpin();
        ASSERT_TRUE(machine->isSpinInProgress());
        const double charged = winWallet();
        EXPECT_EQ(charged < before, !c.freeSpin) << "a free spin charges nothing";
        const std::vector<OwedPrizes::Prize> owed = OwedPrizes::owed();
        double landing = 0.0;
        if (c.winning) {
            ASSERT_EQ(owed.size(), 1u) << "owed in the charge's commit";
            landing = amountOf(owed.front());
            const double squares = DiagonalReelSquareMachine::getSymbolWinValueOnPattern(PATTERN_SQUARE, 0) +
                                   DiagonalReelSquareMachine::getSymbolWinValueOnPattern(PATTERN_SQUARE, 4);
            EXPECT_DOUBLE_EQ(landing, squares * machine->getBetInCoins());
        } else {
            EXPECT_TRUE(owed.empty());
        }
        EXPECT_EQ(machine->win() > 0.0, c.afterAWin) << "nothing of this round shown yet";

        if (c.stopAfterSeconds >= 0.0) {
            advanceSeconds(c.stopAfterSeconds);
            ASSERT_TRUE(machine->isSpinInProgress());
            // Past the label's reset a second in, and before the slide's stop shows anything.
            if (c.stopAfterSeconds > 1.0) {
                ASSERT_EQ(machine->win(), 0.0) << "still sliding";
            }
            EXPECT_EQ(OwedPrizes::owed().size(), c.winning ? 1u : 0u) << "the label's reset keeps it owed";
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(winWallet(), charged + landing);
            EXPECT_TRUE(OwedPrizes::owed().empty());
            if (c.winning) expectPaidFromLastTime();
        } else if (c.winning) {
            // The stop shows the win and owes it again: the same record, the same amount.
            for (int frame = 0; frame < 600 && machine->win() < landing; ++frame) advance();
            ASSERT_TRUE(machine->isSpinInProgress());
            const std::vector<OwedPrizes::Prize> shown = OwedPrizes::owed();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.front().id, owed.front().id);
            EXPECT_DOUBLE_EQ(amountOf(shown.front()), landing);
        }
        // The slide stops on the board that was owed: the same win, paid once.
        untilTheRoundEnds(driven(machine));
        ASSERT_FALSE(machine->isSpinInProgress());
        EXPECT_DOUBLE_EQ(machine->win(), landing);
        EXPECT_DOUBLE_EQ(winWallet(), charged + landing);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(winWallet(), charged + landing) << "nothing owed after the round";
        machine->removeFromParentAndCleanup(true);
    }
}

// A run of spins (free spins, auto spin) starts its next spin half a second after the last one ends; the menu
// button takes a tap meanwhile. Once the machine is leaving that spin does not start: nothing charged, no free
// spin used, no board owed that the lobby would not show.
TEST_F(DiagonalSlideOwedTest, ALeaveBetweenTheSpinsOfARunStartsNoFurtherSpin) {
    struct Case {
        const char* name;
        bool diagonal;
        bool freeSpins;  // else auto spin
    };
    const Case cases[] = {
        {"the diagonal machine's free spins", true, true},
        {"the diagonal machine's auto spin", true, false},
        {"the match machine's auto spin", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundDiagonal* diagonal = c.diagonal ? open() : nullptr;
        const Driven machine = c.diagonal ? driven(diagonal) : openMatch();
        ASSERT_NE(machine.node, nullptr);
        qx::RefPtr<qx::Node> kept(machine.node);
        if (diagonal) setNextBoard(diagonal, true);
        if (c.freeSpins) {
            diagonal->setFreeSpinsRemaining(3);
            diagonal->simulateSpin();
        } else if (diagonal) {
            diagonal->onAutoSpin(nullptr);
        } else {
            static_cast<RoundMatch*>(machine.node)->onAutoSpin(nullptr);
        }
        untilTheRoundEnds(machine);
        ASSERT_FALSE(machine.running());
        ASSERT_TRUE(OwedPrizes::owed().empty());
        if (diagonal) setNextBoard(diagonal, true);
        const double before = winWallet();
        const int spins = g_nSpinCount;
        const int freeSpinsLeft = diagonal ? diagonal->getFreeSpinsRemaining() : 0;

        // The tap comes late in the pause: the cover's fade is still on when the next spin is due.
        advanceSeconds(0.3);
        ASSERT_FALSE(machine.running());
        if (diagonal) {
            diagonal->onMenu(nullptr);
        } else {
            static_cast<RoundMatch*>(machine.node)->onMenu(nullptr);
        }
        advanceSeconds(2.0);
        EXPECT_FALSE(machine.running());
        EXPECT_EQ(g_nSpinCount, spins) << "no spin after the menu's tap";
        if (diagonal) EXPECT_EQ(diagonal->getFreeSpinsRemaining(), freeSpinsLeft);
        EXPECT_DOUBLE_EQ(winWallet(), before);
        EXPECT_TRUE(OwedPrizes::owed().empty()) << "nothing owed that no screen shows";
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(winWallet(), before);
        machine.node->removeFromParentAndCleanup(true);
        scene = runScene();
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
