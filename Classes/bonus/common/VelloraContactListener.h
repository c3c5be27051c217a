#pragma once
// The contacts of the vault game. A coin is caught when it leaves the box after touching it (it bounced off
// the top or slid off a side): its value goes onto the box's total, once, and its sound plays. Caught coins
// pass through the box and the other coins until the game removes them, right after the step. Only
// contacts between two bodies that carry records are looked at.

#include <box2d/box2d.h>

class VelloraContactListener : public b2ContactListener {
public:
    static constexpr int kBagValueAbove = 10;

    ~VelloraContactListener() override = default;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};
