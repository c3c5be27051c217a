#include "bonus/BonusVaultLayer.h"

#include <new>

BonusVaultLayer* BonusVaultLayer::create() {
    auto* game = new (std::nothrow) BonusVaultLayer();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
