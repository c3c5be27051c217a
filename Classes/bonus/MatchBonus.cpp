/*
 * Makes an initialised MatchBonus, autoreleased, or nullptr when that fails.
 */
#include "bonus/MatchBonus.h"

#include <new>

MatchBonus* MatchBonus::create() {
    auto* game = new (std::nothrow) MatchBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
