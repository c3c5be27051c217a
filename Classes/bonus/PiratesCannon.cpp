/*
 * Creates PiratesCannon, autoreleased when init() succeeds and deleted when it fails.
 */
#include "bonus/PiratesCannon.h"

#include <new>

PiratesCannon* PiratesCannon::create() {
    auto* game = new (std::nothrow) PiratesCannon();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
