#pragma once
// The bonus game the coin flow. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class CoinFlow : public Bonus {
public:
    static CoinFlow* create();

protected:
    CoinFlow() = default;
};
