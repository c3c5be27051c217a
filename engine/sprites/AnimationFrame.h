#pragma once
// One step of a frame animation as a value of its own: a sprite frame (retained) and how many delay units
// it is shown for. Animations can be assembled from a list of them (Animation::addSpriteFrame with the
// frame and its units).

#include "base/Ref.h"

namespace qx {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    // nullptr without a sprite frame; a negative or non-finite unit count is logged and taken as 1.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits = 1.f);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    float getDelayUnits() const { return _delayUnits; }

    AnimationFrame* clone() const;
    Ref* copy() const override { return clone(); }

private:
    AnimationFrame(SpriteFrame* spriteFrame, float delayUnits);

    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 1.f;
};

}  // namespace qx
