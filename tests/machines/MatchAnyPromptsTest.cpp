// The match-any machine's bet prompts: the entry prompt of a gem or black-diamond machine, once per machine,
// and the alert that holds the first spin in gems or black diamonds until the player answers it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/GridMachineFixture.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "stage/BaseStage.h"
#include "support/ScreenPictures.h"

namespace {

using gridtest::BetMatchMachine;

using gridtest::findTagged;
using gridtest::worldOf;

class MatchAnyPromptsTest : public gridtest::GridMachineTest {
protected:
    void SetUp() override {
        GridMachineTest::SetUp();
        qxtest::putWallet(1000000.0, 50, 100);
    }
    // Taps the button of the tag on the popup once its entrance is over.
    void tapButton(qx::Node* popup, int tag) {
        advanceSeconds(0.2);
        qx::Node* button = findTagged(popup, tag);
        ASSERT_NE(button, nullptr) << "button " << tag;
        tap(worldOf(button));
    }
};

// Each entry prompt stores its flag as it opens and its play button, tapped as a player taps it, closes it; the
// gem prompt opens by itself on the first entry into a gem machine and never on a later one.
TEST_F(MatchAnyPromptsTest, AnEntryPromptOpensOncePerMachineAndItsPlayButtonClosesIt) {
    // No first-entry info over the prompt here.
    AppSettings::setDidEnterSpecialMatchAnyStage(true, "casino_match");
    struct Case {
        const char* name;
        int tag;
        int zOrder;
        std::function<BetMatchMachine*()> open;
        std::function<bool()> seen;
    };
    const Case cases[] = {
        {"gems, on entry", MatchAnyMachine::kGemEntryPromptTag, MatchAnyMachine::kGemEntryPromptZOrder,
         [this] { return openMatch("casino_match"); },
         [] { return AppSettings::getDidSeeBetWithGemWinCoinsPopupForStage("casino_match"); }},
        {"black diamonds", MatchAnyMachine::kBlackDiamondsEntryPromptTag,
         MatchAnyMachine::kBlackDiamondsEntryPromptZOrder,
         [this] {
             BetMatchMachine* machine = openMatch("dragon_match");
             machine->setCurrency(2);
             machine->showBetWithBlackDiamondsPrompt();
             return machine;
         },
         [] { return AppSettings::getDidSeeBetWithBlackDiamondsWinCoinsPopupForStage("dragon_match"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.seen());
        BetMatchMachine* machine = c.open();
        ASSERT_NE(machine, nullptr);
        qx::Node* prompt = machine->getChildByTag(c.tag);
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->getZOrder(), c.zOrder);
        EXPECT_TRUE(c.seen()) << "stored as it opens";
        tapButton(prompt, MatchAnyMachine::kEntryPromptPlayButtonTag);
        EXPECT_EQ(machine->getChildByTag(c.tag), nullptr);
        machine->removeFromParentAndCleanup(true);
    }
    BetMatchMachine* again = openMatch("casino_match");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getChildByTag(MatchAnyMachine::kGemEntryPromptTag), nullptr) << "a later entry shows none";
    BetMatchMachine* coins = openMatch("christmas_2015_match");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getChildByTag(MatchAnyMachine::kGemEntryPromptTag), nullptr);
    EXPECT_EQ(coins->getChildByTag(MatchAnyMachine::kBlackDiamondsEntryPromptTag), nullptr);
}

struct AlertCase {
    const char* name;
    int currency;
    int tag;
    std::function<bool()> seen;
    std::function<int64_t()> balance;
    int64_t stake;
};

const AlertCase kAlertCases[] = {
    {"gems", 1, MatchAnyMachine::kGemSpinAlertTag, [] { return AppSettings::getDidSeeAboutToBetWithGemsPopup(); },
     [] { return g_rMyGems; }, 1},
    {"black diamonds", 2, MatchAnyMachine::kBlackDiamondsSpinAlertTag,
     [] { return AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage("dragon_match"); },
     [] { return g_rMyBlackDiamonds; }, 36},
};

// The first spin opens the alert instead of spinning: its flag is stored, nothing is taken and no spin runs.
// Spin-it then spins and takes the stake, once however often it is answered; the next spin asks nothing.
TEST_F(MatchAnyPromptsTest, TheFirstSpinWaitsForTheAlertAndSpinItStartsIt) {
    for (const AlertCase& c : kAlertCases) {
        SCOPED_TRACE(c.name);
        BetMatchMachine* machine = openMatch("dragon_match");
        ASSERT_NE(machine, nullptr);
        machine->setCurrency(c.currency);
        machine->setBets(1.0, 36.0);
        const int64_t before = c.balance();
        const int spins = g_nSpinCount;
        machine->onSpin();
        qx::Node* alert = machine->getChildByTag(c.tag);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getZOrder(), MatchAnyMachine::kSpinAlertZOrder);
        EXPECT_TRUE(c.seen()) << "stored as it opens";
        EXPECT_EQ(c.balance(), before);
        EXPECT_EQ(g_nSpinCount, spins);
        EXPECT_FALSE(machine->isSpinInProgress());
        EXPECT_FALSE(machine->spinButton()->isEnabled()) << "the spin's buttons stay off while it asks";

        tapButton(alert, MatchAnyMachine::kAlertSpinItButtonTag);
        EXPECT_EQ(machine->getChildByTag(c.tag), nullptr);
        EXPECT_EQ(g_nSpinCount, spins + 1);
        EXPECT_EQ(c.balance(), before - c.stake);
        // A late second answer finds no alert: no second spin.
        if (c.currency == 1) {
            machine->onAboutToBetwithGemsAlertClosedWithSpinIt();
        } else {
            machine->onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt();
        }
        EXPECT_EQ(g_nSpinCount, spins + 1);
        advanceSeconds(20.0);
        ASSERT_FALSE(machine->isSpinInProgress());

        machine->onSpin();
        EXPECT_EQ(machine->getChildByTag(c.tag), nullptr) << "once only";
        EXPECT_EQ(g_nSpinCount, spins + 2);
        advanceSeconds(20.0);
        machine->removeFromParentAndCleanup(true);
    }
}

