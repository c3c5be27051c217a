// The expanding-wild machines: wilds taken off reels 1 and 5 and off the results of middle reels that hold a
// special symbol (a redraw that keeps giving specials ends on the table's first normal symbol), the trigger
// of one or two wilds without a special, the expansion of every middle reel with wilds into three wilds by
// each machine's timing, the result shown only after it, and the stop event posted at both passes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "machines/WildMachineProbe.h"
#include "machines/reels/ExpandingWildsStage.h"
#include "sprites/Sprite.h"
#include "stage/PositionSetting.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Probe = wildtest::Probe<ExpandingWildsStage>;

// Adds two helpers to the shared wild-machine fixture. The tests speak in strip text, one letter a
// cell: W is a wild, S and J are the specials, 7 is an ordinary symbol.
class ExpandingWildsStageTest : public wildtest::WildStageFixture<Probe> {
protected:
    // Spins with the strips' top cells given (bottom row first) and runs until the reels have stopped.
    bool spinAndStop(Probe* machine, const std::vector<std::string>& tops) {
        // The wait runs only if the spin started, so a refused spin gives false at once instead of
        // a wait for reels that do not turn.
        return startSpin(machine, tops) && runUntilReelsStop(machine);
    }

    // Once the reels have stopped, the three visible cells are the first three letters of the
    // strip, bottom row first. While the spin is being built the coming result sits at the other
    // end of the text, so this helper is of use only after the stop.
    static std::string rows(Probe* machine, int reel) { return machine->stripText(reel).substr(0, 3); }
};

TEST_F(ExpandingWildsStageTest, WildsLeaveTheOuterReelsAndTheResultsThatHoldASpecial) {
    Probe* machine = openMachine("ladybug");
    ASSERT_NE(machine, nullptr);
    // With wilds as filler, the cells beyond the scripted tops are wilds too, which lets the loop
    // below tell a strip cleared over its whole length from one cleared in its result alone.
    machine->filler = 'W';
    const size_t spinEnds = postCount(ExpandingWildsStage::kSpinEndEvent);
    // The three adjacent literals join into one string, "WWJW", so the list still has five
    // entries, one a reel. Reel 2 gets the special S, reel 4 the special J, and reel 3 has wilds
    // without a special.
    machine->nextTops = {"WWWW", "WSWW", "WWWW",
                         "WW"
                         "J"
                         "W",
                         "WWWW"};
    machine->processSpin();
    ASSERT_TRUE(machine->getSpinFlag());
    EXPECT_EQ(postCount(ExpandingWildsStage::kSpinEndEvent), spinEnds + 1);
    for (int reel = 0; reel < 5; ++reel) {
        SCOPED_TRACE(reel + 1);
        const std::string strip = machine->stripText(reel);
        const int n = static_cast<int>(strip.size());
        EXPECT_EQ(strip[n - 1], 'W') << "the cell above the window is never changed";
        const bool outer = reel == 0 || reel == 4;
        const bool special = reel == 1 || reel == 3;
        // The last cell lies above the window and the three before it are the result. For a strip
        // of 20 cells, position 19 is left out, 16 to 18 are the result and 4 to 15 are cells that
        // only roll past.
        for (int position = 4; position < n - 1; ++position) {
            const bool result = position >= n - 4;
            // An outer reel loses its wilds in the rolling cells as well. Reels 2 and 4 lose them
            // in the result alone, and reel 3 keeps them all.
            const bool cleared = outer || (special && result);
            if (cleared) {
                EXPECT_NE(strip[position], 'W') << position;
            } else if (strip[position] != 'S' && strip[position] != 'J') {
                EXPECT_EQ(strip[position], 'W') << position;
            }
            // What replaces a wild is never special.
            if (cleared && strip[position] != 'S' && strip[position] != 'J') {
                // Types 0 to 10 are the ordinary symbols. Checking the range rather than one
                // symbol allows for the redraw being random here.
                const int type = wildtest::typeForCode(strip[position]);
                EXPECT_TRUE(type >= 0 && type <= 10) << strip;
            }
        }
    }
}

TEST_F(ExpandingWildsStageTest, ARedrawThatKeepsGivingSpecialsEndsOnTheFirstNormalSymbol) {
    Probe* machine = openMachine("texas");
    ASSERT_NE(machine, nullptr);
    // A scripted value that the machine's weights turn into a wild, drawn again and again.
    uint32_t wildValue = 0;
    // The machine's own weights decide which raw value draws a wild, so the value is searched for
    // instead of written down. The search stops at the first hit, and the assertion after it fails
    // if none of the 1000 values gives one.
    bool found = false;
    for (uint32_t value = 0; value < 1000 && !found; ++value) {
        RandomSource::setScriptedSequence({value});
        SymbolInfo* drawn = machine->getSymbolInfoAt(machine->generateRandomIdx());
        found = drawn && drawn->getNType() == ExpandingWildsStage::kWildType;
        if (found) wildValue = value;
    }
    ASSERT_TRUE(found);
    RandomSource::setScriptedSequence({wildValue});
    // Cells 4, 5, 7 and 8 are wilds, and 5 to 7 are the result. With false as second argument,
    // cell 4 below the result is replaced as well, while cell 8, the one above the window, stays a
    // wild.
    machine->buildStrip(0, "7777WW7WW");
    machine->removeWildsFromColumn(0, false);
    RandomSource::clearScriptedSequence();
    // Entry 0 of the machine's symbol table is the symbol the redraw falls back on when it keeps
    // drawing wilds. It is read from the machine, so the test does not depend on which symbol that
    // is.
    const std::string firstNormal(1, wildtest::codeForType(machine->getSymbolInfoAt(0)->getNType()));
    EXPECT_EQ(machine->stripText(0), "7777" + firstNormal + firstNormal + "7" + firstNormal + "W");
}

