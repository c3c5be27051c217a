#pragma once
// The bonus game Kronos fire. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class KronosFireBonus : public Bonus {
public:
    static KronosFireBonus* create();

protected:
    KronosFireBonus() = default;
};
