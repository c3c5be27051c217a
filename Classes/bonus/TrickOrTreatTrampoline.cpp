/*
 * Hands out an autoreleased game, or null when either the allocation or init fails.
 */
#include "bonus/TrickOrTreatTrampoline.h"

#include <new>

TrickOrTreatTrampoline* TrickOrTreatTrampoline::create() {
    auto* game = new (std::nothrow) TrickOrTreatTrampoline();
    if (game && game->init()) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
