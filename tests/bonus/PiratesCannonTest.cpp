// The pirates' cannon: the ship kinds and how ships enter, the clock and its labels from the go button to the
// start score handed back 3 s after it, aiming and the shot interval, the fire ball's odds, hits only by a ball
// falling out of a ship past its depth line, the one lifeboat and its close-up (clock standing still, never
// after the clock), the fire ball torching the sailing ships when it ends, and the world stepping the frame's
// time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bonus/BonusGameFixture.h"
#include "bonus/FeaturePackage.h"
#include "bonus/arcade/PiratesCannon.h"
#include "bonus/arcade/PiratesCannonIntroLayer.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystem.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/RandomSource.h"

namespace {

using Data = PiratesCannonBodyData;

// Fixture for two ways of playing. Straight after open() the intro is up: the clock stands and no
// ship comes by itself, yet the world steps, so ships and balls made by hand can be tested alone.
// After start() the clock runs, ships sail and touches aim and fire. Scores handed back land in
// opener.scores.
class PiratesCannonTest : public bonustest::BonusGameTest<PiratesCannon> {
protected:
    void SetUp() override {
        BonusGameTest::SetUp();
        bonustest::installMachinePackage(PiratesCannon::kStage);
    }

    // The intro's go button, tapped as a player starts the game.
    void start(PiratesCannon* game) {
        // The assertions here return from this helper alone, not from the calling test. A caller
        // goes on after a failed start, so the first failure reported is the one to read.
        ASSERT_NE(game->getIntroLayer(), nullptr);
        qx::MenuItem* go = game->getIntroLayer()->getStartButton();
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->getTag(), PiratesCannon::kStartButtonTag);
        // The button's position is in its parent's space while a tap is given in world space,
        // hence the conversion.
        tap(go->getParent()->convertToWorldSpace(go->getPosition()));
        ASSERT_TRUE(game->isRunning());
        EXPECT_EQ(game->getIntroLayer(), nullptr);
    }

    // Bodies of one record type, picked from the world's own list; a body without a record is
    // passed over. The result is a snapshot: a body destroyed in a later frame leaves a dangling
    // pointer in it, so the tests ask again after advancing.
    static std::vector<b2Body*> bodies(PiratesCannon* game, int type) {
        std::vector<b2Body*> found;
        for (b2Body* body = game->getPhysics()->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            const Data* record = PiratesCannon::recordOf(body);
            if (record && record->type == type) found.push_back(body);
        }
        return found;
    }
    // Counts ships of kind 5, which the spawner's table does not hold: its draws give kinds 1 to
    // 4. Ships that sail in by themselves therefore cannot disturb the count.
    static int lifeBoats(PiratesCannon* game) {
        int boats = 0;
        for (b2Body* ship : bodies(game, Data::kShip)) boats += PiratesCannon::recordOf(ship)->kind == 5 ? 1 : 0;
        return boats;
    }
    // A ship of kind index type lying still with its picture's middle at x, on the lowest lane.
    static b2Body* shipAt(PiratesCannon* game, float x, int type) {
        // The type is an index from 0, one less than the kind: 0 is ship_1 for 5 points, 2 is
        // ship_3 for 20, 3 is nessie for 35. The ship is made sailing right and stopped below.
        b2Body* ship = game->createShipBodyWithPosition({x, game->getContentSize().height / 2.5f}, {1.f, 0.f}, type);
        if (!ship) return nullptr;
        // The world counts in metres of 32 points, so x is divided. The height stays as the
        // spawner's code set it.
        ship->SetTransform(b2Vec2(x / 32.f, ship->GetPosition().y), 0.f);
        // A kinematic body moves by its velocity alone and gravity does not pull it, so at zero it
        // stays where it was put.
        ship->SetLinearVelocity(b2Vec2(0.f, 0.f));
        // The picture is moved by hand as well, so that body and picture agree before the next
        // frame runs.
        PiratesCannon::recordOf(ship)->sprite->setPositionX(x);
        return ship;
    }
    bool played(const std::string& name) const {
        for (const qx::AudioEvent& event : audioRecord()) {
            // Compares the end of the path, so a name may be given with or without its folders.
            // The length is checked first: the sizes are unsigned, and a path shorter than the
            // name would wrap the subtraction round to a huge offset, at which compare throws.
            if (event.path.size() >= name.size() &&
                event.path.compare(event.path.size() - name.size(), name.size(), name) == 0)
                return true;
        }
        return false;
    }
};

