/*
 * Allocates and initialises a BubblesCannon, handing it out autoreleased or as nullptr.
 */
#include "bonus/BubblesCannon.h"

#include <new>

BubblesCannon* BubblesCannon::create() {
    auto* game = new (std::nothrow) BubblesCannon();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
