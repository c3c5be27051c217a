// The physics helper of the bonus games: a contact disabled in BeginContact stays off for the whole step,
// the time-of-impact pass included; the body walk skips bodies destroyed during it (nested walks too) and
// bodies made during it; a record outlives its body's last EndContact; sprites follow bodies at 32 points a
// metre, turned the engine's way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "bonus/common/BonusPhysics.h"
#include "nodes/Node.h"
#include "sprites/Sprite.h"
#include "support/GameTest.h"

namespace {

class BonusPhysicsTest : public qxtest::GameTest {};

// Disables every contact with a body whose record is hit, in BeginContact only, and notes every contact
// Box2D solved (PostSolve is heard for solved contacts alone).
class HitPegListener : public b2ContactListener {
public:
    static bool isHit(b2Fixture* fixture) {
        auto* data = BonusPhysics::userDataOf<bodyUserData>(fixture->GetBody());
        return data && data->hit == 1;
    }
    void BeginContact(b2Contact* contact) override {
        if (isHit(contact->GetFixtureA()) || isHit(contact->GetFixtureB())) contact->SetEnabled(false);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override {
        if (isHit(contact->GetFixtureA()) || isHit(contact->GetFixtureB())) ++solvedWithHitBody;
    }
    void EndContact(b2Contact* contact) override {
        // Reads the records: a record freed before its body's last contact ends is a use after free.
        for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
            if (auto* data = BonusPhysics::userDataOf<bodyUserData>(fixture->GetBody()))
                endedValues.push_back(data->value);
        }
    }
    int solvedWithHitBody = 0;
    std::vector<int> endedValues;
};

b2Body* addBox(BonusPhysics& physics, b2BodyType type, b2Vec2 centre, float halfWidth, float halfHeight) {
    b2BodyDef def;
    def.type = type;
    def.position = centre;
    b2Body* body = physics.createBody(def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    body->CreateFixture(&box, 1.f);
    return body;
}

b2Body* addBall(BonusPhysics& physics, b2Vec2 centre, b2Vec2 velocity) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = centre;
    def.linearVelocity = velocity;
    b2Body* body = physics.createBody(def);
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    body->CreateFixture(&circle, 0.5f);
    return body;
}

// The ball starts inside a spent peg (its contact disabled in BeginContact at the step's start) and reaches
// a wall within the same step: the wall's time-of-impact pass updates the ball's contacts again, which in
// Box2D alone switches the peg's contact back on and solves it.
TEST_F(BonusPhysicsTest, ContactDisabledInBeginContactStaysOffThroughTheTimeOfImpactPass) {
    BonusPhysics physics(b2Vec2(0.f, 0.f));
    HitPegListener listener;
    physics.setContactListener(&listener);
    b2Body* peg = addBox(physics, b2_staticBody, b2Vec2(0.f, 0.f), 1.2f, 1.2f);
    physics.attachUserData(peg, bodyUserData{1, 1, nullptr, 0});
    addBox(physics, b2_staticBody, b2Vec2(1.55f, 0.f), 0.05f, 1.f);
    b2Body* ball = addBall(physics, b2Vec2(0.5f, 0.f), b2Vec2(60.f, 0.f));
    physics.attachUserData(ball, bodyUserData{0, 0, nullptr, 0});

    physics.step(1.f / 60.f, 8, 2);
    EXPECT_EQ(listener.solvedWithHitBody, 0);
    // The wall stopped the ball: the pass did run.
    EXPECT_LT(ball->GetPosition().x, 1.5f);
}

struct WalkCase {
    const char* name;
    std::vector<int> destroyWhenVisiting0;  // indexes of the five bodies destroyed while body 0 is visited
    bool createWhenVisiting0;
    bool nestedWalkDestroys4;  // a walk inside the visit of body 1 destroys body 4
    std::set<int> expectVisited;
};

TEST_F(BonusPhysicsTest, WalkSkipsBodiesDestroyedOrMadeDuringIt) {
    const std::vector<WalkCase> cases = {
        {"nothing changes", {}, false, false, {0, 1, 2, 3, 4}},
        {"the current body", {0}, false, false, {0, 1, 2, 3, 4}},
        {"the next body", {1}, false, false, {0, 2, 3, 4}},
        {"a peg field cleared", {0, 1, 2, 3, 4}, false, false, {0}},
        {"destroyed and remade at the freed place", {2}, true, false, {0, 1, 3, 4}},
        {"a nested walk", {}, false, true, {0, 1, 2, 3}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        BonusPhysics physics(b2Vec2(0.f, -10.f));
        // Box2D lists the newest body first: made from 4 down, the walk meets 0 first.
        std::vector<b2Body*> bodies(5);
        for (int i = 4; i >= 0; --i) {
            bodies[i] = addBox(physics, b2_staticBody, b2Vec2(3.f * i, 0.f), 1.f, 1.f);
            physics.attachUserData(bodies[i], bodyUserData{1, 0, nullptr, i});
        }
        std::set<int> visited;
        bool nestedDone = false;
        physics.forEachBody([&](b2Body* body) {
            const int index = BonusPhysics::userDataOf<bodyUserData>(body)->value;
            visited.insert(index);
            if (index == 0) {
                for (int victim : c.destroyWhenVisiting0) physics.destroyBody(bodies[victim]);
                if (c.createWhenVisiting0) {
                    for (int i = 0; i < 3; ++i) {
                        b2Body* made = addBox(physics, b2_staticBody, b2Vec2(0.f, 5.f), 1.f, 1.f);
                        physics.attachUserData(made, bodyUserData{1, 0, nullptr, 100 + i});
                    }
                }
            }
            if (index == 1 && c.nestedWalkDestroys4 && !nestedDone) {
                nestedDone = true;
                physics.forEachBody([&](b2Body* inner) {
                    if (BonusPhysics::userDataOf<bodyUserData>(inner)->value == 4) physics.destroyBody(inner);
                });
            }
        });
        EXPECT_EQ(visited, c.expectVisited);
        // The next walk sees what was made.
        int next = 0;
        physics.forEachBody([&](b2Body*) { ++next; });
        EXPECT_EQ(next, physics.getBodyCount());
    }
}

TEST_F(BonusPhysicsTest, RecordOutlivesTheLastContactOfItsBody) {
    BonusPhysics physics(b2Vec2(0.f, 0.f));
    HitPegListener listener;
    physics.setContactListener(&listener);
    b2Body* peg = addBox(physics, b2_staticBody, b2Vec2(0.f, 0.f), 1.f, 1.f);
    physics.attachUserData(peg, bodyUserData{1, 0, nullptr, 7});
    b2Body* ball = addBall(physics, b2Vec2(0.5f, 0.f), b2Vec2(0.f, 0.f));
    physics.attachUserData(ball, bodyUserData{0, 0, nullptr, 9});
    physics.step(1.f / 60.f, 8, 2);
    physics.forEachBody([&](b2Body* body) {
        if (body == ball) physics.destroyBody(body);
    });
    std::sort(listener.endedValues.begin(), listener.endedValues.end());
    EXPECT_EQ(listener.endedValues, (std::vector<int>{7, 9}));
    EXPECT_EQ(physics.getBodyCount(), 1);
}

// A sensor ball through a kinematic ship (the cannon games' hits): its contact begins and ends as it passes,
// and one the listener disables as it begins is still off when that step is over.
TEST_F(BonusPhysicsTest, SensorReportsItsContactsAndOneDisabledAsItBeginsStaysOffForTheStep) {
    class Counting : public b2ContactListener {
    public:
        void BeginContact(b2Contact* contact) override {
            ++begun;
            contact->SetEnabled(false);
        }
        void EndContact(b2Contact*) override { ++ended; }
        int begun = 0;
        int ended = 0;
    };
    BonusPhysics physics(b2Vec2(0.f, -10.f));
    physics.getWorld()->SetContinuousPhysics(true);
    Counting listener;
    physics.setContactListener(&listener);
    b2BodyDef shipDef;
    shipDef.type = b2_kinematicBody;
    shipDef.position = b2Vec2(0.f, 3.f);
    b2Body* ship = physics.createBody(shipDef);
    b2CircleShape hull;
    hull.m_radius = 1.f;
    ship->CreateFixture(&hull, 1.f);
    b2Body* ball = addBall(physics, b2Vec2(0.f, 0.f), b2Vec2(0.f, 15.f));
    ball->GetFixtureList()->SetSensor(true);

    bool checkedOff = false;
    for (int frame = 0; frame < 60 && listener.ended == 0; ++frame) {
        const int before = listener.begun;
        physics.step(1.f / 60.f, 1, 1);
        if (listener.begun > before) {
            ASSERT_NE(physics.getWorld()->GetContactList(), nullptr);
            EXPECT_FALSE(physics.getWorld()->GetContactList()->IsEnabled());
            EXPECT_TRUE(physics.getWorld()->GetContactList()->IsTouching());
            checkedOff = true;
        }
    }
    EXPECT_TRUE(checkedOff);
    EXPECT_EQ(listener.begun, 1);
    EXPECT_EQ(listener.ended, 1);
    EXPECT_GT(ball->GetPosition().y, 4.f) << "no collision response: it flew on through";
}

TEST_F(BonusPhysicsTest, CircleIsSizedInPointsWithItsSurfaceAndTheDefaultFilter) {
    struct Case {
        const char* name;
        float radiusPoints, density, friction, restitution;
        bool sensor;
    };
    const Case cases[] = {{"a solid coin", 16.f, 1.f, 0.f, 0.5f, false}, {"a sensor", 48.f, 10.f, 0.2f, 0.f, true}};
    BonusPhysics physics(b2Vec2(0.f, -10.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = physics.createBody(def);
        BonusPhysics::addCircle(body, c.radiusPoints, c.density, c.friction, c.restitution, c.sensor);
        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetNext(), nullptr);
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, c.radiusPoints / 32.f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), c.density);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), c.friction);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), c.restitution);
        EXPECT_EQ(fixture->IsSensor(), c.sensor);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    }
}

