#pragma once
// Back and menu keys. Every registered delegate receives the key, in registration order. A delegate
// may add or remove delegates (itself included) while the key is being delivered: removed delegates
// that were not called yet are skipped, added ones wait for the next key. The delegate object (a Ref)
// is retained during its call; it is not retained while registered and must unregister before it is
// destroyed (Layer does so on exit). Game-thread only.

#include <memory>
#include <vector>

#include "base/Ref.h"

namespace qx {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher : public Ref {
public:
    enum class Key { BACK, MENU };

    KeypadDispatcher() = default;

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isDelegateRegistered(KeypadDelegate* delegate) const;
    size_t getDelegateCount() const;

    // Returns true when at least one delegate received the key.
    bool dispatchKey(Key key);
    bool dispatchBackClicked() { return dispatchKey(Key::BACK); }
    bool dispatchMenuClicked() { return dispatchKey(Key::MENU); }

private:
    struct Entry {
        KeypadDelegate* delegate = nullptr;
        Ref* ref = nullptr;
        bool removed = false;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    void sweep();

    std::vector<EntryPtr> _entries;
    int _dispatchDepth = 0;
};

}  // namespace qx
