#pragma once
// The base of every menu item: a node with colour and opacity that a Menu hit-tests and calls.
//
// A plain MenuItem draws nothing; with a content size it is an invisible hit area (window-sized touch
// blockers, folding strips), and its size may change at any time. The hit box is the content box
// (origin lower-left, the content size) in the item's own space, so it follows every transform of
// the item and its parents. Anchor (0.5, 0.5).
//
// The callback is either a target and a member selector or a function; setting one clears the other.
// The target is not retained (it is usually the screen that owns the menu); it is kept alive only for
// the duration of the call. setTarget(nullptr, ...) leaves the item without a callback: a tap then
// does nothing. The sender handed to the callback is the item.
//
// activate() may be called by code as well as by the menu; it does nothing while the item is disabled.
// selected()/unselected() are the press feedback and are called by the menu around a touch.

#include <functional>

#include "base/Selectors.h"
#include "nodes/NodeRGBA.h"

namespace qx {

class MenuItem : public NodeRGBA {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(const Callback& callback);
    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(const Callback& callback);

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }

    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(const Callback& callback);
    Ref* getTarget() const { return _target; }

    // The content box in the parent's space (unrotated; the menu hit-tests in the item's own space).
    Rect rect() const;

protected:
    MenuItem() = default;

    bool _selected = false;
    bool _enabled = true;

private:
    Ref* _target = nullptr;
    SEL_MenuHandler _selector = nullptr;
    Callback _callback;
};

}  // namespace qx
