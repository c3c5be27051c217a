// The ball game: its box row (the drawn first column, the cyclic order, the points and the extra balls),
// landings by the table (200 + 120 + 100 = 420), the extra-balls box on the last ball, taps that do nothing,
// a peg that vanishes once the ball has left it, a ball still flying after 10 s landing in its column's
// box, and a game played to its end under physics alone.

#include <gtest/gtest.h>

#include <vector>

#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/common/BonusBallLayer.h"
#include "bonus/common/MyContactListener.h"
#include "data/Values.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

class BonusBallLayerTest : public bonustest::BonusGameTest<BonusBallLayer> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        // The package as the test server serves it.
        ASSERT_TRUE(package.install(BonusBallLayer::kFeature, "Mega_ball"));
        RandomSource::setScriptedSequence({0u});
    }
    BonusBallLayer* open() { return adopt(BonusBallLayer::create(), 21); }
    qx::Vec2 centre() const {
        const qx::Size size = qx::Director::getInstance()->getWinSize();
        return qx::Vec2(size.width / 2, size.height / 2);
    }
    // Fires, then puts the ball at rest in the box of that slot: the next frame lands it.
    void fireInto(BonusBallLayer* game, int slot) {
        tap(centre());
        ASSERT_NE(game->getBall(), nullptr);
        const float columnWidth = qx::Director::getInstance()->getWinSize().width / BonusBallLayer::kBoxCount;
        const qx::Vec2 inBox((static_cast<float>(game->getColumnOfSlot(slot)) + 0.5f) * columnWidth, 60.f);
        game->getBall()->SetTransform(BonusPhysics::toMetres(inBox), 0.f);
        game->getBall()->SetLinearVelocity(b2Vec2(0.f, 0.f));
        advance();
    }

    bonustest::FeaturePackage package;
};

constexpr int kExtra = 0, kPink = 1, kYellow = 2, kCyan = 3, kPurple = 4, kEightoo = 5, kBlue = 6;

TEST_F(BonusBallLayerTest, BoxesFollowTheirCyclicOrderFromTheDrawnColumn) {
    struct Box {
        int slot;
        int points;
        bool extra;
    };
    const Box expected[] = {{kExtra, 0, true},    {kPink, 120, false},    {kYellow, 40, false}, {kCyan, 100, false},
                            {kPurple, 60, false}, {kEightoo, 200, false}, {kBlue, 80, false}};
    ASSERT_EQ(BonusBallLayer::boxTable().size(), 7u);
    for (const Box& box : expected) {
        EXPECT_EQ(BonusBallLayer::boxTable()[static_cast<size_t>(box.slot)].points, box.points);
        EXPECT_EQ(BonusBallLayer::boxTable()[static_cast<size_t>(box.slot)].extraBalls, box.extra);
    }
    for (uint32_t first = 0; first < 7; ++first) {
        SCOPED_TRACE(first);
        RandomSource::setScriptedSequence({first});
        qx::RefPtr<BonusBallLayer> game(BonusBallLayer::create());
        ASSERT_TRUE(game);
        for (int slot = 0; slot < 7; ++slot)
            EXPECT_EQ(game->getColumnOfSlot(slot), (static_cast<int>(first) + slot) % 7);
        EXPECT_EQ(game->getPegCount(), 120);
        EXPECT_EQ(game->getBallsLeft(), 3);
    }
}

