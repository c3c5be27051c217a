#pragma once
// The engine's slider with one addition: a callback when the player lifts the finger, so a screen can act
// once per drag (a click sound) rather than on every value change. The callback runs on the target's next
// action step, with the target as the node and the slider as the data; the slider stays alive until then.
//
// The target is held: a new registration drops the old one, and so do the slider's clean-up and its end.
// The clean-up matters: the target is usually the screen that owns the slider, and a reference held past
// the screen's removal would keep both alive for good. Rendering thread only.

#include <string>

#include "base/Selectors.h"
#include "extensions/ControlSlider.h"

class CustomSlider : public qx::ControlSlider {
public:
    // From three picture names, or three ready sprites: track, progress and thumb. nullptr when a picture
    // is missing.
    static CustomSlider* create(const std::string& background, const std::string& progress, const std::string& thumb);
    static CustomSlider* create(qx::Sprite* background, qx::Sprite* progress, qx::Sprite* thumb);
    ~CustomSlider() override;

    void registerTouchEndedCallBack(qx::Node* target, qx::SEL_CallFuncND selector);
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void cleanup() override;

    qx::Node* getTouchEndedTarget() const { return _touchEndedTarget; }

protected:
    CustomSlider() = default;

private:
    qx::Node* _touchEndedTarget = nullptr;
    qx::SEL_CallFuncND _touchEndedSelector = nullptr;
};
