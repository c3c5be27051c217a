#pragma once
// The bonus game catch the dwarf. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class CatchTheDwarfBonus : public Bonus {
public:
    static CatchTheDwarfBonus* create();

protected:
    CatchTheDwarfBonus() = default;
};
