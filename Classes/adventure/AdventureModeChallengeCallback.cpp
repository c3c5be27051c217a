/*
 * Keeps a button's target and member function, pairing each retain with one release on
 * replacement, clearing or destruction.
 */
#include "adventure/AdventureModeChallengeCallback.h"

void AdventureModeChallengeCallback::set(qx::Ref* target, qx::SEL_CallFunc selector, bool retained) {
    // Retained before clear, so setting the same target again cannot drop its last reference.
    if (retained && target) target->retain();
    clear();
    _target = target;
    _selector = selector;
    _retained = retained && target;
}

void AdventureModeChallengeCallback::clear() {
    if (_retained && _target) _target->release();
    _target = nullptr;
    _selector = nullptr;
    _retained = false;
}

bool AdventureModeChallengeCallback::call() const {
    if (!isSet()) return false;
    qx::RefPtr<qx::Ref> keep(_target);
    (_target->*_selector)();
    return true;
}
