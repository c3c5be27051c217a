/*
 * Creates a CutTheRopeLayer that is initialised and autoreleased, or returns nullptr on failure.
 */
#include "bonus/CutTheRopeLayer.h"

#include <new>

CutTheRopeLayer* CutTheRopeLayer::create() {
    auto* game = new (std::nothrow) CutTheRopeLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
