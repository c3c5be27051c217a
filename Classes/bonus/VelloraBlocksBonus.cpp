/*
 * Makes the game for a stage that is stored only after init, which still sees null.
 */
#include "bonus/VelloraBlocksBonus.h"

#include <new>

VelloraBlocksBonus* VelloraBlocksBonus::create(BaseStage* stage) {
    auto* game = new (std::nothrow) VelloraBlocksBonus();
    if (game && game->init()) {
        game->m_pStage = stage;
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}
