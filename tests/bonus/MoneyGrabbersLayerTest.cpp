// The money grabbers: the spawn table and where the draws put an object, what each kind gives when it
// reaches the well (behind the intro too), the blowers' switch and push, the big fan's push (a body at the
// fan itself included) and its restart, taps within 0.16 s of the last accepted one left unclaimed on the
// calendar, a tapped object shot into the well, objects that leave the area gone for good, and the clock of
// 61 ticks plus 2.5 s per clock ending in a score of at least 200.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SceneQuery.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "bonus/BonusGameFixture.h"
#include "bonus/action/MoneyGrabbersIntroLayer.h"
#include "bonus/action/MoneyGrabbersLayer.h"
#include "bonus/common/BonusFactory.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

constexpr const char* kDollarSound = "Sound/MoneyGrabbers/moneygrabbers_dollar_pickup.mp3";
constexpr const char* kFanSound = "Sound/MoneyGrabbers/moneygrabbers_fan_sound.mp3";
constexpr const char* kClockSound = "Sound/MoneyGrabbers/moneygrabbers_clock_pickup.mp3";

class MoneyGrabbersLayerTest : public bonustest::BonusGameTest<MoneyGrabbersLayer> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        window = qx::Director::getInstance()->getWinSize();
        // Every draw 0: dollar bills at (0.75 w, 0.75 h), both blowers switching on.
        RandomSource::setScriptedSequence({0u});
    }
    MoneyGrabbersLayer* open() {
        MoneyGrabbersLayer* game = MoneyGrabbersLayer::create();
        if (!game) return nullptr;
        adopt(game, 21);
        return game;
    }
    // The game with no objects: what a test spawns is all there is (replacements aside).
    MoneyGrabbersLayer* openEmpty() {
        MoneyGrabbersLayer* game = open();
        if (game) clearObjects(game);
        return game;
    }
    static void clearObjects(MoneyGrabbersLayer* game) {
        game->getPhysics()->forEachBody([game](b2Body* body) {
            if (BonusPhysics::userDataOf<GrabObject>(body)) game->destroyBody(body);
        });
    }
    // One object of the kind a draw picks, at rest at the point.
    static b2Body* place(MoneyGrabbersLayer* game, int kindDraw, const qx::Vec2& point) {
        RandomSource::setScriptedSequence({static_cast<uint32_t>(kindDraw)});
        b2Body* body = game->spawnObject(point);
        RandomSource::setScriptedSequence({0u});
        body->SetLinearVelocity(b2Vec2(0.f, 0.f));
        body->SetAngularVelocity(0.f);
        return body;
    }
    void pressStart() { tap(qx::Vec2(window.width * 0.5f, window.height * 0.3f)); }
    static size_t flyingLabels(MoneyGrabbersLayer* game, const std::string& text) {
        size_t count = 0;
        for (qx::Node* child : game->getChildren()) {
            auto* label = dynamic_cast<qx::LabelBMFont*>(child);
            if (label && label->getString() == text) ++count;
        }
        return count;
    }
    // The touch handler asked directly at a design point: whether it claims the touch.
    bool touchClaims(MoneyGrabbersLayer* game, const qx::Vec2& point) {
        qx::RefPtr<qx::Touch> touch(new qx::Touch());
        touch->release();
        touch->setTouchInfo(1, point.x, window.height - point.y);
        EXPECT_EQ(touch->getLocation(), point);
        return game->ccTouchBegan(touch.get(), nullptr);
    }
    static bool isSensor(b2Body* body) { return body->GetFixtureList()->IsSensor(); }

    qx::Size window;
};

