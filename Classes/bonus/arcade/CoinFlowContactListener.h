#pragma once
// The contacts of the coin flow's world, and the record each of its bodies carries.
//
// A coin that has left the screen through a side edge is gone: from then on it passes through the other
// coins and the edges. Its contacts are disabled when they begin and again before every step solves them:
// Box2D turns a contact back on each step, so one disabled only when it began would be solved from the
// next step on, and a gone coin would knock the coins still in play about. When a coin in play ends its contact
// with a side edge, it scores its value times the multiplier of every glass whose picture overlaps its own
// (none, one, or the sum over two), into the edges' record; either way it is gone then. A coin in play that
// leaves a glass faster than kGlassHitSpeed rings the glass (a sound); one that leaves the bell rings the
// bell (its record turns rung, and the frame update acts on it).

#include <box2d/box2d.h>

namespace qx {
class Sprite;
}  // namespace qx

// The record on every body of the coin flow's world: what it is (kind), its state, its picture (none for
// the side edges), a coin's value, a glass's multiplier or, on the side edges, the score; and whether a
// glass came in from the right.
struct CoinFlowBodyData {
    static constexpr int kCoin = 0;
    static constexpr int kBell = 1;
    static constexpr int kEdges = 2;
    static constexpr int kPlatform = 3;
    static constexpr int kTube = 4;

    static constexpr int kInPlay = 0;
    static constexpr int kGone = 1;
    static constexpr int kRung = 2;

    int kind = kCoin;
    int state = kInPlay;
    qx::Sprite* sprite = nullptr;
    int value = 0;
    bool fromRight = false;
};

class CoinFlowContactListener : public b2ContactListener {
public:
    static constexpr float kGlassHitSpeed = 5.f;  // m/s
    static constexpr const char* kGlassHitSound = "Sound/BonusCoinFlow/coinflow_coin_glass_hit.mp3";

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

    // What a coin that leaves a side edge now scores: its value times the multiplier of every glass in the
    // world whose picture overlaps the coin's (pictures taken as rectangles of their size about their
    // position).
    static int scoreLeavingCoin(b2World* world, const CoinFlowBodyData& coin);
};