TEST_F(PiratesCannonTest, ShipKindsByTheirDraw) {
    // The draws are both ends of each band: 0 to 10, 11 to 30, 31 to 60 and 61 to 99. The dearer
    // the ship, the narrower its band and the faster it sails: 11 draws give the 35 points, 39
    // give the 5.
    const struct {
        int draw;
        int kind;
        const char* image;
        int points;
        float speed;
    } rows[] = {
        {0, 4, "nessie", 35, 10.8f}, {10, 4, "nessie", 35, 10.8f}, {11, 3, "ship_3", 20, 7.2f},
        {30, 3, "ship_3", 20, 7.2f}, {31, 2, "ship_2", 10, 6.0f},  {60, 2, "ship_2", 10, 6.0f},
        {61, 1, "ship_1", 5, 4.8f},  {99, 1, "ship_1", 5, 4.8f},
    };
    PiratesCannon* game = open();
    ASSERT_NE(game, nullptr);
    for (const auto& row : rows) {
        const PiratesCannon::ShipKind& kind = PiratesCannon::kindForDraw(row.draw);
        EXPECT_EQ(kind.kind, row.kind) << row.draw;
        EXPECT_STREQ(kind.image, row.image) << row.draw;
        EXPECT_EQ(kind.points, row.points) << row.draw;
        EXPECT_FLOAT_EQ(kind.speed, row.speed) << row.draw;
        // The same draw again through the random source, which shows that the choice takes one
        // number and looks it up in the same table.
        RandomSource::setScriptedSequence({static_cast<uint32_t>(row.draw)});
        EXPECT_EQ(game->generateBiasedChoice().kind, row.kind) << row.draw;
    }
}

// Under the intro no ship comes by itself: these are the spawner's own.
TEST_F(PiratesCannonTest, ShipsEnterJustOutsideAnEdgeOnTheirLaneUnlessABallIsThere) {
    // A ship takes three draws in this order: its kind, its lane in points above the lowest one,
    // and its side. So 99, 7, 1 is a ship_1 on lane 7 from the left, and 0, 29, 4 is a nessie on
    // lane 29 from the right.
    const struct {
        std::vector<uint32_t> draws;
        int kind;
        float lane;
        bool fromLeft;
    } rows[] = {
        {{99u, 7u, 1u}, 1, 7.f, true},
        {{0u, 29u, 4u}, 4, 29.f, false},
    };
    for (const auto& row : rows) {
        PiratesCannon* game = open();
        ASSERT_NE(game, nullptr);
        const qx::Size window = game->getContentSize();
        RandomSource::setScriptedSequence(row.draws);
        game->createRandomShip();
        const std::vector<b2Body*> ships = bodies(game, Data::kShip);
        ASSERT_EQ(ships.size(), 1u) << row.kind;
        const Data* ship = PiratesCannon::recordOf(ships[0]);
        const float width = ship->sprite->getContentSize().width;
        EXPECT_EQ(ship->kind, row.kind);
        EXPECT_EQ(ship->state, Data::kSailing);
        EXPECT_FLOAT_EQ(ship->depth, window.height / 2.5f + row.lane);
        // Half a picture beyond the edge puts the ship just out of sight: from the left its middle
        // is at -width / 2, so its right side touches 0.
        EXPECT_FLOAT_EQ(ship->sprite->getPositionX(), row.fromLeft ? -width / 2.f : window.width + width / 2.f);
        EXPECT_FLOAT_EQ(ship->sprite->getScaleX(), row.fromLeft ? 1.f : -1.f) << "ships sailing left are mirrored";
        EXPECT_FLOAT_EQ(ships[0]->GetLinearVelocity().x,
                        (row.fromLeft ? 1.f : -1.f) * PiratesCannon::kindForDraw(static_cast<int>(row.draws[0])).speed);
        EXPECT_EQ(ships[0]->GetType(), b2_kinematicBody);

        // A ball's picture where the next ship would enter: none enters.
        b2Body* ball = game->shootCannonBall();
        // No frame has run since the first ship entered, so its body still marks the entry point.
        // The same draws, replayed below, would bring the second ship in right there.
        ball->SetTransform(ships[0]->GetPosition(), 0.f);
        advance();
        RandomSource::setScriptedSequence(row.draws);
        game->createRandomShip();
        EXPECT_EQ(bodies(game, Data::kShip).size(), 1u);
        opener.removeGame();
    }
}

