#pragma once
// The inbox of claimable messages.
// Created on first use and kept for the life of the process.

#include "base/Ref.h"

class InboxManager : public qx::Ref {
public:
    static InboxManager* sharedManager();

    // True while the inbox popup is open; the popup sets it when it opens and closes.
    bool isInboxOpened() const { return _inboxOpened; }
    void setInboxOpened(bool opened) { _inboxOpened = opened; }

private:
    InboxManager() = default;

    bool _inboxOpened = false;
};
