#pragma once
// The Box2D side the physics bonus games share: one world each, at 32 points a metre, sprites drawn where
// their bodies are (the engine turns clockwise in degrees, Box2D counter-clockwise in radians), the records
// hung on bodies, and two rules Box2D does not keep by itself:
//
// - A contact the game's listener disables in BeginContact stays off for the rest of that step. Box2D
//   re-enables a contact every time it updates it, and with continuous collision it updates contacts again
//   inside the same step (the time-of-impact pass), where a contact disabled in BeginContact would be solved
//   after all: a ball would bounce off a peg that is already hit.
// - The body walk (forEachBody) visits the bodies that exist when it starts, in the world's order, taking the
//   next body before handing over the current one; a body destroyed through destroyBody while a walk runs
//   (the current one, or any other: a landing that clears the peg field) is not visited, and bodies made
//   during the walk wait for the next walk. Walks may nest (a bomb's blast inside a tap's walk).
//
// The records: attachUserData stores a game's record on a body (b2BodyUserData::pointer); the helper owns it
// until the body is destroyed through destroyBody, or the helper goes. Destroy bodies only through
// destroyBody: it frees the record after Box2D has reported the body's last contacts (EndContact may still
// read it).

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Types.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

// The record of the ball and vault games' bodies: what the body is (kind), whether it is spent (hit), its
// picture (owned by the scene graph; cleared once the picture is removed) and its points (value).
struct bodyUserData {
    int32_t kind = 0;
    int32_t hit = 0;
    qx::Sprite* sprite = nullptr;
    int32_t value = 0;
};

class BonusPhysics {
public:
    static constexpr float kPointsPerMetre = 32.f;
    static constexpr float kDegreesPerRadian = 57.29578f;

    static b2Vec2 toMetres(const qx::Vec2& point) {
        return b2Vec2(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
    }
    static qx::Vec2 toPoints(const b2Vec2& position) {
        return qx::Vec2(position.x * kPointsPerMetre, position.y * kPointsPerMetre);
    }
    // Puts the node where the body is and turns it as the body is turned.
    static void syncNode(qx::Node* node, const b2Body* body);

    explicit BonusPhysics(const b2Vec2& gravity);
    ~BonusPhysics();
    BonusPhysics(const BonusPhysics&) = delete;
    BonusPhysics& operator=(const BonusPhysics&) = delete;

    b2World* getWorld() { return m_world.get(); }
    const b2World* getWorld() const { return m_world.get(); }

    // The game's listener (not owned; null for none) hears every contact; the helper stands between it and
    // the world to keep a contact disabled in BeginContact off for the step.
    void setContactListener(b2ContactListener* listener) { m_guard.m_listener = listener; }
    void step(float dt, int32_t velocityIterations, int32_t positionIterations);

    b2Body* createBody(const b2BodyDef& def) { return m_world->CreateBody(&def); }
    void destroyBody(b2Body* body);
    // The body's picture leaves the scene (and the record lets go of it), then the body goes through
    // destroyBody. For bodies whose record is a bodyUserData; one without a record just goes.
    void destroyBodyAndSprite(b2Body* body) { destroyBodyAndSprite<bodyUserData>(body); }
    // The same for a game's own record (one with a `sprite`).
    template <class Record>
    void destroyBodyAndSprite(b2Body* body) {
        if (!body) return;
        if (auto* data = userDataOf<Record>(body)) removeSprite(data->sprite);
        destroyBody(body);
    }
    // One fixture of that shape, with its mass and its surface.
    static void addFixture(b2Body* body, const b2Shape& shape, float density, float friction, float restitution);
    // One circle fixture of that radius in points (a sensor is touched, not solid), in the default filter.
    static void addCircle(b2Body* body, float radiusPoints, float density, float friction, float restitution,
                          bool sensor = false);
    int32_t getBodyCount() const { return m_world->GetBodyCount(); }

    template <class Record>
    Record* attachUserData(b2Body* body, const Record& record) {
        auto owned = std::make_shared<Record>(record);
        Record* raw = owned.get();
        m_records[body] = std::move(owned);
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(raw);
        return raw;
    }
    template <class Record>
    static Record* userDataOf(b2Body* body) {
        return body ? reinterpret_cast<Record*>(body->GetUserData().pointer) : nullptr;
    }

    void forEachBody(const std::function<void(b2Body*)>& visit);

private:
    // Takes the picture out of the scene and clears the pointer.
    static void removeSprite(qx::Sprite*& sprite);

    class ContactGuard : public b2ContactListener {
    public:
        void BeginContact(b2Contact* contact) override;
        void EndContact(b2Contact* contact) override;
        void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
        void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

        b2ContactListener* m_listener = nullptr;
        std::unordered_set<b2Contact*> m_offThisStep;
    };

    ContactGuard m_guard;
    std::unique_ptr<b2World> m_world;
    std::unordered_map<const b2Body*, std::shared_ptr<void>> m_records;
    // The bodies destroyed since the outermost running walk began (its snapshot may still hold them).
    std::unordered_set<const b2Body*> m_destroyedInWalk;
    int m_walkDepth = 0;
};
