#pragma once
// The inbox of claimable messages.
// Created on first use and kept for the life of the process.

#include "base/Ref.h"

class InboxManager : public qx::Ref {
public:
    static InboxManager* sharedManager();

private:
    InboxManager() = default;
};
