/*
 * Builds an EgyptMatchBonusLayer and passes it on autoreleased, or deletes it if init() fails.
 */
#include "bonus/EgyptMatchBonusLayer.h"

#include <new>

EgyptMatchBonusLayer* EgyptMatchBonusLayer::create() {
    auto* game = new (std::nothrow) EgyptMatchBonusLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
