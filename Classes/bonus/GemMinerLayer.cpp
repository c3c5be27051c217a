/*
 * Gives an autoreleased GemMinerLayer, or nullptr when it can't be initialised.
 */
#include "bonus/GemMinerLayer.h"

#include <new>

GemMinerLayer* GemMinerLayer::create() {
    auto* game = new (std::nothrow) GemMinerLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
