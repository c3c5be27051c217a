// The coin flow: what a coin scores when it leaves at a side edge (nothing, a glass's multiplier, the sum over
// two glasses), a gone coin passing through the other coins, the bell (one at most, its three places, its
// rain), the lanes' glasses, the tube's tilt and the coins it pours, the fixed 1/30 s steps at any frame rate,
// and the clock from the start button to the close 36.5 s later.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "base/Director.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/arcade/CoinFlow.h"
#include "bonus/arcade/CoinFlowIntroLayer.h"
#include "labels/LabelTTF.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteBatchNode.h"
#include "tools/RandomSource.h"

namespace {

constexpr const char* kMusic = "Sound/BonusCoinFlow/coinflow_bg_music.mp3";

// A draw that picks nothing special: coin picture 1, no bell, multiplier 1.
constexpr uint32_t kPlain = 50;

class CoinFlowTest : public bonustest::BonusGameTest<CoinFlow> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        window = qx::Director::getInstance()->getWinSize();
        RandomSource::setScriptedSequence({kPlain});
    }
    // A glass of the type with the multiplier draw (0: the type's badge, 50: plain), moved to the point.
    static b2Body* glassAt(CoinFlow* game, int type, uint32_t multiplierDraw, const qx::Vec2& at, float speed) {
        RandomSource::setScriptedSequence({multiplierDraw});
        b2Body* glass = game->createMovingPlatformAtHeight(at.y, speed < 0.f, std::fabs(speed), type);
        RandomSource::setScriptedSequence({kPlain});
        glass->SetTransform(BonusPhysics::toMetres(at), 0.f);
        recordOf(glass)->sprite->setPosition(at);
        return glass;
    }
    static b2Body* coinAt(CoinFlow* game, const qx::Vec2& at, const b2Vec2& velocity) {
        b2Body* coin = game->createCoinBodyWithPosition(at, qx::Vec2(at.x, 0.f), 0);
        if (!coin) return nullptr;
        coin->SetLinearVelocity(velocity);
        coin->SetAngularVelocity(0.f);
        return coin;
    }
    static CoinFlowBodyData* recordOf(b2Body* body) { return BonusPhysics::userDataOf<CoinFlowBodyData>(body); }
    void pressStart() {
        qx::Node* go = host::SceneQuery::findShownNode(scene, CoinFlow::kStartButtonTag, "");
        ASSERT_NE(go, nullptr);
        tap(host::SceneQuery::worldCentre(go));
    }

    qx::Size window;
};

// Behind the intro nothing streams: the coins and glasses of a case are all the world holds besides the
// tube and the edges. A glass at the edge carries its coin out with it.
TEST_F(CoinFlowTest, CoinLeavingASideEdgeScoresTheGlassesItIsIn) {
    struct Glass {
        int type;
        uint32_t multiplierDraw;
        float dx;  // from the coin
    };
    const float W = window.width;
    const float lower = window.height / 3.8f;
    const float upper = window.height / 1.8f;
    const struct {
        const char* name;
        qx::Vec2 coin;
        float speed;  // m/s, the glasses' and the coin's
        std::vector<Glass> glasses;
        int score;
    } cases[] = {
        {"outside any glass", {W - 40.f, 400.f}, 3.5f, {}, 0},
        {"plain wide glass", {W - 60.f, lower}, 3.5f, {{3, kPlain, 0.f}}, 1},
        {"x3 wide glass", {W - 60.f, lower}, 3.5f, {{3, 0, 0.f}}, 3},
        {"x2 V glass", {W - 60.f, lower + 10.f}, 3.5f, {{1, 0, 0.f}}, 2},
        {"box glass stays plain", {W - 60.f, lower}, 3.5f, {{2, 0, 20.f}}, 1},
        {"over two glasses, x3 and plain", {W - 60.f, lower}, 3.5f, {{3, 0, 20.f}, {3, kPlain, -40.f}}, 4},
        {"x3 glass of the upper lane, left edge", {60.f, upper}, -5.5f, {{3, 0, 0.f}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoinFlow* game = open();
        ASSERT_NE(game, nullptr);
        // The coin first: no coin is made over a glass.
        ASSERT_NE(coinAt(game, c.coin + qx::Vec2(0.f, 20.f), b2Vec2(c.speed, 0.f)), nullptr);
        for (const Glass& g : c.glasses) glassAt(game, g.type, g.multiplierDraw, c.coin + qx::Vec2(g.dx, 0.f), c.speed);
        advanceSeconds(1.5);
        EXPECT_EQ(game->getScore(), c.score);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.score));
        // Gone and removed.
        EXPECT_EQ(game->countBodies(CoinFlowBodyData::kCoin), 0);
        opener.removeGame();
    }
}

