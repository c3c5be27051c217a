/*
 * Turns one wheel frame by frame and reports the value it rests on. The wheel starts at a random
 * angle; rotateWithDeceleration moves it on, first at constant speed and then slowing, and answers
 * 0 until the wheel stops. At the stop the angle snaps to a segment, and getValue maps it through
 * periodIndex to one of four values that repeat every 120 degrees. m_fRotationAngle decides the
 * result and the sprite only follows it, so a wheel without its picture still gives one.
 */
#include "bonus/common/SuperSpinWheel.h"

#include <cmath>
#include <new>

#include "actions/Actions.h"
#include "data/ResourceManager.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kSegment = 30.f;
constexpr int kOuterValues[4] = {1000, 500, 200, 300};
constexpr int kInnerValues[4] = {2, 3, 2, 4};

// The segment's index in the wheel's period of four: the angle less the 15-degree offset, reduced into a
// period of 120 degrees by truncating division.
int periodIndex(float angle) {
    // The offset puts a resting angle, a multiple of 30, in the middle of a segment, so a float
    // error cannot tip it over an edge. An angle of 0 becomes 345, then 105 within its period,
    // index 3; 30 becomes 15, index 0.
    float x = std::fmod(angle - 15.f + 360.f, 360.f);
    if (x < 0.f) x += 360.f;
    x -= 120.f * std::trunc(x / 120.f);
    const int index = static_cast<int>(std::trunc(x / kSegment));
    return index < 0 ? 0 : (index > 3 ? 3 : index);
}

}  // namespace

SuperSpinWheel* SuperSpinWheel::create(int wheelNumber) {
    auto* wheel = new (std::nothrow) SuperSpinWheel();
    if (wheel && wheel->initWithRoundNum(wheelNumber)) {
        wheel->autorelease();
        return wheel;
    }
    delete wheel;
    return nullptr;
}

std::string SuperSpinWheel::pictureOf(int wheelNumber) {
    const char* name =
        wheelNumber == 1 ? "Others/SuperSpin/outwheel" : (wheelNumber == 2 ? "Others/SuperSpin/innerwheel" : nullptr);
    return name ? Tools::imageNameForName(name) : std::string();
}

bool SuperSpinWheel::initWithRoundNum(int wheelNumber) {
    if (!Node::init()) return false;
    m_nRoundNum = wheelNumber;
    const std::string name = pictureOf(wheelNumber);
    if (!name.empty()) {
        m_pWheelSprite = Sprite::create(name);
        if (m_pWheelSprite) {
            if (Texture2D* texture = m_pWheelSprite->getTexture()) texture->setAntiAliasTexParameters();
            addChild(m_pWheelSprite);
        }
    }
    m_fDeceleration = kDeceleration;
    m_nResult = 0;
    m_fRotationAngle = 0.f;
    m_fSpeed = kStartSpeed;
    m_fRotationAngle = kSegment * static_cast<float>(RandomSource::nextModulo(20));
    if (m_pWheelSprite) m_pWheelSprite->setRotation(m_fRotationAngle);
    return true;
}

SuperSpinWheel::~SuperSpinWheel() {
    removeSceneCache();
}

int SuperSpinWheel::rotateWithDeceleration(bool decelerate, float dt) {
    if (!decelerate) {
        m_fRotationAngle = std::round(m_fRotationAngle + m_fSpeed * dt);
        if (m_pWheelSprite) m_pWheelSprite->setRotation(m_fRotationAngle);
        m_nResult = 0;
        return 0;
    }
    // The band follows the speed before this frame's loss: at 50 degrees a second, a frame of 0.1
    // s takes off 100 x 0.1 x 0.1 = 1.
    float share = 1.f;
    if (m_fSpeed < 5.f) {
        share = 0.05f;
    } else if (m_fSpeed < 10.f) {
        share = 0.07f;
    } else if (m_fSpeed < 100.f) {
        share = 0.1f;
    }
    m_fSpeed -= m_fDeceleration * share * dt;
    if (m_fSpeed > 0.f) {
        m_fRotationAngle += m_fSpeed * dt;
        if (m_pWheelSprite) m_pWheelSprite->setRotation(m_fRotationAngle);
        m_nResult = 0;
        return 0;
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/SuperSpin/super-spin-wheel-stop.mp3");
    // The remainder decides the way: 100 leaves 10 and turns back to 90, 110 leaves 20 and goes on
    // to 120. The angle changes at once, while the sprite takes up to 0.1 s to catch up.
    const float g = m_fRotationAngle - kSegment * std::trunc(m_fRotationAngle / kSegment);
    const float correction = g < 15.f ? -g : kSegment - g;
    m_fRotationAngle += correction;
    if (m_pWheelSprite) m_pWheelSprite->runAction(RotateBy::create(std::fabs(correction) / kSegment / 5.f, correction));
    // The speed is ready for another spin, so the caller must stop calling once it has a result: a
    // further call would turn the wheel again and clear m_nResult.
    m_fSpeed = kStartSpeed;
    m_nResult = getValue();
    return m_nResult;
}

int SuperSpinWheel::getValue() {
    float angle = std::fmod(m_fRotationAngle, 360.f);
    if (angle < 0.f) angle += 360.f;
    m_fRotationAngle = angle;
    return m_nRoundNum == 1 ? getValue_1(angle) : getValue_2(angle);
}

int SuperSpinWheel::getValue_1(float angle) {
    return kOuterValues[periodIndex(angle)];
}

int SuperSpinWheel::getValue_2(float angle) {
    return kInnerValues[periodIndex(angle)];
}

void SuperSpinWheel::removeSceneCache() {
    ResourceManager::sharedResourceManager()->removeSprite(m_pWheelSprite);
    m_pWheelSprite = nullptr;
}
