/*
 * Keeps an ordered list of sprite frames with their delay units, along with the time per unit, the
 * loop count and the restore flag. The factories, clone() and reversed() all add frames through
 * addSpriteFrame(), which retains each one and adds its units to a running total; re-initialising
 * and destruction release them. Out-of-range settings are replaced by usable values and logged
 * instead of being refused.
 */
#include "sprites/Animation.h"

#include <cmath>

#include "base/Log.h"
#include "data/Array.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/SpriteFrame.h"

namespace qx {

Animation* Animation::create() {
    Animation* animation = new (std::nothrow) Animation();
    if (animation && animation->init()) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

// A null array gives an animation without frames. The temporary list only borrows the frames; they
// are retained when added to the animation.
Animation* Animation::createWithSpriteFrames(const Array* frames, float delayPerUnit, unsigned int loops) {
    std::vector<SpriteFrame*> list;
    if (frames) {
        list.reserve(frames->count());
        for (Ref* object : *frames) {
            auto* frame = dynamic_cast<SpriteFrame*>(object);
            if (frame) {
                list.push_back(frame);
            } else {
                log("Animation::createWithSpriteFrames - an entry is not a sprite frame, skipped");
            }
        }
    }
    return createWithSpriteFrames(list, delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    if (animation && animation->initWithSpriteFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

bool Animation::init() {
    return initWithSpriteFrames({}, 0.f, 1);
}

// Can be called again on a filled animation: the old frames are released and the unit total goes
// back to 0, since addSpriteFrame() only ever adds to it.
bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops) {
    for (Frame& f : _frames) f.spriteFrame->release();
    _frames.clear();
    _totalDelayUnits = 0.f;
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

Animation::~Animation() {
    for (Frame& f : _frames) f.spriteFrame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        log("Animation::addSpriteFrame - no frame");
        return;
    }
    // Written as a negated comparison so that NaN is caught as well; infinity needs the second
    // test. Zero is accepted: such a frame comes due together with the one after it.
    if (!(delayUnits >= 0.f) || !std::isfinite(delayUnits)) {
        log("Animation::addSpriteFrame - invalid delay units %f, using 1", static_cast<double>(delayUnits));
        delayUnits = 1.f;
    }
    frame->retain();
    _frames.push_back(Frame{frame, delayUnits});
    _totalDelayUnits += delayUnits;
}

void Animation::addSpriteFrameWithFileName(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Animation::addSpriteFrameWithFileName - no picture \"%s\", frame skipped", filename.c_str());
        return;
    }
    // The frame covers the whole picture. Should its creation give null, addSpriteFrame() logs
    // that and leaves the list unchanged.
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        log("Animation::addSpriteFrameWithTexture - no texture, frame skipped");
        return;
    }
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// An index past the end gives null here and 0 units below, so a caller holding an outdated frame
// count needs no check of its own beyond null.
SpriteFrame* Animation::getFrame(size_t index) const {
    return index < _frames.size() ? _frames[index].spriteFrame : nullptr;
}

float Animation::getFrameDelayUnits(size_t index) const {
    return index < _frames.size() ? _frames[index].delayUnits : 0.f;
}

// An invalid delay falls back to 0, unlike invalid delay units, which become 1.
void Animation::setDelayPerUnit(float delay) {
    if (!(delay >= 0.f) || !std::isfinite(delay)) {
        log("Animation::setDelayPerUnit - invalid delay %f, using 0", static_cast<double>(delay));
        delay = 0.f;
    }
    _delayPerUnit = delay;
}

// At least one loop is required: Animate multiplies its duration by this number and computes loops
// - 1 unsigned, which would wrap round at 0.
void Animation::setLoops(unsigned int loops) {
    if (loops == 0) {
        log("Animation::setLoops - 0 loops, using 1");
        loops = 1;
    }
    _loops = loops;
}

// The copy has its own list but shares the sprite frames, each retained once more. Adding frames
// to either animation leaves the other unchanged.
Animation* Animation::clone() const {
    Animation* copy = Animation::create();
    if (!copy) return nullptr;
    for (const Frame& f : _frames) copy->addSpriteFrame(f.spriteFrame, f.delayUnits);
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

// Units travel with their frame: A with 1 unit then B with 3 becomes B with 3 then A with 1, so A
// now comes due at 0.75 of the loop instead of B at 0.25.
Animation* Animation::reversed() const {
    Animation* copy = Animation::create();
    if (!copy) return nullptr;
    for (auto it = _frames.rbegin(); it != _frames.rend(); ++it) copy->addSpriteFrame(it->spriteFrame, it->delayUnits);
    // Assigned directly, without the setters' checks, because the values come from an animation
    // already set up.
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

}  // namespace qx
