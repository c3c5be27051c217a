#pragma once
// The bonus game the dragon hunt. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/BonusGameLayer.h"

class DragonHunt : public BonusGameLayer {
public:
    static DragonHunt* create();

protected:
    DragonHunt() = default;
};
