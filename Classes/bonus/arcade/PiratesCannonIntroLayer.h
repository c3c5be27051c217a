#pragma once
// The intro popup of the pirates' cannon: its box and its go button (tag PiratesCannon::kStartButtonTag, in a
// menu at -260, ahead of the game's own handler). Pressing it removes the popup and starts play on the game
// under it. A plain popup, not a bonus of its own: leaving the screen it must not switch the promotion popups
// back on while the game still runs.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class PiratesCannonIntroLayer : public ModalLayer {
public:
    static PiratesCannonIntroLayer* create();
    // The pictures of its box and its go button.
    static std::vector<std::string> pictures();
    bool init() override;
    void onStart(qx::Ref* sender);

    qx::Sprite* getBox() const { return introBox; }
    qx::MenuItem* getStartButton() const { return startButton; }

protected:
    PiratesCannonIntroLayer() = default;

    qx::Sprite* introBox = nullptr;
    qx::MenuItem* startButton = nullptr;
};
