/*
 * Gives an initialised, autoreleased CoinFlow, or nullptr when creation fails.
 */
#include "bonus/CoinFlow.h"

#include <new>

CoinFlow* CoinFlow::create() {
    auto* game = new (std::nothrow) CoinFlow();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
