/*
 * Flies a node to a point while its picture fades, then hands the node to a subscriber. The
 * flight, the fade and the closing call are separate actions that start together and are matched
 * only by their durations, and the subscriber must be set before the flight ends.
 */
#include "bonus/arcade/Arrow.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "bonus/common/BonusArt.h"
#include "sprites/Sprite.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kEaseRate = 2.f;
const Size kStandIn(16.f, 90.f);

}  // namespace

Arrow* Arrow::create() {
    auto* arrow = new (std::nothrow) Arrow();
    if (arrow && arrow->init()) {
        arrow->autorelease();
        return arrow;
    }
    delete arrow;
    return nullptr;
}

bool Arrow::init() {
    if (!Node::init()) return false;
    sprite = BonusArt::spriteOrStandIn(Tools::imageNameByStage("arrow"), "Arrow", "arrow", kStandIn);
    if (!sprite) return false;
    sprite->setPosition(Vec2::ZERO);
    addChild(sprite);
    return true;
}

Size Arrow::getArrowSize() const {
    return sprite ? sprite->getContentSize() : Size::ZERO;
}

void Arrow::runArrowFlyAnimation(const Vec2& target) {
    runAction(EaseInOut::create(MoveTo::create(kFlightTime, target), kEaseRate));
    if (sprite) sprite->runAction(Sequence::create(DelayTime::create(kFadeDelay), FadeOut::create(kFadeTime), nullptr));
    // Runs beside the flight, not after it, so both must use the same time for the call to come on
    // arrival.
    runAction(Sequence::create(DelayTime::create(kFlightTime),
                               TZFuncHelper::create([this] { onArrowMotionCompleted(); }), nullptr));
}

// Does nothing without a subscriber. The queued call holds a reference to the arrow, so the arrow
// may leave the scene before or during it.
void Arrow::onArrowMotionCompleted() {
    if (!motionTarget || !motionSelector) return;
    Node* target = motionTarget;
    const SEL_CallFuncO selector = motionSelector;
    RefPtr<Arrow> arrow(this);
    target->runAction(TZFuncHelper::create([target, selector, arrow] { (target->*selector)(arrow.get()); }));
}

void Arrow::subscribeToArrowMotionCompletionEvent(Node* target, SEL_CallFuncO selector) {
    motionTarget = target;
    motionSelector = selector;
}

void Arrow::runFadeOutAnimation(float seconds) {
    if (sprite) sprite->runAction(EaseInOut::create(FadeOut::create(seconds), kEaseRate));
}
