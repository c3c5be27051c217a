/*
 * Returns an autoreleased KronosFireBonus, or nullptr if allocation or init() fails.
 */
#include "bonus/KronosFireBonus.h"

#include <new>

KronosFireBonus* KronosFireBonus::create() {
    auto* game = new (std::nothrow) KronosFireBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
