/*
 * Builds an initialised, autoreleased Bubbles game, or nullptr on failure.
 */
#include "bonus/Bubbles.h"

#include <new>

Bubbles* Bubbles::create() {
    auto* game = new (std::nothrow) Bubbles();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
