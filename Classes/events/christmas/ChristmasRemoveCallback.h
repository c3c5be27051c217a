#pragma once
// The close call-back of the Christmas home's popups and tour: a target and a member function without
// arguments, registered by the screen that opens the popup and called once when the popup closes. After the
// call it is forgotten, so a second close (a second press, a login that ends a closing that is under way)
// never calls it again.
//
// The tour keeps its target alive while it holds it (retained); the popups do not (their opener is their
// parent and outlives them). Rendering thread only.

#include "base/Selectors.h"

namespace qx {
class Ref;
}  // namespace qx

class ChristmasRemoveCallback {
public:
    enum class Hold { WEAK, RETAINED };

    explicit ChristmasRemoveCallback(Hold hold = Hold::WEAK) : _hold(hold) {}
    ~ChristmasRemoveCallback();
    ChristmasRemoveCallback(const ChristmasRemoveCallback&) = delete;
    ChristmasRemoveCallback& operator=(const ChristmasRemoveCallback&) = delete;

    // Replaces a former registration (releasing its target when retained). A null target or selector
    // registers nothing.
    void registerRemoveCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    // Calls the registered function once and forgets it; false when nothing was registered.
    bool fire();
    // Forgets the registration without calling it.
    void clear();
    bool isRegistered() const { return _target != nullptr && _selector != nullptr; }
    qx::Ref* getTarget() const { return _target; }

private:
    Hold _hold;
    qx::Ref* _target = nullptr;
    qx::SEL_CallFunc _selector = nullptr;
};
