/*
 * Makes an autoreleased DiamondCutter; when init() fails it is deleted instead.
 */
#include "bonus/DiamondCutter.h"

#include <new>

DiamondCutter* DiamondCutter::create() {
    auto* game = new (std::nothrow) DiamondCutter();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
