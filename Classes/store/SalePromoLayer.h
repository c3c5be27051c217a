#pragma once
// The daily-sale popup over the lobby: the sale picture the store catalogue had saved over the whole
// screen, a close button at its top right (tag kCloseTag) and an invisible buy area over the bottom sixth
// of the window (tag kBuyTag). A player (or the host's scripted player) taps the close button to let the
// popup slide down and go, or the buy area to go the same way into the coin store, or the gem store when
// the sale says so. It calls the lobby's removeSalePromoLayer whenever it goes: closed, unable to show
// its picture, or opening the store. Game thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class SalePromoLayer : public ModalLayer {
public:
    static constexpr int kCloseTag = 117001;
    static constexpr int kBuyTag = 117002;
    static constexpr int kMenuTouchPriority = -259;
    static constexpr float kLeaveSeconds = 0.5f;

    static SalePromoLayer* create();
    bool init() override;
    // The pictures the popup shows with that sale picture, for its opener to have decoded first.
    static std::vector<std::string> pictures(const std::string& imagePath);

    void setIsSalePromoOpensGemStore(bool opens) { opensGemStore = opens; }
    bool getIsSalePromoOpensGemStore() const { return opensGemStore; }
    // Shows the picture file; a picture that is missing or does not load removes the popup.
    void loadPromoImage(const std::string& path);
    // The close button and the buy area: both disable the buttons, slide the popup down by the picture's
    // height, then leave (the buy area into its store).
    void onClose(qx::Ref* sender = nullptr);
    void onStore(qx::Ref* sender = nullptr);
    void removePromo();
    void openStore();

    // The analytics text of a store opened from the sale: parameters={"location":"promo"}.
    static std::string storeOpenParameters();

    qx::Sprite* getPromoImage() const { return promoImage; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::MenuItem* getStoreButton() const { return storeButton; }

protected:
    SalePromoLayer() = default;

private:
    // Disables both buttons and slides down; then runs the way out. Once, whatever asked first.
    void leaveAfterSlide(bool toStore);

    qx::Sprite* promoImage = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* storeButton = nullptr;
    bool opensGemStore = false;
    bool leaving = false;
    bool removed = false;
};
