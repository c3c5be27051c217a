#pragma once
// The bonus game the snail race. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/BonusGameLayer.h"

class SnailRace : public BonusGameLayer {
public:
    static SnailRace* create();

protected:
    SnailRace() = default;
};
