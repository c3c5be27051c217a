#pragma once
// The bonus game the vault. Its play comes with the bonus games themselves; this is the game as the machine
// opens it: a Bonus that reports its win through the registered responder when it closes.

#include "bonus/Bonus.h"

class BonusVaultLayer : public Bonus {
public:
    static BonusVaultLayer* create();

protected:
    BonusVaultLayer() = default;
};
