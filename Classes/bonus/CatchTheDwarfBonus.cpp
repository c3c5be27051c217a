/*
 * Hands out an autoreleased CatchTheDwarfBonus once init() succeeds; otherwise deletes it,
 * returning nullptr.
 */
#include "bonus/CatchTheDwarfBonus.h"

#include <new>

CatchTheDwarfBonus* CatchTheDwarfBonus::create() {
    auto* game = new (std::nothrow) CatchTheDwarfBonus();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
