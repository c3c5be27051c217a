#pragma once
// The base of the extension controls (the slider): a touch-enabled layer that sends control events to
// the targets registered for them.
//
// Targets are not retained (a control is normally owned by the screen that listens to it); a target is
// kept alive only while it is called and must remove itself before it is destroyed. Several targets may
// listen to one event; they are called in the order they were added. A target may add or remove
// targets from inside its call: the change applies from the next event.
//
// Registration is the layer's (targeted, swallowing, at the touch priority; 0 unless set).

#include <functional>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"
#include "nodes/RGBANode.h"

namespace qx {

class Control : public RGBANode<Layer> {
public:
    // Event bits; several may be combined in one registration.
    enum EventType : unsigned int {
        TOUCH_DOWN = 1u << 0,
        DRAG_INSIDE = 1u << 1,
        DRAG_OUTSIDE = 1u << 2,
        DRAG_ENTER = 1u << 3,
        DRAG_EXIT = 1u << 4,
        TOUCH_UP_INSIDE = 1u << 5,
        TOUCH_UP_OUTSIDE = 1u << 6,
        TOUCH_CANCEL = 1u << 7,
        VALUE_CHANGED = 1u << 8,
    };
    using Handler = std::function<void(Ref* sender, unsigned int controlEvent)>;

    bool init() override;

    void addTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int controlEvents);
    // A null action removes every action of the target for those events.
    void removeTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int controlEvents);
    void addHandlerForControlEvents(const Handler& handler, unsigned int controlEvents);
    // Calls, for each event bit set, every target and handler registered for it.
    void sendActionsForControlEvents(unsigned int controlEvents);

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected) { _selected = selected; }
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    virtual bool isHighlighted() const { return _highlighted; }

    // The touch point in this control's space.
    Vec2 getTouchLocation(Touch* touch) const;
    // Whether the touch is inside the content box (in this control's space).
    virtual bool isTouchInside(Touch* touch) const;

    // ---- colour -----------------------------------------------------------------------------------

protected:
    Control() = default;

    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;

private:
    struct Invocation {
        Ref* target = nullptr;
        SEL_Control action = nullptr;
        Handler handler;
        unsigned int events = 0;
    };
    std::vector<Invocation> _invocations;
};

}  // namespace qx
