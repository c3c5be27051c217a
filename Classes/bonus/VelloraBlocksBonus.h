#pragma once
// The Vellora blocks bonus game, made for the machine that opens it. Its play comes with the bonus games
// themselves; this is the game as the machine opens it: a Bonus that reports its win through the registered
// responder when it closes.

#include "bonus/Bonus.h"

class BaseStage;

class VelloraBlocksBonus : public Bonus {
public:
    static VelloraBlocksBonus* create(BaseStage* stage);
    BaseStage* getStage() const { return m_pStage; }

protected:
    VelloraBlocksBonus() = default;

    // The machine that opened the game; not retained (the machine outlives its games).
    BaseStage* m_pStage = nullptr;
};
