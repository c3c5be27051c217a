#pragma once
// The Halloween 2018 hidden-collectible event.
// Created on first use and kept for the life of the process.

#include "base/Ref.h"

class Halloween2018Manager : public qx::Ref {
public:
    static Halloween2018Manager* sharedManager();

private:
    Halloween2018Manager() = default;
};
