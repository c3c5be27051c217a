/*
 * Copies the bodies of a Box2D world into plain definitions held by value, then builds them again
 * in other worlds. The constructor takes the snapshot once; the two public builders only read it,
 * so one snapshot can fill several worlds, and they differ in the order of creation.
 */
#include "BareBodies.h"

BareBodies::BareBodies(const b2World* source) {
    // Box2D puts a new body at the head of its list, so this walk, and with it _bodies, runs from
    // the newest body to the oldest.
    for (const b2Body* body = source->GetBodyList(); body; body = body->GetNext()) {
        Body copy;
        copy.def.type = body->GetType();
        copy.def.position = body->GetPosition();
        copy.def.angle = body->GetAngle();
        copy.def.linearVelocity = body->GetLinearVelocity();
        copy.def.angularVelocity = body->GetAngularVelocity();
        copy.def.allowSleep = body->IsSleepingAllowed();
        copy.def.awake = body->IsAwake();
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            Fixture kept;
            switch (fixture->GetType()) {
                case b2Shape::e_circle:
                    kept.shape = *static_cast<const b2CircleShape*>(fixture->GetShape());
                    break;
                case b2Shape::e_polygon:
                    kept.shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
                    break;
                case b2Shape::e_edge:
                    kept.shape = *static_cast<const b2EdgeShape*>(fixture->GetShape());
                    break;
                default:
                    // No game world measured here holds chains.
                    continue;
            }
            // An unhandled shape has already gone on to the next fixture; its body is still kept,
            // if need be with no fixtures.
            kept.density = fixture->GetDensity();
            kept.friction = fixture->GetFriction();
            kept.restitution = fixture->GetRestitution();
            kept.isSensor = fixture->IsSensor();
            kept.filter = fixture->GetFilterData();
            copy.fixtures.push_back(kept);
        }
        _bodies.push_back(copy);
    }
}

b2Body* BareBodies::make(b2World* world, const Body& body) {
    // The world must not be in the middle of a step: Box2D creates no bodies while locked.
    b2Body* made = world->CreateBody(&body.def);
    for (const Fixture& fixture : body.fixtures) {
        b2FixtureDef def;
        // The pointer leads into the snapshot's variant; CreateFixture clones the shape, so the
        // body doesn't depend on the snapshot afterwards.
        def.shape = std::visit([](const auto& shape) -> const b2Shape* { return &shape; }, fixture.shape);
        def.density = fixture.density;
        def.friction = fixture.friction;
        def.restitution = fixture.restitution;
        def.isSensor = fixture.isSensor;
        def.filter = fixture.filter;
        made->CreateFixture(&def);
    }
    return made;
}

std::vector<b2Body*> BareBodies::makeIn(b2World* world) const {
    std::vector<b2Body*> made;
    made.reserve(_bodies.size());
    // Backwards is oldest first: bodies stored as C, B, A are made A, B, C, and the new world's
    // list reads C, B, A like the source's.
    for (auto body = _bodies.rbegin(); body != _bodies.rend(); ++body) made.push_back(make(world, *body));
    return made;
}

void BareBodies::makeNewestFirstIn(b2World* world) const {
    for (const Body& body : _bodies) make(world, body);
}
