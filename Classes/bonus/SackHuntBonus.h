#pragma once
// The bonus game the sack hunt. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class SackHuntBonus : public Bonus {
public:
    static SackHuntBonus* create();

protected:
    SackHuntBonus() = default;
};