TEST_F(MoneyGrabbersLayerTest, SpawnTableGivesEachDrawItsKind) {
    const struct {
        int draw;
        int type;
        int value;
    } cases[] = {{0, MoneyGrabbersLayer::kBill, 1},    {139, MoneyGrabbersLayer::kBill, 1},
                 {140, MoneyGrabbersLayer::kBill, 5},  {199, MoneyGrabbersLayer::kBill, 5},
                 {200, MoneyGrabbersLayer::kBill, 20}, {204, MoneyGrabbersLayer::kBill, 20},
                 {205, MoneyGrabbersLayer::kBill, 50}, {207, MoneyGrabbersLayer::kBill, 50},
                 {208, MoneyGrabbersLayer::kFan, 0},   {212, MoneyGrabbersLayer::kFan, 0},
                 {213, MoneyGrabbersLayer::kClock, 0}, {217, MoneyGrabbersLayer::kClock, 0}};
    ASSERT_EQ(MoneyGrabbersLayer::spawnTable().size(), 6u);
    EXPECT_EQ(MoneyGrabbersLayer::spawnTable().back().below, MoneyGrabbersLayer::kSpawnRange);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(MoneyGrabbersLayer::kindForDraw(c.draw).type, c.type);
        EXPECT_EQ(MoneyGrabbersLayer::kindForDraw(c.draw).value, c.value);
    }
}

// The draws in their order: x, y, the kind, the two speed components, the spin. x = int(0.75 w - (draw % w) / 2),
// y likewise with h: the middle half of the screen.
TEST_F(MoneyGrabbersLayerTest, SpawnDrawsPlaceTheObjectInTheMiddleHalfWithItsSpeed) {
    MoneyGrabbersLayer* game = openEmpty();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getObjectCount(), 0);
    const auto w = static_cast<uint32_t>(window.width);
    const auto h = static_cast<uint32_t>(window.height);
    const qx::Vec2 topRight(std::trunc(window.width * 0.75f), std::trunc(window.height * 0.75f));
    const qx::Vec2 bottomLeft(std::trunc(window.width * 0.75f - (window.width - 1.f) * 0.5f),
                              std::trunc(window.height * 0.75f - (window.height - 1.f) * 0.5f));
    const struct {
        std::vector<uint32_t> draws;
        qx::Vec2 at;
        int tag;
        b2Vec2 velocity;
        float spin;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, topRight, MoneyGrabbersLayer::kBillTag, {3.5355f, 3.5355f}, 0.f},
        {{w - 1, h - 1, 210, 5000, 0, 99}, bottomLeft, MoneyGrabbersLayer::kFanTag, {0.f, 5.f}, 9.9f},
        {{w, h, 215, 10000 + 7500, 2500, 250}, topRight, MoneyGrabbersLayer::kClockTag, {-3.5355f, 3.5355f}, 5.f},
    };
    EXPECT_GE(bottomLeft.x, window.width * 0.25f - 1.f);
    EXPECT_GE(bottomLeft.y, window.height * 0.25f - 1.f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        RandomSource::setScriptedSequence(c.draws);
        game->createDollar();
        b2Body* body = game->getPhysics()->getWorld()->GetBodyList();
        auto* object = BonusPhysics::userDataOf<GrabObject>(body);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->sprite->getTag(), c.tag);
        EXPECT_EQ(BonusPhysics::toPoints(body->GetPosition()), c.at);
        EXPECT_NEAR(body->GetLinearVelocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(body->GetLinearVelocity().y, c.velocity.y, 1e-3);
        EXPECT_FLOAT_EQ(body->GetAngularVelocity(), c.spin);
        EXPECT_EQ(body->GetFixtureList()->GetFilterData().maskBits, MoneyGrabbersLayer::kFloorCategory);
    }
}

