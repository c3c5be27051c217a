#pragma once
// The offer popup of a single pack: the server's picture over a dark backdrop, the pack's amount or bundle
// or all-in-one row with its price drawn over it, a countdown when the offer is timed, a close button and
// an invisible buy area over the lower third. How a player (and the host's scripted player) uses it: once
// the promotions manager has shown it, tap the buy area (tag kBuyButtonTag) to buy the pack through the
// platform store, or the close button (tag kCloseButtonTag, the top-right corner of the back image) to close
// it. Neither reacts in the first 0.68 s. A purchase of this offer credited by the manager flies its
// currency to the screen's balance and closes the popup 0.5 s later; after a cancel the popup stays.
//
// Buying: a press locks the buy area for 2 s, or until the store reports a cancel, so a double tap starts
// one purchase. Only the success of this popup's own purchase (the completion names its offer, it was
// started here) while it is on screen counts: a purchase elsewhere leaves waiting and shown offers alone.
// Showing: counted as an open popup from show() on; a popup dropped off scene gives its count back. A popup
// the manager showed clears the kind's shown flag when it goes, whatever removes it. Game thread only.

#include <string>

#include "store/promotions/FramedPromoPopupLayer.h"
#include "store/promotions/PackOfferCountdown.h"
#include "store/promotions/PackOfferElements.h"

namespace qx {
class Dictionary;
class LayerColor;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx
class SinglePackPromoData;

class SinglePackPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "SINGLEPACK_PROMO_READY";
    static constexpr const char* kShootCoinsEvent = "SINGLE_PACK_SHOOT_COINS";
    static constexpr const char* kShootGemsEvent = "SINGLE_PACK_SHOOT_GEMS";
    static constexpr const char* kShootBlackDiamondsEvent = "SINGLE_PACK_SHOOT_BLACK_DIAMONDS";
    static constexpr const char* kSaleType = "SINGLE_PACK_PROMO";
    // What a buy press reports, before "-BuyPressed".
    static constexpr const char* kBuyEventPrefix = "Promo offer";
    static constexpr const char* kOpenSound = "Sound/AllSound/single_pack_promo_popup.mp3";
    static constexpr const char* kCloseSound = "Sound/AllSound/single_pack_promo_popup_close.mp3";
    static constexpr int kBuyButtonTag = 7611;
    static constexpr int kCloseButtonTag = 7612;
    static constexpr float kBuyLockSeconds = 2.f;
    static constexpr float kCloseAfterPurchaseSeconds = 0.5f;

    // A popup without a record: it builds, but buys nothing.
    static SinglePackPromoLayer* create();
    // A popup holding the record (null is refused); the record's old-border flag chooses the frame.
    static SinglePackPromoLayer* createWithPromoData(SinglePackPromoData* record);
    bool init() override;

    SinglePackPromoData* getPromoData() const { return promoData; }

    void onBuy(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr) override;
    // The buy area.
    void onAction(qx::Ref* sender) override { onBuy(sender); }
    void enableTouch(float dt = 0.f);
    void onPurchaseSuccessful(qx::Ref* object);
    void onPurchaseCancelled(qx::Ref* object = nullptr);
    // Nothing unless the manager showed this popup (or counts a single pack as shown), and once.
    void closePromo() override;
    void removePromo() override;
    void onExit() override;

    // The offer texts' elements.
    qx::Node* getPriceLabelForPackName(const std::string& productId, const std::string& fontName);
    // The boost patch of an all-in-one offer ("boost_type", "multiplier"); kept until the picture is in.
    void addBoostPatchAllInOne(qx::Dictionary* parameters);
    void addTimer();
    void refreshTimerText();
    void timerTick(float dt = 0.f);
    void updateTimer();
    void shootCoinsAtBalance(qx::Ref* object = nullptr);
    void shootGemsAtBalance(qx::Ref* object = nullptr);
    void shootBlackDiamondsAtBalance(qx::Ref* object = nullptr);

    PromoKind promoKind() const override { return PromoKind::SinglePack; }
    const char* readyEvent() const override { return kReadyEvent; }

    qx::Sprite* getBoostPatch() const { return boostPatch; }
    bool hasPendingBoost() const { return pendingBoostParameters != nullptr; }
    const PackOfferContent& getOfferContent() const { return offerContent; }
    const PackOfferCountdown& getCountdown() const { return countdown; }
    bool isBuyLocked() const { return buyLocked; }
    qx::MenuItem* getBuyButton() const { return actionButton; }

protected:
    SinglePackPromoLayer() = default;
    ~SinglePackPromoLayer() override;

    bool placePromoPicture(qx::Sprite* picture) override;
    // The pop-in with the single pack's sound.
    void runEntrance() override;
    // The menu off, then the popup shrinks away with the single pack's closing sound.
    float runClosing() override;

private:
    void shootAtBalance(OfferCurrency currency);
    void stopObserving();

    qx::Dictionary* pendingBoostParameters = nullptr;
    SinglePackPromoData* promoData = nullptr;
    qx::Sprite* boostPatch = nullptr;
    PackOfferContent offerContent;
    PackOfferCountdown countdown;
    bool buyLocked = false;
    bool purchasePending = false;
    bool purchaseCompleted = false;
};
