/*
 * Returns an autoreleased game, or null when allocation or init has failed.
 */
#include "bonus/WishingWell.h"

#include <new>

WishingWell* WishingWell::create() {
    auto* game = new (std::nothrow) WishingWell();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
