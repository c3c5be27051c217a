/*
 * Hands a key to the registered delegates from a snapshot of the entry list, so the list may
 * change during delivery. Snapshot and list share the same Entry objects, which is how a removal
 * made mid-delivery is seen by the running loop. Flagged entries are erased once no delivery is
 * under way.
 */
#include "base/KeypadDispatcher.h"

#include <algorithm>

#include "base/Log.h"

namespace qx {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) {
        log("KeypadDispatcher::addDelegate - delegate is null");
        return;
    }
    // A flagged entry does not count as registered, so a delegate removed and added again during a
    // key gets a fresh entry.
    if (isDelegateRegistered(delegate)) return;
    auto entry = std::make_shared<Entry>();
    entry->delegate = delegate;
    // Stays null for a delegate that is not a Ref; such a delegate is not retained during its
    // call.
    entry->ref = dynamic_cast<Ref*>(delegate);
    _entries.push_back(entry);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (EntryPtr& e : _entries) {
        if (e->delegate == delegate) e->removed = true;
    }
    if (_dispatchDepth == 0) sweep();
}

void KeypadDispatcher::removeAllDelegates() {
    for (EntryPtr& e : _entries) e->removed = true;
    if (_dispatchDepth == 0) sweep();
}

bool KeypadDispatcher::isDelegateRegistered(KeypadDelegate* delegate) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const EntryPtr& e) { return e->delegate == delegate && !e->removed; });
}

size_t KeypadDispatcher::getDelegateCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const EntryPtr& e) { return !e->removed; }));
}

void KeypadDispatcher::sweep() {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const EntryPtr& e) { return e->removed; }),
                   _entries.end());
}

bool KeypadDispatcher::dispatchKey(Key key) {
    bool delivered = false;
    ++_dispatchDepth;
    const std::vector<EntryPtr> snapshot = _entries;
    for (const EntryPtr& e : snapshot) {
        if (e->removed) continue;
        RefPtr<Ref> keep(e->ref);
        delivered = true;
        if (key == Key::BACK) {
            e->delegate->keyBackClicked();
        } else {
            e->delegate->keyMenuClicked();
        }
    }
    // A key dispatched from inside a callback leaves the depth above zero, so the outermost call
    // does the sweep.
    if (--_dispatchDepth == 0) sweep();
    return delivered;
}

}  // namespace qx