TEST_F(PiratesCannonTest, WithoutAHitTheStartScoreGoesBack3SecondsAfterTheClock) {
    PiratesCannon* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getTimeLabel()->getString(), "00:30");
    EXPECT_EQ(game->getScoreLabel()->getString(), "10");
    // Kept to show that the tap at x 100 under the intro does not aim.
    const float cannonX = game->getCannon()->getPositionX();
    advanceSeconds(5.0);
    EXPECT_EQ(game->getHalfSecondsLeft(), PiratesCannon::kStartHalfSeconds) << "the clock waits for the go button";
    EXPECT_TRUE(bodies(game, Data::kShip).empty()) << "no ship sails behind the intro";
    tap({100.f, 100.f});
    EXPECT_FLOAT_EQ(game->getCannon()->getPositionX(), cannonX) << "a touch on the intro";

    RandomSource::setScriptedSequence({1u});
    start(game);
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled()) << "the intro leaving is no close";
    // Seconds since the go button. The clock steps by half seconds and the label rounds down:
    // after 0.6 s one step has gone, 29.5 s are left and 00:29 shows. At 29.6 s half a second is
    // left, so 00:00 shows while the game still runs.
    const struct {
        double after;
        const char* label;
    } ticks[] = {{0.6, "00:29"}, {19.6, "00:10"}, {20.6, "00:09"}, {29.6, "00:00"}};
    double elapsed = 0.0;
    for (const auto& tick : ticks) {
        // The rows hold absolute times, so the time already spent is taken off before advancing.
        advanceSeconds(tick.after - elapsed);
        elapsed = tick.after;
        EXPECT_EQ(game->getTimeLabel()->getString(), tick.label) << tick.after;
        EXPECT_TRUE(game->isRunning()) << tick.after;
    }
    EXPECT_FALSE(bodies(game, Data::kShip).empty()) << "ships sail during play";
    advanceSeconds(30.6 - elapsed);
    EXPECT_FALSE(game->isRunning()) << "the clock is out after 61 steps";
    tap({200.f, 100.f});
    EXPECT_NE(game->getCannon()->getPositionX(), 200.f) << "nor after the clock";
    EXPECT_TRUE(bodies(game, Data::kCannonBall).empty());
    // The 61st half-second step comes at 30.5 s and the score 3 s later, at 33.5 s. The checks
    // stand on either side of that, at 33.4 s and 33.6 s.
    advanceSeconds(33.4 - 30.6);
    EXPECT_TRUE(opener.scores.empty());
    advanceSeconds(0.2);
    EXPECT_EQ(opener.scores, std::vector<double>({10.0}));
    EXPECT_TRUE(played("bonus_background_music_pirateslegends.mp3"));
}

TEST_F(PiratesCannonTest, ATouchAimsAndItsLiftFiresNotTwiceWithinAQuarterSecond) {
    // The gap runs from the first lift to the second tap. The limit of 0.25 s lies between the
    // second row and the third.
    const struct {
        double gap;
        size_t balls;
    } rows[] = {{0.1, 1u}, {0.2, 1u}, {0.3, 2u}};
    for (const auto& row : rows) {
        PiratesCannon* game = open();
        ASSERT_NE(game, nullptr);
        RandomSource::setScriptedSequence({1u});
        start(game);
        touchBegan({300.f, 200.f});
        touchMoved({420.f, 300.f});
        EXPECT_FLOAT_EQ(game->getCannon()->getPositionX(), 420.f) << "a drag moves the cannon";
        touchEnded({420.f, 300.f});
        advance();
        const std::vector<b2Body*> first = bodies(game, Data::kCannonBall);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_NEAR(first[0]->GetPosition().x * 32.f, 420.f, 0.01f) << "fired from where the finger lifted";
        // A sensor reports its contacts without being pushed by them, so a ball can fly through a
        // ship and still be noticed.
        EXPECT_TRUE(first[0]->GetFixtureList()->IsSensor());
        // One frame has already passed since the lift, so it is taken off to keep the gap exact.
        advanceSeconds(row.gap - 1.0 / 60.0);
        tap({700.f, 200.f});
        EXPECT_EQ(bodies(game, Data::kCannonBall).size(), row.balls) << row.gap;
        opener.removeGame();
    }
}

