/*
 * Connects a node's running state to the touch and keypad dispatchers. The setters store a flag or
 * value and touch a dispatcher only while the layer runs; otherwise onEnter applies the stored
 * settings later. Touch registration goes through the virtual registerWithTouchDispatcher, so a
 * subclass's choice also holds when the layer is registered again.
 */
#include "nodes/Layer.h"

#include "base/Director.h"
#include "base/Log.h"

namespace qx {

Layer* Layer::create() {
    return createWith(new (std::nothrow) Layer());
}

bool Layer::init() {
    if (!Node::init()) return false;
    // Position means the lower-left corner, while the centre anchor still serves as the pivot for
    // scaling and rotation.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The window size is read once here; a later change does not resize the layer.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    // A layer destroyed while still registered (never exited) must not be called afterwards.
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->removeDelegate(this);
    director->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
    Director* director = Director::getInstance();
    if (_touchEnabled) registerWithTouchDispatcher();
    if (_keypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Unconditional: an override of registerWithTouchDispatcher may have registered differently.
    unregisterTouch();
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, _touchPriority, _swallowsTouches);
}

void Layer::unregisterTouch() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::reregisterTouch() {
    if (!_touchEnabled || !_running) return;
    // The old registration goes first, so the layer is not registered twice.
    unregisterTouch();
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (!_running) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    // Nothing is stored: getTouchMode() reports ONE_BY_ONE whatever was asked for.
    if (mode == TouchMode::ALL_AT_ONCE) log("Layer::setTouchMode - only one-by-one touches are supported");
}

void Layer::setTouchPriority(int priority) {
    // Setting the same value must not register again, as that would move the layer ahead of others
    // with equal priority.
    if (_touchPriority == priority) return;
    _touchPriority = priority;
    reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (_swallowsTouches == swallows) return;
    _swallowsTouches = swallows;
    reregisterTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (_keypadEnabled == enabled) return;
    _keypadEnabled = enabled;
    // A layer that is not running only keeps the flag, and onEnter adds the delegate.
    if (!_running) return;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        keypad->addDelegate(this);
    } else {
        keypad->removeDelegate(this);
    }
}

}  // namespace qx
