/*
 * Creates DragonHunt autoreleased after a successful init(), and returns nullptr otherwise.
 */
#include "bonus/DragonHunt.h"

#include <new>

DragonHunt* DragonHunt::create() {
    auto* game = new (std::nothrow) DragonHunt();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
