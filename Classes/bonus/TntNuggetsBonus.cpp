/*
 * Builds the game for autorelease, or deletes it and returns null when init fails.
 */
#include "bonus/TntNuggetsBonus.h"

#include <new>

TntNuggetsBonus* TntNuggetsBonus::create() {
    auto* game = new (std::nothrow) TntNuggetsBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