// A shot draws its angle, its spin and the spin's sign, then one in 30 loads a fire ball for the next shot.
TEST_F(PiratesCannonTest, OneShotInThirtyLoadsAFireBallForTheNext) {
    // The draw loads a fire ball when it divides by 30, so 0 and 30 do, while their neighbours 1
    // and 29 do not.
    const struct {
        uint32_t draw;
        bool loaded;
    } rows[] = {{0u, true}, {30u, true}, {1u, false}, {29u, false}};
    for (const auto& row : rows) {
        PiratesCannon* game = open();
        ASSERT_NE(game, nullptr);
        start(game);
        // Set right before the tap, after the game has started, so that the shot is the next to
        // draw. Angle and spin come in hundredths: 314 is 3.14 radians, 200 is 2 radians a second,
        // and the 1 makes that spin negative.
        RandomSource::setScriptedSequence({314u, 200u, 1u, row.draw});
        tap({500.f, 200.f});
        ASSERT_EQ(bodies(game, Data::kCannonBall).size(), 1u);
        b2Body* ball = bodies(game, Data::kCannonBall)[0];
        // One frame has turned it since.
        EXPECT_NEAR(ball->GetAngle(), 3.14f - 2.f / 60.f, 1e-4f);
        EXPECT_NEAR(ball->GetAngularVelocity(), -2.f, 1e-4f);
        EXPECT_EQ(game->isFireBallLoaded(), row.loaded) << row.draw;
        // Longer than the quarter second between shots; otherwise the second tap would fire
        // nothing and the row would prove nothing about loading.
        advanceSeconds(0.3);
        RandomSource::setScriptedSequence({314u, 200u, 1u, 1u});
        tap({500.f, 200.f});
        // The second shot's own last draw is 1, which loads nothing. A fire ball here can come
        // only from the first shot, and firing it must clear the flag in every row.
        EXPECT_EQ(bodies(game, Data::kFireBall).size(), row.loaded ? 1u : 0u) << row.draw;
        EXPECT_FALSE(game->isFireBallLoaded()) << row.draw;
        // The script still offers a spin of 200, but a fire ball flies without one.
        for (b2Body* fire : bodies(game, Data::kFireBall)) EXPECT_FLOAT_EQ(fire->GetAngularVelocity(), 0.f);
        opener.removeGame();
    }
}

