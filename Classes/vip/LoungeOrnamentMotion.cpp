/*
 * Runs two endless actions side by side on one sprite, one for its position and one for its angle;
 * the steps of each add up to zero, so every round ends where it began.
 */
#include "vip/LoungeOrnamentMotion.h"

#include "actions/Actions.h"
#include "sprites/Sprite.h"

using namespace qx;

namespace {
constexpr float kEaseRate = 2.f;
}  // namespace

void LoungeOrnamentMotion::bobAndSway(Sprite* sprite, float bobBy, float bobSeconds, float swaySeconds) {
    if (!sprite) return;
    sprite->runAction(RepeatForever::create(Sequence::create(
        EaseInOut::create(MoveBy::create(bobSeconds, Vec2(0.f, -bobBy)), kEaseRate), DelayTime::create(0.1f),
        EaseInOut::create(MoveBy::create(bobSeconds, Vec2(0.f, bobBy)), kEaseRate), DelayTime::create(0.1f), nullptr)));
    // With swaySeconds at 1, one round lasts 1 + 2 + 1 + 1 = 5 s.
    sprite->runAction(RepeatForever::create(Sequence::create(
        EaseInOut::create(RotateBy::create(swaySeconds, 2.f), kEaseRate),
        EaseInOut::create(RotateBy::create(2.f * swaySeconds, -4.f), kEaseRate),
        EaseInOut::create(RotateBy::create(swaySeconds, 2.f), kEaseRate), DelayTime::create(1.f), nullptr)));
}