TEST_F(CoinFlowTest, CoinFallingOffTheBottomScoresNothingAndGoes) {
    CoinFlow* game = open();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(coinAt(game, qx::Vec2(window.width * 0.5f, 100.f), b2Vec2(0.f, -6.f)), nullptr);
    advanceSeconds(1.0);
    EXPECT_EQ(game->countBodies(CoinFlowBodyData::kCoin), 0);
    EXPECT_EQ(game->getScore(), 0);
}

// Two coins flying at each other: gone ones pass through, coins in play bounce apart.
TEST_F(CoinFlowTest, GoneCoinPassesThroughOtherCoins) {
    const struct {
        int stateOfFirst;
        bool crossed;
    } cases[] = {{CoinFlowBodyData::kInPlay, false}, {CoinFlowBodyData::kGone, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stateOfFirst);
        CoinFlow* game = open();
        ASSERT_NE(game, nullptr);
        b2Body* first = coinAt(game, qx::Vec2(400.f, 400.f), b2Vec2(4.f, 0.f));
        b2Body* second = coinAt(game, qx::Vec2(460.f, 400.f), b2Vec2(-4.f, 0.f));
        ASSERT_TRUE(first && second);
        recordOf(first)->state = c.stateOfFirst;
        advanceSeconds(0.5);
        EXPECT_EQ(first->GetPosition().x > second->GetPosition().x, c.crossed);
        opener.removeGame();
    }
}

TEST_F(CoinFlowTest, NewCoinIsNotMadeOverAnotherBodyButMayBeInTheTube) {
    CoinFlow* game = open();
    ASSERT_NE(game, nullptr);
    const qx::Vec2 inTube = game->getTubeSprite()->getPosition() - qx::Vec2(0.f, 50.f);
    EXPECT_NE(game->createCoinBodyWithPosition(inTube, game->getAimPoint(), 0), nullptr);
    EXPECT_EQ(game->createCoinBodyWithPosition(inTube + qx::Vec2(6.f, 0.f), game->getAimPoint(), 1), nullptr);
    glassAt(game, 2, kPlain, qx::Vec2(300.f, 200.f), 3.5f);
    EXPECT_EQ(game->createCoinBodyWithPosition(qx::Vec2(300.f, 200.f), game->getAimPoint(), 0), nullptr);
    EXPECT_EQ(game->countBodies(CoinFlowBodyData::kCoin), 1);
}

