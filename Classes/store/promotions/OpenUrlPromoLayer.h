#pragma once
// The open-link offer popup: a server-chosen picture whose lower part opens the offer's link in the device's
// default browser (the Java half's "openURLDefaultBrowser"). Only an http or https link is handed on: another
// scheme (an intent, a file, a script) could make the browser act on the device's own data, and an empty one
// opens nothing; either is logged and the popup still closes.
//
// How a player uses it: the promotions manager shows it over the lobby once its picture is in. A tap on the
// bottom third of the picture (kOpenButtonTag) reports "PROMOTION_ACTION_PERFORMED", opens the link and closes
// the popup (0.5 s slide down); the close button (kCloseButtonTag, top-right corner) closes it. A second tap
// while it slides does nothing. Game thread only.

#include "store/promotions/FramedPromoPopupLayer.h"

class OpenUrlPromoData;

class OpenUrlPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "OPEN_URL_PROMO_READY";
    static constexpr int kCloseButtonTag = 8333;
    static constexpr int kOpenButtonTag = 8334;

    // Nothing for no record.
    static OpenUrlPromoLayer* create(OpenUrlPromoData* record);
    bool initWithPromoData(OpenUrlPromoData* record);

    OpenUrlPromoData* getPromoData() const { return promoData; }
    PromoKind promoKind() const override { return PromoKind::OpenUrl; }
    const char* readyEvent() const override { return kReadyEvent; }

    // The open area: reported, the link opened when it is a web address, then the popup closes.
    void OpenUrlFromPromo();
    void onAction(qx::Ref* sender) override;
    void onClose(qx::Ref* sender) override;
    void removePromo() override;

protected:
    OpenUrlPromoLayer() = default;
    ~OpenUrlPromoLayer() override;
    // No entrance: it is simply there.
    void runEntrance() override {}

private:
    OpenUrlPromoData* promoData = nullptr;
};