// A gem machine has the alert decoded on the workers from its entry, so the first spin that opens it decodes
// nothing in its frame; each alert shows only the pictures it declares.
TEST_F(MatchAnyPromptsTest, TheSpinAlertIsDecodedAheadOfTheFirstSpin) {
    AppSettings::setDidEnterSpecialMatchAnyStage(true, "casino_match");
    BetMatchMachine* machine = openMatch("casino_match");
    ASSERT_NE(machine, nullptr);
    advance();
    machine->onShowBetWithGemsPromptClose();
    machine->setBets(1.0, 36.0);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    const uint64_t before = textures->decodesInPlace();
    machine->onSpin();
    qx::Node* alert = machine->getChildByTag(MatchAnyMachine::kGemSpinAlertTag);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_EQ(qxtest::undeclaredPictures(alert, MatchAnyMachine::spinAlertPictures(1)), std::vector<std::string>());
    machine->removeFromParentAndCleanup(true);

    BetMatchMachine* diamonds = openMatch("dragon_match");
    ASSERT_NE(diamonds, nullptr);
    diamonds->setCurrency(2);
    diamonds->setBets(1.0, 36.0);
    diamonds->onSpin();
    alert = diamonds->getChildByTag(MatchAnyMachine::kBlackDiamondsSpinAlertTag);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(qxtest::undeclaredPictures(alert, MatchAnyMachine::spinAlertPictures(2)), std::vector<std::string>());
}

// Cancel takes the alert away, leaves the wallet as it was, stops auto spin and gives the buttons back; the
// alert is not asked again.
TEST_F(MatchAnyPromptsTest, CancelGivesTheButtonsBackAndTakesNothing) {
    for (const AlertCase& c : kAlertCases) {
        SCOPED_TRACE(c.name);
        BetMatchMachine* machine = openMatch("dragon_match");
        ASSERT_NE(machine, nullptr);
        machine->setCurrency(c.currency);
        machine->setBets(1.0, 36.0);
        const int64_t before = c.balance();
        const int spins = g_nSpinCount;
        machine->onAutoSpin();
        ASSERT_NE(machine->getChildByTag(c.tag), nullptr);
        tapButton(machine->getChildByTag(c.tag), MatchAnyMachine::kAlertCancelButtonTag);
        EXPECT_EQ(machine->getChildByTag(c.tag), nullptr);
        EXPECT_EQ(c.balance(), before);
        EXPECT_EQ(g_nSpinCount, spins);
        EXPECT_TRUE(machine->isTouchOn());
        EXPECT_TRUE(machine->spinButton()->isEnabled());
        EXPECT_FALSE(machine->isSpinInProgress());
        EXPECT_FALSE(machine->isDuringAutoSpin());
        EXPECT_TRUE(c.seen());

        machine->onSpin();
        EXPECT_EQ(machine->getChildByTag(c.tag), nullptr);
        EXPECT_EQ(g_nSpinCount, spins + 1);
        EXPECT_EQ(c.balance(), before - c.stake);
        advanceSeconds(20.0);
        machine->removeFromParentAndCleanup(true);
    }
}

// A player short of the gems for the bet gets the gem store, not the alert, which is still to come.
TEST_F(MatchAnyPromptsTest, AShortWalletOpensTheStoreBeforeAnyAlert) {
    qxtest::putWallet(1000000.0, 0, 100);
    BetMatchMachine* machine = openMatch("dragon_match");
    ASSERT_NE(machine, nullptr);
    machine->setCurrency(1);
    machine->setBets(1.0, 36.0);
    machine->onSpin();
    EXPECT_NE(machine->getChildByTag(MatchAnyMachine::kStoreTag), nullptr);
    EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kGemSpinAlertTag), nullptr);
    EXPECT_FALSE(AppSettings::getDidSeeAboutToBetWithGemsPopup());
}

// Without pictures (simulations, the math report) and during a simulated run the spin asks nothing: nobody
// would answer.
TEST_F(MatchAnyPromptsTest, NoAlertHoldsASpinWithoutVisualsOrDuringASimulation) {
    for (bool simulation : {false, true}) {
        SCOPED_TRACE(simulation ? "simulated run" : "visual mode off");
        BetMatchMachine* machine = openMatch("dragon_match");
        ASSERT_NE(machine, nullptr);
        machine->setCurrency(1);
        machine->setBets(1.0, 36.0);
        if (simulation) {
            machine->simulate(true);
        } else {
            machine->setVisualMode(false);
        }
        const int64_t gems = g_rMyGems;
        machine->onSpin();
        EXPECT_EQ(machine->getChildByTag(MatchAnyMachine::kGemSpinAlertTag), nullptr);
        EXPECT_EQ(g_rMyGems, gems - 1);
        EXPECT_FALSE(AppSettings::getDidSeeAboutToBetWithGemsPopup());
        machine->simulate(false);
        advanceSeconds(20.0);
        machine->removeFromParentAndCleanup(true);
    }
}

}  // namespace
