#pragma once
// The dragon hunt's arrow: its picture at the node's origin. Shot, it flies to its target in 0.5 s (its
// picture fading out over the last 0.3 s); then its subscriber runs the subscribed call, with the arrow as
// its object, as an action of its own in its next action step.

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class Arrow : public qx::Node {
public:
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kFadeDelay = 0.2f;
    static constexpr float kFadeTime = 0.3f;

    static Arrow* create();
    bool init() override;

    qx::Size getArrowSize() const;
    qx::Sprite* getSprite() const { return sprite; }
    void runArrowFlyAnimation(const qx::Vec2& target);
    void onArrowMotionCompleted();
    // The subscriber is a node of the screen the arrow is on: it is not retained.
    void subscribeToArrowMotionCompletionEvent(qx::Node* target, qx::SEL_CallFuncO selector);
    void runFadeOutAnimation(float seconds);

protected:
    Arrow() = default;

    qx::Sprite* sprite = nullptr;
    qx::Node* motionTarget = nullptr;
    qx::SEL_CallFuncO motionSelector = nullptr;
};
