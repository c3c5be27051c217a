#pragma once
// The dragon of the dragon hunt: twelve wing frames (0.07 s each, forever), flying from one side of the
// screen past the other at W / 3 points a second, each crossing at a new height between H / 2 and 5H / 6.
// Heading left its picture is as drawn; heading right it is mirrored.
//
// A hit makes it swell (1.3 times for 0.08 s and back), breathe its fire at the hit point, and fly on the
// same way at a new height 1.2 times faster; one hit in five sets the speed back, and then, when the dragon
// is in the middle of the screen (strictly between 0.35 and 0.65 of its width), turns it. Its speed goes
// back to the base speed at each turn at an edge.

#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class ParticleSystem;
class Sprite;
}  // namespace qx

enum DragonDirection : int {
    DRAGON_HEADING_LEFT = 0,
    DRAGON_HEADING_RIGHT = 1,
};

class Dragon : public qx::Node {
public:
    static constexpr int kFrames = 12;
    static constexpr float kFrameTime = 0.07f;
    static constexpr float kHitSpeedUp = 1.2f;
    static constexpr int kTurnChance = 5;
    static constexpr float kSwellScale = 1.3f;
    static constexpr float kSwellTime = 0.08f;
    static constexpr float kWingSoundInterval = 1.f;
    static constexpr int kFlightActionTag = 2017;

    static Dragon* create();
    // The pictures of its wing beat's frames.
    static std::vector<std::string> pictures();
    bool init() override;
    ~Dragon() override;

    void preloadAnimation();
    void startDragonFlyAnimation();
    void startDragonMovement(int direction);
    void onDragonMotionComplete();
    void flySound(float dt);
    void onHit(const qx::Vec2& point);
    qx::Sprite* getSprite() const { return sprite; }
    qx::Size getDragonSize() const;
    static float getMotionTime(const qx::Vec2& from, const qx::Vec2& to, float speed);
    void setDragonPositionAndDirection(const qx::Vec2& point, int direction);
    void runFadeOutAnimation(float seconds);

    int getDirection() const { return direction; }
    float getSpeed() const { return speed; }
    float getBaseSpeed() const { return baseSpeed; }
    const qx::Vec2& getGoal() const { return goal; }
    const qx::Vec2& getLeftSpot() const { return leftSpot; }
    const qx::Vec2& getRightSpot() const { return rightSpot; }
    qx::ParticleSystem* getFireEffect() const { return fireEffect; }

protected:
    Dragon() = default;
    // The node's x scale for a way of flying: +1 heading left, -1 heading right.
    static float facing(int direction) { return direction != DRAGON_HEADING_LEFT ? -1.f : 1.f; }

    qx::Size winSize;
    qx::Sprite* sprite = nullptr;
    int direction = DRAGON_HEADING_LEFT;
    qx::ParticleSystem* fireEffect = nullptr;
    qx::Vec2 rightSpot;
    qx::Vec2 leftSpot;
    qx::Vec2 goal;
    float baseSpeed = 0.f;
    float speed = 0.f;
};
