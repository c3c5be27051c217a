// The trigger that explodes every lower symbol on the cascading host, on scripted windows: when it fires, what
// it marks and hands to the host's next cascade, its animations by theme and speed, the explosion that only
// its own marked symbols get as they vanish, the chance sounds, a whole spin, and a target that is no host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/Values.h"
#include "side_experiences/SymbolChangeFixture.h"
#include "side_experiences/SymbolExplodesAllLowerSymbolsOnReelsSideExperience.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Explode = SymbolExplodesAllLowerSymbolsOnReelsSideExperience;
using sidetest::ProbeCascadeHost;

// The stage's children added since the list was taken.
std::vector<qx::Node*> addedSince(qx::Node* stage, const std::vector<qx::Node*>& before) {
    std::vector<qx::Node*> added;
    for (qx::Node* child : stage->getChildren()) {
        if (std::find(before.begin(), before.end(), child) == before.end()) added.push_back(child);
    }
    return added;
}

class SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest : public sidetest::SymbolChangeFixture {
protected:
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        SymbolChangeFixture::TearDown();
    }
    static void poof(int cell) {
        qx::NotificationCenter::getInstance()->postNotification("CASCADING_ON_SYMBOL_POOF", qx::Integer::create(cell));
    }
};

TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest, TheTwoMachinesCarryItWithTheirTypesAndFrames) {
    struct Case {
        const char* tag;
        bool appears;
        std::vector<int> triggers;
        std::vector<int> exploding;
        int markFrames;
        int explodeFrames;
    };
    const Case cases[] = {{"mushroom_story", true, {1}, {3, 2, 0}, 35, 11},
                          {"tiger_blizzard_2", true, {1}, {3, 2, 0}, 34, 26},
                          {"Tiger_blizzard_2", false, {}, {}, 0, 0},
                          {"chess", false, {}, {}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        g_sCurrentTheme = c.tag;
        EXPECT_EQ(Explode::doesSideExperienceAppearsOnTheme(c.tag), c.appears);
        EXPECT_EQ(Explode::getTriggeringSymbolsTypeForStage(c.tag), c.triggers);
        EXPECT_EQ(Explode::getSymbolsTypeThatShouldExplodeArray(), c.exploding);
        EXPECT_EQ(Explode::getMarkFrameCount(c.tag), c.markFrames);
        EXPECT_EQ(Explode::getExplodeFrameCount(c.tag), c.explodeFrames);
    }
}

// The mark and explosion lengths by theme and speed: on "mushroom_story" the quick speed explodes shortest and
// turbo longest.
TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest, TheAnimationLengthsFollowThemeAndSpeed) {
    struct Case {
        const char* tag;
        int speed;
        float mark;
        float explode;
    };
    const Case cases[] = {
        {"mushroom_story", 0, 1.2f, 0.5f},   {"mushroom_story", 1, 0.8f, 0.25f},   {"mushroom_story", 2, 0.8f, 0.55f},
        {"tiger_blizzard_2", 0, 1.5f, 1.0f}, {"tiger_blizzard_2", 1, 1.0f, 0.75f}, {"tiger_blizzard_2", 2, 1.0f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.speed));
        ProbeCascadeHost* stage = openHost(c.tag, c.speed);
        ASSERT_NE(stage, nullptr);
        Explode* explode = experienceOf<Explode>(stage);
        ASSERT_NE(explode, nullptr);
        qx::Animation* mark = explode->getMarkAnimation();
        qx::Animation* burst = explode->getExplodeAnimation();
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(static_cast<int>(mark->getFrameCount()), Explode::getMarkFrameCount(c.tag));
        EXPECT_EQ(static_cast<int>(burst->getFrameCount()), Explode::getExplodeFrameCount(c.tag));
        EXPECT_NEAR(mark->getDuration(), c.mark, 1e-4f);
        EXPECT_NEAR(burst->getDuration(), c.explode, 1e-4f);
        EXPECT_FALSE(mark->getRestoreOriginalFrame());
        close();
    }
}

TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest, ItFiresAtTheSettlePointsWithATriggerAndALowerSymbol) {
    struct Case {
        const char* name;
        const char* window;
        bool fires;
    };
    const Case cases[] = {
        {"trigger and lower symbols", "145674567845670", true},
        {"a trigger without lower symbols", "145674567845675", false},
        {"lower symbols without a trigger", "045674567845673", false},
        {"a wild is not a trigger", "W45674567845673", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = openHost("mushroom_story");
        ASSERT_NE(stage, nullptr);
        Explode* explode = experienceOf<Explode>(stage);
        ASSERT_NE(explode, nullptr);
        stage->setWindow(c.window);
        EXPECT_EQ(explode->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED), c.fires);
        EXPECT_EQ(explode->shouldFireNow(ENTRY_POINT_CASCADE_END), c.fires);
        EXPECT_FALSE(explode->shouldFireNow(ENTRY_POINT_ALL_CASCADES_END));
        EXPECT_FALSE(explode->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
        close();
    }
}

// Every symbol of types 0, 2 and 3 is marked once, however many triggers, and handed to the host's next cascade;
// triggers, wilds, specials and the other types stay. The markers show after 0.5 s; the host is called back
// once after 1.5 s (1.0 s at the quick and turbo speeds).
TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest,
       AllLowerSymbolsAreMarkedForTheNextCascadeAndTheHostCalledBack) {
    struct Case {
        const char* name;
        const char* window;
        int speed;
        std::vector<int> cascade;
        double callbackAt;
    };
    const Case cases[] = {
        {"one trigger", "10456W2S78B3910", 0, {1, 6, 11, 14}, 1.5},
        {"two triggers, quick", "1045612S78B3940", 1, {1, 6, 11, 14}, 1.0},
        {"turbo", "145674567845670", 2, {14}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = openHost("tiger_blizzard_2", c.speed);
        ASSERT_NE(stage, nullptr);
        Explode* explode = experienceOf<Explode>(stage);
        ASSERT_NE(explode, nullptr);
        stage->setWindow(c.window);
        explode->fireExperience(ENTRY_POINT_CASCADE_END);
        EXPECT_EQ(stage->getRequestedCascadePositions(), c.cascade);
        ASSERT_EQ(explode->getAffectedList().size(), c.cascade.size());
        const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
        auto marker = [&](int cell) -> qx::Node* {
            qx::Sprite* image = window[static_cast<size_t>(cell)]->getSprite();
            return image->getChildrenCount() > 0 ? image->getChildren().back() : nullptr;
        };
        ASSERT_NE(marker(c.cascade[0]), nullptr);
        EXPECT_FALSE(marker(c.cascade[0])->isVisible());
        advanceSeconds(0.55);
        for (int cell : c.cascade) EXPECT_TRUE(marker(cell) && marker(cell)->isVisible()) << cell;
        advanceSeconds(c.callbackAt - 0.55 - 0.05);
        EXPECT_EQ(stage->callbacks, 0);
        advanceSeconds(0.1);
        EXPECT_EQ(stage->callbacks, 1);
        advanceSeconds(2.0);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(stage->windowText(), c.window) << "nothing changes before the cascade";
        close();
    }
}

// As the cascade takes them, its marked symbols explode on the stage (and leave the list); a symbol that goes
// with a winning line only gets no explosion. The explosion goes after its animation and 1.1 times it again.
TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest, OnlyItsOwnMarkedSymbolsExplodeAsTheyVanish) {
    ProbeCascadeHost* stage = openHost("mushroom_story");
    ASSERT_NE(stage, nullptr);
    Explode* explode = experienceOf<Explode>(stage);
    ASSERT_NE(explode, nullptr);
    stage->setWindow("10456W5S78B4910");
    explode->fireExperience(ENTRY_POINT_CASCADE_END);
    ASSERT_EQ(explode->getAffectedList().size(), 2u);
    qx::AudioEngine::getInstance()->clearRecord();
    const std::vector<qx::Node*> before = stage->getChildren();
    poof(3);  // a line win's symbol
    EXPECT_TRUE(addedSince(stage, before).empty());
    EXPECT_EQ(soundsOf(Explode::kExplodeSound), 0u);
    qx::Sprite* image = stage->getResultSymbolSprites()[1]->getSprite();
    poof(1);
    std::vector<qx::Node*> added = addedSince(stage, before);
    ASSERT_EQ(added.size(), 1u);
    qx::RefPtr<qx::Node> explosion(added[0]);
    EXPECT_EQ(explosion->getPosition(), image->getPosition());
    EXPECT_EQ(explosion->getZOrder(), image->getZOrder());
    EXPECT_EQ(soundsOf(Explode::kExplodeSound), 1u);
    EXPECT_EQ(explode->getAffectedList().size(), 1u);
    poof(1);
    EXPECT_EQ(addedSince(stage, before).size(), 1u) << "once only";
    poof(99);
    EXPECT_EQ(explode->getAffectedList().size(), 1u);
    // 0.5 s of frames, then 0.55 s more.
    advanceSeconds(1.0);
    EXPECT_EQ(explosion->getParent(), stage);
    advanceSeconds(0.1);
    EXPECT_EQ(explosion->getParent(), nullptr);
    // The cascade has fallen: what it did not take is forgotten, so a symbol reused in a new place never explodes.
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_COLLAPSE_SYMBOLS");
    EXPECT_TRUE(explode->getAffectedList().empty());
    const std::vector<qx::Node*> later = stage->getChildren();
    poof(14);
    EXPECT_TRUE(addedSince(stage, later).empty());
}

