#pragma once
// The bonus game the Egyptian match game. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/BonusGameLayer.h"

class EgyptMatchBonusLayer : public BonusGameLayer {
public:
    static EgyptMatchBonusLayer* create();

protected:
    EgyptMatchBonusLayer() = default;
};
