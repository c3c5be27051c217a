// The match-any machine's last step of a spin: the spin's report, what comes next (a free, auto or simulated spin
// or the player's turn with the double-or-nothing button after a win), and the card game on the round win.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bonus/common/DoubleOrNothing.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/OwedPrizes.h"
#include "data/Values.h"
#include "machines/MatchAnyFixture.h"
#include "menus/MenuItem.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Reports are told apart by the script they are sent to, so each count and field check in these
// tests reads requests to this name.
constexpr const char* kSpinReport = "reportlastspinresult.php";

// Report fields are compared as text, so the expected number is printed with the six decimals of
// %f: 500.0 becomes "500.000000".
std::string sixDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

class MatchAnyNextSpinTest : public matchany::MachineNetTest {
protected:
    void SetUp() override {
        MachineNetTest::SetUp();
        machine->setVisualMode(false);
        button = machine->getDoubleOrNothingButton();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the button
        // without checking it for null.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), MatchAnyMachine::kDoubleOrNothingButtonTag);
        advanceSeconds(0.2);
    }
    // The round win of a finished spin (already paid into the wallet).
    void setRoundWin(double win) { machine->addWinAmountToRoundwin(win - machine->getCurrentWin()); }
    // Null means that no game is open, or that the layer is of another type; the tests wait on
    // this to see a game close.
    DoubleOrNothing* game() const { return dynamic_cast<DoubleOrNothing*>(machine->getDoubleOrNothingLayer()); }
    // Each comparison adds 0 or 1, so the result is the number of reports whose symbols match
    // exactly. The card game's reports carry "DON", which separates them from those of a spin.
    size_t reportsWith(const std::string& symbols) const {
        size_t found = 0;
        for (const auto& request : server.requestsTo(kSpinReport)) found += request.field("resultsymbols") == symbols;
        return found;
    }

    qx::MenuItem* button = nullptr;
};

TEST_F(MatchAnyNextSpinTest, DoubleOrNothingSettlesTheDifferenceInTheBetCurrencyOnce) {
    enum Play { kRightThenTake, kWrong, kCloseUntried };
    // The stake was already paid as a win, so the wallet moves by the difference alone: 500
    // doubled leaves a round win of 1000 and adds 500, while a wrong guess leaves 0 and takes 500
    // back. After a close without a guess the round win is 0 too, but the wallet keeps the stake.
    struct Case {
        const char* name;
        int currency;
        double stake;
        Play play;
        double roundWin;
        double walletChange;
    };
    const Case cases[] = {
        {"coins doubled once and taken", 0, 500.0, kRightThenTake, 1000.0, 500.0},
        {"coins lost", 0, 500.0, kWrong, 0.0, -500.0},
        {"closed without a guess: the stake stays, nothing reported", 0, 500.0, kCloseUntried, 0.0, 0.0},
        {"gems pay coins", 1, 300.0, kRightThenTake, 600.0, 300.0},
        {"black diamonds doubled", 2, 7.0, kRightThenTake, 14.0, 7.0},
        {"black diamonds lost", 2, 7.0, kWrong, 0.0, -7.0},
    };
    // Counts the cases that make a guess, five of the six, since each of those must send one
    // report.
    size_t played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->setBetCurrency(c.currency);
        setRoundWin(c.stake);
        // Both wallets are noted after the round win is set, so the differences below hold the
        // game's own moves and nothing from the setup.
        const double coins = g_rMyBalance;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;

        machine->dispDoubleOrNothingLayer();
        DoubleOrNothing* layer = game();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kDoubleOrNothingTag), layer);
        EXPECT_EQ(layer->getZOrder(), 14);
        EXPECT_FLOAT_EQ(layer->getPositionX(), Tools::getLeftMargin());
        EXPECT_DOUBLE_EQ(layer->getInitialWin(), c.stake);
        // A second call while the game is open must leave the first layer in place; another one
        // would put the same stake at risk twice.
        machine->dispDoubleOrNothingLayer();
        EXPECT_EQ(game(), layer) << "one game at a time";
        advanceSeconds(0.2);
        EXPECT_FLOAT_EQ(layer->getScale(), 1.f);
        EXPECT_FALSE(button->isVisible()) << "the button goes while the game is open";

        if (c.play == kCloseUntried) {
            layer->onClose();
        } else {
            // The chance decides the colour: 100 draws the guess, 0 the other one.
            layer->setGuessChance(c.play == kRightThenTake ? 100 : 0);
            layer->onRed();
            if (c.play == kRightThenTake) {
                // The win can be taken once the card has been shown and the choice is enabled, so
                // the test waits for that before it answers.
                ASSERT_TRUE(advanceUntil([&] { return layer->isChoiceEnabled(); }, 10.0));
                layer->onTakeWin();
            } else {
                // A wrong guess needs no answer: the game closes by itself, and the lost stake is
                // checked after that.
                ASSERT_TRUE(advanceUntil([&] { return game() == nullptr; }, 10.0));
            }
            ++played;
        }
        EXPECT_EQ(game(), nullptr);
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kDoubleOrNothingTag), nullptr);
        EXPECT_DOUBLE_EQ(machine->getCurrentWin(), c.roundWin);
        // Gems are measured on the coin balance because a gem bet pays coins; black diamonds are
        // the one currency here with a wallet of its own. The diamond difference is taken in
        // integers and then converted.
        const auto walletNow = [&] {
            return c.currency == 2 ? static_cast<double>(g_rMyBlackDiamonds - blackDiamonds) : g_rMyBalance - coins;
        };
        EXPECT_DOUBLE_EQ(walletNow(), c.walletChange);
        // The stored balance must match the one in memory after each case, or a restart would
        // bring back the amount from before the game.
        EXPECT_DOUBLE_EQ(AppSettings::getBalance(), g_rMyBalance);

        // A result handed over twice settles nothing more.
        qx::Array* again = qx::Array::create();
        // A result is the final win followed by a flag. 99999 is far from every expected amount,
        // so a second settlement would show up in both the round win and the wallet.
        again->addObject(qx::Double::create(99999.0));
        again->addObject(qx::Bool::create(true));
        again->retain();
        machine->onDoubleOrNothingClosedWithWin(again);
        EXPECT_DOUBLE_EQ(machine->getCurrentWin(), c.roundWin);
        EXPECT_DOUBLE_EQ(walletNow(), c.walletChange);
    }
    // Reports arrive some time after the game closes. The wait ends as soon as enough are there,
    // and the exact comparison after it catches one too many, such as a report from the untried
    // game.
    ASSERT_TRUE(advanceUntil([&] { return reportsWith("DON") >= played; }, 10.0));
    EXPECT_EQ(reportsWith("DON"), played);
    // The first request belongs to the first case, 500 coins doubled once, hence a bet of 500 and
    // a win of 1000.
    const auto first = server.requestsTo(kSpinReport).at(0);
    EXPECT_EQ(first.field("bet"), sixDecimals(500.0)) << "the stake is the game's bet";
    EXPECT_EQ(first.field("winamount"), sixDecimals(1000.0));
    EXPECT_EQ(first.field("lines"), "36");
}

