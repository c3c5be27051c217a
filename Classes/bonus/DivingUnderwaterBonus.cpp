/*
 * Returns a DivingUnderwaterBonus ready to add to a parent, autoreleased, or nullptr on failure.
 */
#include "bonus/DivingUnderwaterBonus.h"

#include <new>

DivingUnderwaterBonus* DivingUnderwaterBonus::create() {
    auto* game = new (std::nothrow) DivingUnderwaterBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
