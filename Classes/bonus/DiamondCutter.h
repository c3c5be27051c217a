#pragma once
// The bonus game the diamond cutter. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class DiamondCutter : public Bonus {
public:
    static DiamondCutter* create();

protected:
    DiamondCutter() = default;
};
