#pragma once
// The VIP sliding offer: a tab over a machine that slides the VIP offer in and out. For now
// only the toggle, which tells the machine's side experiences that the offer opened or closed, so they keep
// their own popups away while it is out, and the bundle boost an offer carries (its badge is put on the
// popup by BundleBoostsService; an all-in-one offer draws the boost patch itself). Rendering thread only.

#include "nodes/Layer.h"

namespace qx {
class Dictionary;
class Sprite;
}  // namespace qx

class VipSlidingPromoLayer : public qx::Layer {
public:
    static constexpr const char* kOpenedEvent = "ON_VIP_SLIDING_PROMO_OPENED";
    static constexpr const char* kClosedEvent = "ON_VIP_SLIDING_PROMO_CLOSED";

    static VipSlidingPromoLayer* create();
    bool init() override;

    // The tab's press: opens the offer when closed, closes it when open, and posts the matching event.
    void onToggleActive(qx::Ref* sender = nullptr);
    bool isActive() const { return active; }

    // The boost patch of an all-in-one offer ("boost_type", "multiplier"), replacing one shown before.
    void addBoostPatchAllInOne(qx::Dictionary* parameters);
    qx::Sprite* getBoostPatch() const { return boostPatch; }

protected:
    VipSlidingPromoLayer() = default;

private:
    bool active = false;
    qx::Sprite* boostPatch = nullptr;
};
