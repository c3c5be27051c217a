#include "bonus/BonusBallLayer.h"

#include <new>

BonusBallLayer* BonusBallLayer::create() {
    auto* game = new (std::nothrow) BonusBallLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
