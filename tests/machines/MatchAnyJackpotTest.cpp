// The match-any machine's pays outside the runs: who may win the jackpot and how much, the jackpot screen at the
// end of a spin and its one close; when a flying sack or diamond comes, what it is worth, how it pays and how it
// holds the end of the spin until it has gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "features/FlyingDiamond.h"
#include "features/JackpotWinLayer.h"
#include "labels/LabelBMFont.h"
#include "machines/MatchAnyFixture.h"
#include "machines/grid/MatchAnyMachine.h"
#include "net/NetFixture.h"
#include "nodes/Node.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "stage/BaseStage.h"
#include "stage/FlyingSack.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// The tests call the machine's own entry points and check what comes back: amounts, child layers,
// the wallet, the recorded end-of-spin steps, notifications and reports. The jackpot cases go from
// eligibility to the amount and then through one full end of spin. The fixture for flying sacks
// and diamonds further down derives from this one and reuses its bets and rates. The machine is
// new for each test, while the jackpot, spin counters, theme and draws are globals, so a case sets
// those it depends on before it calls the machine.
class MatchAnyJackpotTest : public matchany::MachineNetTest {
protected:
    void SetUp() override {
        MachineNetTest::SetUp();
        // Replaces the bets of 1 and 36 from the base fixture, so it must follow the base SetUp,
        // which creates the machine. The jackpot report is later compared with exactly these two
        // amounts.
        machine->setBets(100.0, 3600.0);
        rates = machine->getSymbolRatesService();
        ASSERT_NE(rates, nullptr);
    }
    // Returned by value, so a list kept from before a call can be compared with the list after it.
    std::vector<std::string> steps() const { return machine->getEndOfSpinSteps(); }
    SymbolRatesService* rates = nullptr;
};

TEST_F(MatchAnyJackpotTest, TheBetIndexOrTheCurrencyMakesThePlayerEligible) {
    struct Case {
        int betIndex;
        int currency;
        bool eligible;
    };
    // In currency 0 the bet index decides, and 7 passes where 6 does not. In currencies 1 and 2
    // the index does not matter: even index 0 passes.
    const Case cases[] = {{6, 0, false}, {7, 0, true}, {6, 1, true}, {6, 2, true}, {0, 2, true}};
    // The screen's own header and label.
    qx::Sprite* header = machine->getJackpotHeader();
    qx::Node* label = machine->getJackpotLabel();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.betIndex) + " in currency " + std::to_string(c.currency));
        machine->setBetIndex(c.betIndex);
        machine->setBetCurrency(c.currency);
        EXPECT_EQ(machine->isEligibleToWinJackpot(), c.eligible);
        // Eligibility is computed on request, but the header and label change only through this
        // call. All cases share one machine, so the second must also undo what the first one hid.
        machine->processJackpotEligiblity();
        EXPECT_EQ(label->isVisible(), c.eligible);
        ASSERT_NE(header->displayFrame(), nullptr);
        ASSERT_NE(header->displayFrame()->getTexture(), nullptr);
        const std::string picture = header->displayFrame()->getTexture()->getName();
        // Comparing two booleans checks both directions: the mask picture has to be there when the
        // player is not eligible and has to be gone when he is.
        EXPECT_EQ(picture.find("generic_ui_header_jackpot_mask") != std::string::npos, !c.eligible) << picture;
    }
}

