#pragma once
// The daily-sale popup over the lobby: the sale picture the store catalogue had saved, a close button and,
// on the picture, the way into the coin or gem store. It calls the lobby's removeSalePromoLayer whenever it
// goes: closed, unable to show its picture, or opening the store. Rendering thread only.

#include <string>

#include "app/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class SalePromoLayer : public ModalLayer {
public:
    static SalePromoLayer* create();
    bool init() override;

    void setIsSalePromoOpensGemStore(bool opens) { opensGemStore = opens; }
    bool getIsSalePromoOpensGemStore() const { return opensGemStore; }
    // Shows the picture at the path; a picture that is missing or does not load removes the popup.
    void loadPromoImage(const std::string& path);
    void onClose(qx::Ref* sender = nullptr);
    void onOpenStore(qx::Ref* sender = nullptr);

    qx::Sprite* getPromoImage() const { return promoImage; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::MenuItem* getStoreButton() const { return storeButton; }

protected:
    SalePromoLayer() = default;

private:
    // Leaves the lobby and itself once, whatever asked first.
    void leave(bool openStore);

    bool opensGemStore = false;
    bool left = false;
    qx::Sprite* promoImage = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* storeButton = nullptr;
};
