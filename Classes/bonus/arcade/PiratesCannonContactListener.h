#pragma once
// The hits of the pirates' cannon. Every body of its world carries a PiratesCannonBodyData; the listener only
// changes record states, and the game's frame acts on them.
//
// A cannon ball hits a ship when their contact ends while the ball falls, both are still in play and the ball
// has travelled deeper than the ship's depth line: a ball passing a ship on its way up, or one that has not
// yet flown as far as the ship lies, scores nothing. Fire balls never hit this way. A spent ball's contacts
// with ships and with other cannon balls are switched off as they begin.

#include <box2d/box2d.h>

#include <cstdint>

namespace qx {
class Sprite;
}  // namespace qx

struct PiratesCannonBodyData {
    static constexpr int kCannonBall = 0;
    static constexpr int kFireBall = 1;
    static constexpr int kShip = 2;

    // Balls.
    static constexpr int kInFlight = 0;
    static constexpr int kSpent = 1;
    // Ships (lifeboats included).
    static constexpr int kSailing = 0;
    static constexpr int kHit = 2;
    static constexpr int kBurning = 3;
    static constexpr int kSunk = 4;

    int type = kCannonBall;
    int state = 0;
    // Ship kind 1 to 4, 5 the lifeboat; 0 for balls.
    int kind = 0;
    qx::Sprite* sprite = nullptr;
    // What torching the ship adds to the score.
    int points = 0;
    // A ship's depth line (the y it was made at); the depth a ball has travelled so far.
    float depth = 0.f;
};

class PiratesCannonContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}
};
