#pragma once
// A frame animation: sprite frames, each shown for its delay units times the delay per unit, played
// `loops` times. One loop lasts delayPerUnit x the sum of the units. An empty frame list is a valid
// animation of length 0. The restore flag tells Animate to put the sprite's original frame back when
// it ends or is stopped (otherwise the last frame stays).

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class Array;
class SpriteFrame;
class Texture2D;

class Animation : public Ref {
public:
    static Animation* create();
    // The frames of an engine array (entries that are not sprite frames are logged and skipped), one
    // unit each.
    static Animation* createWithSpriteFrames(const Array* frames, float delayPerUnit = 0.f, unsigned int loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned int loops = 1);
    bool init();
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.f);
    // The whole picture of a file; logged and skipped when it cannot be loaded.
    void addSpriteFrameWithFileName(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    size_t getFrameCount() const { return _frames.size(); }
    SpriteFrame* getFrame(size_t index) const;
    float getFrameDelayUnits(size_t index) const;
    float getTotalDelayUnits() const { return _totalDelayUnits; }

    float getDelayPerUnit() const { return _delayPerUnit; }
    // A negative or non-finite delay is logged and taken as 0.
    void setDelayPerUnit(float delay);
    // One loop.
    float getDuration() const { return _delayPerUnit * _totalDelayUnits; }
    unsigned int getLoops() const { return _loops; }
    // At least 1 (0 is logged and taken as 1).
    void setLoops(unsigned int loops);
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    // Same frames (shared), delays, loops and flag.
    Animation* clone() const;
    Ref* copy() const override { return clone(); }
    // The frames in reverse order, same settings.
    Animation* reversed() const;

private:
    struct Frame {
        SpriteFrame* spriteFrame;
        float delayUnits;
    };

    std::vector<Frame> _frames;
    float _totalDelayUnits = 0.f;
    float _delayPerUnit = 0.f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace qx
