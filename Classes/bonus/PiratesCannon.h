#pragma once
// The bonus game the pirates' cannon. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/BonusGameLayer.h"

class PiratesCannon : public BonusGameLayer {
public:
    static PiratesCannon* create();

protected:
    PiratesCannon() = default;
};
