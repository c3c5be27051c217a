#pragma once
// The gift offer popup. Its picture is fetched from the offer's link when the popup is made (through the
// hub, whose giftPromoImageResponse announces it as "giftPromoImage"); the popup shows the picture when
// that announcement brings it. Game thread only.

#include <string>

#include "app/ModalLayer.h"

class GiftPromoLayer : public ModalLayer {
public:
    static GiftPromoLayer* create(const std::string& imageUrl);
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
};