// Each guess is settled as its card is drawn, in the bet currency: a stop once the last guess is shown pays the
// gain of right guesses once at the relaunch and leaves a lost stake charged; the close afterwards moves nothing.
TEST_F(MatchAnyNextSpinTest, AStopDuringTheCardGameKeepsWhatItShowed) {
    // The change is counted from a wallet that already holds the stake. Two right guesses turn 500
    // into 1000 and then 2000, a gain of 1500; right then wrong loses the 500 staked, not the 1000
    // reached in between.
    struct Case {
        const char* name;
        int currency;
        double stake;
        std::vector<bool> guesses;
        double walletChange;
    };
    const Case cases[] = {
        {"coins, right twice", 0, 500.0, {true, true}, 1500.0},
        {"coins, right then wrong", 0, 500.0, {true, false}, -500.0},
        {"black diamonds, right", 2, 7.0, {true}, 7.0},
        {"black diamonds, wrong", 2, 7.0, {false}, -7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->setBetCurrency(c.currency);
        setRoundWin(c.stake);
        const auto wallet = [&] { return c.currency == 2 ? static_cast<double>(g_rMyBlackDiamonds) : g_rMyBalance; };
        const double before = wallet();
        machine->dispDoubleOrNothingLayer();
        // The reference keeps the layer alive for the calls below, even after the machine has let
        // go of it.
        qx::RefPtr<DoubleOrNothing> layer(game());
        ASSERT_NE(layer.get(), nullptr);
        for (bool right : c.guesses) {
            // The random source is scripted afresh before each guess, so the chance set next
            // decides the outcome and no earlier draw can shift it.
            RandomSource::setScriptedSequence({0});
            layer->setGuessChance(right ? 100 : 0);
            layer->onRed();
            if (right) {
                ASSERT_TRUE(advanceUntil([&] { return layer->isChoiceEnabled(); }, 10.0));
            } else {
                // Stops just past the two turns of the card, when the loss is on show but the
                // layer is still open. Waiting for the close instead would miss the moment this
                // case is about.
                advanceSeconds(DoubleOrNothing::kFirstTurn + DoubleOrNothing::kSecondTurn + 0.1);
                ASSERT_NE(game(), nullptr) << "the reveal is over, the close still to come";
            }
        }
        // The stop comes while the game is still open, so whatever the wallet holds next was
        // settled by the guesses and the relaunch, not by the close.
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(wallet(), before + c.walletChange) << "kept at the relaunch";
        EXPECT_TRUE(OwedPrizes::owed().empty());

        // The last guess decides how the game ends: after a right one it waits for the player to
        // take the win, after a wrong one it closes by itself.
        if (c.guesses.back()) {
            layer->onTakeWin();
        } else {
            ASSERT_TRUE(advanceUntil([&] { return game() == nullptr; }, 10.0));
        }
        EXPECT_EQ(game(), nullptr);
        // The same amount is expected as before the close. Paying the gain again would put the
        // first case at 3000 instead of 1500.
        EXPECT_DOUBLE_EQ(wallet(), before + c.walletChange) << "moved once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
    }
}

TEST_F(MatchAnyNextSpinTest, NoWinOpensNoGameAndAnUnreadableResultKeepsTheStake) {
    machine->dispDoubleOrNothingLayer();
    EXPECT_EQ(game(), nullptr) << "nothing to stake";
    setRoundWin(200.0);
    machine->dispDoubleOrNothingLayer();
    ASSERT_NE(game(), nullptr);
    const double coins = g_rMyBalance;
    qx::Array* broken = qx::Array::create();
    // The flag stands where the win should be and no second item follows, so no amount can be read
    // from this result.
    broken->addObject(qx::Bool::create(true));
    broken->retain();
    machine->onDoubleOrNothingClosedWithWin(broken);
    EXPECT_TRUE(logged("an unreadable result"));
    EXPECT_EQ(game(), nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins);
}

TEST_F(MatchAnyNextSpinTest, TheStepReportsTheSpinThenStartsTheNextOrHandsOver) {
    struct Case {
        const char* name;
        double roundWin;
        int freeSpins;
        bool autoSpin;
        bool levelUpBonus;
        bool buttonShown;
        bool nextSpinStarts;
        double reportedBet;
    };
    const double bonus = Tools::getLevelUpBonusAmount();
    // With a bonus of 0 the level-up case would look just like the one without a win, and its
    // button could not be expected.
    ASSERT_GT(bonus, 0.0);
    const Case cases[] = {
        {"no win: the player's turn, no button", 0.0, 0, false, false, false, false, 36.0},
        {"a win below the bet offers the game", 10.0, 0, false, false, true, false, 36.0},
        {"free spins: no button, the next spin, a bet of 0", 100.0, 2, false, false, false, true, 0.0},
        {"auto spin: no button, the next spin", 100.0, 0, true, false, false, true, 36.0},
        {"a pending level-up bonus joins the round win", 0.0, 0, false, true, true, false, 36.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRoundWin(c.roundWin);
        machine->setScatterSpinsLeft(c.freeSpins);
        machine->setAutoSpin(c.autoSpin);
        machine->setLevelUpBonusPending(c.levelUpBonus);
        // The spin just played was a free one while free spins go on.
        g_eSpinType = c.freeSpins > 0 ? 1 : 0;
        // Requests and posts add up over the cases, so each check compares with the counts noted
        // here.
        const size_t reports = server.requestCount(kSpinReport);
        const size_t starts = postCount("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START");
        const size_t announced = postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START");
        // Reported with the pictures on; the spin that may follow plays without them.
        machine->setVisualMode(true);
        machine->onNextSpinActionAvailable();
        machine->setVisualMode(false);
        EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"), announced + 1);
        // The pending bonus must be in the round win as soon as the step returns; in the last case
        // it is the whole win, which is why the button is offered there.
        EXPECT_DOUBLE_EQ(machine->getCurrentWin(), c.roundWin + (c.levelUpBonus ? bonus : 0.0));
        // The next spin starts after a pause: not yet at 0.4 seconds, but by 0.6. The gap leaves
        // room to change the auto and free spins first, so that one spin follows and not a chain
        // of them.
        advanceSeconds(0.4);
        EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START"), starts);
        // The auto spin stops with its next spin, the free spins with their last.
        machine->setAutoSpin(false);
        machine->setScatterSpinsLeft(c.freeSpins > 0 ? 1 : 0);
        advanceSeconds(0.2);
        EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START"), starts + (c.nextSpinStarts ? 1 : 0));
        // The button is checked just where the turn goes to the player; in the other cases a spin
        // has already started.
        if (!c.nextSpinStarts) {
            // The touch switch turns every button on; the gamble button is out of sight until it is offered.
            EXPECT_EQ(button->isVisible(), c.buttonShown);
            if (c.buttonShown) {
                EXPECT_TRUE(button->isEnabled());
            }
        }
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount(kSpinReport) > reports; }, 10.0));
        // The count noted before the step is also the index of the first new report.
        const auto report = server.requestsTo(kSpinReport).at(reports);
        EXPECT_EQ(report.field("bet"), sixDecimals(c.reportedBet));
        EXPECT_EQ(report.field("resultsymbols"), "");
        EXPECT_EQ(report.field("lines"), "36");
        EXPECT_EQ(server.requestCount(kSpinReport), reports + 1) << "a spin without pictures is not reported";
        // Whatever followed, the machine is idle again, the button hidden for the next case.
        advanceSeconds(1.0);
        machine->setLevelUpBonusPending(false);
        machine->scaleOutDoubleOrNothingBtn();
        advanceSeconds(0.2);
    }
}

}  // namespace
