#pragma once
// The bonus game the trick-or-treat trampoline. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/BonusGameLayer.h"

class TrickOrTreatTrampoline : public BonusGameLayer {
public:
    static TrickOrTreatTrampoline* create();

protected:
    TrickOrTreatTrampoline() = default;
};
