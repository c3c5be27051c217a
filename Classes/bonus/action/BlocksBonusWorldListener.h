#pragma once
// The contacts of the blocks game: when two blocks begin to touch, the game is told, with the two bodies in
// the order Box2D reports them. Box2D does not fix which fixture of a contact is A (it follows the fixtures'
// places in its broad phase, which are reused as bodies move), so the game must not read anything into the
// order. The ground carries no record and is never reported.

#include <box2d/box2d.h>

class BlocksBonusWorldListener : public b2ContactListener {
public:
    ~BlocksBonusWorldListener() override = default;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};
