#pragma once
// The bodies of a game's world as plain values, to be made again in a bare world of a benchmark's own: a bare
// b2World::Step of the same bodies, beside the game's frame, is what Box2D alone spends on them. Each body
// keeps its type, place, speeds, sleep flags and every fixture's shape, material, sensor flag and collision
// filter (no user data, no listener).

#include <box2d/box2d.h>

#include <cstddef>
#include <variant>
#include <vector>

class BareBodies {
public:
    explicit BareBodies(const b2World* source);

    // Makes them in `world` in the source's order of making (Box2D lists the newest first, so the oldest is
    // made first) and returns them in that order.
    std::vector<b2Body*> makeIn(b2World* world) const;
    // Makes them in the order Box2D lists them (the newest first).
    void makeNewestFirstIn(b2World* world) const;

    size_t size() const { return _bodies.size(); }
    // The i-th body as it was read, counted in the source's order of making.
    const b2BodyDef& defOf(size_t i) const { return _bodies[_bodies.size() - 1 - i].def; }

private:
    struct Fixture {
        std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> shape;
        float density = 0.f;
        float friction = 0.f;
        float restitution = 0.f;
        bool isSensor = false;
        b2Filter filter;
    };
    struct Body {
        b2BodyDef def;
        std::vector<Fixture> fixtures;
    };
    static b2Body* make(b2World* world, const Body& body);

    // As Box2D lists them: the newest first.
    std::vector<Body> _bodies;
};
