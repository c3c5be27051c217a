/*
 * Animates the percentage of a ProgressTimer, either from its value at start or between two given
 * values. Each start casts the target to ProgressTimer and keeps the result in _timer, which
 * update() uses to write the interpolated percentage. On another kind of node the cast gives
 * nullptr and the updates do nothing.
 */
#include "actions/ActionsProgress.h"

#include "actions/ActionSupport.h"
#include "nodes/ProgressTimer.h"

namespace qx {

using actiontiming::keepTag;

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createWith(new (std::nothrow) ProgressTo(), duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    if (!initWithDuration(duration)) return false;
    _to = percentage;
    return true;
}

ProgressTo* ProgressTo::clone() const {
    return keepTag(ProgressTo::create(_duration, _to), this);
}

// _from is read anew at each start, so running the action again continues from the percentage the
// timer has by then.
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = dynamic_cast<ProgressTimer*>(target);
    if (_timer) _from = _timer->getPercentage();
}

void ProgressTo::update(float t) {
    // _timer keeps its value until the next start, so _target is tested as well.
    if (!_target || !_timer) return;
    _timer->setPercentage(t == 1.f ? _to : _from + (_to - _from) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createWith(new (std::nothrow) ProgressFromTo(), duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    if (!initWithDuration(duration)) return false;
    _from = fromPercentage;
    _to = toPercentage;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const {
    return keepTag(ProgressFromTo::create(_duration, _from, _to), this);
}

// Possible without a running target because both ends are settings.
ProgressFromTo* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(_duration, _to, _from);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _timer = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::update(float t) {
    if (!_target || !_timer) return;
    _timer->setPercentage(t == 1.f ? _to : _from + (_to - _from) * t);
}

}  // namespace qx
