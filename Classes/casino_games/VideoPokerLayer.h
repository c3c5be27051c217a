#pragma once
// Video poker's game layer, as far as the offers need it: the running game (Instance) that VIP sliding tabs
// are shown over (z 5) and that keeps the tab it was given. Nothing on it is for the player to tap yet.
// Game thread only.

#include "nodes/Layer.h"

class VipSlidingPromoLayer;

class VideoPokerLayer : public qx::Layer {
public:
    static constexpr int kVipSlidingPromoZOrder = 5;

    static VideoPokerLayer* create();
    // The game built last, while it is alive; nullptr otherwise.
    static VideoPokerLayer* Instance();

    // Keeps the tab shown over the game (a reference while the game lives), replacing one kept before.
    void registerVipSlidingPromoLayer(VipSlidingPromoLayer* layer);
    VipSlidingPromoLayer* getVipSlidingPromoLayer() const { return vipSlidingPromoLayer; }

protected:
    VideoPokerLayer() = default;
    ~VideoPokerLayer() override;

private:
    VipSlidingPromoLayer* vipSlidingPromoLayer = nullptr;
};
