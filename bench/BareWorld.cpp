/*
 * Keeps a second physics world filled with copies of a source world's bodies, whose dynamic ones
 * relay can return to their starting state between steps.
 */
#include "BareWorld.h"

BareWorld::BareWorld(const b2World* source) : _copies(source), _world(std::make_unique<b2World>(source->GetGravity())) {
    _world->SetAllowSleeping(source->GetAllowSleeping());
    _world->SetContinuousPhysics(source->GetContinuousPhysics());
    _bodies = _copies.makeIn(_world.get());
}

void BareWorld::relay() {
    for (size_t i = 0; i < _bodies.size(); ++i) {
        // makeIn and defOf both count oldest first, so index i means the same body in both.
        const b2BodyDef& def = _copies.defOf(i);
        if (def.type != b2_dynamicBody) continue;
        _bodies[i]->SetTransform(def.position, def.angle);
        _bodies[i]->SetLinearVelocity(b2Vec2(0.f, 0.f));
        _bodies[i]->SetAngularVelocity(0.f);
        _bodies[i]->SetAwake(true);
    }
}