// The draws of a coin in their order: its angle, its spin, the spin's sign (odd: counter-clockwise).
TEST_F(CoinFlowTest, NewCoinTakesItsDrawsAndHeadsForTheAim) {
    const float W = window.width;
    const float H = window.height;
    const struct {
        int kind;
        std::vector<uint32_t> draws;
        qx::Vec2 aim;
        float angle;
        float spin;
        float vx;
    } cases[] = {
        {0, {0, 0, 0}, {W * 0.5f, 0.f}, 0.f, 0.f, 0.f},
        {1, {5000, 4000, 1}, {W * 0.5f + 300.f, H - 400.f}, 3.14f, 1.f, 5.625f},
        {0, {2500, 10000 + 8000, 2}, {W * 0.5f - 400.f, H - 300.f}, 1.57f, -2.f, -7.5f},
        // No direction at all: nothing sideways.
        {1, {0, 0, 3}, {W * 0.5f, H}, 0.f, 0.f, 0.f},
    };
    CoinFlow* game = open();
    ASSERT_NE(game, nullptr);
    float x = 100.f;
    for (const auto& c : cases) {
        SCOPED_TRACE(x);
        RandomSource::setScriptedSequence(c.draws);
        b2Body* coin = game->createCoinBodyWithPosition(qx::Vec2(x, 300.f), c.aim, c.kind);
        ASSERT_NE(coin, nullptr);
        x += 100.f;
        EXPECT_NEAR(coin->GetAngle(), c.angle, 1e-4);
        EXPECT_NEAR(coin->GetAngularVelocity(), c.spin, 1e-4);
        EXPECT_NEAR(coin->GetLinearVelocity().x, c.vx, 1e-4);
        EXPECT_FLOAT_EQ(coin->GetLinearVelocity().y, -6.f);
        qx::Sprite* sprite = recordOf(coin)->sprite;
        EXPECT_EQ(sprite->getParent(), game->getCoinBatch(c.kind));
        EXPECT_EQ(sprite->getZOrder(), 4);
        EXPECT_FLOAT_EQ(coin->GetFixtureList()->GetShape()->m_radius,
                        0.45f * sprite->getContentSize().width * 0.6f / 32.f);
    }
}

// Batches made with a capacity of 29 take every coin of a long stream.
TEST_F(CoinFlowTest, CoinBatchGrowsPastItsCapacity) {
    CoinFlow* game = open();
    ASSERT_NE(game, nullptr);
    qx::SpriteBatchNode* batch = game->getCoinBatch(0);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 29u);
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(game->createCoinBodyWithPosition(qx::Vec2(30.f + 26.f * i, 300.f), game->getAimPoint(), 0), nullptr);
    }
    EXPECT_EQ(batch->getChildrenCount(), 40u);
    EXPECT_GE(batch->getCapacity(), 40u);
}

// The stream's first frame: candidates 6 points apart across the tube's mouth, each with its kind and
// height draws; they overlap each other, so only the first is made. A tilted tube pours from its turned
// mouth.
TEST_F(CoinFlowTest, StreamPoursFromTheTubesMouth) {
    const struct {
        qx::Vec2 touch;
        uint32_t kindDraw;
        int kind;
    } cases[] = {{{568.f, 0.f}, 30, 1}, {{568.f, 0.f}, 31, 0}, {{2000.f, 0.f}, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kindDraw);
        CoinFlow* game = open();
        ASSERT_NE(game, nullptr);
        game->updateCannonAngleWithLocation(c.touch);
        advance();
        advance();
        qx::Sprite* tube = game->getTubeSprite();
        const float turn = -tube->getRotation() * 0.017453292f;
        const qx::Size size = tube->getContentSize();
        const qx::Vec2 d(size.width * -1.f / 14 + 6.f, window.height - size.height / 1.6f + 7.f - tube->getPositionY());
        const qx::Vec2 expected = tube->getPosition() + qx::Vec2(d.x * std::cos(turn) - d.y * std::sin(turn),
                                                                 d.x * std::sin(turn) + d.y * std::cos(turn));
        RandomSource::setScriptedSequence({c.kindDraw, 7, 0, 0, 0, kPlain});
        game->coinStream(CoinFlow::kStep);
        ASSERT_EQ(game->countBodies(CoinFlowBodyData::kCoin), 1);
        qx::SpriteBatchNode* batch = game->getCoinBatch(c.kind);
        ASSERT_EQ(batch->getChildrenCount(), 1u);
        EXPECT_TRUE(batch->getChildren().front()->getPosition().fuzzyEquals(expected, 1e-3f));
        opener.removeGame();
    }
}

