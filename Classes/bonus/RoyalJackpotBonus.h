#pragma once
// The bonus game the royal jackpot bonus. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class RoyalJackpotBonus : public Bonus {
public:
    static RoyalJackpotBonus* create();

protected:
    RoyalJackpotBonus() = default;
};
