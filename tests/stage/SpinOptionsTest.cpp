// The spin options of the machine screen: the quick and turbo buttons switch their own speed on and off and
// save it for the next screen, auto spin switches only while the machine is idle and keeps spinning until it
// is stopped (a spin press stops it) or a spin cannot be paid, and the sliding menu closes when the buttons are
// disabled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "stage/ControlsFixture.h"
#include "stage/SpinOptionsLayer.h"
#include "store/NoMoneyLayer.h"

namespace {

using stagetest::ControlsStage;

// The tests work at two levels. Button and slider behaviour is checked on a bare layer from
// newLayer, with no machine behind it. Whatever needs real spins, or a second screen, opens a
// whole machine with openControls and takes the layer the stage owns.
class SpinOptionsTest : public stagetest::ControlsFixture {
protected:
    // Can return null: gtest's ASSERT macros do not compile in a function that returns a value, so
    // a failed create is only recorded here. Each caller therefore asserts the pointer before
    // using it.
    SpinOptionsLayer* newLayer() {
        SpinOptionsLayer* layer = SpinOptionsLayer::create();
        EXPECT_NE(layer, nullptr);
        if (layer) scene()->addChild(layer);
        return layer;
    }

    // Builds the exact log line a press must leave, so a press can be counted by text. With on set
    // to true the parameters read {"button_status":true}. The parentheses around the conditional
    // are needed because + binds tighter than ?:.
    static std::string speedPress(const char* event, bool on) {
        return analyticsLine(event, std::string("parameters={\"button_status\":") + (on ? "true" : "false") + "}");
    }
};

TEST_F(SpinOptionsTest, EachSpeedButtonSwitchesItsOwnSpeedAndTheSpeedIsSaved) {
    struct Case {
        std::string presses;  // q quick, t turbo
        std::vector<int> speeds;
    };
    // speeds[i] is the speed expected after press i, so a row needs one speed per letter. In "qtt"
    // the quick press gives 1, turbo replaces it directly with 2, and the second turbo press falls
    // back to 0, not to the earlier quick speed.
    const Case cases[] = {
        {"qtt", {1, 2, 0}}, {"tq", {2, 1}}, {"qq", {1, 0}}, {"tt", {2, 0}}, {"qttq", {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        SpinOptionsLayer* layer = newLayer();
        ASSERT_NE(layer, nullptr);
        // Holds for every row, even "qq", which follows a row that left speed 1 saved: a layer
        // that is merely created and added starts at normal. Taking over the saved speed is
        // checked with whole machines in TheChosenSpeedCarriesOverToTheNextMachine.
        EXPECT_EQ(layer->m_nSpinSpeed, SPIN_SPEED_NORMAL);
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const bool quick = c.presses[i] == 'q';
            // Counted before the press because earlier presses can have logged the same text; only
            // the increase by one proves this press. The status is true when the press ends on the
            // button's own speed, 1 for quick and 2 for turbo, so the last press of "qtt" is
            // reported as false.
            const size_t before =
                logCount(speedPress(quick ? "QUICK_SPIN_PRESS" : "TURBO_SPIN_PRESS", c.speeds[i] == (quick ? 1 : 2)));
            if (quick) {
                layer->onQuickSpin();
            } else {
                layer->onTurboSpin();
            }
            EXPECT_EQ(layer->m_nSpinSpeed, c.speeds[i]) << i;
            EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), c.speeds[i]) << "saved at once";
            EXPECT_EQ(
                logCount(speedPress(quick ? "QUICK_SPIN_PRESS" : "TURBO_SPIN_PRESS", c.speeds[i] == (quick ? 1 : 2))),
                before + 1);
        }
        layer->removeFromParentAndCleanup(true);
    }
}

