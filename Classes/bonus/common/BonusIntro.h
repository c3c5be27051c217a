#pragma once
// What the games' intro popups share.

#include "base/Ref.h"
#include "nodes/Node.h"

// The intro's start: the popup leaves its game, then the game (a Game, when the popup is on one) hears
// removeIntro. Removing the popup may free it: the game is read first and the popup kept for the call.
template <class Game>
void leaveIntroForGame(qx::Node* intro) {
    qx::RefPtr<qx::Node> keep(intro);
    auto* game = dynamic_cast<Game*>(intro->getParent());
    intro->removeFromParentAndCleanup(true);
    if (game) game->removeIntro();
}
