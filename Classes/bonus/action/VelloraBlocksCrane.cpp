/*
 * Moves a node to and fro by chained tweens of its x: a leg ends in a callback that starts the
 * next, until moving turns false or the actions are stopped. Leaving the screen breaks that chain,
 * and the callback at the far end starts it again with a fast leg before the event goes out. Wider
 * stops and shorter times take hold from the next leg, since a running tween keeps its own target
 * and duration.
 */
#include "bonus/action/VelloraBlocksCrane.h"

#include <cmath>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "bonus/action/VelloraBlocksBonus.h"
#include "sprites/Sprite.h"
#include "tools/TZFuncHelper.h"

using namespace qx;

namespace {

constexpr const char* kTweenKey = "x";
constexpr float kEaseRate = 2.f;
constexpr int kStops = 30;
constexpr const char* kCrane = "crane";
constexpr const char* kRope = "crane_rope";

}  // namespace

std::vector<std::string> VelloraBlocksCrane::pictureNames() {
    return {kCrane, kRope};
}

VelloraBlocksCrane* VelloraBlocksCrane::create() {
    return createWith(new (std::nothrow) VelloraBlocksCrane());
}

bool VelloraBlocksCrane::init() {
    if (!Node::init()) return false;
    screenSize = Director::getInstance()->getWinSize();
    craneSprite = VelloraBlocksBonus::featureSprite(kCrane);
    addChild(craneSprite);
    Sprite* rope = VelloraBlocksBonus::featureSprite(kRope);
    rope->setAnchorPoint(Vec2::ZERO);
    const Size crane = craneSprite->getContentSize();
    rope->setPosition(Vec2(0.46f * crane.width, crane.height));
    craneSprite->addChild(rope);
    moving = true;
    travelFactor = 1.f;
    leftStop = kStartLeftStop;
    rightStop = kStartRightStop;
    return true;
}

void VelloraBlocksCrane::startCraneMovement(bool fast) {
    if (!moving) return;
    const float W = screenSize.width;
    const float x = getPositionX();
    // The target is the stop across the middle, so the two stops must stay on their own sides of
    // 15. With W 1024 and x 477, the right stop 16 gives 546, and 69 points at 130 a second take
    // 0.53 s.
    const int stop = x > W / 2 ? leftStop : rightStop;
    const float target = static_cast<float>(static_cast<int>(W * static_cast<float>(stop) / kStops));
    const float duration = travelFactor * std::fabs(x - target) / (fast ? kFastSpeed : kSlowSpeed);
    travelTo(target, duration, false);
}

void VelloraBlocksCrane::sendCraneOutOfScreen() {
    // Keeps startCraneMovement idle until the crane turns back; stopping the actions ends the leg
    // under way, whose tween would otherwise go on writing x.
    moving = false;
    stopAllActions();
    const float W = screenSize.width;
    const float target = static_cast<float>(static_cast<int>(W + W / 5));
    const double duration = static_cast<double>(travelFactor) * 0.3 * std::fabs(getPositionX() - target) / 150.0;
    travelTo(target, static_cast<float>(duration), true);
}

void VelloraBlocksCrane::travelTo(float x, float duration, bool thenComeBack) {
    auto* move = EaseInOut::create(ActionTween::create(duration, kTweenKey, getPositionX(), x), kEaseRate);
    CallFunc* next = thenComeBack ? TZFuncHelper::create([this] {
        moving = true;
        startCraneMovement(true);
        // The game hangs the next block on the crane as it comes back.
        NotificationCenter::getInstance()->postNotification(kOutOfScreenEvent);
    })
                                  : TZFuncHelper::create([this] { startCraneMovement(false); });
    runAction(Sequence::create(move, next, nullptr));
}

void VelloraBlocksCrane::moveCraneHorizontally(float x, float duration) {
    runAction(EaseInOut::create(ActionTween::create(duration, kTweenKey, getPositionX(), x), kEaseRate));
}

// Lasts until sendCraneOutOfScreen is called, whose way back sets moving again.
void VelloraBlocksCrane::stopCraneMovement() {
    moving = false;
    stopAllActions();
}

void VelloraBlocksCrane::increaseCraneSpeed() {
    // The stops reach 4 and 26 after ten calls; the factor is then about 0.25 and shrinks on with
    // further calls.
    travelFactor *= kSpeedUp;
    if (leftStop > kLeftStopLimit) --leftStop;
    if (rightStop <= kRightStopLimit - 1) ++rightStop;
}

void VelloraBlocksCrane::updateTweenAction(float value, const std::string& key) {
    if (key == kTweenKey) setPositionX(value);
}
