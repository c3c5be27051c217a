/*
 * Turns an action's progress into the frame a sprite shows. Split times place each frame within
 * one loop; an update reduces the overall progress to a loop and a position in it, then shows the
 * frames that have come due. The next-frame index and loop number carry over between updates, so a
 * frame is set once per loop, and starting the action resets both. The sprite's frame from before
 * the start is retained until the action stops.
 */
#include "sprites/Animate.h"

#include <cmath>

#include "actions/ActionSupport.h"
#include "base/Log.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"

namespace qx {
namespace {

// A frame due at t is shown when the progress reaches it within float summing error of the frame
// steps (far below one frame), so a frame due at 6 frames of 1/60 s shows in the 6th frame.
constexpr float kSplitTolerance = 1e-5f;

}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate::create - no animation");
        return nullptr;
    }
    Animate* action = new (std::nothrow) Animate();
    if (action && action->initWithAnimation(animation)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate::initWithAnimation - no animation");
        return false;
    }
    // Has to come first: the duration and the split times are both read from the stored animation.
    setAnimation(animation);
    _animationDuration = animationDuration();
    if (!initWithDuration(_animationDuration)) return false;
    computeSplitTimes();
    return true;
}

Animate::~Animate() {
    QX_SAFE_RELEASE(_animation);
    QX_SAFE_RELEASE(_originalFrame);
}

// Null is ignored, so an animation once set stays. Duration and split times are not refreshed
// here; initWithAnimation() and startWithTarget() do that.
void Animate::setAnimation(Animation* animation) {
    if (!animation || animation == _animation) return;
    animation->retain();
    QX_SAFE_RELEASE(_animation);
    _animation = animation;
}

float Animate::animationDuration() const {
    return _animation->getDuration() * static_cast<float>(_animation->getLoops());
}

// Delay units 1, 2, 1 give splits 0, 0.25 and 0.75. When the units sum to 0 every split is 0, so
// one update runs through all the frames and the last stays.
void Animate::computeSplitTimes() {
    _splitTimes.clear();
    const size_t count = _animation->getFrameCount();
    _splitTimes.reserve(count);
    const float total = _animation->getTotalDelayUnits();
    float units = 0.f;
    for (size_t i = 0; i < count; ++i) {
        _splitTimes.push_back(total > 0.f ? units / total : 0.f);
        units += _animation->getFrameDelayUnits(i);
    }
}

// Both durations are copied because startWithTarget() recognises a caller's setDuration by their
// difference; copying only one would lose or invent an override.
Animate* Animate::clone() const {
    Animate* copy = Animate::create(_animation->clone());
    if (!copy) return nullptr;
    copy->_duration = _duration;
    copy->_animationDuration = _animationDuration;
    return actiontiming::keepTag(copy, this);
}

Animate* Animate::reverse() const {
    Animate* copy = Animate::create(_animation->reversed());
    if (!copy) return nullptr;
    copy->_duration = _duration;
    copy->_animationDuration = _animationDuration;
    return copy;
}

void Animate::startWithTarget(Node* target) {
    // A caller's setDuration shows as a duration that differs from what the animation gave.
    const bool overridden = _duration != _animationDuration;
    // Refreshed only after the comparison above, which needs the value from the previous reading.
    _animationDuration = animationDuration();
    if (!overridden) _duration = _animationDuration;
    ActionInterval::startWithTarget(target);
    computeSplitTimes();
    _nextFrame = 0;
    _executedLoops = 0;
    // Drops a frame still held from an earlier start that was not followed by stop().
    QX_SAFE_RELEASE_NULL(_originalFrame);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite) {
        _originalFrame = sprite->displayFrame();
        QX_SAFE_RETAIN(_originalFrame);
    } else if (target) {
        log("Animate::startWithTarget - the target is not a sprite; the animation only takes its time");
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite && _originalFrame && _animation->getRestoreOriginalFrame()) sprite->setDisplayFrame(_originalFrame);
    QX_SAFE_RELEASE_NULL(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite || _splitTimes.empty()) return;

    // At full progress the folding into loops is skipped: t stays 1, so the frames remaining in
    // the loop are shown and the last one is left on the sprite.
    if (t < 1.f) {
        const unsigned int loops = _animation->getLoops();
        t *= static_cast<float>(loops);
        // With 2 loops, progress 0.499999 becomes 0.999998, which the tolerance lifts into loop 1;
        // the remainder is then slightly negative and is clamped to 0 below.
        unsigned int loop = static_cast<unsigned int>(t + kSplitTolerance);
        // Just short of the end is still the last loop, never the start of another.
        if (loop >= loops) loop = loops - 1;
        if (loop > _executedLoops) {
            _nextFrame = 0;
            _executedLoops = loop;
        }
        t -= static_cast<float>(loop);
        if (t < 0.f) t = 0.f;
    }
    const size_t count = _splitTimes.size();
    // A long step sets every frame it passed, in order. Splits do not decrease, so the first one
    // not yet due ends the search.
    for (size_t i = _nextFrame; i < count; ++i) {
        if (_splitTimes[i] > t + kSplitTolerance) break;
        SpriteFrame* frame = _animation->getFrame(i);
        if (frame) sprite->setDisplayFrame(frame);
        _nextFrame = i + 1;
    }
}

}  // namespace qx
