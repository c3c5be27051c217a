// Auto spin on both grid machines: the machine's buttons are off from one auto spin to the next, so its stop
// cover, over the spin button and the toggle only, is the player's way to stop it and then to leave.

#include <gtest/gtest.h>

#include <string>

#include "machines/GridMachineFixture.h"
#include "menus/MenuItemToggle.h"

namespace {

using gridtest::worldOf;

class GridAutoSpinTest : public gridtest::GridMachineTest {
protected:
    // One machine's auto spin, stopped by a touch on `stopAt` (its spin button or its toggle).
    template <class Machine>
    void switchOnAndStop(Machine* machine, int coverTag, bool stopOnToggle) {
        ASSERT_NE(machine, nullptr);
        // Headless every spin ends at once: the machine sits between two auto spins.
        machine->setVisualMode(false);
        qx::MenuItem* spin = machine->getSpinButton();
        qx::MenuItemToggle* toggle = machine->getAutoSpinToggle();
        ASSERT_NE(spin, nullptr);
        ASSERT_NE(toggle, nullptr);
        const size_t pressed = logCount(event("AUTO_SPIN_PRESS"));
        tap(worldOf(toggle));
        ASSERT_TRUE(autoSpinOn(machine));
        EXPECT_EQ(logCount(event("AUTO_SPIN_PRESS")), pressed + 1);
        EXPECT_TRUE(toggle->isSelected());
        qx::Node* cover = machine->getChildByTag(coverTag);
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->getChildrenCount(), 2u);
        EXPECT_FALSE(spin->isEnabled());
        EXPECT_FALSE(toggle->isEnabled());
        const size_t afterFirst = spins(machine);
        advanceSeconds(0.6);
        EXPECT_EQ(spins(machine), afterFirst + 1) << "the next spin came by itself";
        // Elsewhere the cover takes nothing: a touch on the bet plus button leaves auto spin on.
        tap(worldOf(machine->getBetPlusButton()));
        EXPECT_TRUE(autoSpinOn(machine));
        tap(worldOf(stopOnToggle ? static_cast<qx::MenuItem*>(toggle) : spin));
        EXPECT_FALSE(autoSpinOn(machine));
        EXPECT_EQ(machine->getChildByTag(coverTag), nullptr);
        EXPECT_FALSE(toggle->isSelected());
        EXPECT_EQ(logCount(event("AUTO_SPIN_PRESS")), pressed + 1) << "switching off is not reported";
        // The spin under way is the last; then the buttons are the player's again, the way out included.
        advanceSeconds(0.6);
        const size_t stopped = spins(machine);
        advanceSeconds(1.0);
        EXPECT_EQ(spins(machine), stopped);
        EXPECT_TRUE(spin->isEnabled());
        EXPECT_TRUE(toggle->isEnabled());
        tap(worldOf(machine->getMenuButton()));
        EXPECT_TRUE(machine->isLeaving());
    }
    static bool autoSpinOn(MatchAnyMachine* machine) { return machine->isDuringAutoSpin(); }
    static bool autoSpinOn(DiagonalReelSquareMachine* machine) { return machine->isAutoSpinOn(); }
    size_t spins(MatchAnyMachine*) const { return postCount("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START"); }
    size_t spins(DiagonalReelSquareMachine*) const {
        return postCount(DiagonalReelSquareMachine::kSimulateSpinStartEvent);
    }
};

TEST_F(GridAutoSpinTest, TheStopCoverOverTheSpinButtonOrTheToggleStopsAutoSpin) {
    for (const bool onToggle : {false, true}) {
        SCOPED_TRACE(onToggle ? "the toggle" : "the spin button");
        {
            SCOPED_TRACE("match-any");
            switchOnAndStop(openMatch(), MatchAnyMachine::kAutoSpinStopCoverTag, onToggle);
        }
        scene->removeAllChildrenWithCleanup(true);
        advanceSeconds(0.5);
        {
            SCOPED_TRACE("diagonal");
            switchOnAndStop(openDiagonal(), DiagonalReelSquareMachine::kAutoSpinStopMenuTag, onToggle);
        }
        scene->removeAllChildrenWithCleanup(true);
        advanceSeconds(0.5);
    }
}

}  // namespace