// The first trigger and the first marked symbol always sound; later ones on a draw of 0 of three, the triggers'
// draws first, then the marks'.
TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest, LaterTriggersAndMarksSoundOnOneChanceInThree) {
    struct Case {
        const char* name;
        std::vector<uint32_t> draws;
        size_t triggerSounds;
        size_t markSounds;
    };
    // Two triggers (one draw), four lower symbols (three draws).
    const Case cases[] = {
        {"every draw 0", {0}, 2, 4},
        {"no draw 0", {2}, 1, 1},
        {"the second trigger sounds, one mark more", {0, 1, 0, 2}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeCascadeHost* stage = openHost("mushroom_story");
        ASSERT_NE(stage, nullptr);
        Explode* explode = experienceOf<Explode>(stage);
        ASSERT_NE(explode, nullptr);
        stage->setWindow("1045612S78B3940");
        qx::AudioEngine::getInstance()->clearRecord();
        RandomSource::setScriptedSequence(c.draws);
        explode->fireExperience(ENTRY_POINT_CASCADE_END);
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(soundsOf("item_02_animationEffect.mp3"), c.triggerSounds);
        advanceSeconds(0.6);
        EXPECT_EQ(soundsOf(Explode::kMarkSound), c.markSounds);
        ASSERT_TRUE(runUntil([stage] { return stage->callbacks == 1; }));
        close();
    }
}

// A whole spin: the drop's lower symbols vanish in the first cascade, though no line wins, and the spin ends.
TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest, ASpinCascadesTheMarkedSymbolsWithoutALineWin) {
    ProbeCascadeHost* stage = openHost("tiger_blizzard_2");
    ASSERT_NE(stage, nullptr);
    Explode* explode = experienceOf<Explode>(stage);
    ASSERT_NE(explode, nullptr);
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    stage->setWindow("145674567845673");
    // What falls in lines up with nothing and holds no trigger or lower symbol.
    stage->drawn = {9, 8};
    stage->immediateStopReels();
    ASSERT_TRUE(runUntil([stage] { return stage->allCascadeEnds >= 1; }, 60 * 60));
    EXPECT_GE(stage->callbacks, 1);
    const std::string text = stage->windowText();
    EXPECT_EQ(text.find('3'), std::string::npos) << text;
    EXPECT_EQ(text[0], '1') << "the trigger stays";
    EXPECT_TRUE(explode->getAffectedList().empty());
    EXPECT_FALSE(stage->isBusy());
}

TEST_F(SymbolExplodesAllLowerSymbolsOnReelsSideExperienceTest, OnATargetThatIsNoHostItAnswersNoAndDoesNothing) {
    ProbeCascadeHost* stage = openHost("mushroom_story");
    ASSERT_NE(stage, nullptr);
    stage->setWindow("10456W2S78B3910");
    qx::RefPtr<sidetest::PlainTarget> plain(sidetest::PlainTarget::create());
    qx::RefPtr<Explode> explode(Explode::create());
    ASSERT_TRUE(explode);
    explode->registerSideExperience(plain.get(), callfunc_selector(sidetest::PlainTarget::onDone));
    EXPECT_EQ(explode->getParent(), nullptr);
    EXPECT_FALSE(explode->shouldFireNow(ENTRY_POINT_CASCADE_END));
    explode->explodeMarkedSymbols(stage->getResultSymbolSprites());
    EXPECT_TRUE(stage->getRequestedCascadePositions().empty());
    explode->unregisterSideExperience();
}

}  // namespace
