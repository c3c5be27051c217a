// The scatter re-trigger of "mad_scatter": one draw of 1, 2 or 3 extra free spins per scatter (weights
// 10 : 5 : 2), granted at once during free spins with a badge on each scatter and a "+<total>" label at 1.0 s,
// the host called back once at 1.3 s; nothing outside free spins or off the line host.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "labels/LabelBMFont.h"
#include "machines/SideExperienceProbe.h"
#include "nodes/Layer.h"
#include "side_experiences/ScatterReTriggerSideExperience.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

// Runs the scatter re-trigger on a real stage with scripted random numbers, so each bonus is known
// in advance. The fixture opens the stage, adopts the experience into a probe host and then steps
// frames. The host installs the script at reel stop and records the free spin count, which the
// tests compare with the count once firing begins. One test checks the draw by itself, one the
// timeline during free spins, and one the cases where nothing may be granted.
constexpr int S = 11;
constexpr double kFrame = 1.0 / 60.0;

// The line host whose point 6 draws from a script: the reels' own draws come before it.
class ScriptedStopHost : public sidetest::ProbeLineHost {
public:
    static ScriptedStopHost* create() { return qx::createWith(new (std::nothrow) ScriptedStopHost()); }
    void processStopSpin() override {
        // Read before the base call, so the count excludes whatever the re-trigger adds during
        // this stop. It stays -1 until a stop happens.
        freeSpinsAtStop = getFreeSpinNum();
        // An empty script leaves the random source alone, which the base game test relies on.
        if (!script.empty()) RandomSource::setScriptedSequence(script);
        ProbeLineHost::processStopSpin();
    }
    std::vector<uint32_t> script;
    int freeSpinsAtStop = -1;
};

class PlainHost : public qx::Layer {
public:
    static PlainHost* create() { return qx::createWith(new (std::nothrow) PlainHost()); }
    void onDone() { ++calls; }
    int calls = 0;
};

class ScatterReTriggerSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        AppSettings::setSpinSpeedConfiguration(0);
    }
    void TearDown() override {
        // The script lives in RandomSource, not in the fixture, so it would otherwise carry over
        // into the next test.
        RandomSource::clearScriptedSequence();
        StageFixture::TearDown();
    }

    // Returns null when either the host or the experience could not be made, so callers assert on
    // it first. Each call replaces both pointers.
    ScatterReTriggerSideExperience* open() {
        host = openAs<ScriptedStopHost>("mad_scatter");
        if (!host) return nullptr;
        qxtest::putWallet(1e9, 0, 1000000);
        drainRequests();
        advance();
        retrigger = ScatterReTriggerSideExperience::create();
        if (retrigger) host->adopt(retrigger);
        return retrigger;
    }

    ScriptedStopHost* host = nullptr;
    ScatterReTriggerSideExperience* retrigger = nullptr;
};

TEST_F(ScatterReTriggerSideExperienceTest, TheDrawGivesOneTwoOrThreeAsTenFiveAndTwo) {
    int counts[4] = {0, 0, 0, 0};
    // 17 is the sum of the weights, so each unit of weight is hit once: 0 to 9 give 1, 10 to 14
    // give 2, and 15 and 16 give 3.
    for (uint32_t value = 0; value < 17; ++value) {
        RandomSource::setScriptedSequence({value});
        const int bonus = ScatterReTriggerSideExperience::returnNumberOfFreeSpinsBonus();
        // These two must be fatal, because bonus indexes counts on the next step.
        ASSERT_GE(bonus, 1);
        ASSERT_LE(bonus, 3);
        ++counts[bonus];
        EXPECT_EQ(bonus, value < 10 ? 1 : value < 15 ? 2 : 3) << value;
    }
    EXPECT_EQ(counts[1], 10);
    EXPECT_EQ(counts[2], 5);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(ScatterReTriggerSideExperience::getTriggeringSymbolsTypeForStage("mad_scatter"), std::vector<int>{S});
    EXPECT_TRUE(ScatterReTriggerSideExperience::getTriggeringSymbolsTypeForStage("latino").empty());
}