// Under the intro (no ships of its own): a still ship over the cannon, a ball fired straight up through it.
TEST_F(PiratesCannonTest, ABallScoresOnlyFallingOutOfAShipPastItsDepthLine) {
    // A game starts at 10 points and the ship of index 0 is worth 5, so a hit leaves 15 and a miss
    // 10.
    const struct {
        const char* what;
        bool shipLeavesAtTheTop;
        float depthLine;  // 0: the ship's own
        int score;
    } rows[] = {
        {"falls out of the ship", false, 0.f, 15},
        {"passes the ship on its way up only", true, 0.f, 10},
        {"never flies as deep as the ship lies", false, 5000.f, 10},
    };
    for (const auto& row : rows) {
        PiratesCannon* game = open();
        ASSERT_NE(game, nullptr);
        b2Body* ship = shipAt(game, game->getCannon()->getPositionX(), 0);
        ASSERT_NE(ship, nullptr);
        // At 15 m/s up and 10 m/s² down a ball climbs 11.25 m, or 360 points, above its start. A
        // depth line at 5000 is therefore out of its reach, though it still falls through the
        // ship.
        if (row.depthLine > 0.f) PiratesCannon::recordOf(ship)->depth = row.depthLine;
        b2Body* ball = game->shootCannonBall();
        ASSERT_NE(ball, nullptr);
        // The ball is at its top after 15 / 10 = 1.5 s. It has gone through the ship once by now,
        // upwards, and that must not count.
        advanceSeconds(1.5);
        EXPECT_EQ(PiratesCannon::recordOf(ship)->state, Data::kSailing) << row.what;
        // Moves the ship 400 points aside while the ball is at its top, so the ball falls back
        // through empty air.
        if (row.shipLeavesAtTheTop) ship->SetTransform(ship->GetPosition() + b2Vec2(400.f / 32.f, 0.f), 0.f);
        advanceSeconds(1.5);
        EXPECT_EQ(game->getScore(), row.score) << row.what;
        EXPECT_EQ(game->getScoreLabel()->getString(), std::to_string(row.score)) << row.what;
        EXPECT_EQ(PiratesCannon::recordOf(ship)->state, row.score > 10 ? Data::kBurning : Data::kSailing) << row.what;
        bool popUp = false;
        bool splash = false;
        for (qx::Node* child : game->getChildren()) {
            auto* label = dynamic_cast<qx::LabelBMFont*>(child);
            popUp = popUp || (label && label->getString() == "+5" && label->getColor() == qx::Color3B(255, 255, 0));
            // Looks at the game's direct children only, so particles hung on a ship or another
            // node would not be taken for a splash.
            splash = splash || dynamic_cast<qx::ParticleSystem*>(child) != nullptr;
        }
        EXPECT_EQ(popUp, row.score > 10) << row.what << ": the yellow points over the ship";
        EXPECT_EQ(splash, row.score == 10) << row.what << ": a ball that misses lands in the sea past 860";
        EXPECT_TRUE(bodies(game, Data::kCannonBall).empty()) << row.what << ": spent, or splashed beyond 860";
        opener.removeGame();
    }
}

// How a player (and the host) aims: a ball falls back through the ships' lane 2 to 2.8 s after the shot, so
// it is fired ahead of a sailing ship by about 2.4 s of the ship's speed. Under the intro, on the top lane.
TEST_F(PiratesCannonTest, ABallFiredAheadOfASailingShipByItsSpeedHitsIt) {
    for (int type = 0; type < 4; ++type) {
        PiratesCannon* game = open();
        ASSERT_NE(game, nullptr);
        const PiratesCannon::ShipKind& kind = PiratesCannon::shipKinds()[static_cast<size_t>(type)];
        const float aim = 1000.f;
        game->updateCannonPositionWithLocation({aim, 0.f});
        b2Body* ship =
            game->createShipBodyWithPosition({0.f, game->getContentSize().height / 2.5f + 29.f}, {1.f, 0.f}, type);
        ASSERT_NE(ship, nullptr);
        // The lead in points: ship_1 at 4.8 m/s needs 4.8 x 32 x 2.4 = 369, nessie at 10.8 m/s
        // needs 829. Both are less than the 1000 of the aim, so the ship, starting at x 0, has not
        // yet passed the firing point when the wait begins.
        const float lead = kind.speed * 32.f * 2.4f;
        while (ship->GetPosition().x * 32.f < aim - lead) advance();
        game->shootCannonBall();
        advanceSeconds(3.0);
        EXPECT_EQ(game->getScore(), 10 + kind.points) << kind.image;
        opener.removeGame();
    }
}

