#pragma once
// The World Cup 2018 hidden-collectible event and its gallery.
// Created on first use and kept for the life of the process.

#include "base/Ref.h"

class WorldCup2018Manager : public qx::Ref {
public:
    static WorldCup2018Manager* sharedManager();

private:
    WorldCup2018Manager() = default;
};