TEST_F(MatchAnyJackpotTest, TheWinIsAShareOfTheJackpotTimesTheFactorInDouble) {
    struct Case {
        const char* name;
        int jackpotItems;
        int freeSpins;
        int betIndex;
        double expected;
    };
    // 2^25 + 1: half of it is not a whole number, and no float holds it.
    constexpr double kJackpot = 33554433.0;
    // Half the jackpot times 3 is 33554433 * 1.5 = 50331649.5. Rounding to whole coins would lose
    // the .5, and passing through a float would turn the jackpot into 33554432 and give 50331648.
    // Free spins double the half share, so four items then pay as much as five do outside them.
    const Case cases[] = {
        {"four items: half", 4, 0, 7, 3.0 * kJackpot * 0.5},
        {"five items: all", 5, 0, 7, 3.0 * kJackpot},
        {"four items during free spins: doubled", 4, 2, 7, 3.0 * kJackpot},
        {"not eligible: none", 5, 0, 6, 0.0},
    };
    g_rJackpot = kJackpot;
    machine->setJackpotFactor(3.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->setCollectedSpecialItems(MATCH_ITEM_JACKPOT, c.jackpotItems);
        machine->setScatterSpinsLeft(c.freeSpins);
        machine->setBetIndex(c.betIndex);
        EXPECT_DOUBLE_EQ(machine->calculateJackpotWinAmount(), c.expected);
    }
}

// In visual mode the jackpot items are shown for 2 s, then the screen; its close starts the jackpot again and the
// end of the spin goes on to the bonus and the payment, once however often it is closed.
TEST_F(MatchAnyJackpotTest, TheScreenComesAfterTheItemsAndItsCloseGoesOnOnce) {
    // The jackpot holds still while the items are shown.
    machine->unschedule(schedule_selector(MatchAnyMachine::updateJackpot));
    // Four items take half of this, which gives the 500,000 expected below.
    g_rJackpot = 1000000.0;
    machine->setBetIndex(7);
    machine->setVisualMode(true);
    machine->setCollectedSpecialItems(MATCH_ITEM_JACKPOT, 4);
    // Three bonus items give the sequence a bonus step to run after the jackpot, which shows that
    // the close continues the chain instead of ending it.
    machine->setCollectedSpecialItems(MATCH_ITEM_BONUS, 3);
    const double balance = g_rMyBalance;
    machine->checkIfPreEndOfSpinEventShouldFire();
    // 1.9 s and then 0.2 s more bracket the 2 s delay: no screen just before it, a screen at 2.1
    // s.
    advanceSeconds(1.9);
    EXPECT_EQ(machine->getJackpotWinLayer(), nullptr);
    advanceSeconds(0.2);
    JackpotWinLayer* layer = machine->getJackpotWinLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kJackpotWinLayerTag), layer);
    EXPECT_EQ(layer->getZOrder(), 14);
    EXPECT_DOUBLE_EQ(layer->getWinningSum(), 500000.0);
    // The amount is in the round win while the screen is still open. The later payment step brings
    // it to the wallet.
    EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 500000.0);
    // Bonus and payment must not have run yet, as they wait for the close.
    EXPECT_EQ(steps(), (std::vector<std::string>{"jackpot"}));

    // The rest of the spin's end headless: the bonus pays at once.
    machine->setVisualMode(false);
    // The layer pointer is not used after this call, because the machine lets go of the screen
    // here.
    layer->onClose(nullptr);
    EXPECT_EQ(machine->getJackpotWinLayer(), nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kJackpotWinLayerTag), nullptr);
    EXPECT_EQ(machine->getPlacedSpecialItems(MATCH_ITEM_JACKPOT), 0);
    const std::vector<std::string> afterClose = steps();
    // Guards the two indexed reads below. More steps may follow the payment, so only a minimum is
    // asked for.
    ASSERT_GE(afterClose.size(), 3u);
    EXPECT_EQ(afterClose[1], "bonus");
    EXPECT_EQ(afterClose[2], "pay");
    const double paid = g_rMyBalance;
    // The bonus amount is not fixed here, so the check is strictly greater: the jackpot alone
    // would give exactly balance + 500000.
    EXPECT_GT(paid, balance + 500000.0) << "the jackpot and the bonus paid with the round win";
    // The screen has gone by now, so the second close goes straight to the machine's handler.
    machine->onJackpotWinLayerClosed();
    EXPECT_EQ(steps(), afterClose) << "a second close runs nothing";
    EXPECT_DOUBLE_EQ(g_rMyBalance, paid);

    const std::vector<std::string> reports = reportedEvents("JACKPOT_WIN");
    ASSERT_EQ(reports.size(), 1u);
    for (const char* field :
         {"\"winAmount\":\"500000.0\"", "\"jackpotSymbols\":4", "\"jackpotType\":\"normal_jackpot\"",
          "\"betamount\":\"100.0\"", "\"totalBet\":\"3600.0\""}) {
        EXPECT_NE(reports[0].find(field), std::string::npos) << field << " in " << reports[0];
    }
}

}  // namespace

