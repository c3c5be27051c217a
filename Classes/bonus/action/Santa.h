#pragma once
// Santa of the flying-Santa bonus: a node whose sprite bobs up and down while the node chases a target point
// the player's finger gives (moveTo). Each frame the speed grows by the acceleration times dt and the node
// steps that many points towards the target (never past it); the speed is then damped to speed x 0.9 x dt,
// which at 60 frames a second settles the step at about 13.5 points a frame.

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class Santa : public qx::Node {
public:
    static constexpr float kBobRise = 25.f;

    // Santa's picture (of the machine's stage).
    static constexpr const char* kPicture = "christmas_bonus_2_santa";
    static Santa* create();
    bool init() override;
    void update(float dt) override;

    void moveTo(const qx::Vec2& point) { m_target = point; }
    const qx::Vec2& getTarget() const { return m_target; }
    void setAcceleration(float acceleration) { m_fAcceleration = acceleration; }
    float getAcceleration() const { return m_fAcceleration; }
    float getSpeed() const { return m_fSpeed; }
    // Its bobbing and its chase stop.
    void stop();
    // The sprite's rectangle in world space.
    qx::Rect getBounds() const;
    bool checkCollision(const qx::Rect& rect) const;
    qx::Sprite* getSprite() const { return m_pSprite; }

protected:
    Santa() = default;
    // Up kBobRise points in period/2 and down again, forever, each way eased in and out at rate 2.
    void startFlyingAnimation(float period);

    qx::Sprite* m_pSprite = nullptr;
    qx::Vec2 m_target;
    float m_fSpeed = 0.f;
    float m_fAcceleration = 0.f;
};