// A speed outside 0 to 2 (a corrupted setting) stays as it is, reported as not the button's own.
TEST_F(SpinOptionsTest, AnUnknownSpeedIsLeftUnchanged) {
    SpinOptionsLayer* layer = newLayer();
    ASSERT_NE(layer, nullptr);
    // Written straight into the field, since from normal the two buttons only reach 0, 1 and 2.
    layer->m_nSpinSpeed = 5;
    layer->onQuickSpin();
    EXPECT_EQ(layer->m_nSpinSpeed, 5);
    EXPECT_TRUE(logged(speedPress("QUICK_SPIN_PRESS", false)));
    layer->onTurboSpin();
    EXPECT_EQ(layer->m_nSpinSpeed, 5);
    EXPECT_TRUE(logged(speedPress("TURBO_SPIN_PRESS", false)));
    EXPECT_EQ(AppSettings::getSpinSpeedConfiguration(), SPIN_SPEED_NORMAL) << "read back as normal";
}

// The next machine screen starts with the speed the player chose on the last one.
TEST_F(SpinOptionsTest, TheChosenSpeedCarriesOverToTheNextMachine) {
    // Normal comes last on purpose: by then quick is the saved speed, so finding normal on the
    // next machine proves it was saved and is not just the default.
    for (int speed : {SPIN_SPEED_TURBO, SPIN_SPEED_QUICK, SPIN_SPEED_NORMAL}) {
        SCOPED_TRACE(speed);
        BaseStage* first = openControls("casino");
        ASSERT_NE(first, nullptr);
        SpinOptionsLayer* options = first->getSpinOptionsLayer();
        ASSERT_NE(options, nullptr);
        // A loop, because one press may not be enough. The last pass starts from the saved quick
        // speed and reaches normal by two turbo presses, 1 to 2 and then 2 to 0.
        while (options->m_nSpinSpeed != speed) {
            if (speed == SPIN_SPEED_QUICK) {
                options->onQuickSpin();
            } else {
                options->onTurboSpin();
            }
        }
        close();
        BaseStage* next = openControls("aztec");
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next->getSpinOptionsLayer(), nullptr);
        EXPECT_EQ(next->getSpinOptionsLayer()->m_nSpinSpeed, speed);
        // The layer and the stage each hold the speed, and the stage's own state sets the reel
        // timing, so both must have taken it over.
        EXPECT_EQ(next->getSpinSpeedState(), speed);
        close();
    }
}

TEST_F(SpinOptionsTest, AutoSpinSwitchesOnlyWhileTheMachineIsIdle) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    SpinOptionsLayer* options = stage->getSpinOptionsLayer();
    ASSERT_NE(options, nullptr);
    const std::string pressed = analyticsLine("AUTO_SPIN_PRESS", "parameters={}");

    stage->onSpinPressed();
    ASSERT_FALSE(stage->isContinueProcess());
    options->onAutoSpin();
    EXPECT_FALSE(options->areAutoSpinsLeft()) << "a spin is running";
    // A press that is ignored must not be reported to analytics either.
    EXPECT_EQ(logCount(pressed), 0u);
    ASSERT_TRUE(runUntilIdle(stage));

    // Holding the spin button posts the notification the panel observes.
    const int spins = stage->getSessionSpins();
    // Goes through the observer instead of calling onAutoSpin, so it also covers the panel's
    // registration. The spin starts inside this call, which is why the count can be checked
    // without advancing the clock.
    qx::NotificationCenter::getInstance()->postNotification(SpinOptionsLayer::kAutoSpinPressedEvent);
    EXPECT_TRUE(options->areAutoSpinsLeft());
    EXPECT_TRUE(stage->isDuringAutoSpin());
    EXPECT_EQ(logCount(pressed), 1u);
    EXPECT_EQ(stage->getSessionSpins(), spins + 1) << "the first automatic spin starts at once";

    // While auto spin runs the machine is not idle: a second press is ignored.
    options->onAutoSpin();
    EXPECT_TRUE(options->areAutoSpinsLeft());
    EXPECT_EQ(logCount(pressed), 1u);
}

