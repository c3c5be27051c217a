/*
 * Hands out MoneyCount autoreleased, deleting it first if init() fails.
 */
#include "bonus/MoneyCount.h"

#include <new>

MoneyCount* MoneyCount::create() {
    auto* game = new (std::nothrow) MoneyCount();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
