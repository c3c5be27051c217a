#pragma once
// The bonus game cut the rope. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class CutTheRopeLayer : public Bonus {
public:
    static CutTheRopeLayer* create();

protected:
    CutTheRopeLayer() = default;
};
