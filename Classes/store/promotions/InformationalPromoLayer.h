#pragma once
// The informational offer popup: a downloaded picture that tells the player something (news, an event, a new
// machine) and offers nothing to buy or collect.
//
// How a player uses it: the promotions manager shows it over the current screen once its picture is in; the
// buttons wake 0.68 s after it appears (the close button fades in). A tap on the close button
// (kCloseButtonTag, top-right corner of the picture) or anywhere on the bottom third of the picture
// (kInfoButtonTag) reports "PROMOTION_ACTION_PERFORMED" once and closes the popup (0.3 s); a second press while
// it closes does nothing. Game thread only.

#include "store/promotions/FramedPromoPopupLayer.h"

class InformationalPromoData;

class InformationalPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "INFORMATIONAL_PROMO_READY";
    static constexpr int kCloseButtonTag = 8331;
    static constexpr int kInfoButtonTag = 8332;

    // Nothing for no record.
    static InformationalPromoLayer* create(InformationalPromoData* record);
    virtual bool init(InformationalPromoData* record);

    InformationalPromoData* getPromoData() const { return promoData; }
    PromoKind promoKind() const override { return PromoKind::Informational; }
    const char* readyEvent() const override { return kReadyEvent; }

    // Both buttons: the press is reported, then the popup closes.
    void onClose(qx::Ref* sender) override;
    void onAction(qx::Ref* sender) override;
    void removePromo() override;

protected:
    InformationalPromoLayer() = default;
    ~InformationalPromoLayer() override;

    int pictureZOrder() const override { return 3; }
    // The opening sound, the picture pops in and the buttons wake once the close button has faded in.
    void runEntrance() override;
    // The close button shrinks, the picture shrinks to a quarter, then the whole popup fades out.
    float runClosing() override;

private:
    InformationalPromoData* promoData = nullptr;
};
