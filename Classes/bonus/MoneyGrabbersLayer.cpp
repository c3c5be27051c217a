/*
 * Builds a MoneyGrabbersLayer, initialised and autoreleased, with nullptr standing for failure.
 */
#include "bonus/MoneyGrabbersLayer.h"

#include <new>

MoneyGrabbersLayer* MoneyGrabbersLayer::create() {
    auto* game = new (std::nothrow) MoneyGrabbersLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
