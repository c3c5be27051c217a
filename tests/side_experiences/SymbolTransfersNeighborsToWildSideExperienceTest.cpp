// The trigger that turns its neighbours wild on the cascading host, on scripted windows: the neighbours it
// changes (never across a row or reel edge, never a special, a wild or another trigger, each once), when the
// wilds land and the host is called back, the arrows and the chance sounds, and a target that is no host.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "renderer/TextureCache.h"
#include "side_experiences/SymbolChangeFixture.h"
#include "side_experiences/SymbolTransfersNeighborsToWildSideExperience.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Transfer = SymbolTransfersNeighborsToWildSideExperience;
using sidetest::ProbeCascadeHost;
using sidetest::wildCells;

class SymbolTransfersNeighborsToWildSideExperienceTest : public sidetest::SymbolChangeFixture {
protected:
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        SymbolChangeFixture::TearDown();
    }
};

TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, TheTwoMachinesCarryItWithTheirTriggerAndArrowFrames) {
    struct Case {
        const char* tag;
        bool appears;
        std::vector<int> triggers;
        size_t frames;
    };
    const Case cases[] = {{"tiger_blizzard_2", true, {0}, 32},
                          {"mushroom_story", true, {0}, 28},
                          {"Mushroom_story", false, {}, 0},
                          {"tiger_blizzard", false, {}, 0},
                          {"elemental", false, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Transfer::doesSideExperienceAppearsOnTheme(c.tag), c.appears);
        EXPECT_EQ(Transfer::getTriggeringSymbolsTypeForStage(c.tag), c.triggers);
        if (!c.appears) continue;
        ProbeCascadeHost* stage = nullptr;
        Transfer* transfer = openWith<Transfer>(stage, c.tag);
        ASSERT_NE(transfer, nullptr);
        EXPECT_EQ(transfer->getParent(), stage);
        qx::Animation* mark = transfer->getMarkAnimation();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->getFrameCount(), c.frames);
        EXPECT_NEAR(mark->getDuration(), 1.0f, 1e-4f);
        EXPECT_TRUE(mark->getRestoreOriginalFrame());
        close();
    }
}

// Which cells turn wild, by the place of the triggers and what stands around them.
TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, NeighboursTurnWildWithoutWrapOnceEachAndNeverSpecials) {
    struct Case {
        const char* name;
        const char* window;
        std::vector<int> wilds;  // after the firing, a wild of the window included
    };
    const Case cases[] = {
        {"top-left corner", "012341234512345", {1, 5}},
        {"end of the top row: no right neighbour", "123401234512345", {3, 9}},
        {"start of the middle row: no left neighbour", "123450123412345", {0, 6, 10}},
        {"end of the middle row", "123451234012345", {4, 8, 14}},
        {"middle", "123451203412345", {2, 6, 8, 12}},
        {"bottom-right corner", "123451234512340", {9, 13}},
        {"specials, a wild and another trigger stay", "1SB45W00J4123M5", {5, 11, 12}},
        {"a neighbour of two triggers changes once", "123450101412345", {0, 2, 6, 8, 10, 12}},
        {"no neighbour may change", "1S345W0M912S345", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = nullptr;
        Transfer* transfer = openWith<Transfer>(stage, "mushroom_story");
        ASSERT_NE(transfer, nullptr);
        stage->setWindow(c.window);
        ASSERT_TRUE(transfer->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
        transfer->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        advanceSeconds(0.8);
        EXPECT_EQ(wildCells(stage), c.wilds);
        ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }));
        close();
    }
}

TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, ItAsksOnlyAtTheSettlePointsWithATriggerInTheWindow) {
    ProbeCascadeHost* stage = nullptr;
    Transfer* transfer = openWith<Transfer>(stage, "tiger_blizzard_2");
    ASSERT_NE(transfer, nullptr);
    stage->setWindow("123451234512345");
    EXPECT_FALSE(transfer->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
    stage->setWindow("123451234512340");
    for (SIDE_EXPERIENCE_ENTRY_POINTS point :
         {ENTRY_POINT_MATCH_POST_EXPLOSIONS, ENTRY_POINT_CASCADING_SPIN_STARTED, ENTRY_POINT_ALL_CASCADES_END,
          ENTRY_POINT_SPIN_STARTED, ENTRY_POINT_PRE_SPIN_STOPPED, ENTRY_POINT_PRE_LINE_WIN_CALCULATED}) {
        EXPECT_FALSE(transfer->shouldFireNow(point)) << point;
    }
    EXPECT_TRUE(transfer->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
    EXPECT_TRUE(transfer->shouldFireNow(ENTRY_POINT_CASCADE_END));
}

// The wilds land 0.45 s after the firing whatever the speed; the host is called back once, after 1.5 s at the
// normal speed and 1.0 s at the quick and turbo ones.
TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, TheWildsLandAt045AndTheHostIsCalledBackOnceBySpeed) {
    struct Case {
        int speed;
        double callbackAt;
    };
    for (const Case& c : {Case{0, 1.5}, Case{1, 1.0}, Case{2, 1.0}}) {
        SCOPED_TRACE(c.speed);
        ProbeCascadeHost* stage = nullptr;
        Transfer* transfer = openWith<Transfer>(stage, "mushroom_story", c.speed);
        ASSERT_NE(transfer, nullptr);
        stage->setWindow("123451203412345");
        transfer->fireExperience(ENTRY_POINT_CASCADE_END);
        EXPECT_TRUE(transfer->isRunning());
        advanceSeconds(0.4);
        EXPECT_TRUE(wildCells(stage).empty());
        advanceSeconds(0.1);
        EXPECT_EQ(wildCells(stage).size(), 4u);
        advanceSeconds(c.callbackAt - 0.5 - 0.05);
        EXPECT_EQ(stage->callbacks, 0);
        advanceSeconds(0.1);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_FALSE(transfer->isRunning());
        advanceSeconds(2.0);
        EXPECT_EQ(stage->callbacks, 1);
        close();
    }
}

// Four arrows hang behind the trigger's picture; only those towards a neighbour that changes play their frames,
// and the mark sound plays once for one or two of them, twice for three or four, not at all for none.
TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, TheArrowsTowardsChangingNeighboursAnimateWithTheirMarkSound) {
    struct Case {
        const char* name;
        const char* window;
        std::vector<bool> animated;  // up, down, left, right
        size_t markSounds;
    };
    const Case cases[] = {
        {"corner", "012341234512345", {false, true, false, true}, 1},
        {"middle row start", "123450123412345", {true, true, false, true}, 2},
        {"middle", "123451203412345", {true, true, true, true}, 2},
        {"boxed in", "1S345W0M912S345", {false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = nullptr;
        Transfer* transfer = openWith<Transfer>(stage, "tiger_blizzard_2");
        ASSERT_NE(transfer, nullptr);
        stage->setWindow(c.window);
        const std::string text = stage->windowText();
        SymbolSprite* trigger = stage->getResultSymbolSprites()[text.find('0')];
        qx::Sprite* image = trigger->getM_sprite();
        const int depth = image->getZOrder();
        qx::AudioEngine::getInstance()->clearRecord();
        transfer->runTriggerActionOnTriggerSymbol(trigger, false);
        EXPECT_EQ(image->getZOrder(), depth);
        std::vector<bool> animated;
        for (qx::Node* child : image->getChildren()) {
            if (child->getZOrder() != -1) continue;
            animated.push_back(child->getNumberOfRunningActions() > 0);
        }
        EXPECT_EQ(animated, c.animated);
        EXPECT_EQ(soundsOf(Transfer::kMarkSound), c.markSounds);
        EXPECT_EQ(soundsOf("item_01_animationEffect.mp3"), 0u) << "no trigger sound asked";
        close();
    }
}

// The first trigger and the first changed symbol always sound; each later one on a draw of 0 of three (the
// triggers draw first, then the changed symbols, each their own sequence).
TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, LaterTriggersAndWildsSoundOnOneChanceInThree) {
    struct Case {
        const char* name;
        std::vector<uint32_t> draws;
        size_t triggerSounds;
        size_t transformSounds;
    };
    // Two triggers (one draw), then six changed neighbours (five draws).
    const Case cases[] = {
        {"every draw 0", {0}, 2, 6},
        {"no draw 0", {1}, 1, 1},
        {"second trigger silent, two wilds more", {2, 0, 1, 1, 0, 2}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = nullptr;
        Transfer* transfer = openWith<Transfer>(stage, "mushroom_story");
        ASSERT_NE(transfer, nullptr);
        stage->setWindow("123450101412345");
        qx::AudioEngine::getInstance()->clearRecord();
        RandomSource::setScriptedSequence(c.draws);
        transfer->fireExperience(ENTRY_POINT_CASCADE_END);
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(soundsOf("item_01_animationEffect.mp3"), c.triggerSounds);
        ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }));
        EXPECT_EQ(soundsOf(Transfer::kTransformSound), c.transformSounds);
        close();
    }
}

TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, OnATargetThatIsNoHostItAnswersNoAndChangesNothing) {
    ProbeCascadeHost* stage = openHost("mushroom_story");
    ASSERT_NE(stage, nullptr);
    stage->setWindow("123451203412345");
    qx::RefPtr<sidetest::PlainTarget> plain(sidetest::PlainTarget::create());
    qx::RefPtr<Transfer> transfer(Transfer::create());
    ASSERT_TRUE(transfer);
    transfer->registerSideExperience(plain.get(), callfunc_selector(sidetest::PlainTarget::onDone));
    EXPECT_EQ(transfer->getParent(), nullptr);
    EXPECT_FALSE(transfer->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
    EXPECT_TRUE(transfer->getTriggerSymbols().empty());
    transfer->changeSymbolToWild(stage->getResultSymbolSprites()[6], true);
    advanceSeconds(1.0);
    EXPECT_TRUE(wildCells(stage).empty());
    transfer->unregisterSideExperience();
    EXPECT_EQ(plain->calls, 0);
}

// A whole spin: the drop lands a trigger, the host's point 2 turns its neighbours wild before the evaluation,
// and the spin runs to its end with the host free again.
TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, ASpinTurnsTheNeighboursWildBeforeTheEvaluation) {
    ProbeCascadeHost* stage = nullptr;
    Transfer* transfer = openWith<Transfer>(stage, "mushroom_story");
    ASSERT_NE(transfer, nullptr);
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    stage->setWindow("987659870698769");
    stage->drawn = {9, 8, 9, 8, 9};
    stage->immediateStopReels();
    EXPECT_TRUE(transfer->isRunning());
    EXPECT_TRUE(stage->isBusy());
    ASSERT_TRUE(runUntil([stage] { return stage->callbacks >= 1; }, 60 * 5));
    ASSERT_TRUE(runUntil([stage] { return stage->allCascadeEnds >= 1; }, 60 * 60));
    EXPECT_FALSE(stage->isBusy());
    EXPECT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
}

}  // namespace

namespace {

// A trigger plays its own animation in the frame it lands: its frames are decoded on the workers with the
// arrows' as the experience joins the machine.
TEST_F(SymbolTransfersNeighborsToWildSideExperienceTest, TheTriggersAnimationIsDecodedAsItJoinsTheMachine) {
    // The machine's package as a download leaves it, with its trigger's frames.
    ProbeCascadeHost* stage = nullptr;
    ASSERT_NE(openWith<Transfer>(stage, "mushroom_story"), nullptr);
    const std::vector<std::string> frames = stage->symbolAnimationPictures(0);
    ASSERT_FALSE(frames.empty());
    close();
    namespace fs = std::filesystem;
    const fs::path picture =
        qxtest::sourceDir() + "/data/Images/Big/Stage/Mushroom_story/info_screen_mushroom_story-hd.png";
    for (const std::string& frame : frames) {
        fs::create_directories(fs::path(frame).parent_path());
        fs::copy_file(picture, frame, fs::copy_options::overwrite_existing);
    }

    ASSERT_NE(openWith<Transfer>(stage, "mushroom_story"), nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    advance();
    for (const std::string& frame : frames) EXPECT_NE(textures->loadedImage(frame), nullptr) << frame;
}

}  // namespace
