/*
 * Blends a float from one value to another and hands each result, with its key, to the target
 * through an interface looked up once at start.
 */
#include "actions/ActionTween.h"

#include "actions/ActionSupport.h"
#include "base/Log.h"
#include "nodes/Node.h"

namespace qx {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return createWith(new (std::nothrow) ActionTween(), duration, key, from, to);
}

bool ActionTween::init(float duration, const std::string& key, float from, float to) {
    if (!initWithDuration(duration)) return false;
    _key = key;
    _from = from;
    _to = to;
    return true;
}

ActionTween* ActionTween::clone() const {
    return actiontiming::keepTag(ActionTween::create(_duration, _key, _from, _to), this);
}

ActionTween* ActionTween::reverse() const {
    return ActionTween::create(_duration, _key, _to, _from);
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _delegate = dynamic_cast<ActionTweenDelegate*>(target);
    if (target && !_delegate) log("ActionTween::startWithTarget - target is no tween delegate (key %s)", _key.c_str());
}

void ActionTween::update(float t) {
    if (!_target || !_delegate) return;
    // At t == 1 the stored end value goes out untouched, as the formula can miss it by float
    // rounding. An eased t past 1 extrapolates: 0 to 10 at t 1.1 gives 11.
    _delegate->updateTweenAction(t == 1.f ? _to : _from + (_to - _from) * t, _key);
}

}  // namespace qx
