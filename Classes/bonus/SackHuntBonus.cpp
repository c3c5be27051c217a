/*
 * Makes a SackHuntBonus and autoreleases it, or returns nullptr on failure.
 */
#include "bonus/SackHuntBonus.h"

#include <new>

SackHuntBonus* SackHuntBonus::create() {
    auto* game = new (std::nothrow) SackHuntBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
