/*
 * Gives an initialised RoyalJackpotBonus, autoreleased, or nullptr if it can't be created.
 */
#include "bonus/RoyalJackpotBonus.h"

#include <new>

RoyalJackpotBonus* RoyalJackpotBonus::create() {
    auto* game = new (std::nothrow) RoyalJackpotBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
