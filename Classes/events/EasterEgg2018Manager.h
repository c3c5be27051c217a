#pragma once
// The Easter 2018 egg hunt.
// Created on first use and kept for the life of the process.

#include "base/Ref.h"

class EasterEgg2018Manager : public qx::Ref {
public:
    static EasterEgg2018Manager* sharedManager();

private:
    EasterEgg2018Manager() = default;
};
