#pragma once
// A dictionary value that is made only when a reader first looks it up, lists it or copies it
// (Dictionary::setDeferredObject): for a costly payload that most receivers of a notification never open.
// make() runs at most once per entry that holds it, on the thread that reads the dictionary; what it
// makes must not depend on state that may change after the value was stored (capture that when storing).

#include "base/Ref.h"

namespace qx {

class DeferredValue : public Ref {
public:
    // The value, autoreleased or otherwise owned elsewhere (the dictionary retains it); nullptr when it
    // cannot be made, and the entry then reads as absent.
    virtual Ref* make() = 0;
};

}  // namespace qx