TEST_F(PiratesCannonTest, TheFirstShip3HitLaunchesTheOnlyLifeboatWithAStillCloseUpNearTheMiddle) {
    const struct {
        float x;  // 0: the middle
        bool closeUp;
    } rows[] = {{0.f, true}, {80.f, false}};
    for (const auto& row : rows) {
        PiratesCannon* game = open();
        ASSERT_NE(game, nullptr);
        RandomSource::setScriptedSequence({50u, 0u, 0u});
        start(game);
        const float x = row.x > 0.f ? row.x : game->getContentSize().width / 2.f;
        b2Body* first = shipAt(game, x, 2);
        ASSERT_NE(first, nullptr);
        // Marks the hit by hand in place of a ball; the next frame finds the state, pays the
        // points and launches the lifeboat. This keeps the test free of flight times.
        PiratesCannon::recordOf(first)->state = Data::kHit;
        const int clock = game->getHalfSecondsLeft();
        advance();
        EXPECT_TRUE(game->isLifeBoatLaunched());
        EXPECT_EQ(lifeBoats(game), 1) << row.x;
        EXPECT_EQ(game->getScore(), 30);
        EXPECT_EQ(game->isZooming(), row.closeUp) << row.x;
        // During the close-up the game counts as not running although its clock is not out, so
        // isRunning alone does not tell that a game has ended.
        EXPECT_EQ(game->isRunning(), !row.closeUp) << row.x;
        if (row.closeUp) {
            ASSERT_NE(game->getScope(), nullptr);
            // The scope hangs on the scene beside the game, so the game's own scaling does not
            // reach it. It also does not go away with the game's children: the game has to remove
            // it itself.
            EXPECT_EQ(game->getScope()->getParent(), scene);
            EXPECT_EQ(game->getScope()->getZOrder(), 1001);
            // The close-up lasts 7 s: it is still on at 6.9 s and over at 7.1 s.
            advanceSeconds(6.9);
            EXPECT_TRUE(game->isZooming());
            EXPECT_EQ(game->getHalfSecondsLeft(), clock) << "the clock stands still";
            advanceSeconds(0.2);
            EXPECT_FALSE(game->isZooming());
            EXPECT_TRUE(game->isRunning());
            EXPECT_EQ(game->getScope(), nullptr);
            EXPECT_FLOAT_EQ(game->getScale(), 1.f);
            EXPECT_FLOAT_EQ(game->getPositionX(), 0.f);
            EXPECT_FLOAT_EQ(game->getPositionY(), 0.f);
        }
        // More than one half-second step, so the clock must have moved on, whether or not it stood
        // still before.
        advanceSeconds(0.6);
        EXPECT_LT(game->getHalfSecondsLeft(), clock);

        b2Body* second = shipAt(game, x, 2);
        ASSERT_NE(second, nullptr);
        PiratesCannon::recordOf(second)->state = Data::kHit;
        advance();
        EXPECT_EQ(lifeBoats(game), 1) << "a later ship_3 hit launches none";
        // 30 plus the second ship_3's 20; launching the lifeboat paid nothing by itself.
        EXPECT_EQ(game->getScore(), 50);
        EXPECT_FALSE(game->isZooming()) << "the close-up comes once";

        for (b2Body* boat : bodies(game, Data::kShip)) {
            if (PiratesCannon::recordOf(boat)->kind == 5) PiratesCannon::recordOf(boat)->state = Data::kHit;
        }
        advance();
        EXPECT_EQ(game->getScore(), 110) << "the lifeboat's 60";
        EXPECT_TRUE(played("Sound/BonusBubbles/gem_bonus.mp3"));
        opener.removeGame();
    }
}

TEST_F(PiratesCannonTest, AfterTheClockAShip3HitStillScoresButShowsNoCloseUp) {
    PiratesCannon* game = open();
    ASSERT_NE(game, nullptr);
    RandomSource::setScriptedSequence({50u, 0u, 0u});
    start(game);
    // Past the clock's end at 30.5 s but before the score goes back at 33.5 s, the stretch in
    // which balls still in the air can land.
    advanceSeconds(31.0);
    ASSERT_FALSE(game->isRunning());
    b2Body* ship = shipAt(game, game->getContentSize().width / 2.f, 2);
    ASSERT_NE(ship, nullptr);
    PiratesCannon::recordOf(ship)->state = Data::kHit;
    advance();
    EXPECT_EQ(lifeBoats(game), 1);
    EXPECT_FALSE(game->isZooming());
    EXPECT_EQ(game->getScope(), nullptr);
    EXPECT_FALSE(game->isRunning()) << "the clock stays out";
    // About 33.6 s after the go button. The score is read when it is handed back, not when the
    // clock runs out, so the late 20 points are in it: 10 + 20 = 30.
    advanceSeconds(2.6);
    EXPECT_EQ(opener.scores, std::vector<double>({30.0})) << "on time, with the points that landed late";
}

