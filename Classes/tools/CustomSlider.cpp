/*
 * Creates the slider from pictures or sprites and passes the end of a touch on to one registered
 * target. ccTouchEnded does not call the target directly but queues an action on it, which carries
 * its own copies of what it needs. The slider owns one reference to the target, taken at
 * registration and dropped in cleanup or the destructor.
 */
#include "tools/CustomSlider.h"

#include <new>

#include "actions/ActionsInstant.h"
#include "data/SmartLogger.h"
#include "sprites/Sprite.h"

using namespace qx;

CustomSlider* CustomSlider::create(const std::string& background, const std::string& progress,
                                   const std::string& thumb) {
    Sprite* track = Sprite::create(background);
    Sprite* bar = Sprite::create(progress);
    Sprite* knob = Sprite::create(thumb);
    if (!track || !bar || !knob) {
        SmartLogger::log("CustomSlider::create - missing picture (%s, %s, %s)", background.c_str(), progress.c_str(),
                         thumb.c_str());
        return nullptr;
    }
    return create(track, bar, knob);
}

CustomSlider* CustomSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    auto* slider = new (std::nothrow) CustomSlider();
    if (slider && slider->initWithSprites(background, progress, thumb)) {
        slider->autorelease();
        return slider;
    }
    delete slider;
    return nullptr;
}

CustomSlider::~CustomSlider() {
    QX_SAFE_RELEASE_NULL(_touchEndedTarget);
}

void CustomSlider::registerTouchEndedCallBack(Node* target, SEL_CallFuncND selector) {
    // Retain comes before release, so registering the same target again cannot destroy it in
    // between.
    QX_SAFE_RETAIN(target);
    QX_SAFE_RELEASE(_touchEndedTarget);
    _touchEndedTarget = target;
    _touchEndedSelector = selector;
}

void CustomSlider::ccTouchEnded(Touch* touch, Event* event) {
    // The base class ends the drag first; the callback is queued after that.
    ControlSlider::ccTouchEnded(touch, event);
    if (!_touchEndedTarget || !_touchEndedSelector) return;
    // Copied into locals because cleanup may clear both members before the queued action runs.
    Node* target = _touchEndedTarget;
    const SEL_CallFuncND selector = _touchEndedSelector;
    RefPtr<CustomSlider> self = this;
    target->runAction(CallFunc::create([target, selector, self] { (target->*selector)(target, self.get()); }));
}

void CustomSlider::cleanup() {
    ControlSlider::cleanup();
    QX_SAFE_RELEASE_NULL(_touchEndedTarget);
    _touchEndedSelector = nullptr;
}