TEST_F(ExpandingWildsStageTest, OneOrTwoWildsWithoutASpecialExpandTheirReel) {
    struct Case {
        const char* what;
        std::vector<std::string> tops;
        bool expands;
        std::vector<int> expandedReels;  // 1 to 5
    };
    // Three wilds fill a reel already and start nothing alone, but once another reel triggers, the
    // full one expands along with it. A scatter beside two wilds stops the trigger.
    const Case cases[] = {
        {"one wild on reel 2", {"7777", "W777", "7777", "7777", "7777"}, true, {2}},
        {"two wilds on reel 4", {"7777", "7777", "7777", "W7W7", "7777"}, true, {4}},
        {"two wilds and a scatter", {"7777", "WWS7", "7777", "7777", "7777"}, false, {}},
        {"a full reel alone", {"7777", "7777", "WWW7", "7777", "7777"}, false, {}},
        {"a full reel beside a trigger", {"7777", "W777", "WWW7", "7777", "7777"}, true, {2, 3}},
        {"no wild", {"7777", "7777", "7777", "7777", "7777"}, false, {}},
    };
    for (const char* tag : {"ladybug", "japan"}) {
        // Seconds from the stop of the reels to the end of the expansion. The checks stand 0.1 s
        // before and 0.05 s after it, so a change to a machine's timing must be repeated here.
        const double closing = std::string(tag) == "japan" ? 2.78 : 3.13;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tag) + ": " + c.what);
            Probe* machine = openMachine(tag);
            ASSERT_NE(machine, nullptr);
            // Counted before the spin, since the first stop event is posted while the reels come
            // to rest. A spin without expansion adds one, a spin with it adds two.
            const size_t stops = postCount(ExpandingWildsStage::kStopSpinStartEvent);
            ASSERT_TRUE(spinAndStop(machine, c.tops));
            EXPECT_EQ(machine->isExpandingWilds(), c.expands);
            if (!c.expands) {
                EXPECT_FALSE(machine->getSpinFlag()) << "straight to the result";
                EXPECT_EQ(postCount(ExpandingWildsStage::kStopSpinStartEvent), stops + 1);
                continue;
            }
            advanceSeconds(closing - 0.1);
            EXPECT_TRUE(machine->getSpinFlag()) << "the result waits for the expansion";
            EXPECT_EQ(postCount(ExpandingWildsStage::kStopSpinStartEvent), stops + 1);
            advanceSeconds(0.15);
            EXPECT_FALSE(machine->isExpandingWilds());
            EXPECT_FALSE(machine->getSpinFlag());
            EXPECT_EQ(postCount(ExpandingWildsStage::kStopSpinStartEvent), stops + 2) << "posted at both passes";
            for (int reel : c.expandedReels) {
                EXPECT_EQ(rows(machine, reel - 1), "WWW") << "reel " << reel;
                // The tall wild hangs on the middle row, visible over the transparent cells.
                qx::Sprite* middle = machine->m_pReelSymbols[reel - 1][1]->getM_sprite();
                EXPECT_EQ(middle->getOpacity(), 0);
                ASSERT_GT(middle->getChildrenCount(), 0u);
                EXPECT_EQ(static_cast<qx::Sprite*>(middle->getChildren()[0])->getOpacity(), 255);
            }
        }
    }
}

TEST_F(ExpandingWildsStageTest, JapansReelsExpandOneTenthOfASecondApart) {
    // Reels 2 and 4 with one wild each: together on "ladybug", reel 4 0.2 s after reel 2 on "japan".
    struct Case {
        const char* tag;
        double firstAt, secondAt;
    };
    for (const Case& c : {Case{"ladybug", 1.7, 1.7}, Case{"japan", 1.8, 2.0}}) {
        SCOPED_TRACE(c.tag);
        Probe* machine = openMachine(c.tag);
        ASSERT_NE(machine, nullptr);
        ASSERT_TRUE(spinAndStop(machine, {"7777", "W777", "7777", "7W77", "7777"}));
        double at = 0.0;
        // The times in the table count from the stop of the reels, but the clock moves by
        // differences, so the lambda remembers how far it has come.
        auto runTo = [&](double t) {
            advanceSeconds(t - at);
            at = t;
        };
        runTo(c.firstAt - 0.05);
        EXPECT_NE(rows(machine, 1), "WWW");
        EXPECT_NE(rows(machine, 3), "WWW");
        runTo(c.firstAt + 0.05);
        EXPECT_EQ(rows(machine, 1), "WWW");
        // Asks whether reel 4 should be done by now. On "ladybug" 1.7 is below 1.75, so it must
        // be; on "japan" 2.0 is not below 1.85, so it must still wait.
        EXPECT_EQ(rows(machine, 3) == "WWW", c.secondAt < c.firstAt + 0.05);
        runTo(c.secondAt + 0.05);
        EXPECT_EQ(rows(machine, 3), "WWW");
    }
}

