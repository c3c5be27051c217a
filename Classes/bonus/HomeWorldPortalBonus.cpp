/*
 * Creates the HomeWorldPortalBonus and autoreleases it; a failed init() deletes it and gives
 * nullptr.
 */
#include "bonus/HomeWorldPortalBonus.h"

#include <new>

HomeWorldPortalBonus* HomeWorldPortalBonus::create() {
    auto* game = new (std::nothrow) HomeWorldPortalBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
