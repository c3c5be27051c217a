#pragma once
// Plays an Animation on a sprite: frame i shows from the sum of the delay units before it times the
// delay per unit, for each of the animation's loops. At the end, or when stopped, the sprite gets its
// original frame back when the animation's restore flag is set; otherwise the frame last shown stays.
//
// Duration: the animation's (delay x units x loops), read again each time the action starts so that a
// kept action follows a changed delay; setDuration overrides it for good (the frames spread over the
// set time). An animation without frames just lasts its duration. On a target that is not a sprite
// the action only takes its time (logged).

#include <vector>

#include "actions/Action.h"

namespace qx {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // nullptr (logged) without an animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }
    void setAnimation(Animation* animation);

    Animate* clone() const override;
    // The frames backwards with the same timing and flag.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;

private:
    float animationDuration() const;
    void computeSplitTimes();

    Animation* _animation = nullptr;
    // The duration the animation gave when it was last read; a different _duration was set by the caller.
    float _animationDuration = 0.f;
    std::vector<float> _splitTimes;  // start of each frame as a fraction of one loop
    size_t _nextFrame = 0;
    unsigned int _executedLoops = 0;
    SpriteFrame* _originalFrame = nullptr;
};

}  // namespace qx
