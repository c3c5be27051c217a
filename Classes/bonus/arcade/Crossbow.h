#pragma once
// The dragon hunt's crossbow at the foot of the screen: "crossbow1" unloaded, "crossbow2" while an arrow
// sits on it. A shot turns it (and its arrow) in 0.1 s toward the touch, at most 55 degrees either side of
// straight up, then lets the arrow fly far past the screen's edge and tells its subscriber it is idle.

#include "base/Selectors.h"
#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class Arrow;

enum CrossbowState : int {
    CROSSBOW_UNLOADED = 0,
    CROSSBOW_LOADED = 1,
};

class Crossbow : public qx::Node {
public:
    static constexpr float kMaxAngle = 55.f;
    static constexpr float kTurnTime = 0.1f;

    static Crossbow* create();
    bool init() override;
    ~Crossbow() override;

    // 0 unloaded, any other value loaded.
    void setCrossbowState(int state);
    qx::Size getCrossbowSize() const;
    // Held until the next one; put at the crossbow's position and rotation.
    void setArrow(Arrow* arrow);
    Arrow* getArrow() const { return arrow; }
    // The angle from straight up toward p (degrees, clockwise positive, within -55..55).
    static float aimAngle(const qx::Vec2& from, const qx::Vec2& p);
    void shootArrow(const qx::Vec2& touchPoint);
    void onCrossbowRotationEnd();
    // The subscriber is the screen the crossbow is on: it is not retained.
    void subscribeToCrossbowIdleEvent(qx::Ref* target, qx::SEL_CallFunc selector);
    void runFadeOutAnimation(float seconds);

    float getAngle() const { return angle; }
    const qx::Vec2& getTarget() const { return target; }
    qx::Sprite* getCurrentSprite() const { return currentSprite; }
    qx::Sprite* getLoadedSprite() const { return loadedSprite; }
    qx::Sprite* getUnloadedSprite() const { return unloadedSprite; }

protected:
    Crossbow() = default;

    qx::Sprite* unloadedSprite = nullptr;
    qx::Sprite* loadedSprite = nullptr;
    qx::Sprite* currentSprite = nullptr;
    Arrow* arrow = nullptr;
    float angle = 0.f;
    qx::Vec2 target;
    qx::Ref* idleTarget = nullptr;
    qx::SEL_CallFunc idleSelector = nullptr;
};
