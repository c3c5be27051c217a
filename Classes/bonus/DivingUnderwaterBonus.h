#pragma once
// The bonus game diving underwater. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class DivingUnderwaterBonus : public Bonus {
public:
    static DivingUnderwaterBonus* create();

protected:
    DivingUnderwaterBonus() = default;
};