TEST_F(PiratesCannonTest, AGameLeavingDuringTheCloseUpTakesItsScopeAlong) {
    PiratesCannon* game = open();
    ASSERT_NE(game, nullptr);
    RandomSource::setScriptedSequence({50u, 0u, 0u});
    start(game);
    b2Body* ship = shipAt(game, game->getContentSize().width / 2.f, 2);
    ASSERT_NE(ship, nullptr);
    PiratesCannon::recordOf(ship)->state = Data::kHit;
    advance();
    ASSERT_TRUE(game->isZooming());
    // Well inside the 7 s, so the scope is still up when the game is taken away.
    advanceSeconds(2.0);
    opener.removeGame();
    for (qx::Node* child : scene->getChildren()) EXPECT_NE(child->getZOrder(), 1001) << "no scope over the machine";
    // Outlasts the 5 s left of the close-up and the 3 s before a score, so a callback surviving
    // the game would show itself here.
    advanceSeconds(8.0);
    EXPECT_TRUE(opener.scores.empty());
}

// Under the intro: a fire ball through a ship over the cannon, a second ship aside, a third already burning.
TEST_F(PiratesCannonTest, AFireBallScoresNothingByContactAndTorchesTheSailingShipsAtItsEnd) {
    PiratesCannon* game = open();
    ASSERT_NE(game, nullptr);
    b2Body* over = shipAt(game, game->getCannon()->getPositionX(), 0);
    b2Body* aside = shipAt(game, 200.f, 1);
    b2Body* burning = shipAt(game, 900.f, 3);
    ASSERT_TRUE(over && aside && burning);
    b2Body* fire = game->shootFireBall();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(PiratesCannon::recordOf(fire)->type, Data::kFireBall);
    advanceSeconds(1.5);
    // Torched at 1.5 s and not at the start, because a torched ship sinks after 2 s: this one must
    // still be burning when the fire ball ends at about 3 s. It pays its 35 at once, making 45.
    game->torchShip(burning);
    EXPECT_EQ(game->getScore(), 45);
    advanceSeconds(1.4);
    EXPECT_EQ(bodies(game, Data::kFireBall).size(), 1u) << "still flying";
    EXPECT_EQ(PiratesCannon::recordOf(over)->state, Data::kSailing) << "passed through without a hit";
    EXPECT_EQ(game->getScore(), 45);
    advanceSeconds(0.2);
    EXPECT_TRUE(bodies(game, Data::kFireBall).empty());
    EXPECT_EQ(game->getScore(), 60) << "5 and 10 for the sailing ships, the burning one not again";
    EXPECT_EQ(PiratesCannon::recordOf(over)->state, Data::kBurning);
    EXPECT_EQ(PiratesCannon::recordOf(aside)->state, Data::kBurning);
    EXPECT_TRUE(played("bomb_explosion_pirateslegends.mp3"));
    // Counted from the second check at 3.1 s, so the two ships torched last have had their full 2
    // s.
    advanceSeconds(2.1);
    EXPECT_TRUE(bodies(game, Data::kShip).empty()) << "sunk 2 s after torching";
}

// A ball's flight follows the frame's time, whatever the frames: 15 m/s up, 10 m/s² down.
TEST_F(PiratesCannonTest, TheWorldStepsTheFramesTime) {
    for (const float frame : {1.f / 60.f, 1.f / 30.f, 1.f / 20.f}) {
        PiratesCannon* game = open();
        ASSERT_NE(game, nullptr);
        b2Body* ball = game->shootCannonBall();
        advanceSeconds(1.0, frame);
        // One second leaves 15 - 10 = 5 m/s at every frame length. A fixed step of 1/60 s per
        // frame would leave 10 m/s at 30 frames a second. The speed is compared and not the
        // height, because the height reached in steps differs slightly with their length.
        EXPECT_NEAR(ball->GetLinearVelocity().y, 5.f, 1e-3f) << frame;
        opener.removeGame();
    }
}

}  // namespace
