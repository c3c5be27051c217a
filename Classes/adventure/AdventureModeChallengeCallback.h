#pragma once
// A button's callback of the adventure popups and the in-machine bar and brief: a target object, retained
// while it is registered (unless registered weak), and a member of it without arguments. Empty until set.

#include "base/Ref.h"
#include "base/Selectors.h"

class AdventureModeChallengeCallback {
public:
    AdventureModeChallengeCallback() = default;
    AdventureModeChallengeCallback(const AdventureModeChallengeCallback&) = delete;
    AdventureModeChallengeCallback& operator=(const AdventureModeChallengeCallback&) = delete;
    ~AdventureModeChallengeCallback() { clear(); }

    // Replaces the callback; a retained target is held until the next set or clear.
    void set(qx::Ref* target, qx::SEL_CallFunc selector, bool retained = true);
    void clear();
    bool isSet() const { return _target && _selector; }
    // Calls it, keeping the target alive for the call; false when none is set.
    bool call() const;

private:
    qx::Ref* _target = nullptr;
    qx::SEL_CallFunc _selector = nullptr;
    bool _retained = false;
};