TEST_F(ExpandingWildsStageTest, AMachineWithoutATimingOfItsOwnStillEndsTheSpin) {
    // Opened as this class by hand: it plays the common timing instead of waiting for ever.
    Probe* machine = openMachine("casino");
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(spinAndStop(machine, {"7777", "W777", "7777", "7777", "7777"}));
    EXPECT_TRUE(machine->isExpandingWilds());
    // Just past the 3.13 s that the common timing takes on "ladybug".
    advanceSeconds(3.2);
    EXPECT_FALSE(machine->isExpandingWilds());
    EXPECT_FALSE(machine->getSpinFlag());
    EXPECT_EQ(rows(machine, 1), "WWW");
}

TEST_F(ExpandingWildsStageTest, TheLayoutPointsPlaceTheTallWild) {
    // Design points of the layout file times 2, plus the stage's own offset on the middle cell's picture.
    struct Case {
        const char* tag;
        qx::Vec2 small, big, tallAt;
    };
    const Case cases[] = {
        {"japan", {8, 12}, {30, 0}, {74, 72}},
        {"ladybug", {4, 4}, {0, 2}, {74, 74}},
        {"texas", {0, 0}, {0, 0}, {74, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Probe* machine = openMachine(c.tag);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(PositionSetting::returnPosition("smallWildAnimation"), c.small);
        EXPECT_EQ(PositionSetting::returnPosition("bigWildAnimation"), c.big);
        ASSERT_TRUE(spinAndStop(machine, {"7777", "7777", "W777", "7777", "7777"}));
        // The tall wild is a child of the middle cell's sprite, so its position is relative to
        // that cell and can be read once the expansion has run.
        advanceSeconds(3.2);
        qx::Sprite* middle = machine->m_pReelSymbols[2][1]->getM_sprite();
        ASSERT_GT(middle->getChildrenCount(), 0u);
        EXPECT_EQ(middle->getChildren()[0]->getPosition(), c.tallAt);
    }
}

TEST_F(ExpandingWildsStageTest, ARefusedSpinTouchesNoStripAndPostsNoSpinEnd) {
    Probe* machine = openMachine("ladybug");
    ASSERT_NE(machine, nullptr);
    std::vector<std::string> before;
    // The strips are copied before the press. The scripted tops are all wilds, so a strip rebuilt
    // by the refused spin would show up in the comparison at the end.
    for (int reel = 0; reel < 5; ++reel) before.push_back(machine->stripText(reel));
    qxtest::putWallet(0.0, kGems, kBlackDiamonds);
    const size_t ends = postCount(ExpandingWildsStage::kSpinEndEvent);
    machine->nextTops = {"WWWW", "WWWW", "WWWW", "WWWW", "WWWW"};
    machine->processSpin();
    EXPECT_FALSE(machine->getSpinFlag());
    EXPECT_EQ(postCount(ExpandingWildsStage::kSpinEndEvent), ends);
    for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(machine->stripText(reel), before[reel]);
}

TEST_F(ExpandingWildsStageTest, AHeldStopExpandsOnlyWhenReleased) {
    Probe* machine = openMachine("texas");
    ASSERT_NE(machine, nullptr);
    machine->nextTops = {"7777", "W777", "7777", "7777", "7777"};
    machine->processSpin();
    ASSERT_TRUE(machine->getSpinFlag());
    // The hold has to be set while the fifth reel is still turning; after its stop the expansion
    // would have begun already.
    ASSERT_TRUE(runUntil([machine] { return machine->isReelScheduled(4); }, 2));
    machine->delayStopSpin();
    ASSERT_TRUE(runUntil([machine] { return !machine->isReelScheduled(4); }));
    EXPECT_FALSE(machine->isExpandingWilds());
    // Longer than a whole expansion of 3.13 s, so a spin that is still on shows that the hold
    // stopped the sequence and did not just delay it.
    advanceSeconds(4.0);
    EXPECT_TRUE(machine->getSpinFlag());
    machine->continueStopSpin();
    // No frame runs between the release and this check, so the expansion must begin inside the
    // call that releases the stop.
    EXPECT_TRUE(machine->isExpandingWilds());
    advanceSeconds(3.2);
    EXPECT_FALSE(machine->getSpinFlag());
    EXPECT_EQ(rows(machine, 1), "WWW");
}

}  // namespace
