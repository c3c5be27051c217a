#pragma once
// One wheel of the super spin: number 1 the outer wheel of coin values, number 2 the inner wheel of
// multipliers, 12 segments of 30 degrees each. It starts at a random multiple of 30 degrees (RandomSource) and
// turns at 500 degrees a second; slowing, it loses speed by the deceleration (100) per second from 100
// degrees a second up, a tenth of it from 10 to 100, 0.07 of it from 5 to 10 and 0.05 below 5, so that it
// rests about 14.7 s after it starts slowing; at rest it snaps to the nearest multiple of 30 degrees and its
// result is the value under the pointer. Frame by frame through rotateWithDeceleration (the layer's update).

#include <string>

#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class SuperSpinWheel : public qx::Node {
public:
    static constexpr float kStartSpeed = 500.f;
    static constexpr float kDeceleration = 100.f;

    static SuperSpinWheel* create(int wheelNumber);
    // The picture of wheel 1 (the outer) or 2 (the inner); "" for another number.
    static std::string pictureOf(int wheelNumber);
    bool initWithRoundNum(int wheelNumber);
    ~SuperSpinWheel() override;

    // One frame: turns freely or slows; the result once at rest (0 while turning).
    int rotateWithDeceleration(bool decelerate, float dt);
    // The value under the pointer; the angle is first reduced into [0, 360).
    int getValue();
    // The value under the pointer at that angle, for each wheel.
    static int getValue_1(float angle);
    static int getValue_2(float angle);
    void removeSceneCache();

    int getResult() const { return m_nResult; }
    float getRotationAngle() const { return m_fRotationAngle; }
    float getSpeed() const { return m_fSpeed; }
    int getRoundNum() const { return m_nRoundNum; }

protected:
    SuperSpinWheel() = default;

    qx::Sprite* m_pWheelSprite = nullptr;
    float m_fRotationAngle = 0.f;
    float m_fSpeed = kStartSpeed;
    float m_fDeceleration = kDeceleration;
    int m_nRoundNum = 0;
    int m_nResult = 0;
};