// Behind the intro, before the start button: the physics and the collection already run.
TEST_F(MoneyGrabbersLayerTest, ObjectReachingTheWellGivesWhatItsKindGives) {
    const struct {
        int draw;
        int score;
        const char* label;
        const char* sound;
        bool fan;
        int timeLeft;
    } cases[] = {
        {0, 1, "+1", kDollarSound, false, 60},     {140, 5, "+5", kDollarSound, false, 60},
        {200, 20, "+20", kDollarSound, false, 60}, {205, 50, "+50", kDollarSound, false, 60},
        {208, 0, nullptr, kFanSound, true, 60},    {213, 0, nullptr, kClockSound, false, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        MoneyGrabbersLayer* game = openEmpty();
        ASSERT_NE(game, nullptr);
        const size_t soundsBefore = effectsPlayedAt(c.sound);
        const size_t dollarSoundsBefore = effectsPlayedAt(kDollarSound);
        place(game, c.draw, game->getWellPosition() + qx::Vec2(0.f, 90.f));
        advance();
        EXPECT_FALSE(game->isPlaying());
        EXPECT_EQ(game->getScore(), c.score);
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(c.score));
        EXPECT_EQ(effectsPlayedAt(c.sound), soundsBefore + 1);
        if (c.label) {
            EXPECT_EQ(flyingLabels(game, c.label), 1u);
        } else {
            EXPECT_EQ(effectsPlayedAt(kDollarSound), dollarSoundsBefore);
        }
        EXPECT_EQ(game->isFanActive(), c.fan);
        EXPECT_EQ(game->getBigFan()->isVisible(), c.fan);
        EXPECT_EQ(game->getTimeLeft(), c.timeLeft);
        // Gone, and a replacement in its place.
        EXPECT_EQ(game->getObjectCount(), 1);
        game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(MoneyGrabbersLayerTest, ObjectLeavingTheAreaIsGoneWithoutReplacement) {
    const struct {
        qx::Vec2 at;
        int left;
    } cases[] = {{{0.5f, 0.5f}, 1}, {{-0.2f, 0.5f}, 0}, {{1.2f, 0.5f}, 0}, {{0.5f, 1.7f}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x);
        MoneyGrabbersLayer* game = openEmpty();
        ASSERT_NE(game, nullptr);
        place(game, 0, qx::Vec2(window.width * c.at.x, window.height * c.at.y));
        advance();
        EXPECT_EQ(game->getObjectCount(), c.left);
        EXPECT_EQ(game->getScore(), 0);
        game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

// Each blower in turn, right then left: one that blows stops without a draw, one at rest starts on a draw
// below 50.
TEST_F(MoneyGrabbersLayerTest, BlowersSwitchEveryTwoSeconds) {
    MoneyGrabbersLayer* game = openEmpty();
    ASSERT_NE(game, nullptr);
    RandomSource::setScriptedSequence({49u, 50u});
    advanceSeconds(2.0);
    EXPECT_TRUE(game->isRightBlowerOn());
    EXPECT_FALSE(game->isLeftBlowerOn());
    RandomSource::setScriptedSequence({99u});
    advanceSeconds(2.0);
    EXPECT_FALSE(game->isRightBlowerOn());
    EXPECT_FALSE(game->isLeftBlowerOn());
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u);
}

// The push (p - P) x (k - d / R x k), R = 0.45 w: nothing at the blower and at its reach, measured by what
// one step does to a body at rest.
TEST_F(MoneyGrabbersLayerTest, BlowerPushGrowsThenFadesWithDistance) {
    MoneyGrabbersLayer* game = openEmpty();
    ASSERT_NE(game, nullptr);
    const float reach = window.width * 0.45f;
    const qx::Vec2 blower(300.f, 100.f);
    const struct {
        float d;
        float force;
    } cases[] = {{0.f, 0.f},
                 {reach * 0.25f, reach * 0.25f * 7.5f},
                 {reach * 0.5f, reach * 0.5f * 5.f},
                 {reach, 0.f},
                 {reach * 1.2f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        b2Body* body = place(game, 0, blower + qx::Vec2(c.d, 0.f));
        game->applyForceFromWell(blower, body, 10.f);
        game->getPhysics()->step(MoneyGrabbersLayer::kStep, 8, 1);
        const float pushed = body->GetLinearVelocity().x * body->GetMass() / MoneyGrabbersLayer::kStep;
        EXPECT_NEAR(pushed, c.force, 0.5f + c.force * 1e-3f);
        game->destroyBody(body);
    }
}

// 90000 / t newtons down, t the distance to the fan in points but at least one: a body right at the fan takes
// a push Box2D can step (90000, more than a step may move it), not an endless one that makes its place NaN.
// Measured as what a step does to a body with the fan blowing, less what it does to the same body in a game
// whose fan rests (the well's blower); the bodies float (no gravity), so the one at the fan stays there.
TEST_F(MoneyGrabbersLayerTest, BigFanPushesEveryBodyDownByItsDistance) {
    const struct {
        float below;
        float force;  // 0: beyond what one step can show
    } cases[] = {{0.f, 0.f}, {10.f, 9000.f}, {25.f, 3600.f}, {50.f, 1800.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        float change[2] = {0.f, 0.f};
        float mass = 0.f;
        for (int fan = 0; fan < 2; ++fan) {
            MoneyGrabbersLayer* game = openEmpty();
            ASSERT_NE(game, nullptr);
            if (fan) {
                place(game, 208, game->getWellPosition());
                advance();
                ASSERT_TRUE(game->isFanActive());
                clearObjects(game);
            }
            b2Body* body = place(game, 0, game->getBigFan()->getPosition() - qx::Vec2(0.f, c.below));
            body->SetGravityScale(0.f);
            advance();
            const float before = body->GetLinearVelocity().y;
            advance();
            change[fan] = (body->GetLinearVelocity().y - before) / MoneyGrabbersLayer::kStep;
            mass = body->GetMass();
            EXPECT_TRUE(std::isfinite(body->GetPosition().y));
            EXPECT_TRUE(std::isfinite(body->GetLinearVelocity().y));
            game->removeFromParentAndCleanup(true);
            opener.game = nullptr;
        }
        const float pushed = -(change[1] - change[0]) * mass;
        if (c.force > 0.f) {
            EXPECT_NEAR(pushed, c.force, c.force * 0.01f);
        } else {
            EXPECT_GT(pushed, 0.f);
        }
    }
}

// A fan caught while the fan blows gives it 2 s again; its sound and its start do not repeat.
TEST_F(MoneyGrabbersLayerTest, FanCaughtWhileBlowingRestartsItsTwoSeconds) {
    MoneyGrabbersLayer* game = openEmpty();
    ASSERT_NE(game, nullptr);
    const size_t soundsBefore = effectsPlayedAt(kFanSound);
    place(game, 208, game->getWellPosition());
    advance();
    EXPECT_FLOAT_EQ(game->getFanTimer(), MoneyGrabbersLayer::kFanTime);
    advanceSeconds(1.5);
    EXPECT_TRUE(game->isFanActive());
    place(game, 208, game->getWellPosition());
    advance();
    EXPECT_FLOAT_EQ(game->getFanTimer(), MoneyGrabbersLayer::kFanTime);
    EXPECT_EQ(effectsPlayedAt(kFanSound), soundsBefore + 1);
    advanceSeconds(1.9);
    EXPECT_TRUE(game->isFanActive());
    advanceSeconds(0.2);
    EXPECT_FALSE(game->isFanActive());
    // The stop animation (eight frames of 0.1 s) runs before the fan hides.
    EXPECT_TRUE(game->getBigFan()->isVisible());
    advanceSeconds(0.9);
    EXPECT_FALSE(game->getBigFan()->isVisible());
}

// The interval from the last accepted tap, on the calendar: under 0.16 s the touch is not claimed and
// nothing is hit; a tap on empty space is accepted and starts the wait again.
TEST_F(MoneyGrabbersLayerTest, TapWithinPointSixteenSecondsOfTheLastIsNotClaimed) {
    const struct {
        double after;
        bool claimed;
    } cases[] = {{0.05, false}, {0.159, false}, {0.16, true}, {0.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        MoneyGrabbersLayer* game = openEmpty();
        ASSERT_NE(game, nullptr);
        pressStart();
        ASSERT_TRUE(game->isPlaying());
        const qx::Vec2 at(300.f, 400.f);
        b2Body* bill = place(game, 0, at);
        moveCalendar(1.0);
        EXPECT_TRUE(touchClaims(game, qx::Vec2(1000.f, 500.f)));
        moveCalendar(c.after);
        EXPECT_EQ(touchClaims(game, at), c.claimed);
        EXPECT_EQ(isSensor(bill), c.claimed);
        game->removeFromParentAndCleanup(true);
        opener.game = nullptr;
    }
}

TEST_F(MoneyGrabbersLayerTest, TappedBillFliesIntoTheWellAndScores) {
    MoneyGrabbersLayer* game = openEmpty();
    ASSERT_NE(game, nullptr);
    // Taps wait for the start button.
    const qx::Vec2 at(300.f, 400.f);
    b2Body* bill = place(game, 205, at);
    moveCalendar(1.0);
    tap(at);
    EXPECT_FALSE(isSensor(bill));
    pressStart();
    moveCalendar(1.0);
    touchBegan(at);
    ASSERT_TRUE(isSensor(bill));
    const qx::Vec2 towards = game->getWellPosition() - at;
    const b2Vec2 v = bill->GetLinearVelocity();
    EXPECT_NEAR(v.Length(), MoneyGrabbersLayer::kTapSpeed, 1e-3);
    EXPECT_NEAR(v.x * towards.y - v.y * towards.x, 0.f, 1e-2f * towards.length());
    touchEnded(at);
    advanceSeconds(0.5);
    EXPECT_EQ(game->getScore(), 50);
}

// Ticks every 0.5 s from the start button: 61 of them, five more for each clock caught (one caught in the
// last half second still counts), then the score, at least 200, goes back on the next frame; the base caps it.
TEST_F(MoneyGrabbersLayerTest, ClockRunsSixtyOneTicksPlusFivePerClockThenHandsBackAtLeastTwoHundred) {
    const struct {
        std::vector<double> clocksAt;
        double end;
        int score;
        double handedBack;
    } cases[] = {
        {{}, 30.5, 0, 200.0},       {{1.0}, 33.0, 150, 200.0}, {{1.0, 2.0}, 35.5, 200, 200.0},
        {{30.2}, 33.0, 201, 201.0}, {{}, 30.5, 9000, 8000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        opener.scores.clear();
        MoneyGrabbersLayer* game = openEmpty();
        ASSERT_NE(game, nullptr);
        advanceSeconds(3.0);
        EXPECT_EQ(game->getTimeLeft(), 60);
        pressStart();
        EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
        double now = 0.0;
        for (double at : c.clocksAt) {
            advanceSeconds(at - now);
            now = at;
            place(game, 213, game->getWellPosition());
        }
        // Nothing else reaches the well.
        advance();
        clearObjects(game);
        game->addToScore(c.score);
        if (c.clocksAt.empty()) {
            advanceSeconds(0.5);
            EXPECT_EQ(game->getTimeLabel()->getString(), "00:29");
            now = 0.5;
        }
        advanceSeconds(c.end - now - 0.1);
        EXPECT_TRUE(opener.scores.empty());
        EXPECT_EQ(game->getTimeLabel()->getString(), "00:00");
        advanceSeconds(0.2);
        EXPECT_EQ(opener.scores, std::vector<double>{c.handedBack});
        EXPECT_EQ(opener.game, nullptr);
    }
}

// As the host's scripted player plays it: opened by its number, the go button found by its tag, a bill by
// its tag and shot into the well, then the clock runs out.
TEST_F(MoneyGrabbersLayerTest, PlaysToItsEndByItsTags) {
    RandomSource::seed(30);
    Bonus* game = BonusFactory::GenerateBonus(5, nullptr);
    ASSERT_NE(dynamic_cast<MoneyGrabbersLayer*>(game), nullptr);
    adopt(game, 21);
    auto* grabbers = static_cast<MoneyGrabbersLayer*>(game);
    EXPECT_EQ(grabbers->getObjectCount(), MoneyGrabbersLayer::kObjectCount);
    // The well shows where it pulls: the package's swirl, its start radius doubled.
    qx::ParticleSystemQuad* well = nullptr;
    for (qx::Node* child : grabbers->getChildren()) {
        if (auto* emitter = dynamic_cast<qx::ParticleSystemQuad*>(child)) well = emitter;
    }
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->getPosition(), grabbers->getWellPosition());
    EXPECT_EQ(well->getEmitterMode(), qx::ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(well->getStartRadius(), 160.f);
    qx::Node* go = host::SceneQuery::findShownNode(scene, MoneyGrabbersLayer::kStartButtonTag, "");
    ASSERT_NE(go, nullptr);
    tap(host::SceneQuery::worldCentre(go));
    ASSERT_TRUE(grabbers->isPlaying());
    EXPECT_EQ(host::SceneQuery::findShownNode(scene, 0, "MoneyGrabbersIntroLayer"), nullptr);
    advanceSeconds(1.0);
    qx::Node* bill = host::SceneQuery::findShownNode(scene, MoneyGrabbersLayer::kBillTag, "");
    ASSERT_NE(bill, nullptr);
    const int before = grabbers->getScore();
    tap(host::SceneQuery::worldCentre(bill));
    advanceSeconds(0.5);
    EXPECT_GT(grabbers->getScore(), before);
    advanceSeconds(32.0);
    ASSERT_EQ(opener.scores.size(), 1u);
    EXPECT_GE(opener.scores[0], 200.0);
}

}  // namespace
