#pragma once
// The record the claw crane's claw and every cupcake carry on their bodies. The contact listener only moves
// the states on; the game's frame acts on them.

namespace qx {
class Sprite;
}  // namespace qx

struct ClawCraneBodyData {
    // Cupcake kinds: 1 to 3 plain cakes (2, 5, 10 points), 4 the golden cake, 5 the vacuum glass.
    static constexpr int kClawKind = 0;
    static constexpr int kGoldenCakeKind = 4;
    static constexpr int kVacuumGlassKind = 5;

    static constexpr int kCupcake = 0;
    static constexpr int kClaw = 1;

    // A cupcake's states.
    static constexpr int kFree = 0;
    static constexpr int kCollected = 1;
    static constexpr int kCaught = 2;
    static constexpr int kInVacuum = 3;
    static constexpr int kBlownToScore = 4;
    // The claw's states.
    static constexpr int kSwinging = 5;
    static constexpr int kDropping = 6;
    static constexpr int kLifting = 7;
    static constexpr int kHasCaught = 8;

    int kind = 0;
    int category = kCupcake;
    int state = kFree;
    qx::Sprite* sprite = nullptr;
    int points = 0;
};