namespace {

// Adds the state a flying object needs before it can come: a theme with classic events and
// counters that put the last sack and diamond 1000 spins back. Tests about the gap or the theme
// then override single values.
class MatchAnyFlyingObjectsTest : public MatchAnyJackpotTest {
protected:
    void SetUp() override {
        MatchAnyJackpotTest::SetUp();
        ASSERT_TRUE(AppSettings::isClassicEventsSupported("dragon_match"));
        g_nSpinCount = 1000;
        g_nSpinsCountOnFlyingSack = 0;
        g_nSpinsCountOnFlyingDiamond = 0;
    }
    // Sets the smallest and largest prize, counted in total bets, for the sack or the diamond. The
    // values are passed on unchecked, so a test can also give a maximum below the minimum.
    void range(bool sack, int minWin, int maxWin) {
        rates->setFeatureParam(sack ? FP_FLYING_SACK_MIN_WIN : FP_FLYING_DIAMOND_MIN_WIN, minWin);
        rates->setFeatureParam(sack ? FP_FLYING_SACK_MAX_WIN : FP_FLYING_DIAMOND_MAX_WIN, maxWin);
    }
    bool shown() const { return machine->getFlyingSack() || machine->getFlyingDiamond(); }
    // Returns -1 when nothing flies, which no expected prize equals. The sack is asked first, so a
    // sack left on screen would hide the diamond's value.
    double potentialWin() const {
        if (FlyingSack* sack = machine->getFlyingSack()) return sack->getPotentialWin();
        if (FlyingDiamond* diamond = machine->getFlyingDiamond()) return diamond->getPotentialWin();
        return -1.0;
    }
};

TEST_F(MatchAnyFlyingObjectsTest, AnObjectComesOnlyOnAClassicThemeOutsideFreeSpinsAfterItsGap) {
    struct Case {
        const char* name;
        const char* theme;
        int freeSpins;
        int spinsSinceLast;
        int probability;
        uint32_t draw;
        bool shown;
    };
    // An object comes when the draw is divisible by the probability: 3 mod 3 is 0, 4 mod 3 is 1.
    // Probability 0 cannot be a divisor and accepts only a draw of 0. The gap is inclusive: with
    // 40 spins required, a last object at spin 960 of 1000 is enough, one at 961 is not.
    const Case cases[] = {
        {"one in three: a draw of 3", "dragon_match", 0, 50, 3, 3, true},
        {"one in three: a draw of 4", "dragon_match", 0, 50, 3, 4, false},
        {"probability 0: only a draw of 0", "dragon_match", 0, 50, 0, 0, true},
        {"probability 0: a draw of 3 is none", "dragon_match", 0, 50, 0, 3, false},
        {"the gap just reached", "dragon_match", 0, 40, 1, 0, true},
        {"one spin short of the gap", "dragon_match", 0, 39, 1, 0, false},
        {"free spins", "dragon_match", 1, 50, 1, 0, false},
        {"a black-diamond theme has no classic events", "gears_of_fortune", 0, 50, 1, 0, false},
    };
    for (bool sack : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sack ? "sack: " : "diamond: ") + c.name);
            // Set for every case, because the last row leaves a theme without classic events
            // behind and the diamond's round starts after it.
            g_sCurrentTheme = c.theme;
            machine->setScatterSpinsLeft(c.freeSpins);
            rates->setFeatureParam(sack ? FP_SPINS_WITHOUT_FLYING_SACK : FP_SPINS_WITHOUT_FLYING_DIAMOND, 40);
            rates->setFeatureParam(sack ? FP_FLYING_SACK_PROBABILITY : FP_FLYING_DIAMOND_PROBABILITY, c.probability);
            (sack ? g_nSpinsCountOnFlyingSack : g_nSpinsCountOnFlyingDiamond) = g_nSpinCount - c.spinsSinceLast;
            RandomSource::setScriptedSequence({c.draw});
            EXPECT_EQ(sack ? machine->shouldDisplayFlyingSack() : machine->shouldDisplayFlyingDiamond(), c.shown);
        }
    }
}

