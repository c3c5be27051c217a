#pragma once
// The bonus game the hi-lo card game. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class HiLoGame : public Bonus {
public:
    static HiLoGame* create();

protected:
    HiLoGame() = default;
};