TEST_F(SpinOptionsTest, AutoSpinKeepsSpinningUntilStopped) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    SpinOptionsLayer* options = stage->getSpinOptionsLayer();
    ASSERT_NE(options, nullptr);
    // Large enough that no spin is refused for lack of funds, which would also end auto spin and
    // hide what is tested here.
    Wallet::putBalance(1e12, "test");
    options->onAutoSpin();
    ASSERT_TRUE(options->areAutoSpinsLeft());
    ASSERT_TRUE(runUntil([stage] { return stage->getSessionSpins() >= 3; }, 60 * 600)) << describe(stage);
    // Between automatic spins the controls stay busy and the stop button stands in for the spin button.
    EXPECT_FALSE(stage->getBtnState());
    EXPECT_TRUE(stage->m_pStopAutoSpinButton->isVisible());
    EXPECT_FALSE(stage->m_pSpinButtonInactive->isVisible());

    options->stopAutoSpin();
    EXPECT_FALSE(stage->isDuringAutoSpin());
    // The stop clears the auto-spin state at once but lets the running spin finish. The count is
    // read only after that, so any later increase would be a new automatic spin.
    ASSERT_TRUE(runUntilIdle(stage));
    const int spins = stage->getSessionSpins();
    advanceSeconds(10.0);
    EXPECT_EQ(stage->getSessionSpins(), spins) << "no spin after the stop";
    EXPECT_TRUE(stage->getBtnState());
    EXPECT_TRUE(stage->m_pSpinButton->isVisible());
}

TEST_F(SpinOptionsTest, ASpinPressDuringAutoSpinStopsItAndTheSpinButtonsSwapBack) {
    ControlsStage* stage = openControls("casino");
    ASSERT_NE(stage, nullptr);
    SpinOptionsLayer* options = stage->getSpinOptionsLayer();
    ASSERT_NE(options, nullptr);
    Wallet::putBalance(1e12, "test");
    ASSERT_TRUE(runUntilIdle(stage));
    options->onAutoSpin();
    // Waiting for the spin flag as well makes the press land during a spin, not in the pause
    // between two. The checks for the inactive button and the unchanged count depend on that.
    ASSERT_TRUE(runUntil([stage] { return stage->getSessionSpins() >= 2 && stage->getSpinFlag(); }, 60 * 600))
        << describe(stage);
    ASSERT_TRUE(stage->m_pStopAutoSpinButton->isVisible());

    // The stop-auto-spin button stands where the spin button stands; its press is a spin press.
    const int spins = stage->getSessionSpins();
    stage->onSpin(stage->m_pStopAutoSpinButton);
    EXPECT_FALSE(stage->isDuringAutoSpin());
    EXPECT_FALSE(stage->m_pStopAutoSpinButton->isVisible());
    EXPECT_TRUE(stage->m_pSpinButtonInactive->isVisible()) << "the running spin keeps the spin area busy";
    EXPECT_EQ(stage->getSessionSpins(), spins) << "the press starts no spin";

    ASSERT_TRUE(runUntilIdle(stage));
    advanceSeconds(10.0);
    EXPECT_EQ(stage->getSessionSpins(), spins) << "the running spin was the last";
    EXPECT_TRUE(stage->m_pSpinButton->isVisible());
    EXPECT_FALSE(stage->m_pSpinButtonInactive->isVisible());
    EXPECT_FALSE(stage->m_pStopAutoSpinButton->isVisible());
}

