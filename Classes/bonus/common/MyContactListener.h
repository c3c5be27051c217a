#pragma once
// The contacts of the ball game: a peg the ball has left is spent (hit 1, removed after the step), and the
// ball passes through spent pegs (their contacts disabled in BeginContact and again in PreSolve, which
// Box2D calls every step the contact touches). Only contacts of the ball with another body that carries a
// record are looked at. The pegs hit since the last peg field count in the global pegsHit, which raises the
// collision sound's level.

#include <box2d/box2d.h>

extern int pegsHit;

class MyContactListener : public b2ContactListener {
public:
    ~MyContactListener() override = default;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
    virtual void ResetPegsNumber();
};