TEST_F(ScatterReTriggerSideExperienceTest, ScattersInFreeSpinsAddTheirDrawsWithBadgesAndTheTotal) {
    struct Case {
        std::vector<int> grid;
        std::vector<uint32_t> draws;
        int added;
        std::vector<int> badged;
    };
    // In the first case 12 draws 2 and 16 draws 3, so cells 1 and 13 add 5 together. In the
    // second, 3 draws 1 for the lone scatter in cell 9.
    const Case cases[] = {
        {{0, S, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, S, 5}, {12, 16}, 5, {1, 13}},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, S, 1, 2, 3, 4, 5}, {3}, 1, {9}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(open(), nullptr);
        host->simulateFreeSpinsWin(3);
        ASSERT_TRUE(host->isFreeSpinMode());
        ASSERT_TRUE(placeNextGrid(host, c.grid));
        host->script = c.draws;
        host->processSpin();
        ASSERT_TRUE(runUntil([this] { return retrigger->isFiring(); }));
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(retrigger->getLastBonus(), c.added);
        EXPECT_EQ(host->getFreeSpinNum(), host->freeSpinsAtStop + c.added) << "granted at once";
        const std::vector<SymbolSprite*> grid = host->getResultSymbolSprites();
        for (int cell : c.badged) EXPECT_EQ(grid[cell]->getM_sprite()->getChildrenCount(), 1u) << cell;
        // Cell 0 holds no scatter in either grid, so it must stay without a badge.
        EXPECT_EQ(grid[0]->getM_sprite()->getChildrenCount(), 0u);

        // Searches the children afresh on each call, so no pointer is kept to a label that may
        // since have been removed.
        auto label = [this]() -> qx::LabelBMFont* {
            for (qx::Node* child : retrigger->getChildren()) {
                if (auto* found = dynamic_cast<qx::LabelBMFont*>(child)) return found;
            }
            return nullptr;
        };
        // Counts from the frame where firing was first seen. The 3 s cap ends the loop if the
        // label never appears.
        double elapsed = 0.0;
        while (!label() && elapsed < 3.0) {
            advance();
            elapsed += kFrame;
        }
        EXPECT_NEAR(elapsed, 1.0, 2.5 * kFrame);
        ASSERT_NE(label(), nullptr);
        EXPECT_EQ(label()->getString(), "+" + std::to_string(c.added));
        EXPECT_EQ(host->ends, 0);
        // The same clock keeps running, so 1.3 s is measured from firing, not from the label.
        while (host->ends == 0 && elapsed < 3.0) {
            advance();
            elapsed += kFrame;
        }
        EXPECT_NEAR(elapsed, 1.3, 2.5 * kFrame);
        EXPECT_EQ(host->ends, 1);
        // An extra end request after the callback must not reach the host again. The 3 s wait then
        // passes the label's removal, due about 4.0 s after firing.
        retrigger->endCurrentExperience();
        advanceSeconds(3.0);
        EXPECT_EQ(host->ends, 1) << "called back once";
        EXPECT_EQ(label(), nullptr) << "the label goes 3 s after it showed";
    }
}

TEST_F(ScatterReTriggerSideExperienceTest, NothingOutsideFreeSpinsOrOffTheLineHost) {
    ASSERT_NE(open(), nullptr);
    // The same grid as the first free spin case, so only the game mode differs.
    ASSERT_TRUE(placeNextGrid(host, {0, S, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, S, 5}));
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    ASSERT_TRUE(runUntil([this] { return !host->isReelScheduled(4); }));
    // Longer than the 1.3 s a callback would need, so a late one would still be caught.
    advanceSeconds(2.0);
    EXPECT_FALSE(retrigger->isFiring());
    EXPECT_EQ(host->ends, 0);
    EXPECT_EQ(host->getFreeSpinNum(), 0) << "two scatters win nothing in the base game";

    PlainHost* plain = PlainHost::create();
    // Keeps plain alive after it leaves the scene, until the matching release.
    plain->retain();
    scene()->addChild(plain);
    ScatterReTriggerSideExperience* loose = ScatterReTriggerSideExperience::create();
    loose->registerSideExperience(plain, callfunc_selector(PlainHost::onDone));
    EXPECT_FALSE(loose->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    // Fired even though shouldFireNow refused: the host must still get its callback, or it would
    // wait forever.
    loose->fireExperience(ENTRY_POINT_PRE_SPIN_STOPPED);
    EXPECT_EQ(plain->calls, 0) << "the end comes after 0 s, not inside the call";
    advance();
    advance();
    EXPECT_EQ(plain->calls, 1);
    loose->unregisterSideExperience();
    plain->removeFromParentAndCleanup(true);
    plain->release();
}

}  // namespace
