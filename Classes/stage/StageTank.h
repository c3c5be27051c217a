#pragma once
// The steps a machine's collecting tank takes, whatever it collects (the bar machines' bar symbols, the
// Valentine machine's hearts): particles shot from the winning symbols into the tank, the head pulsing and
// swarming while the tank fills, the stream from the head while it drains, the labels counted up or down a
// tick at a time, and the goal's coins flown to the balance. Each machine keeps its own pictures, particle
// files, sounds, numbers and log texts and hands them in.

#include <functional>
#include <string>

#include "base/Types.h"

namespace qx {
class Action;
class Node;
class ParticleSystemQuad;
}  // namespace qx

class BaseStage;
class SymbolSprite;

class StageTank {
public:
    StageTank() = delete;

    // Units a second the tank fills by.
    static constexpr float kRaiseRate = 25.f;
    // Seconds between two label counts (and two aims of the drain stream).
    static constexpr float kLabelTick = 0.1f;
    // Seconds a shot from a symbol takes to reach the tank, and the drain stream to reach its target.
    static constexpr float kShotLife = 0.7f;
    static constexpr float kDrainLife = 1.4f;

    // The emitter angle (degrees) that sends particles from `from` to `to`.
    static float aimAngle(const qx::Vec2& from, const qx::Vec2& to);
    // How many units each label tick counts so that `n` units are counted in `ticks` ticks (at least one).
    static int labelStep(int n, float ticks);
    // Counts `remaining` down by `step`; true (and `remaining` 0) once the count is over.
    static bool countDown(int& remaining, int step);

    // Runs `action` on `node` and keeps it (retained) in `kept`, releasing what was kept before.
    static void runKept(qx::Node* node, qx::Action* action, qx::Action*& kept);
    // The tank head's pulse while the tank fills.
    static void startPulse(qx::Node* head, qx::Action*& kept);
    // The swarm of particles `emitter` round the head for the `duration` of the fill; nothing when it is missing.
    static void addSwarm(qx::Node* head, const std::string& emitter, float duration);
    // The head back at rest after a fill or a drain: `kept` stopped, its particles gone, its size back.
    static void settleHead(qx::Node* head, qx::Action* kept);
    // The head back at rest on a reset: every action stopped, its particles gone, its size back.
    static void resetHead(qx::Node* head);

    // The endless stream `emitter` from the head toward `target` (where the head's parent places it) while the
    // tank drains; nullptr when the particle file is missing.
    static qx::ParticleSystemQuad* addDrainStream(qx::Node* head, const std::string& emitter, const qx::Vec2& target);
    // Calls `aim` every label tick through an endless action on `head`, kept in `kept`.
    static void keepAiming(qx::Node* head, std::function<void()> aim, qx::Action*& kept);

    // Shoots the particles `emitter` from the symbol's picture to `target` on the stage, as many as the
    // `wonPerSymbol` units each symbol adds; the emitter is removed from the stage once the shot is over.
    static void shootFromSymbol(BaseStage* stage, SymbolSprite* symbol, const std::string& emitter,
                                const qx::Vec2& target, int wonPerSymbol);
    // Flies `count` coins from `from` to the stage's balance, one tenth of a second apart, each playing
    // `sound` of the machine `theme` as it lands. A missing coin picture is logged under `owner`.
    static void shootCoinsAtBalance(BaseStage* stage, qx::Node* from, int count, const std::string& sound,
                                    const std::string& theme, const char* owner);

    // Stops the tank's sound `id` if one plays, and forgets it.
    static void stopSound(unsigned int& id);
};
