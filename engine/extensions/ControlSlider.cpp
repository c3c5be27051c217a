/*
 * Turns a touch position into a value within a range and shows that value through the thumb's
 * position and the width of the progress sprite. Touches pass from the ccTouch handlers to the
 * slider steps, then through valueForLocation to setValue, which lays out first and then sends the
 * event. The selected flag marks a press in progress and gates the move and end handlers. The
 * sprites must be set by initWithSprites before the slider is touched.
 */
#include "extensions/ControlSlider.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "base/Touch.h"
#include "sprites/Sprite.h"

namespace qx {

namespace {

const Color3B kPressedThumb(150, 150, 150);

}  // namespace

ControlSlider* ControlSlider::create(const std::string& trackFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    Sprite* track = Sprite::create(trackFile);
    Sprite* progress = Sprite::create(progressFile);
    Sprite* thumb = Sprite::create(thumbFile);
    if (!track || !progress || !thumb) {
        log("ControlSlider::create - missing picture (%s, %s, %s)", trackFile.c_str(), progressFile.c_str(),
            thumbFile.c_str());
        return nullptr;
    }
    return create(track, progress, thumb);
}

ControlSlider* ControlSlider::create(Sprite* track, Sprite* progress, Sprite* thumb) {
    auto* slider = new (std::nothrow) ControlSlider();
    // The object enters the autorelease pool only after a successful init, so the failure path can
    // delete it directly.
    if (slider && slider->initWithSprites(track, progress, thumb)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

bool ControlSlider::initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb) {
    if (!track || !progress || !thumb) {
        log("ControlSlider::initWithSprites - a sprite is null");
        return false;
    }
    if (!Control::init()) return false;
    _backgroundSprite = track;
    _progressSprite = progress;
    _thumbSprite = thumb;
    // Taken before the first layout cuts the sprite. Each later cut starts from this full
    // rectangle, so cuts do not add up.
    _progressFullRect = progress->getTextureRect();

    const Size& trackSize = track->getContentSize();
    const Size& thumbSize = thumb->getContentSize();
    // A 200 x 10 track with a 30 x 40 thumb gives a 200 x 40 box, with all three sprites centred
    // at y = 20.
    setContentSize(Size(trackSize.width, std::max(trackSize.height, thumbSize.height)));
    const float midY = getContentSize().height / 2.f;

    track->setAnchorPoint(Vec2(0.5f, 0.5f));
    track->setPosition(Vec2(trackSize.width / 2.f, midY));
    addChild(track);
    // Anchored at the left edge, so the sprite keeps its left end in place when its width is cut.
    progress->setAnchorPoint(Vec2(0.f, 0.5f));
    progress->setPosition(Vec2(0.f, midY));
    addChild(progress);
    thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
    thumb->setPosition(Vec2(0.f, midY));
    addChild(thumb);

    // The fields are set directly rather than through the setters, so initialisation sends no
    // VALUE_CHANGED.
    _minimumValue = 0.f;
    _maximumValue = 1.f;
    _value = 0.f;
    needsLayout();
    return true;
}

void ControlSlider::setValue(float value) {
    // Every comparison with NaN is false, so clamp would let it through and it would end up in the
    // layout.
    if (std::isnan(value)) {
        log("ControlSlider::setValue - not a number");
        return;
    }
    _value = std::clamp(value, _minimumValue, _maximumValue);
    needsLayout();
    sendActionsForControlEvents(VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value) {
    _minimumValue = value;
    // The range is put in order before setValue because std::clamp requires the lower bound not to
    // exceed the upper. With the range 0 to 1, a minimum of 5 moves the maximum to 6, and a value
    // of 0 becomes 5.
    if (_minimumValue >= _maximumValue) _maximumValue = _minimumValue + 1.f;
    setValue(_value);
}

void ControlSlider::setMaximumValue(float value) {
    _maximumValue = value;
    // With the range 0 to 1, a maximum of -2 moves the minimum to -3, and a value of 0 becomes -2.
    if (_maximumValue <= _minimumValue) _minimumValue = _maximumValue - 1.f;
    setValue(_value);
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (_thumbSprite) _thumbSprite->setOpacity(enabled ? 255 : 128);
}

bool ControlSlider::isTouchInside(Touch* touch) const {
    Vec2 p = getTouchLocation(touch);
    float thumbWidth = _thumbSprite ? _thumbSprite->getContentSize().width : 0.f;
    // At either end of the track half of the thumb sticks out, and that half must be touchable
    // too. A 200 wide track with a 30 wide thumb accepts x from -15 to 215.
    Rect area(-thumbWidth / 2.f, 0.f, _contentSize.width + thumbWidth, _contentSize.height);
    return area.containsPoint(p);
}

float ControlSlider::valueForLocation(const Vec2& location) const {
    float width = _backgroundSprite ? _backgroundSprite->getContentSize().width : 0.f;
    // Points beyond the track count as its ends. On a 200 wide track with the range 0 to 10, x =
    // 50 gives 2.5 and x = 215 gives 10.
    float percent = width > 0.f ? std::clamp(location.x / width, 0.f, 1.f) : 0.f;
    return _minimumValue + percent * (_maximumValue - _minimumValue);
}

void ControlSlider::needsLayout() {
    if (!_backgroundSprite || !_thumbSprite || !_progressSprite) return;
    float range = _maximumValue - _minimumValue;
    // The inverse of valueForLocation: 2.5 in the range 0 to 10 gives 0.25, which puts the thumb
    // at x = 50 on a 200 wide track and keeps a quarter of the progress picture.
    float percent = range > 0.f ? (_value - _minimumValue) / range : 0.f;
    float width = _backgroundSprite->getContentSize().width;
    _thumbSprite->setPositionX(percent * width);
    Rect rect = _progressFullRect;
    rect.size.width = _progressFullRect.size.width * percent;
    _progressSprite->setTextureRect(rect, _progressSprite->isTextureRectRotated(), rect.size);
}

void ControlSlider::sliderBegan(const Vec2& location) {
    // Selected before the value is set, so listeners of the first VALUE_CHANGED already see the
    // press.
    setSelected(true);
    _thumbSprite->setColor(kPressedThumb);
    setValue(valueForLocation(location));
}

void ControlSlider::sliderMoved(const Vec2& location) {
    setValue(valueForLocation(location));
}

void ControlSlider::sliderEnded(const Vec2& location) {
    (void)location;
    // The thumb's centre lies where the last layout put it, so this gives back the current value,
    // apart from float rounding, instead of jumping to the finger. The event goes out while the
    // slider is still selected.
    if (isSelected()) setValue(valueForLocation(_thumbSprite->getPosition()));
    _thumbSprite->setColor(Color3B::WHITE);
    setSelected(false);
}

bool ControlSlider::ccTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // A second finger is refused while a press is running.
    if (isSelected() || !isEnabled() || !isVisibleInTree() || !isTouchInside(touch)) return false;
    sliderBegan(getTouchLocation(touch));
    return true;
}

void ControlSlider::ccTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (!isSelected()) return;
    sliderMoved(getTouchLocation(touch));
}

void ControlSlider::ccTouchEnded(Touch* touch, Event* event) {
    (void)event;
    if (!isSelected()) return;
    sliderEnded(getTouchLocation(touch));
}

void ControlSlider::ccTouchCancelled(Touch* touch, Event* event) {
    // A cancelled touch keeps the value reached so far; it does not go back to the one before the
    // press.
    ccTouchEnded(touch, event);
}

}  // namespace qx
