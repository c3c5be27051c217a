#pragma once
// The Christmas 2018 event: its centre, Santa and the gifts to friends.
// Created on first use and kept for the life of the process.

#include "base/Ref.h"

class Christmas2018Manager : public qx::Ref {
public:
    static Christmas2018Manager* sharedManager();

private:
    Christmas2018Manager() = default;
};
