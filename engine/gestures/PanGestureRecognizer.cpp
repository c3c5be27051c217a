/*
 * Follows one touch from began to ended and passes each step to the target through report. The
 * handlers fill in delta and velocity first, then report stores the state and location and makes
 * the call, so the target reads consistent values. _trackedTouch ties the steps together: handlers
 * ignore other touches.
 */
#include "gestures/PanGestureRecognizer.h"

#include <new>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Touch.h"

namespace qx {

PanGestureRecognizer* PanGestureRecognizer::create() {
    return createWith(new (std::nothrow) PanGestureRecognizer());
}

bool PanGestureRecognizer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void PanGestureRecognizer::setTarget(Ref* target, SEL_PanGesture selector) {
    _target = target;
    _selector = selector;
}

void PanGestureRecognizer::attachTo(Node* node, int zOrder) {
    if (!node) {
        log("PanGestureRecognizer::attachTo - no node");
        return;
    }
    // A snapshot in the coordinates of the node's parent.
    _frame = node->boundingBox();
    node->addChild(this, zOrder);
}

void PanGestureRecognizer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void PanGestureRecognizer::onExit() {
    _trackedTouch = nullptr;
    _state = STATE_ENDED;
    Layer::onExit();
}

bool PanGestureRecognizer::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (_trackedTouch || !isVisibleInTree()) return false;
    Vec2 location = touch->getLocation();
    if (!_frame.containsPoint(location)) return false;
    _trackedTouch = touch;
    _beganLocation = location;
    // Set here so that the first move's delta is measured from the began point.
    _location = location;
    _delta = Vec2::ZERO;
    _velocity = Vec2::ZERO;
    _lastReportTime = Director::getInstance()->getTotalTime();
    report(STATE_BEGAN, location);
    return true;
}

void PanGestureRecognizer::ccTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (touch != _trackedTouch) return;
    Vec2 location = touch->getLocation();
    // Must precede report, which overwrites the previous location.
    _delta = location - _location;
    double now = Director::getInstance()->getTotalTime();
    double elapsed = now - _lastReportTime;
    // A move of 10 points in 0.02 s gives 500 points per second; the test avoids dividing by zero.
    _velocity = elapsed > 0.0 ? Vec2(static_cast<float>(_delta.x / elapsed), static_cast<float>(_delta.y / elapsed))
                              : Vec2::ZERO;
    _lastReportTime = now;
    report(STATE_CHANGED, location);
}

void PanGestureRecognizer::ccTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (touch != _trackedTouch) return;
    // Cleared before the report, so isTracking is already false inside the target's call. Velocity
    // keeps the last move's value.
    _trackedTouch = nullptr;
    Vec2 location = touch->getLocation();
    _delta = location - _location;
    report(STATE_ENDED, location);
}

void PanGestureRecognizer::ccTouchCancelled(Touch* touch, Event* event) {
    ccTouchEnded(touch, event);
}

void PanGestureRecognizer::report(int state, const Vec2& location) {
    _state = state;
    _location = location;
    if (_target && _selector) (_target->*_selector)(this);
}

}  // namespace qx
