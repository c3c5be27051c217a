/*
 * Spins one wheel, brings it to rest and reads its value there. initWithRoundNum has to run first,
 * since it picks the layout, makes the sprite and draws the start angle; after that
 * rotateWithDeceleration is called once a frame. When the speed runs out, that method snaps the
 * stored angle and has getValue look up the result. The stored angle alone decides the value; the
 * sprite only follows it.
 */
#include "bonus/common/BonusWheel.h"

#include <cmath>
#include <new>

#include "actions/ActionsInterval.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kStopSound = "Sound/bonuswheelstop.mp3";

// x reduced into [0, range).
double reduced(double x, double range) {
    double r = std::fmod(x, range);
    // fmod keeps the sign of x: -10 in a range of 360 stays -10 and becomes 350 here.
    if (r < 0.0) r += range;
    // A tiny negative r plus range can round to range itself, which is outside the interval.
    return r >= range ? 0.0 : r;
}

}  // namespace

const BonusWheel::Layout* BonusWheel::layoutFor(int roundNum) {
    // In each row the segment times the number of values equals the period (18 x 5 = 90, 20 x 9 =
    // 180, 30 x 12 = 360) and the offset is half a segment; valueOn relies on this. No value may
    // be 0, because a result of 0 means the wheel still turns.
    static const Layout kLayouts[] = {
        {"Others/BonusWheel/wheel_01", 18.f, 9.f, 90.f, {10, 15, 5, 20, 5}},
        {"Others/BonusWheel/wheel_02", 20.f, 10.f, 180.f, {30, 50, 70, 30, 10, 30, 50, 70, 10}},
        {"Others/BonusWheel/wheel_03", 30.f, 15.f, 360.f, {250, 300, 600, 200, 250, 300, 400, 200, 250, 300, 400, 200}},
    };
    return roundNum >= 1 && roundNum <= 3 ? &kLayouts[roundNum - 1] : nullptr;
}

BonusWheel* BonusWheel::create() {
    return createWith(new (std::nothrow) BonusWheel());
}

bool BonusWheel::init() {
    return Node::init();
}

bool BonusWheel::initWithRoundNum(int roundNum) {
    m_nRoundNum = roundNum;
    const Layout* layout = layoutFor(roundNum);
    if (layout) {
        m_pWheelSprite = Sprite::create(Tools::imageNameForName(layout->image));
        if (m_pWheelSprite) {
            if (Texture2D* texture = m_pWheelSprite->getTexture()) texture->setAntiAliasTexParameters();
            addChild(m_pWheelSprite);
        }
    }
    m_fDeceleration = kDeceleration;
    m_nResult = 0;
    m_fSpeed = kStartSpeed;
    const float segment = layout ? layout->segment : 0.f;
    // The product may pass a full turn: a draw of 19 on wheel 3 gives 570 degrees, which valueOn
    // reads as 210.
    setRotationAngle(segment * static_cast<float>(RandomSource::nextModulo(kStartPositions)));
    return true;
}

void BonusWheel::setRotationAngle(float degrees) {
    m_fRotationAngle = degrees;
    if (m_pWheelSprite) m_pWheelSprite->setRotation(m_fRotationAngle);
}

int BonusWheel::rotateWithDeceleration(bool decelerate, float dt) {
    if (decelerate) {
        // The step is read from the speed before it: the wheel creeps the last degrees to its rest.
        float factor = 1.f;
        // Speed falls from 1000 to 100 in about 4.5 s, from 100 to 10 in another 4.5 s, and to 0
        // in just under 1 s more.
        if (m_fSpeed < 5.f) {
            factor = 0.05f;
        } else if (m_fSpeed < 10.f) {
            factor = 0.07f;
        } else if (m_fSpeed < 100.f) {
            factor = 0.1f;
        }
        m_fSpeed -= m_fDeceleration * factor * dt;
    }
    if (m_fSpeed <= 0.f) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kStopSound);
        snapToSegment();
        // The speed is ready for another spin, so one more call would set the wheel turning again
        // and clear its result; callers must skip a wheel at rest.
        m_fSpeed = kStartSpeed;
        m_nResult = getValue();
        return m_nResult;
    }
    setRotationAngle(m_fRotationAngle + m_fSpeed * dt);
    m_nResult = 0;
    return 0;
}

void BonusWheel::snapToSegment() {
    const Layout* layout = layoutFor(m_nRoundNum);
    if (!layout) return;
    const double segment = layout->segment;
    const double angle = m_fRotationAngle;
    const double below = segment * std::trunc(angle / segment);
    const double past = angle - below;
    // The boundary itself is stored, not angle + correction: a whole number of degrees the float holds
    // exactly, so the value read at rest is never a rounding away from the middle of its segment.
    const double boundary = past < segment / 2.0 ? below : below + segment;
    // On wheel 1 an angle of 100 lies 10 past 90, more than half of 18, so the boundary is 108 and
    // the correction +8. The stored angle jumps there at once, while the sprite turns the rest in
    // at most 0.1 s.
    const float correction = static_cast<float>(boundary - angle);
    m_fRotationAngle = static_cast<float>(boundary);
    if (m_pWheelSprite) {
        const float duration = std::fabs(correction) / static_cast<float>(segment) / 5.f;
        m_pWheelSprite->runAction(RotateBy::create(duration, correction));
    }
}

int BonusWheel::getValue() {
    m_fRotationAngle = static_cast<float>(reduced(m_fRotationAngle, 360.0));
    return valueOn(m_nRoundNum);
}

int BonusWheel::valueOn(int roundNum) {
    const Layout* layout = layoutFor(roundNum);
    if (!layout || layout->values.empty()) return 0;
    const double angle = reduced(m_fRotationAngle, 360.0);
    // Wheel 1 at 108: 108 - 9 leaves 99, which is 9 within the period of 90; 9 / 18 truncates to
    // index 0, value 10.
    const double x = reduced(reduced(angle - layout->offset + 360.0, 360.0), layout->period);
    size_t index = static_cast<size_t>(std::trunc(x / layout->segment));
    if (index >= layout->values.size()) index = layout->values.size() - 1;
    return layout->values[index];
}
