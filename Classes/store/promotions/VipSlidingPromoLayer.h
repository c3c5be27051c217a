#pragma once
// The VIP sliding offer: a tab over a machine that slides the VIP offer in and out. For now
// only the toggle, which tells the machine's side experiences that the offer opened or closed, so they keep
// their own popups away while it is out, and the bundle boost an offer carries (its badge is put on the
// popup by BundleBoostsService; an all-in-one offer draws the boost patch itself). It holds its offer's record
// and fetches its picture; once the picture is in, it posts "VIP_SLIDING_PROMO_READY". Rendering thread only.

#include <string>

#include "nodes/Layer.h"

namespace qx {
class Dictionary;
class Sprite;
}  // namespace qx
class VipSlidingPromoData;

class VipSlidingPromoLayer : public qx::Layer {
public:
    static constexpr const char* kOpenedEvent = "ON_VIP_SLIDING_PROMO_OPENED";
    static constexpr const char* kClosedEvent = "ON_VIP_SLIDING_PROMO_CLOSED";

    static constexpr const char* kReadyEvent = "VIP_SLIDING_PROMO_READY";

    static VipSlidingPromoLayer* create();
    // A tab holding the record (null is refused).
    static VipSlidingPromoLayer* createWithPromoData(VipSlidingPromoData* record);
    VipSlidingPromoData* getPromoData() const { return promoData; }
    const std::string& getCreationDate() const { return creationDate; }
    // Fetches the offer's picture; its arrival makes the tab ready (once).
    void loadPromoImage(const std::string& url);
    void promoImageResponse(qx::Ref* imageParameters);
    bool isImageLoaded() const { return imageLoaded; }
    void onPromoImageLoaded();
    bool init() override;

    // The tab's press: opens the offer when closed, closes it when open, and posts the matching event.
    void onToggleActive(qx::Ref* sender = nullptr);
    bool isActive() const { return active; }

    // The boost patch of an all-in-one offer ("boost_type", "multiplier"), replacing one shown before.
    void addBoostPatchAllInOne(qx::Dictionary* parameters);
    qx::Sprite* getBoostPatch() const { return boostPatch; }

protected:
    VipSlidingPromoLayer() = default;
    ~VipSlidingPromoLayer() override;

private:
    bool active = false;
    qx::Sprite* boostPatch = nullptr;
    VipSlidingPromoData* promoData = nullptr;
    std::string creationDate;
    bool imageLoaded = false;
};