TEST_F(CoinFlowTest, TouchTiltsTheTubeBy25DegreesAtMost) {
    const float W = window.width;
    const float H = window.height;
    const struct {
        qx::Vec2 touch;
        float degrees;  // the sprite's rotation, clockwise
    } cases[] = {
        {{W * 0.5f, 0.f}, 0.f},
        {{W * 0.5f + 100.f, H - 400.f}, -std::atan(100.f / 400.f) * 57.29578f},
        {{W * 0.5f - 100.f, H - 400.f}, std::atan(100.f / 400.f) * 57.29578f},
        {{W, 100.f}, -25.f},
        {{0.f, H}, 25.f},
    };
    CoinFlow* game = open();
    ASSERT_NE(game, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // A touch behind the intro, outside its go button, already aims.
        touchBegan(qx::Vec2(W * 0.5f, 0.f));
        touchMoved(c.touch);
        advance();
        touchEnded(c.touch);
        advance();
        advance();
        EXPECT_EQ(game->getAimPoint(), c.touch);
        EXPECT_NEAR(game->getTubeSprite()->getRotation(), c.degrees, 1e-3);
        EXPECT_EQ(game->getTubeSprite()->getPosition(), qx::Vec2(W * 0.5f, H));
    }
    EXPECT_FALSE(game->isPlaying());
}

