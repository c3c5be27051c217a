#pragma once
// The claw crane's catch: when a dropping claw stops touching a free cupcake, the claw has caught it (one per
// drop: the claw is no longer dropping once it has caught). The claw's fixtures are sensors, so the first
// cupcake it leaves is the catch, on the way down or on the way up.

#include <box2d/box2d.h>

class ClawCraneContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override {}
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};
