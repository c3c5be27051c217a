// Medusa's petrifying trigger on the line host, spun onto scripted grids: which neighbours turn wild (never
// across an edge, anything but another trigger, each once), the timeline of a firing (wilds and explosions at
// 0.9 s, the host's call back at 1.2 s, the trigger's animation by speed), the shatter sound's chances, and a
// target that is no host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "machines/SideExperienceProbe.h"
#include "side_experiences/SymbolChangeFixture.h"
#include "side_experiences/SymbolExplodesNearbySymbolsSideExperience.h"
#include "sprites/Animation.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Nearby = SymbolExplodesNearbySymbolsSideExperience;
constexpr int W = 15;

// The line host recording the trigger animations it is asked to run.
class ProbeMedusaHost : public sidetest::ProbeLineHost {
public:
    static ProbeMedusaHost* create() { return qx::createWith(new (std::nothrow) ProbeMedusaHost()); }
    void runAnimationForSymbol(SymbolSprite* symbol, float duration) override {
        animations.push_back(duration);
        sidetest::ProbeLineHost::runAnimationForSymbol(symbol, duration);
    }
    std::vector<float> animations;
};

class SymbolExplodesNearbySymbolsSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        StageFixture::TearDown();
    }

    Nearby* openMedusa(int speed = 0) {
        host = openAs<ProbeMedusaHost>("medusa");
        if (!host) return nullptr;
        qxtest::putWallet(1e9, 0, 0);
        drainRequests();
        advance();
        host->setSpinSpeedState(speed);
        Nearby* nearby = Nearby::create();
        if (!nearby) return nullptr;
        host->adopt(nearby);
        return nearby;
    }

    // Spins onto the grid and runs the frames until the experience has fired (the reels have stopped).
    bool spinUntilFired(Nearby* nearby, const std::vector<int>& grid) {
        if (!placeNextGrid(host, grid)) return false;
        host->onSpinPressed();
        return runUntil([nearby] { return nearby->isRunning(); });
    }

    std::vector<int> wildCells() {
        std::vector<int> cells;
        const std::vector<int> types = host->getResultSymbols();
        for (size_t g = 0; g < types.size(); ++g) {
            if (types[g] == W) cells.push_back(static_cast<int>(g));
        }
        return cells;
    }

    ProbeMedusaHost* host = nullptr;
};

TEST_F(SymbolExplodesNearbySymbolsSideExperienceTest, OnlyMedusaCarriesItWithThirtyFrameAnimations) {
    for (const char* tag : {"medusa"}) {
        EXPECT_TRUE(Nearby::doesSideExperienceAppearsOnTheme(tag));
        EXPECT_EQ(Nearby::getTriggeringSymbolsTypeForStage(tag), std::vector<int>{0});
    }
    for (const char* tag : {"Medusa", "medusa2", "", "mushroom_story"}) {
        EXPECT_FALSE(Nearby::doesSideExperienceAppearsOnTheme(tag)) << tag;
        EXPECT_TRUE(Nearby::getTriggeringSymbolsTypeForStage(tag).empty()) << tag;
    }
    Nearby* nearby = openMedusa();
    ASSERT_NE(nearby, nullptr);
    EXPECT_EQ(nearby->getParent(), host);
    struct Case {
        qx::Animation* animation;
        float duration;
    };
    for (const Case& c : {Case{nearby->getMarkAnimation(), 0.9f}, Case{nearby->getExplosionAnimation(), 1.2f}}) {
        ASSERT_NE(c.animation, nullptr);
        EXPECT_EQ(c.animation->getFrameCount(), 30u);
        EXPECT_NEAR(c.animation->getDuration(), c.duration, 1e-4f);
        EXPECT_FALSE(c.animation->getRestoreOriginalFrame());
    }
    for (SIDE_EXPERIENCE_ENTRY_POINTS point : {ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED, ENTRY_POINT_CASCADE_END,
                                               ENTRY_POINT_SPIN_STARTED, ENTRY_POINT_PRE_LINE_WIN_CALCULATED}) {
        EXPECT_FALSE(nearby->shouldFireNow(point)) << point;
    }
}

