#pragma once
// One of the three wheels of the bonus wheel game: a node holding the wheel's picture, its spin (degrees,
// positive clockwise) and the table of values printed on it. The wheel turns at 1000 degrees a second
// until it is told to slow down; then it loses speed each frame by a step that shrinks below 100, 10 and
// 5 degrees a second, and when its speed runs out it snaps onto the nearest segment boundary and rests on
// the value under the pointer. Where it rests follows only from its start angle (a RandomSource draw of
// one of 20 segment boundaries) and the frame times: the values are not weighted.
//
// The art carries the values in the table's order, clockwise from 0 degrees, each segment centred on the
// pointer's offset; a wheel whose period is shorter than 360 degrees repeats its values around the rim.

#include <string>
#include <vector>

#include "nodes/Node.h"

namespace qx {
class Sprite;
}

class BonusWheel : public qx::Node {
public:
    static constexpr float kStartSpeed = 1000.f;
    static constexpr float kDeceleration = 200.f;
    // The start angle is one of this many segment boundaries.
    static constexpr int kStartPositions = 20;

    // What is printed on one wheel: its picture, segment size, where the pointer sits in a segment, the
    // angle after which the values repeat, and the values over one period from 0 degrees.
    struct Layout {
        const char* image;
        float segment;
        float offset;
        float period;
        std::vector<int> values;
    };
    // The layout of wheel 1, 2 or 3; nothing for another number.
    static const Layout* layoutFor(int roundNum);

    static BonusWheel* create();
    bool init() override;

    bool initWithRoundNum(int roundNum);
    // One frame: turns on, or slows when decelerate is set; answers the value it came to rest on, 0 while
    // it still turns.
    int rotateWithDeceleration(bool decelerate, float dt);
    // The value under the pointer at the current angle (which it first reduces into [0, 360)).
    int getValue();
    int getValue_1() { return valueOn(1); }
    int getValue_2() { return valueOn(2); }
    int getValue_3() { return valueOn(3); }

    int getResult() const { return m_nResult; }
    bool isAtRest() const { return m_nResult != 0; }
    int getRoundNum() const { return m_nRoundNum; }
    float getRotationAngle() const { return m_fRotationAngle; }
    float getSpeed() const { return m_fSpeed; }
    qx::Sprite* getWheelSprite() const { return m_pWheelSprite; }
    // Sets the angle (the sprite follows), for a wheel placed by hand.
    void setRotationAngle(float degrees);

protected:
    BonusWheel() = default;
    int valueOn(int roundNum);
    void snapToSegment();

    qx::Sprite* m_pWheelSprite = nullptr;
    float m_fRotationAngle = 0.f;
    float m_fSpeed = kStartSpeed;
    float m_fDeceleration = kDeceleration;
    int m_nRoundNum = 0;
    int m_nResult = 0;
};
