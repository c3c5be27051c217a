#pragma once
// The gift offer popup. Its picture is fetched from the offer's link when the popup is made (through the
// hub, whose giftPromoImageResponse announces it as "giftPromoImage"); the popup shows the picture when
// that announcement brings it. A popup made for an offer holds its record and creation date and, once its
// picture is shown, posts "GIFT_PROMO_READY". Game thread only.

#include <string>

#include "app/ModalLayer.h"

class GiftPromoData;

class GiftPromoLayer : public ModalLayer {
public:
    static constexpr const char* kReadyEvent = "GIFT_PROMO_READY";

    static GiftPromoLayer* create(const std::string& imageUrl);
    // The popup of an offer: its picture is the record's (null is refused).
    static GiftPromoLayer* createWithPromoData(GiftPromoData* record);
    GiftPromoData* getPromoData() const { return m_pPromoData; }
    const std::string& getCreationDate() const { return m_sCreationDate; }
    // The picture is fetched when the popup is made; a later call for the same link fetches nothing again.
    void loadPromoImage(const std::string& url);
    bool isImageLoaded() const { return m_bImageShown; }
    using ModalLayer::init;
    bool init(const std::string& imageUrl);
    void onExit() override;

    // On "giftPromoImage": the downloaded picture (ImageParameters), or nothing when the fetch failed.
    void onPromoImageReady(qx::Ref* imageParameters);
    bool isImageShown() const { return m_bImageShown; }

protected:
    GiftPromoLayer() = default;
    ~GiftPromoLayer() override;

    std::string m_sImageUrl;
    bool m_bImageShown = false;
    GiftPromoData* m_pPromoData = nullptr;
    std::string m_sCreationDate;
};
