#pragma once
// A horizontal slider: a track, a progress sprite that covers the track from its left end up to the
// value, and a thumb centred on the value. The content size is the track's width by the taller of the
// track and the thumb; anchor (0.5, 0.5), placed by the anchor.
//
// The value is always within [minimum, maximum]. setValue clamps, lays out and sends VALUE_CHANGED
// every time, even when the value does not change (buttons that jump to the ends rely on the event).
// Setting the minimum at or above the maximum moves the maximum to minimum + 1 (and the other way
// round), then the value is set again.
//
// Touches: claimed when they begin within the track's length (widened by half the thumb on each side)
// while the slider is enabled and visible with its ancestors. Began and moved set the value under the
// finger; ended sets it once more from the thumb and ends the press. The touch handlers are virtual for
// sliders that add their own steps.

#include <string>

#include "extensions/Control.h"

namespace qx {

class Sprite;

class ControlSlider : public Control {
public:
    // From three picture names; nullptr when one of them does not exist.
    static ControlSlider* create(const std::string& trackFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    static ControlSlider* create(Sprite* track, Sprite* progress, Sprite* thumb);
    virtual bool initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb);

    float getValue() const { return _value; }
    virtual void setValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    virtual void setMinimumValue(float value);
    float getMaximumValue() const { return _maximumValue; }
    virtual void setMaximumValue(float value);

    Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    Sprite* getProgressSprite() const { return _progressSprite; }
    Sprite* getThumbSprite() const { return _thumbSprite; }

    void setEnabled(bool enabled) override;
    bool isTouchInside(Touch* touch) const override;

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

protected:
    ControlSlider() = default;

    // The value at a point of the slider's space (only x counts).
    float valueForLocation(const Vec2& location) const;
    virtual void sliderBegan(const Vec2& location);
    virtual void sliderMoved(const Vec2& location);
    virtual void sliderEnded(const Vec2& location);
    // Places the thumb and cuts the progress sprite to the value.
    virtual void needsLayout();

    Sprite* _backgroundSprite = nullptr;
    Sprite* _progressSprite = nullptr;
    Sprite* _thumbSprite = nullptr;
    Rect _progressFullRect;  // the progress sprite's whole texture rectangle
    float _value = 0.f;
    float _minimumValue = 0.f;
    float _maximumValue = 1.f;
};

}  // namespace qx
