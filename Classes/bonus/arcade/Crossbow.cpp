/*
 * Shows a crossbow as two overlaid sprites with one visible at a time, and holds at most one
 * arrow, which it retains. Setting an arrow loads the bow; shooting turns bow and arrow together,
 * and the end of the bow's turn shows it unloaded, sends the arrow off and calls the idle
 * subscriber. The arrow is not made a child here but takes the bow's position and rotation, so the
 * two need parents with the same coordinates.
 */
#include "bonus/arcade/Crossbow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "bonus/arcade/Arrow.h"
#include "bonus/common/BonusArt.h"
#include "sprites/Sprite.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kEaseRate = 2.f;
const Size kStandIn(120.f, 140.f);

Sprite* picture(const char* name) {
    return BonusArt::spriteOrStandIn(Tools::imageNameByStage(name), "Crossbow", name, kStandIn);
}

}  // namespace

Crossbow* Crossbow::create() {
    auto* crossbow = new (std::nothrow) Crossbow();
    if (crossbow && crossbow->init()) {
        crossbow->autorelease();
        return crossbow;
    }
    delete crossbow;
    return nullptr;
}

bool Crossbow::init() {
    if (!Node::init()) return false;
    unloadedSprite = picture("crossbow1");
    loadedSprite = picture("crossbow2");
    if (!unloadedSprite || !loadedSprite) return false;
    addChild(unloadedSprite);
    addChild(loadedSprite);
    setCrossbowState(CROSSBOW_UNLOADED);
    return true;
}

Crossbow::~Crossbow() {
    if (arrow) arrow->release();
    arrow = nullptr;
}

void Crossbow::setCrossbowState(int state) {
    currentSprite = state != CROSSBOW_UNLOADED ? loadedSprite : unloadedSprite;
    unloadedSprite->setVisible(currentSprite == unloadedSprite);
    loadedSprite->setVisible(currentSprite == loadedSprite);
}

Size Crossbow::getCrossbowSize() const {
    return currentSprite ? currentSprite->getContentSize() : Size::ZERO;
}

void Crossbow::setArrow(Arrow* next) {
    // Retaining before releasing keeps the arrow alive when the one already held is set again.
    if (next) next->retain();
    if (arrow) arrow->release();
    arrow = next;
    // Null only drops the held arrow; the picture stays as it was.
    if (!arrow) return;
    arrow->setPosition(getPosition());
    arrow->setRotation(getRotation());
    setCrossbowState(CROSSBOW_LOADED);
}

float Crossbow::aimAngle(const Vec2& from, const Vec2& p) {
    // With x before y the angle is 0 straight up and grows clockwise, as node rotation does: a
    // point 100 right and 100 up gives 45 degrees before the clamp.
    const float degrees = std::atan2(p.x - from.x, p.y - from.y) * 180.f / 3.1415926f;
    return std::max(-kMaxAngle, std::min(kMaxAngle, degrees));
}

void Crossbow::shootArrow(const Vec2& touchPoint) {
    const Size window = Director::getInstance()->getWinSize();
    angle = aimAngle(getPosition(), touchPoint);
    const float radians = angle * 3.1415926f / 180.f;
    const float reach = std::max(window.width, window.height);
    // The target lies along the clamped angle, not at the touch: in a 960 x 640 window, 30 degrees
    // gives a point 480 right and about 831 up from the bow.
    target = getPosition() + Vec2(std::sin(radians), std::cos(radians)) * reach;
    runAction(Sequence::create(EaseInOut::create(RotateTo::create(kTurnTime, angle), kEaseRate),
                               TZFuncHelper::create([this] { onCrossbowRotationEnd(); }), nullptr));
    // Same time and easing as the bow's own turn, so the arrow stays in line with it until the
    // flight begins.
    if (arrow) arrow->runAction(EaseInOut::create(RotateTo::create(kTurnTime, angle), kEaseRate));
}

void Crossbow::onCrossbowRotationEnd() {
    setCrossbowState(CROSSBOW_UNLOADED);
    if (arrow) arrow->runArrowFlyAnimation(target);
    // The subscriber is called once the flight has been started, without waiting for it to end.
    if (idleTarget && idleSelector) (idleTarget->*idleSelector)();
}

void Crossbow::subscribeToCrossbowIdleEvent(Ref* target, SEL_CallFunc selector) {
    // The target is not retained, so it must stay alive while shots can finish; a second
    // subscription replaces the first.
    idleTarget = target;
    idleSelector = selector;
}

void Crossbow::runFadeOutAnimation(float seconds) {
    for (Sprite* sprite : {unloadedSprite, loadedSprite})
        if (sprite) sprite->runAction(EaseInOut::create(FadeOut::create(seconds), kEaseRate));
}
