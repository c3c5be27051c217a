// Cut the rope on scripted draws and the fixed clock: a tap never cuts, a move across a rope does; the prize
// is the draw's 250..599 whichever chest was cut and goes back 7.5 s after the cut; after the cut further
// swipes do nothing, the hint sparks stop and the other chests swing on; until then each glow follows its
// chest's swing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/action/CutTheRopeLayer.h"
#include "bonus/common/BonusFactory.h"
#include "data/Values.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

class CutTheRopeLayerTest : public bonustest::BonusGameTest<CutTheRopeLayer> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        RandomSource::setScriptedSequence({0u});
    }
    CutTheRopeLayer* open() {
        auto* game = dynamic_cast<CutTheRopeLayer*>(BonusFactory::GenerateBonus(6, nullptr));
        if (!game) return nullptr;
        adopt(game);
        runFrames(2);
        return game;
    }
    static qx::Vec2 ropePoint(CutTheRopeLayer* game, int chest) {
        const qx::Rect area = CutTheRopeLayer::ropeArea(game->getChest(chest));
        return qx::Vec2(area.getMidX(), area.getMidY());
    }
    // A swipe from beside the rope across it.
    void swipeAcross(CutTheRopeLayer* game, int chest) {
        const qx::Vec2 on = ropePoint(game, chest);
        touchBegan(qx::Vec2(on.x - 60.f, on.y));
        advance();
        touchMoved(qx::Vec2(on.x - 30.f, on.y));
        advance();
        touchMoved(on);
        advance();
        touchEnded(qx::Vec2(on.x + 30.f, on.y));
        advance();
    }
};

TEST_F(CutTheRopeLayerTest, OnlyAMoveCutsAndThePrizeIsTheDrawWhicheverChest) {
    struct Case {
        uint32_t draw;
        int chest;
        double prize;
    };
    for (const Case& c : {Case{0u, 1, 250.0}, Case{349u, 2, 599.0}, Case{123u, 3, 373.0}, Case{350u, 4, 250.0}}) {
        SCOPED_TRACE(c.chest);
        opener.scores.clear();
        CutTheRopeLayer* game = open();
        ASSERT_NE(game, nullptr);
        EXPECT_FALSE(game->isSharedPlayRunning());
        tap(ropePoint(game, c.chest));
        advanceSeconds(1.0);
        EXPECT_FALSE(game->isCut()) << "a tap on the rope does not cut";

        RandomSource::setScriptedSequence({c.draw});
        const size_t cuts = effectsPlayed("cuttherope_cut.mp3");
        swipeAcross(game, c.chest);
        ASSERT_TRUE(game->isCut());
        EXPECT_EQ(effectsPlayed("cuttherope_cut.mp3"), cuts + 1);
        // The fall (1 s), the opening (0.5 s), the plate (1 s) and 5 s of showing it.
        advanceSeconds(7.3);
        EXPECT_TRUE(opener.scores.empty());
        EXPECT_DOUBLE_EQ(game->getPrize(), c.prize);
        advanceSeconds(0.3);
        ASSERT_EQ(opener.scores.size(), 1u);
        EXPECT_DOUBLE_EQ(opener.scores[0], c.prize);
        RandomSource::setScriptedSequence({0u});
    }
}

TEST_F(CutTheRopeLayerTest, AfterTheCutNothingMoreIsCutAndTheHintsStop) {
    CutTheRopeLayer* game = open();
    ASSERT_NE(game, nullptr);
    // Until the cut each glow follows its chest's swing, within the chest's range.
    float before[5] = {};
    for (int frame = 0; frame < 90; ++frame) {
        advance();
        for (int n = 1; n <= CutTheRopeLayer::kChests; ++n) {
            const float rotation = game->getChest(n)->getRotation();
            EXPECT_FLOAT_EQ(game->getGlow(n)->getRotation(), rotation) << n;
            EXPECT_LE(std::fabs(rotation), n <= 2 ? 1.5f + 1e-4f : 0.7f + 1e-4f) << n;
        }
    }
    advanceSeconds(3.0);
    EXPECT_GE(game->getHintRounds(), 3) << "a hint every 2 s";

    swipeAcross(game, 2);
    ASSERT_TRUE(game->isCut());
    qx::Sprite* falling = game->getWinningChest();
    ASSERT_NE(falling, nullptr);
    const int hints = game->getHintRounds();
    for (int n = 1; n <= CutTheRopeLayer::kChests; ++n) before[n] = game->getChest(n)->getRotation();

    swipeAcross(game, 1);
    swipeAcross(game, 4);
    advanceSeconds(4.0);
    EXPECT_EQ(effectsPlayed("cuttherope_cut.mp3"), 1u);
    EXPECT_EQ(game->getWinningChest(), falling) << "one chest falls";
    EXPECT_EQ(game->getHintRounds(), hints);
    for (int n : {1, 3, 4}) EXPECT_NE(game->getChest(n)->getRotation(), before[n]) << "chest " << n << " swings on";
    EXPECT_EQ(game->getChest(2)->getOpacity(), 0) << "the cut chest faded";
}

TEST_F(CutTheRopeLayerTest, AGameRemovedAfterTheCutDoesNothingMore) {
    for (double seconds : {0.5, 1.2, 3.0}) {
        SCOPED_TRACE(seconds);
        CutTheRopeLayer* game = open();
        ASSERT_NE(game, nullptr);
        swipeAcross(game, 3);
        ASSERT_TRUE(game->isCut());
        advanceSeconds(seconds);
        game->removeFromParentAndCleanup(true);
        advanceSeconds(10.0);
        EXPECT_TRUE(opener.scores.empty());
    }
}

}  // namespace