TEST_F(BonusPhysicsTest, NodeFollowsItsBodyAtThirtyTwoPointsAMetreTurnedClockwise) {
    BonusPhysics physics(b2Vec2(0.f, 0.f));
    b2BodyDef def;
    def.position = b2Vec2(1.5f, 2.f);
    def.angle = static_cast<float>(M_PI / 2);
    b2Body* body = physics.createBody(def);
    qx::Node* node = qx::Node::create();
    BonusPhysics::syncNode(node, body);
    EXPECT_FLOAT_EQ(node->getPosition().x, 48.f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 64.f);
    EXPECT_NEAR(node->getRotation(), -90.f, 1e-3);
}

// A spent body leaves with its picture, inside a walk too; a body without a record just goes.
TEST_F(BonusPhysicsTest, BodyAndSpriteLeaveTogether) {
    BonusPhysics physics(b2Vec2(0.f, 0.f));
    qx::Node* parent = qx::Node::create();
    qx::Sprite* picture = qx::Sprite::create();
    parent->addChild(picture);
    b2Body* spent = addBall(physics, b2Vec2(0.f, 0.f), b2Vec2(0.f, 0.f));
    physics.attachUserData(spent, bodyUserData{0, 1, picture, 0});
    addBall(physics, b2Vec2(5.f, 0.f), b2Vec2(0.f, 0.f));
    physics.forEachBody([&](b2Body* body) { physics.destroyBodyAndSprite(body); });
    EXPECT_EQ(physics.getBodyCount(), 0);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    physics.destroyBodyAndSprite(nullptr);
}

}  // namespace
