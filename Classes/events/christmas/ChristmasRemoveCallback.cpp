/*
 * Holds one target with one member function and calls it at most once for a registration; a
 * retained target is released on whichever path drops it: replacing, firing, clearing or
 * destruction.
 */
#include "events/christmas/ChristmasRemoveCallback.h"

#include "base/Ref.h"

ChristmasRemoveCallback::~ChristmasRemoveCallback() {
    clear();
}

void ChristmasRemoveCallback::registerRemoveCallback(qx::Ref* target, qx::SEL_CallFunc selector) {
    // Retained before clear() releases the former target: when both are the same object, the other
    // order could destroy it.
    if (target && _hold == Hold::RETAINED) target->retain();
    clear();
    if (!target || !selector) {
        if (target && _hold == Hold::RETAINED) target->release();
        return;
    }
    _target = target;
    _selector = selector;
}

bool ChristmasRemoveCallback::fire() {
    if (!isRegistered()) return false;
    // Forgotten before the call: the call may close the popup again or register anew.
    qx::Ref* target = _target;
    const qx::SEL_CallFunc selector = _selector;
    _target = nullptr;
    _selector = nullptr;
    (target->*selector)();
    // The reference that the emptied fields held is given back here, so a retained target outlives
    // its own call.
    if (_hold == Hold::RETAINED) target->release();
    return true;
}

void ChristmasRemoveCallback::clear() {
    qx::Ref* target = _target;
    _target = nullptr;
    _selector = nullptr;
    if (target && _hold == Hold::RETAINED) target->release();
}
