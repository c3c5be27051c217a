#pragma once
// The adventure map's layer, as far as the offers need it: the screen offers are shown over. Opening it asks
// for the offers of "adventure_map_opened" (unless a rating prompt is pending); when its entry transition ends,
// and whenever a single-pack offer becomes ready while it is up, it enables the offers' display and shows what
// is ready over itself (z 21). Nothing on it is for the player to tap yet. Game thread only.

#include "nodes/Layer.h"

class AdventureMapLayer : public qx::Layer {
public:
    static constexpr int kPromotionZOrder = 21;

    static AdventureMapLayer* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Enables the offers' display and shows what is ready over the map.
    void showReadyPromotions(qx::Ref* object = nullptr);

protected:
    AdventureMapLayer() = default;
};
