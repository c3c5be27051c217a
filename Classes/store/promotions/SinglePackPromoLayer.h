#pragma once
// The offer popup of a single pack. For now it holds its offer's record and creation date (the reply's
// duplicate test reads both) and fetches its picture: once the picture is in, it posts "SINGLEPACK_PROMO_READY"
// and the promotions manager may show it. The bundle boost's badge is put on it (by BundleBoostsService), and
// an all-in-one offer draws the boost patch itself. Nothing on it is for the player to tap yet. Game thread
// only.

#include <string>

#include "nodes/Layer.h"

namespace qx {
class Dictionary;
class Sprite;
}  // namespace qx
class SinglePackPromoData;

class SinglePackPromoLayer : public qx::Layer {
public:
    static constexpr const char* kReadyEvent = "SINGLEPACK_PROMO_READY";

    static SinglePackPromoLayer* create();
    // A popup holding the record (null is refused).
    static SinglePackPromoLayer* createWithPromoData(SinglePackPromoData* record);

    SinglePackPromoData* getPromoData() const { return promoData; }
    // Rewards::currentDateStr() when the popup was made.
    const std::string& getCreationDate() const { return creationDate; }
    // Fetches the offer's picture; its arrival makes the popup ready (once).
    void loadPromoImage(const std::string& url);
    void promoImageResponse(qx::Ref* imageParameters);
    bool isImageLoaded() const { return imageLoaded; }
    // The picture is in: the popup is ready to be shown.
    void onPromoImageLoaded();
    void show();
    // Leaving the screen lets the next single-pack offer come.
    void onExit() override;

    // The boost patch of an all-in-one offer ("boost_type", "multiplier"), replacing one shown before.
    void addBoostPatchAllInOne(qx::Dictionary* parameters);
    qx::Sprite* getBoostPatch() const { return boostPatch; }

protected:
    SinglePackPromoLayer() = default;
    ~SinglePackPromoLayer() override;

private:
    qx::Sprite* boostPatch = nullptr;
    SinglePackPromoData* promoData = nullptr;
    std::string creationDate;
    bool imageLoaded = false;
};
