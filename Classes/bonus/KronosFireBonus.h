#pragma once
// The bonus game Kronos fire. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/BonusGameLayer.h"

class KronosFireBonus : public BonusGameLayer {
public:
    static KronosFireBonus* create();

protected:
    KronosFireBonus() = default;
};
