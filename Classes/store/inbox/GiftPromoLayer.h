#pragma once
// The gift offer popup: coins, gems, black diamonds and levels the server gives for nothing. The promotions
// manager builds it for a gift offer's record, fetches its picture (the popup's own: each popup receives
// only the picture it asked for) and, once the picture is in ("GIFT_PROMO_READY"), shows it over the screen.
//
// The player (and the host's scripted player) takes the gift with either button: the close button (tag
// kCloseButtonTag, 8041, "sale_close" at the picture's top-right corner) or the invisible collect area over
// the picture's bottom third (tag kCollectButtonTag, 8042). Both credit the whole gift at once through the
// wallet's one step, add the levels, post "GIFT_ADDED_EVENT", report "PROMOTION_ACTION_PERFORMED" (text
// form), fly coin, gem and black-diamond icons to the balance, and the popup slides down (0.5 s) when the
// first flight's last icon lands; a gift of levels only slides down at once. A second press takes nothing.
// The gift's id is remembered for the rest of the run, so the same gift is not offered again.
//
// Counted as an open popup from its display; the gift kind's shown flag is given back when the popup
// leaves its screen, closed or not. Game thread only.

#include <string>

#include "store/promotions/FramedPromoPopupLayer.h"

class GiftPromoData;

class GiftPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "GIFT_PROMO_READY";
    static constexpr const char* kGiftAddedEvent = "GIFT_ADDED_EVENT";
    static constexpr int kCloseButtonTag = 8041;
    static constexpr int kCollectButtonTag = 8042;
    static constexpr int kCoinIcons = 15;
    static constexpr int kGemIcons = 10;
    static constexpr int kBlackDiamondIcons = 10;

    // The popup of a gift offer (null is refused); autoreleased.
    static GiftPromoLayer* create(GiftPromoData* record);
    bool init(GiftPromoData* record);

    GiftPromoData* getPromoData() const { return promoData; }
    bool isCollected() const { return collected; }

    void onClose(qx::Ref* sender = nullptr) override;
    void onCollect(qx::Ref* sender = nullptr);
    // The collect area.
    void onAction(qx::Ref* sender) override { onCollect(sender); }
    // Credits the record's gift once (amounts of 1 or more), then the flights; false when nothing was
    // credited (no record, already collected, or the store refused the credit).
    bool collectGiftFromPromo(GiftPromoData* record);

    PromoKind promoKind() const override { return PromoKind::Gift; }
    const char* readyEvent() const override { return kReadyEvent; }

protected:
    GiftPromoLayer() = default;
    ~GiftPromoLayer() override;

    bool placePromoPicture(qx::Sprite* picture) override;

private:
    void collect(const char* what);

    GiftPromoData* promoData = nullptr;
    bool collected = false;
};