// The lower lane: a glass from the left every 1.5 to 3.5 s, of a drawn type; the upper lane: wide glasses
// from the right. Draws: the type (lower lane), the multiplier, the time to the next glass.
TEST_F(CoinFlowTest, LanesSendTheirGlassesAcross) {
    const struct {
        bool upper;
        std::vector<uint32_t> draws;
        int type;
        int multiplier;
        float nextTime;
    } cases[] = {
        {false, {0, 0, 0}, 1, 2, 1.5f},
        {false, {1, 14, 20}, 2, 1, 3.5f},
        {false, {2, 15, 5}, 3, 1, 2.f},
        {true, {14, 8}, 3, 3, 2.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CoinFlow* game = open();
        ASSERT_NE(game, nullptr);
        pressStart();
        // Until the first glass, every draw is the case's own.
        RandomSource::setScriptedSequence({kPlain});
        advanceSeconds(0.9);
        EXPECT_EQ(game->countBodies(CoinFlowBodyData::kPlatform), 0);
        game->unschedule(schedule_selector(CoinFlow::generatePlatform1));
        game->unschedule(schedule_selector(CoinFlow::generatePlatform3));
        game->unschedule(schedule_selector(CoinFlow::coinStream));
        RandomSource::setScriptedSequence(c.draws);
        if (c.upper) {
            game->generatePlatform3(1.f);
            EXPECT_TRUE(logged("TimeToNextPlatform3: " + std::to_string(c.nextTime).substr(0, 5)));
        } else {
            game->generatePlatform1(1.f);
        }
        b2Body* glass = nullptr;
        game->getPhysics()->forEachBody([&](b2Body* body) {
            if (recordOf(body)->kind == CoinFlowBodyData::kPlatform) glass = body;
        });
        ASSERT_NE(glass, nullptr);
        CoinFlowBodyData* record = recordOf(glass);
        const float w = record->sprite->getContentSize().width;
        EXPECT_EQ(record->value, c.multiplier);
        EXPECT_EQ(record->fromRight, c.upper);
        EXPECT_EQ(record->sprite->getChildrenCount(), c.multiplier > 1 ? 1u : 0u);
        EXPECT_EQ(BonusPhysics::toPoints(glass->GetPosition()),
                  c.upper ? qx::Vec2(window.width + w / 2, game->getUpperLaneHeight())
                          : qx::Vec2(-w / 2, game->getLowerLaneHeight()));
        EXPECT_FLOAT_EQ(glass->GetLinearVelocity().x, c.upper ? -5.5f : 3.5f);
        EXPECT_EQ(glass->GetType(), b2_kinematicBody);
        EXPECT_FALSE(game->getPhysics()->getWorld()->GetContinuousPhysics());
        // Picture type: the glass's own size.
        EXPECT_EQ(record->sprite->getContentSize(),
                  qx::Sprite::create("Others/CoinFlow/glass-" + std::to_string(c.type) + "-hd.png")->getContentSize());
        // Across and gone two widths past the far side.
        const float crossing = (window.width + 2.5f * w) / 32.f / (c.upper ? 5.5f : 3.5f);
        advanceSeconds(crossing - 0.2);
        EXPECT_EQ(game->countBodies(CoinFlowBodyData::kPlatform), 1);
        advanceSeconds(0.4);
        EXPECT_EQ(game->countBodies(CoinFlowBodyData::kPlatform), 0);
        opener.removeGame();
    }
}

TEST_F(CoinFlowTest, OneBellAtMostShowsInThreePlacesThenGoes) {
    const struct {
        uint32_t draw;
        bool bell;
    } cases[] = {{9, true}, {10, false}, {99, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        CoinFlow* game = open();
        ASSERT_NE(game, nullptr);
        RandomSource::setScriptedSequence({c.draw});
        game->generateBell(1.f);
        EXPECT_EQ(game->isBellUsed(), c.bell);
        EXPECT_EQ(game->countBodies(CoinFlowBodyData::kBell), c.bell ? 1 : 0);
        if (!c.bell) {
            opener.removeGame();
            continue;
        }
        // No second bell, whatever the draw.
        RandomSource::setScriptedSequence({0});
        game->generateBell(1.f);
        EXPECT_EQ(game->countBodies(CoinFlowBodyData::kBell), 1);
        // The places of the three pulses.
        RandomSource::setScriptedSequence({100, 200, 300});
        b2Body* bell = game->getBellBody();
        const qx::Size size = game->getBellSprite()->getContentSize();
        EXPECT_TRUE(bell->GetFixtureList()->IsSensor());
        for (float x : {100.f, 200.f, 300.f}) {
            advance();
            EXPECT_FLOAT_EQ(BonusPhysics::toPoints(bell->GetPosition()).x, size.width / 2 + x);
            EXPECT_FLOAT_EQ(BonusPhysics::toPoints(bell->GetPosition()).y, size.height / 2);
            advanceSeconds(1.0 - 1.0 / 60.0);
        }
        advance();
        EXPECT_EQ(game->getBellBody(), nullptr);
        EXPECT_EQ(game->countBodies(CoinFlowBodyData::kBell), 0);
        opener.removeGame();
    }
}

// A bell as wide as the window, or wider, has no range to be placed in: it goes at its half width.
TEST_F(CoinFlowTest, BellWiderThanTheWindowStillFindsAPlace) {
    for (float extra : {0.f, 0.5f, 100.f}) {
        SCOPED_TRACE(extra);
        CoinFlow* game = open();
        ASSERT_NE(game, nullptr);
        RandomSource::setScriptedSequence({0, 0});
        game->generateBell(1.f);
        ASSERT_NE(game->getBellSprite(), nullptr);
        const float width = window.width + extra;
        game->getBellSprite()->setTextureRect(qx::Rect(0.f, 0.f, width, 100.f));
        RandomSource::setScriptedSequence({777});
        game->bellPulse();
        EXPECT_FLOAT_EQ(game->getBellSprite()->getPositionX(), width / 2);
        opener.removeGame();
    }
}

TEST_F(CoinFlowTest, CoinThroughTheBellRingsItAndRainsCoinsForTwoSeconds) {
    CoinFlow* game = open();
    ASSERT_NE(game, nullptr);
    RandomSource::setScriptedSequence({0, 400});
    game->generateBell(1.f);
    advance();
    const qx::Vec2 bell = game->getBellSprite()->getPosition();
    ASSERT_NE(coinAt(game, bell + qx::Vec2(0.f, 120.f), b2Vec2(0.f, -6.f)), nullptr);
    RandomSource::setScriptedSequence({kPlain});
    int frames = 0;
    while (!game->isRaining() && frames++ < 60) advance();
    ASSERT_TRUE(game->isRaining());
    EXPECT_EQ(game->getBellBody(), nullptr);
    EXPECT_EQ(game->countBodies(CoinFlowBodyData::kBell), 0);
    EXPECT_EQ(effectsPlayedAt(CoinFlow::kBellSound), 1u);
    // The first tick, in the next frame: a coin at the top of every 35-point column but the last, straight
    // down.
    advance();
    std::vector<float> columns;
    game->getPhysics()->forEachBody([&](b2Body* body) {
        if (recordOf(body)->kind != CoinFlowBodyData::kCoin || body->GetPosition().y * 32.f < window.height - 40.f)
            return;
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.f);
        columns.push_back(BonusPhysics::toPoints(body->GetPosition()).x);
    });
    std::sort(columns.begin(), columns.end());
    std::vector<float> expected;
    for (float x = 35.f; x < window.width - 35.f; x += 35.f) expected.push_back(x);
    EXPECT_EQ(columns, expected);
    advanceSeconds(1.9);
    EXPECT_TRUE(game->isRaining());
    advanceSeconds(0.2);
    EXPECT_FALSE(game->isRaining());
}

// The world's steps are 1/30 s out of the frames' time: a falling coin has the same speed after a second at
// any frame rate.
TEST_F(CoinFlowTest, WorldStepsAreFixedWhateverTheFrameRate) {
    for (float frame : {1.f / 60.f, 1.f / 30.f, 1.f / 20.f, 1.f / 15.f}) {
        SCOPED_TRACE(frame);
        CoinFlow* game = open();
        ASSERT_NE(game, nullptr);
        b2Body* coin = coinAt(game, qx::Vec2(300.f, 600.f), b2Vec2(0.f, 0.f));
        ASSERT_NE(coin, nullptr);
        advanceSeconds(0.5, frame);
        // 15 steps of 1/30 s under 15 m/s².
        EXPECT_NEAR(coin->GetLinearVelocity().y, -7.5f, 1e-3);
        opener.removeGame();
    }
}

// The clock as the labels show it after each tick, from the start button; the stream stops on the 61st
// tick, 30.5 s in, and the game closes 6 s later with the score it shows.
TEST_F(CoinFlowTest, ClockRunsThirtySecondsThenDrainsSixAndCloses) {
    qx::RefPtr<CoinFlow> game(open());
    ASSERT_NE(game.get(), nullptr);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    pressStart();
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(audioRecord().back().kind, qx::AudioEventKind::PLAY_MUSIC);
    EXPECT_EQ(audioRecord().back().path, kMusic);
    EXPECT_FALSE(audioRecord().back().loop);
    EXPECT_EQ(host::SceneQuery::findShownNode(scene, 0, "CoinFlowIntroLayer"), nullptr);
    const struct {
        double at;  // seconds since the start button, a quarter second after a tick
        const char* shown;
        bool playing;
    } cases[] = {
        {0.25, "00:30", true},  {20.25, "00:10", true}, {20.75, "00:09", true},
        {29.75, "00:00", true}, {30.25, "00:00", true}, {30.75, "00:00", false},
    };
    double now = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        advanceSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(game->getHalfSecondsLeft(), 60 - static_cast<int>(c.at / 0.5));
        EXPECT_EQ(game->getTimeLabel()->getString(), c.shown);
        EXPECT_EQ(game->isPlaying(), c.playing);
    }
    // Draining: coins still fall and score, none is poured.
    const int coins = game->countBodies(CoinFlowBodyData::kCoin);
    advance();
    EXPECT_LE(game->countBodies(CoinFlowBodyData::kCoin), coins);
    advanceSeconds(36.4 - now);
    EXPECT_TRUE(opener.scores.empty());
    const int score = game->getScore();
    advanceSeconds(0.2);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_EQ(opener.scores[0], static_cast<double>(game->getScore()));
    EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(game->getScore()));
    EXPECT_GE(game->getScore(), score);
    // Aimed straight down, the stream fills the glasses that pass under the tube.
    EXPECT_GT(game->getScore(), 0);
    EXPECT_EQ(game->getParent(), nullptr);
    game = nullptr;
    EXPECT_TRUE(logged("CoinFlow::~CoinFlow"));
    EXPECT_TRUE(logged("CoinFlowIntroLayer::~CoinFlowIntroLayer"));
}

}  // namespace