TEST_F(SpinOptionsTest, AutoSpinThatRunsOutOfFundsStopsAndTheMachineAnswersAfterATopUp) {
    struct Case {
        const char* name;
        int currency;
    };
    const Case cases[] = {{"coins", 0}, {"gems", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsStage* stage = openControls("casino");
        ASSERT_NE(stage, nullptr);
        stage->setCurrentBetCurrencyType(c.currency);
        // Otherwise the first gem bet would open the question popup and charge nothing, and the
        // gems case would never reach its refusal.
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        SpinOptionsLayer* options = stage->getSpinOptionsLayer();
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(runUntilIdle(stage));
        // Funds for exactly two spins.
        const double bet = stage->getTotalBetByCurrency();
        // The other currency is set to zero, so only the one under test can pay.
        Wallet::putBalance(c.currency == 0 ? 2.0 * bet : 0.0, "test");
        Wallet::putGems(c.currency == 1 ? static_cast<int64_t>(2.0 * bet) : 0, "test");
        // Compared as a count, so that a refusal logged by the coins case cannot end the wait of
        // the gems case.
        const size_t refusals = logCount("processNonSpin was called");
        // Opened first so that the later check for a closed slider has something to prove.
        options->onToggleActive();
        options->onAutoSpin();
        ASSERT_TRUE(options->areAutoSpinsLeft());
        ASSERT_TRUE(runUntil([&] { return logCount("processNonSpin was called") > refusals; }, 60 * 600))
            << describe(stage);
        // The third, refused attempt is not counted as a session spin, so the spins after the
        // top-up continue at 3 and 4.
        EXPECT_EQ(stage->getSessionSpins(), 2);
        EXPECT_FALSE(stage->isDuringAutoSpin()) << "the refused spin ends auto spin";
        EXPECT_FALSE(options->isSliderOpen());

        // The offer closes (the plain out-of-coins popup, or the gem store) and the player tops up.
        if (c.currency == 0) {
            // The cast also checks the kind of offer: any other layer, or none, gives null and
            // fails the assertion below.
            auto* offer = dynamic_cast<NoMoneyLayer*>(stage->returnNoMoneyLayer());
            ASSERT_NE(offer, nullptr);
            offer->onClose();
        } else {
            stage->removeStore(false);
        }
        Wallet::putBalance(1000000.0, "test");
        Wallet::putGems(1000000, "test");
        ASSERT_TRUE(runUntilIdle(stage));
        EXPECT_TRUE(stage->m_pMenuButton->isVisible());
        EXPECT_TRUE(stage->m_pMenuButton->isEnabled());

        // The spin button spins again, and so does the auto-spin switch.
        stage->onSpinPressed();
        EXPECT_EQ(stage->getSessionSpins(), 3);
        ASSERT_TRUE(runUntilIdle(stage));
        options->onAutoSpin();
        EXPECT_TRUE(options->areAutoSpinsLeft());
        EXPECT_EQ(stage->getSessionSpins(), 4);
        // Needed before the wait: with auto spin left on, new spins would keep the machine from
        // becoming idle.
        options->stopAutoSpin();
        ASSERT_TRUE(runUntilIdle(stage));
        close();
    }
}

TEST_F(SpinOptionsTest, DisablingTheButtonsClosesTheSlider) {
    SpinOptionsLayer* layer = newLayer();
    ASSERT_NE(layer, nullptr);
    const qx::Vec2 closed = layer->getPosition();

    layer->closeSlider();
    EXPECT_FALSE(layer->isSliderOpen());
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u) << "closing a closed menu does nothing";
    EXPECT_EQ(layer->getPosition(), closed);

    layer->setBtnEnabled(false);
    ASSERT_NE(layer->getMenu(), nullptr);
    for (qx::Node* child : layer->getMenu()->getChildren()) {
        // Every child of the menu has to be a menu item; a plain decoration node added there would
        // fail this test.
        auto* item = dynamic_cast<qx::MenuItem*>(child);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isEnabled());
    }
    EXPECT_FALSE(layer->isSliderOpen());

    layer->setBtnEnabled(true);
    layer->onToggleActive();
    EXPECT_TRUE(layer->isSliderOpen());
    // The open flag changes with the call, but the layer slides over time, so its position is
    // compared only after two seconds.
    advanceSeconds(2.0);
    EXPECT_LT(layer->getPosition().x, closed.x) << "open: moved left";

    // Unlike the first disabling, this one meets an open slider, so it has to close it and move
    // the layer back to where it started.
    layer->setBtnEnabled(false);
    EXPECT_FALSE(layer->isSliderOpen());
    advanceSeconds(2.0);
    EXPECT_FLOAT_EQ(layer->getPosition().x, closed.x);
}

}  // namespace
