/*
 * Holds an item's enabled and selected flags and its callback, and runs that callback from
 * activate(). The setters keep at most one kind of callback in place, so the order of the branches
 * in activate() never hides one behind the other.
 */
#include "menus/MenuItem.h"

namespace qx {

MenuItem* MenuItem::create() {
    return createWith(new (std::nothrow) MenuItem());
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->initWithTarget(target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    // init() is virtual, so a subclass override runs here, before the callback is stored.
    if (!init()) return false;
    setTarget(target, selector);
    return true;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!init()) return false;
    setCallback(callback);
    return true;
}

void MenuItem::activate() {
    if (!_enabled) return;
    // The callback may remove this item (or the whole menu) and the target may close itself.
    RefPtr<Ref> keepSelf(this);
    if (_target && _selector) {
        // The target is held only as a plain pointer, so this reference keeps it alive until its
        // own method has returned.
        RefPtr<Ref> keepTarget(_target);
        (_target->*_selector)(this);
    } else if (_callback) {
        Callback callback = _callback;  // the call may replace the item's callback
        callback(this);
    }
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    _target = target;
    // A selector without a target could not be called, so it is dropped as well.
    _selector = target ? selector : nullptr;
    _callback = nullptr;
}

void MenuItem::setCallback(const Callback& callback) {
    _callback = callback;
    _target = nullptr;
    _selector = nullptr;
}

Rect MenuItem::rect() const {
    Vec2 anchor = getAnchorPointInPoints();
    const Vec2& position = getPosition();
    // Scale is not applied. With position (200, 100), an anchor offset of (50, 20) and size 100 x
    // 40, the box starts at (150, 80).
    return Rect(position.x - anchor.x, position.y - anchor.y, _contentSize.width, _contentSize.height);
}

}  // namespace qx
