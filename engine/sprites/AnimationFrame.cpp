/*
 * Pairs a retained sprite frame with its delay units; create() checks both values, so the
 * constructor can retain and the destructor release without a null test.
 */
#include "sprites/AnimationFrame.h"

#include <cmath>
#include <new>

#include "base/Log.h"
#include "sprites/SpriteFrame.h"

namespace qx {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    if (!spriteFrame) {
        log("AnimationFrame::create - no sprite frame");
        return nullptr;
    }
    // Zero is accepted as it is; -2 or NaN becomes 1.
    if (!std::isfinite(delayUnits) || delayUnits < 0.f) {
        log("AnimationFrame::create - bad delay units, taken as 1");
        delayUnits = 1.f;
    }
    auto* frame = new (std::nothrow) AnimationFrame(spriteFrame, delayUnits);
    if (frame) frame->autorelease();
    return frame;
}

AnimationFrame::AnimationFrame(SpriteFrame* spriteFrame, float delayUnits)
    : _spriteFrame(spriteFrame), _delayUnits(delayUnits) {
    _spriteFrame->retain();
}

AnimationFrame::~AnimationFrame() {
    _spriteFrame->release();
}

AnimationFrame* AnimationFrame::clone() const {
    // The copy shares the sprite frame, which gains one more reference.
    return create(_spriteFrame, _delayUnits);
}

}  // namespace qx