// The grid's cells that are wild once the host has evaluated, by the place of the triggers and what stands
// around them.
TEST_F(SymbolExplodesNearbySymbolsSideExperienceTest, NeighboursTurnWildWithoutWrapOnceEachAndTriggersStay) {
    struct Case {
        const char* name;
        std::vector<int> grid;
        std::vector<int> wilds;
    };
    const Case cases[] = {
        {"top-left corner", {0, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5, 6, 7, 8}, {1, 5}},
        {"end of the top row", {5, 6, 7, 8, 0, 9, 5, 6, 7, 8, 9, 5, 6, 7, 8}, {3, 9}},
        {"start of the middle row", {5, 6, 7, 8, 9, 0, 5, 6, 7, 8, 9, 5, 6, 7, 8}, {0, 6, 10}},
        {"end of the middle row", {5, 6, 7, 8, 9, 5, 6, 7, 8, 0, 9, 5, 6, 7, 8}, {4, 8, 14}},
        {"bottom-right corner", {5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5, 6, 7, 8, 0}, {9, 13}},
        {"specials and wilds change, a trigger stays",
         {5, 11, 12, 8, 9, W, 0, 0, 13, 5, 9, 12, 6, 7, 8},
         {1, 2, 5, 8, 11, 12}},
        {"a neighbour of two triggers changes once",
         {5, 6, 7, 8, 9, 0, 6, 0, 8, 9, 5, 6, 7, 8, 9},
         {0, 2, 6, 8, 10, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nearby* nearby = openMedusa();
        ASSERT_NE(nearby, nullptr);
        ASSERT_TRUE(spinUntilFired(nearby, c.grid));
        ASSERT_TRUE(runUntil([this] { return host->ends == 1; }));
        EXPECT_EQ(wildCells(), c.wilds);
        close();
    }
}

// The wilds and the explosions come at 0.9 s, the host's call back at 1.2 s, once; the explosions are gone by
// 0.9 + 1.2 + 1.32 s. The trigger plays its animation over 1.5 s, 1.25 s at turbo.
TEST_F(SymbolExplodesNearbySymbolsSideExperienceTest, AFiringWildsAndExplodesAt09AndCallsBackAt12) {
    struct Case {
        int speed;
        float triggerAnimation;
    };
    for (const Case& c : {Case{0, 1.5f}, Case{1, 1.5f}, Case{2, 1.25f}}) {
        SCOPED_TRACE(c.speed);
        Nearby* nearby = openMedusa(c.speed);
        ASSERT_NE(nearby, nullptr);
        ASSERT_TRUE(spinUntilFired(nearby, {5, 6, 7, 8, 9, 5, 6, 0, 8, 9, 5, 6, 7, 8, 9}));
        ASSERT_EQ(host->animations.size(), 1u);
        EXPECT_FLOAT_EQ(host->animations[0], c.triggerAnimation);
        const std::vector<qx::Node*> before = host->getChildren();
        // The stage's new children but the wilds' new pictures: the explosions.
        auto added = [&] {
            std::vector<qx::Node*> pictures;
            for (SymbolSprite* symbol : host->getResultSymbolSprites()) pictures.push_back(symbol->getM_sprite());
            size_t count = 0;
            for (qx::Node* child : host->getChildren()) {
                const bool isNew = std::find(before.begin(), before.end(), child) == before.end();
                const bool isPicture = std::find(pictures.begin(), pictures.end(), child) != pictures.end();
                count += isNew && !isPicture ? 1 : 0;
            }
            return count;
        };
        advanceSeconds(0.85);
        EXPECT_TRUE(wildCells().empty());
        EXPECT_EQ(added(), 0u);
        advanceSeconds(0.1);
        EXPECT_EQ(wildCells(), (std::vector<int>{2, 6, 8, 12}));
        EXPECT_EQ(added(), 4u);
        advanceSeconds(0.2);
        EXPECT_EQ(host->ends, 0);
        advanceSeconds(0.1);
        EXPECT_EQ(host->ends, 1);
        advanceSeconds(2.3);
        EXPECT_EQ(added(), 0u);
        EXPECT_EQ(host->ends, 1);
        close();
    }
}

// Boxed in by other triggers, a trigger still animates and the host is called back after 1.2 s.
TEST_F(SymbolExplodesNearbySymbolsSideExperienceTest, TriggersWithOnlyTriggersAroundStillAnimateAndCallBack) {
    Nearby* nearby = openMedusa();
    ASSERT_NE(nearby, nullptr);
    ASSERT_TRUE(spinUntilFired(nearby, {0, 0, 5, 6, 7, 0, 0, 8, 9, 5, 6, 7, 8, 9, 5}));
    EXPECT_EQ(nearby->getAffectedList().size(), 4u) << "the triggers' other neighbours, 2, 7, 10 and 11";
    close();
    Nearby* boxed = openMedusa();
    ASSERT_NE(boxed, nullptr);
    ASSERT_TRUE(spinUntilFired(boxed, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(boxed->getAffectedList().empty());
    EXPECT_EQ(host->animations.size(), 15u);
    advanceSeconds(1.15);
    EXPECT_EQ(host->ends, 0);
    advanceSeconds(0.1);
    EXPECT_EQ(host->ends, 1);
    EXPECT_TRUE(wildCells().empty());
}

// The first trigger always plays the shatter sound, each later one on a draw of 0 of three.
TEST_F(SymbolExplodesNearbySymbolsSideExperienceTest, LaterTriggersShatterOnOneChanceInThree) {
    struct Case {
        const char* name;
        std::vector<uint32_t> draws;
        size_t sounds;
    };
    // Three triggers: two draws.
    const Case cases[] = {{"draws 0", {0}, 3}, {"draws 1", {1}, 1}, {"2 then 0", {2, 0}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Nearby* nearby = openMedusa();
        ASSERT_NE(nearby, nullptr);
        ASSERT_TRUE(spinUntilFired(nearby, {0, 5, 6, 7, 8, 9, 5, 0, 7, 8, 9, 5, 6, 7, 0}));
        ASSERT_TRUE(runUntil([this] { return host->ends == 1; }));
        // Fired again on the same window, with the draws scripted.
        qx::AudioEngine::getInstance()->clearRecord();
        RandomSource::setScriptedSequence(c.draws);
        nearby->fireExperience(ENTRY_POINT_PRE_SPIN_STOPPED);
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(sidetest::effectsPlayed(Nearby::kShatterSound), c.sounds);
        close();
    }
}

TEST_F(SymbolExplodesNearbySymbolsSideExperienceTest, OnATargetThatIsNoHostItNeverFires) {
    Nearby* own = openMedusa();
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(spinUntilFired(own, {5, 6, 7, 8, 9, 5, 6, 0, 8, 9, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(runUntil([this] { return host->ends == 1; }));
    qx::RefPtr<sidetest::PlainTarget> plain(sidetest::PlainTarget::create());
    qx::RefPtr<Nearby> nearby(Nearby::create());
    ASSERT_TRUE(nearby);
    nearby->registerSideExperience(plain.get(), callfunc_selector(sidetest::PlainTarget::onDone));
    EXPECT_EQ(nearby->getParent(), nullptr);
    EXPECT_TRUE(nearby->getTriggerSymbols().empty());
    EXPECT_FALSE(nearby->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    const std::vector<int> types = host->getResultSymbols();
    nearby->changeSymbolToWild(host->getResultSymbolSprites()[0], false);
    advanceSeconds(0.5);
    EXPECT_EQ(host->getResultSymbols(), types);
    nearby->unregisterSideExperience();
    EXPECT_EQ(plain->calls, 0);
}

}  // namespace
