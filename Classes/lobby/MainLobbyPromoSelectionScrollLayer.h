#pragma once
// The clip strip of the lobby's promo carousel: the promo strip whose clip is 0.69 of the view width wide
// (and the view height high), at the view position, in world coordinates.

#include "store/promotions/PromoSelectionScrollLayer.h"

class MainLobbyPromoSelectionScrollLayer : public PromoSelectionScrollLayer {
public:
    static constexpr float kClipWidthFactor = 0.69f;

    static MainLobbyPromoSelectionScrollLayer* create();

    qx::Rect getClipRect() const override;

protected:
    MainLobbyPromoSelectionScrollLayer() = default;
};
