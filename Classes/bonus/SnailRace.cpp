/*
 * Returns an initialised, autoreleased SnailRace, or nullptr if creation fails.
 */
#include "bonus/SnailRace.h"

#include <new>

SnailRace* SnailRace::create() {
    auto* game = new (std::nothrow) SnailRace();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
