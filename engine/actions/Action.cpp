/*
 * Turns frame time into progress: startWithTarget() binds a node and rewinds, step() passes
 * progress to update(), and isDone() reports the end. An interval's step() and isDone() share one
 * end test, so the step that finishes it has also applied progress 1. An instant keeps a flag
 * instead of a clock.
 */
#include "actions/Action.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionSupport.h"
#include "base/Log.h"

namespace qx {

namespace actiontiming {

float sanitizeDuration(float duration, const char* who) {
    // NaN fails the comparison too, so NaN, infinite and negative durations all become 0.
    if (duration >= 0.f && std::isfinite(duration)) return duration;
    log("%s - invalid duration %f, using 0", who, static_cast<double>(duration));
    return 0.f;
}

}  // namespace actiontiming

// ---- Action ---------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    // _originalTarget stays set, so getOriginalTarget() still answers after the stop.
    _target = nullptr;
}

void Action::step(float dt) {
    (void)dt;
}

void Action::update(float time) {
    (void)time;
}

// ---- ActionInterval -------------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    _duration = actiontiming::sanitizeDuration(duration, "ActionInterval::initWithDuration");
    _elapsed = 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.f;
}

bool ActionInterval::isDone() const {
    return _duration <= 0.f || actiontiming::leafReached(_elapsed, _duration);
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // The last step sets the end value exactly, also when the float sum of the frames falls a hair short.
    float t = 1.f;
    if (_duration > 0.f && !actiontiming::leafReached(_elapsed, _duration)) {
        // Elapsed 0.5 of a duration of 2 gives 0.25; a negative elapsed time gives 0.
        t = std::clamp(_elapsed / _duration, 0.f, 1.f);
    }
    update(t);
}

// ---- ActionInstant --------------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    if (_done) return;
    // Set before update(), so a step() made from inside it returns above instead of applying
    // twice.
    _done = true;
    update(1.f);
}

}  // namespace qx
