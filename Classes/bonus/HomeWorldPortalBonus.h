#pragma once
// The bonus game the home-world portal. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class HomeWorldPortalBonus : public Bonus {
public:
    static HomeWorldPortalBonus* create();

protected:
    HomeWorldPortalBonus() = default;
};
