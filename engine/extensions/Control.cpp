/*
 * Keeps a list of registrations, each joining a set of event bits to a target with its action or
 * to a handler, and walks that list when events are sent. Sending works bit by bit, from the
 * lowest bit up, so a callee always receives exactly one event bit. The touch helpers only convert
 * and test points; raising events is left to the derived controls.
 */
#include "extensions/Control.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Touch.h"

namespace qx {

bool Control::init() {
    if (!Layer::init()) return false;
    // Controls are placed by their anchor like sprites, not by their corner like screens.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _rgba.cascadeColor = true;
    _rgba.cascadeOpacity = true;
    setTouchEnabled(true);
    return true;
}

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int controlEvents) {
    if (!target || !action || controlEvents == 0) {
        log("Control::addTargetWithActionForControlEvents - missing target, action or events");
        return;
    }
    // A pair already listed only gains bits, so adding the same target and action twice for one
    // event still gives one call.
    for (Invocation& inv : _invocations) {
        if (inv.target == target && inv.action == action) {
            inv.events |= controlEvents;
            return;
        }
    }
    Invocation inv;
    inv.target = target;
    inv.action = action;
    inv.events = controlEvents;
    _invocations.push_back(inv);
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int controlEvents) {
    for (Invocation& inv : _invocations) {
        // Only the given bits are cleared: an entry with events 0x21 that loses 0x20 stays with
        // 0x01. Entries left with no bits are erased below.
        if (inv.target == target && (!action || inv.action == action)) inv.events &= ~controlEvents;
    }
    _invocations.erase(
        std::remove_if(_invocations.begin(), _invocations.end(), [](const Invocation& inv) { return inv.events == 0; }),
        _invocations.end());
}

void Control::addHandlerForControlEvents(const Handler& handler, unsigned int controlEvents) {
    if (!handler || controlEvents == 0) return;
    Invocation inv;
    inv.handler = handler;
    inv.events = controlEvents;
    _invocations.push_back(inv);
}

void Control::sendActionsForControlEvents(unsigned int controlEvents) {
    // A callee may drop the last outside reference to this control; the loop still needs it
    // afterwards.
    RefPtr<Ref> keepSelf(this);
    for (unsigned int bit = 0; bit < 32; ++bit) {
        unsigned int event = 1u << bit;
        if (!(controlEvents & event)) continue;
        // Callees may add or remove entries, which would invalidate iterators into the live list,
        // so the walk uses a copy. It is taken anew for each bit, so an entry added during one
        // event can be called for the next bit of the same send.
        const std::vector<Invocation> snapshot = _invocations;
        for (const Invocation& inv : snapshot) {
            if (!(inv.events & event)) continue;
            if (inv.target) {
                // Skip targets removed by an earlier call of this event.
                auto live = std::find_if(_invocations.begin(), _invocations.end(), [&](const Invocation& i) {
                    return i.target == inv.target && i.action == inv.action && (i.events & event);
                });
                if (live == _invocations.end()) continue;
                // The pointer is touched only after the live list has confirmed it, since a
                // removed target may already be destroyed. The reference then holds it through its
                // own call.
                RefPtr<Ref> keepTarget(inv.target);
                (inv.target->*inv.action)(this, event);
            } else if (inv.handler) {
                inv.handler(this, event);
            }
        }
    }
}

Vec2 Control::getTouchLocation(Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

bool Control::isTouchInside(Touch* touch) const {
    Vec2 p = getTouchLocation(touch);
    return Rect(0.f, 0.f, _contentSize.width, _contentSize.height).containsPoint(p);
}

}  // namespace qx
