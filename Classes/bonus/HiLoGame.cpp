/*
 * Creates an initialised, autoreleased HiLoGame; failure gives nullptr.
 */
#include "bonus/HiLoGame.h"

#include <new>

HiLoGame* HiLoGame::create() {
    auto* game = new (std::nothrow) HiLoGame();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
