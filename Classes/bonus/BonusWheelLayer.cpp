/*
 * Builds an initialised, autoreleased BonusWheelLayer; a failed allocation or init() gives
 * nullptr.
 */
#include "bonus/BonusWheelLayer.h"

#include <new>

BonusWheelLayer* BonusWheelLayer::create() {
    auto* game = new (std::nothrow) BonusWheelLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
