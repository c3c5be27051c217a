#pragma once
// The rating prompt: a counted popup asking the player to rate the game. Its buttons and texts come with
// the lobby's own work; for now it is the bare counted popup that Tools::promptRateUs puts on screen.

#include "app/ModalLayer.h"

class RateUsLayer : public ModalLayer {
public:
    static RateUsLayer* create();
    bool init() override;

protected:
    RateUsLayer() = default;
};
