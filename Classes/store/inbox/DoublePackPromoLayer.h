#pragma once
// The two-pack offer popup: the server's picture in the offers' frame, split into two buy areas, a left
// and a right pack, each bought through the platform store with the sale type "DOUBLE_PACK_PROMO", and a
// close button at the frame's top-right corner.
//
// How a player (and the host's scripted player) uses it: once the promotions manager has shown it and its
// frame has popped in (0.5 s), tap the left half of the picture (the menu item tagged kLeftBuyTag, 7522) or
// the right half (kRightBuyTag, 7523) to buy that pack; the Java half's "purchaseItem" gets the pack's
// product, the sale type, the offer's placement and the pack's amount in its currency. When that purchase
// completes the popup asks for the "purchase_success" offers and slides down and away. The close button
// (kCloseTag, 7521, at the frame's top-right corner) slides it away at once.
//
// A press locks both buy areas for 2 s, or until the billing reports a cancel, so one press starts one
// purchase. "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT" closes the popup only while it is on screen and only
// for the product it started itself: another store's or offer's purchase leaves it open.
//
// The frame is the offers' (FramedPromoPopupLayer, always with its border): its action area is the left
// buy area, the right one is this popup's own. The picture, once in, is stretched over the back image before
// the popup posts "DOUBLE_PACK_PROMO_READY". Game thread only.

#include <cstdint>
#include <string>

#include "store/promotions/FramedPromoPopupLayer.h"

namespace qx {
class MenuItem;
class Scene;
}  // namespace qx
class DoublePackPromoData;

class DoublePackPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "DOUBLE_PACK_PROMO_READY";
    static constexpr const char* kSaleType = "DOUBLE_PACK_PROMO";
    static constexpr const char* kCompletedEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
    static constexpr const char* kCancelledEvent = "PURCHASE_CANCELLED_EVENT";
    static constexpr int kCloseTag = 7521;
    static constexpr int kLeftBuyTag = 7522;
    static constexpr int kRightBuyTag = 7523;
    // How long a press keeps the buy areas locked when no cancel comes.
    static constexpr float kBuyLockSeconds = 2.f;
    // The closing slide.
    static constexpr float kCloseSeconds = 0.5f;

    // A popup holding the record; nothing for no record or when the popup cannot be built.
    static DoublePackPromoLayer* createWithPromoData(DoublePackPromoData* record);
    bool initWithPromoData(DoublePackPromoData* record);
    // A scene holding a new popup of the record.
    static qx::Scene* scene(DoublePackPromoData* record);

    PromoKind promoKind() const override { return PromoKind::DoublePack; }
    const char* readyEvent() const override { return kReadyEvent; }

    void onBuyLeft(qx::Ref* sender = nullptr);
    void onBuyRight(qx::Ref* sender = nullptr);
    // The action area is the left buy area.
    void onAction(qx::Ref* sender) override;
    // The pack of that side in its currency ("black_diamonds", "gems", anything else coins), handed to
    // purchaseItemJNI.
    void purchaseItemFromPromo(DoublePackPromoData* record, bool right);
    // Starts the store purchase of the product with those amounts; false, logged, when the Java half could
    // not be called.
    bool purchaseItemJNI(const std::string& productId, long long coins, long long gems, long long blackDiamonds);
    void onPurchaseSuccessful(qx::Ref* object);
    void onPurchaseCancelled(qx::Ref* object = nullptr);
    void onClose(qx::Ref* sender = nullptr) override;
    void removePromo() override;
    void onEnter() override;
    void onExit() override;

    DoublePackPromoData* getPromoData() const { return promoData; }
    bool isBuyLocked() const { return buyLocked; }
    // The product of the purchase this popup started and waits for; "" when none.
    const std::string& getPendingProductId() const { return pendingProductId; }
    qx::MenuItem* getLeftBuyButton() const { return actionButton; }
    qx::MenuItem* getRightBuyButton() const { return rightBuyButton; }

protected:
    DoublePackPromoLayer() = default;
    ~DoublePackPromoLayer() override;

    // The whole frame pops in.
    void runEntrance() override;
    // The buttons off, the backdrop gone, the popup sliding down by the back image's height.
    float runClosing() override;

private:
    // A press of either side: false while the buy areas are locked, else they lock.
    bool lockBuying();
    void unlockBuying(float dt = 0.f);
    void buy(bool right);
    void observePurchases(bool observe);

    DoublePackPromoData* promoData = nullptr;
    std::string pendingProductId;
    bool buyLocked = false;
    qx::MenuItem* rightBuyButton = nullptr;
};