TEST_F(MatchAnyFlyingObjectsTest, ThePrizeIsAWholeMultipleOfTheTotalBetAndAnUpsideDownRangePaysItsMin) {
    struct Case {
        const char* name;
        int minWin, maxWin;
        uint32_t draw;
        double prize;
    };
    // The multiple is min + draw mod (max - min + 1). For 2 to 5 there are four values, so a draw
    // of 7 gives 2 + 3 = 5 and a prize of 5000. For 4 and 3 the span would be 0, which cannot
    // divide, so the minimum is paid without regard to the draw.
    const Case cases[] = {
        {"2 to 5, first", 2, 5, 0, 2000.0},      {"2 to 5, second", 2, 5, 1, 3000.0},
        {"2 to 5, third", 2, 5, 2, 4000.0},      {"2 to 5, last", 2, 5, 7, 5000.0},
        {"a range of one", 3, 3, 12345, 3000.0}, {"max one below min", 4, 3, 12345, 4000.0},
        {"max far below min", 9, -5, 7, 9000.0},
    };
    machine->setBets(1.0, 1000.0);
    // With the visual mode off no object would be created, and there would be no prize to read
    // from it.
    machine->setVisualMode(true);
    for (bool sack : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(sack ? "sack: " : "diamond: ") + c.name);
            range(sack, c.minWin, c.maxWin);
            RandomSource::setScriptedSequence({c.draw});
            sack ? machine->dispFlyingSackLayer() : machine->dispFlyingDiamondLayer();
            ASSERT_TRUE(shown());
            EXPECT_DOUBLE_EQ(potentialWin(), c.prize);
            // Sack and diamond share this one tag.
            EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kFlyingSackTag)->getZOrder(), 15);
            // Each object is closed before the next case, so that the prize read there belongs to
            // the new object.
            machine->onFlyingObjectClose();
            ASSERT_FALSE(shown());
        }
    }
}

TEST_F(MatchAnyFlyingObjectsTest, WhileSpinsAreSimulatedThePrizeJoinsTheRoundWinUnseen) {
    machine->setVisualMode(false);
    machine->setBets(1.0, 1000.0);
    range(true, 2, 5);
    range(false, 6, 6);
    // The draw of 1 makes the sack worth 2 + 1 = 3 total bets, or 3000. The diamond's range has
    // one value, so it pays 6000 on any draw.
    RandomSource::setScriptedSequence({1});
    machine->dispFlyingSackLayer();
    machine->dispFlyingDiamondLayer();
    EXPECT_FALSE(shown());
    EXPECT_DOUBLE_EQ(machine->getCurrentWin(), 3000.0 + 6000.0);
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 0) << "a simulated object keeps the counters";
    EXPECT_EQ(g_nSpinsCountOnFlyingDiamond, 0);
    const std::vector<std::string> texts = machine->simulationLabelTexts();
    // Sack and diamond are counted together in this line.
    EXPECT_EQ(texts[10], "Total Flying,    2");

    // Shown, each sets its own counter only.
    machine->setVisualMode(true);
    machine->dispFlyingSackLayer();
    EXPECT_EQ(g_nSpinsCountOnFlyingSack, 1000);
    EXPECT_EQ(g_nSpinsCountOnFlyingDiamond, 0);
}

