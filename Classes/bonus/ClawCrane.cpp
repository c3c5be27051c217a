/*
 * Creates the ClawCrane game autoreleased; a failed init() deletes it again.
 */
#include "bonus/ClawCrane.h"

#include <new>

ClawCrane* ClawCrane::create() {
    auto* game = new (std::nothrow) ClawCrane();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