TEST_F(BonusBallLayerTest, LandingsScoreByTheTableAndTheEndHandsTheTotalBack) {
    struct Case {
        const char* name;
        std::vector<int> slots;
        double expected;
    };
    const std::vector<Case> cases = {
        {"200, 120 and 100", {kEightoo, kPink, kCyan}, 420},
        {"40, 60 and 80", {kYellow, kPurple, kBlue}, 180},
        {"the extra box on the last ball", {kYellow, kYellow, kExtra, kEightoo, kEightoo}, 480},
        {"extra boxes in a row", {kExtra, kExtra, kExtra, kPink, kPink, kPink, kPink, kPink, kPink}, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener.scores.clear();
        BonusBallLayer* game = open();
        ASSERT_NE(game, nullptr);
        for (size_t i = 0; i < c.slots.size(); ++i) {
            const bool last = i + 1 == c.slots.size();
            fireInto(game, c.slots[i]);
            ASSERT_EQ(game->getBall(), nullptr) << "shot " << i;
            EXPECT_EQ(game->isGameOver(), last);
            if (!last) {
                // A new turn: the whole field back, the count of pegs hit from 0.
                EXPECT_TRUE(game->getCanFire());
                EXPECT_EQ(game->getPegCount(), 120);
                EXPECT_EQ(pegsHit, 0);
            }
        }
        EXPECT_EQ(game->getScore(), c.expected);
        EXPECT_EQ(game->getBallsLeft(), 0);
        advanceSeconds(0.9);
        EXPECT_TRUE(opener.scores.empty());
        advanceSeconds(0.2);
        EXPECT_EQ(opener.scores, std::vector<double>{c.expected});
    }
}

TEST_F(BonusBallLayerTest, TapsWhileTheBallFliesOrAfterTheEndDoNothing) {
    BonusBallLayer* game = open();
    ASSERT_NE(game, nullptr);
    tap(centre());
    b2Body* first = game->getBall();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(game->getBallsLeft(), 2);
    tap(centre());
    EXPECT_EQ(game->getBall(), first);
    EXPECT_EQ(game->getBallsLeft(), 2);
    game->getBall()->SetTransform(BonusPhysics::toMetres(qx::Vec2(game->getBoxFront(kPink)->getPositionX(), 60.f)),
                                  0.f);
    advance();
    fireInto(game, kPink);
    fireInto(game, kPink);
    ASSERT_TRUE(game->isGameOver());
    tap(centre());
    EXPECT_EQ(game->getBall(), nullptr);
    EXPECT_EQ(game->getBallsLeft(), 0);
    advanceSeconds(1.1);
    EXPECT_EQ(opener.scores, std::vector<double>{360});
}

TEST_F(BonusBallLayerTest, PegVanishesOnceTheBallHasLeftIt) {
    BonusBallLayer* game = open();
    ASSERT_NE(game, nullptr);
    tap(centre());
    b2Body* ball = game->getBall();
    ASSERT_NE(ball, nullptr);
    // The top row's middle peg, and the ball dropped on it from just above.
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    const float pegY = static_cast<float>(win.height * 1.2 * 0.5);
    const float pegX = (win.width / 31) * 15;
    ball->SetTransform(BonusPhysics::toMetres(qx::Vec2(pegX + 3.f, pegY + 40.f)), 0.f);
    ball->SetLinearVelocity(b2Vec2(0.f, -5.f));
    bool touched = false;
    for (int frame = 0; frame < 30 && !touched; ++frame) {
        advance();
        touched = pegsHit > 0;
    }
    ASSERT_TRUE(touched);
    EXPECT_EQ(game->getPegCount(), 120);
    for (int frame = 0; frame < 30 && game->getPegCount() == 120; ++frame) advance();
    EXPECT_EQ(game->getPegCount(), 119);
    EXPECT_EQ(pegsHit, 1);
}

// The world runs a quarter faster than the clock: half a second of frames (a fixed dt) gives a free ball
// the speed of 0.625 s under the gravity of 20 m/s^2.
TEST_F(BonusBallLayerTest, WorldStepsAQuarterFasterThanTheFrames) {
    BonusBallLayer* game = open();
    ASSERT_NE(game, nullptr);
    tap(centre());
    b2Body* ball = game->getBall();
    ASSERT_NE(ball, nullptr);
    // In the air under the top bar, clear of the pegs for the half second.
    const qx::Size win = qx::Director::getInstance()->getWinSize();
    ball->SetTransform(BonusPhysics::toMetres(qx::Vec2(win.width / 2, win.height - 100.f)), 0.f);
    ball->SetLinearVelocity(b2Vec2(0.f, 0.f));
    runFrames(30, 1.f / 60.f);
    EXPECT_NEAR(ball->GetLinearVelocity().y, -20.f * 1.25f * 0.5f, 0.01f);
    EXPECT_EQ(pegsHit, 0);
}

// Without the time limit a ball balanced somewhere would keep the game open for ever.
TEST_F(BonusBallLayerTest, BallStillFlyingTenSecondsAfterTheShotLandsInTheBoxOfItsColumn) {
    for (int slot : {kCyan, kExtra}) {
        SCOPED_TRACE(slot);
        BonusBallLayer* game = open();
        ASSERT_NE(game, nullptr);
        tap(centre());
        b2Body* ball = game->getBall();
        ASSERT_NE(ball, nullptr);
        const float columnWidth = qx::Director::getInstance()->getWinSize().width / BonusBallLayer::kBoxCount;
        const float x = (static_cast<float>(game->getColumnOfSlot(slot)) + 0.3f) * columnWidth;
        // Held in the air above the pegs.
        ball->SetGravityScale(0.f);
        ball->SetTransform(BonusPhysics::toMetres(qx::Vec2(x, 450.f)), 0.f);
        ball->SetLinearVelocity(b2Vec2(0.f, 0.f));
        advanceSeconds(9.9);
        EXPECT_EQ(game->getBall(), ball);
        advanceSeconds(0.2);
        EXPECT_EQ(game->getBall(), nullptr);
        EXPECT_EQ(game->getScore(), BonusBallLayer::boxTable()[static_cast<size_t>(slot)].points);
        EXPECT_EQ(game->getBallsLeft(), slot == kExtra ? 4 : 2);
        EXPECT_TRUE(logged("BonusBallLayer::tick - ball still flying"));
        game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(BonusBallLayerTest, PlaysToItsEndUnderPhysicsAlone) {
    BonusBallLayer* game = open();
    ASSERT_NE(game, nullptr);
    // The seeded source, not one scripted draw: every shot at its own speed, and at its own angle.
    RandomSource::clearScriptedSequence();
    for (int step = 0; step < 400 && opener.scores.empty(); ++step) {
        if (game->getCanFire()) tap(centre());
        advanceSeconds(0.37);
    }
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_GE(opener.scores[0], 3 * 40.0);
    EXPECT_EQ(static_cast<int>(opener.scores[0]) % 20, 0);
}

}  // namespace