TEST_F(MatchAnyFlyingObjectsTest, ACatchPaysTheBetCurrencyOnceAndTheCloseHandsTheEndedSpinOver) {
    struct Case {
        const char* name;
        int currency;
        const char* prize;
        double coins;
        int64_t blackDiamonds;
    };
    // Only currency 2 pays black diamonds, and there the fraction is dropped: 7.9 pays 7. Coins
    // keep theirs.
    const Case cases[] = {
        {"coins", 0, "1500.5", 1500.5, 0},
        {"gems pay coins", 1, "1500.5", 1500.5, 0},
        {"black diamonds, whole", 2, "7.9", 0.0, 7},
    };
    machine->setVisualMode(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->setBetCurrency(c.currency);
        machine->dispFlyingSackLayer();
        ASSERT_TRUE(machine->isFlyingObjectShowing());
        const double coins = g_rMyBalance;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        machine->onFlyingObjectCollected(machine->getFlyingSack(), qx::String::create(c.prize));
        // The same catch again must pay nothing, so the differences below are those of one prize.
        machine->onFlyingObjectCollected(machine->getFlyingSack(), qx::String::create(c.prize));
        EXPECT_DOUBLE_EQ(g_rMyBalance - coins, c.coins);
        EXPECT_EQ(g_rMyBlackDiamonds - blackDiamonds, c.blackDiamonds);
        // The recorded win keeps the fraction even where only whole black diamonds were paid, and
        // the second catch does not add to it.
        EXPECT_DOUBLE_EQ(machine->getFlyingObjectWin(), std::stod(c.prize));

        // The spin ended while the object flew: its close runs the next-spin step, a second close nothing.
        const size_t announced = postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START");
        // With the object still on screen this call only leaves the step pending, so nothing is
        // announced yet.
        machine->onNextSpinActionAvailable();
        EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"), announced);
        machine->onFlyingObjectClose();
        EXPECT_FALSE(machine->isFlyingObjectShowing());
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kFlyingSackTag), nullptr);
        EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"), announced + 1);
        // The pending step was used up by the first close, so the count stays at one more than
        // before.
        machine->onFlyingObjectClose();
        EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"), announced + 1);
    }
}

// A board dealt without wins may bring a flying object; the spin's own end then waits for it to leave.
TEST_F(MatchAnyFlyingObjectsTest, ASpinWithAFlyingObjectEndsWhenTheObjectHasGone) {
    // With the visual mode off the prize would join the round win at once, and the spin would have
    // nothing to wait for.
    machine->setVisualMode(true);
    machine->setBets(1.0, 36.0);
    // Every draw is divisible by 1, and a gap of 0 is already reached, so the diamond is certain.
    rates->setFeatureParam(FP_FLYING_DIAMOND_PROBABILITY, 1);
    rates->setFeatureParam(FP_SPINS_WITHOUT_FLYING_DIAMOND, 0);
    // A board without wins (the non-win draw below 52), then every later draw 0: the diamond comes.
    RandomSource::setScriptedSequence({0});
    const size_t announced = postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START");
    machine->simulateSpin();
    RandomSource::clearScriptedSequence();
    // No time has passed since the spin began, so the diamond comes during the call itself, not at
    // the end of the spin.
    ASSERT_NE(machine->getFlyingDiamond(), nullptr);
    // Up to 10 s for the spin to finish. The diamond must outlast it, or the check that follows
    // could not show the step being held back.
    for (int frame = 0; frame < 100 && machine->isSpinInProgress(); ++frame) advanceSeconds(0.1);
    EXPECT_FALSE(machine->isSpinInProgress());
    EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"), announced)
        << "the step waits for the diamond";
    // Nobody catches the diamond. It leaves by itself within 30 s, and that releases the step.
    for (int frame = 0; frame < 300 && machine->getFlyingDiamond(); ++frame) advanceSeconds(0.1);
    EXPECT_EQ(machine->getFlyingDiamond(), nullptr);
    EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"), announced + 1);
    const std::vector<std::string> reports = reportedEvents("FLYING_DIAMOND");
    ASSERT_EQ(reports.size(), 1u);
    // The total bet set in this test, not the fixture's 3600, and written as a bare number, unlike
    // the quoted bets of the jackpot report.
    EXPECT_NE(reports[0].find("\"total_bet\":36"), std::string::npos) << reports[0];
}

}  // namespace
