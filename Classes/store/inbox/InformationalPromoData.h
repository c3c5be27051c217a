#pragma once
// An informational offer: a picture that tells the player something, with nothing to buy or collect. Filled
// once by its factory. Game thread only.

#include <string>

#include "base/Ref.h"

class InformationalPromoData : public qx::Ref {
public:
    static InformationalPromoData* create(const std::string& promoId, const std::string& imageUrl,
                                          const std::string& placement, bool oldBorder);
    bool initWithPromoId(const std::string& promoId, const std::string& imageUrl, const std::string& placement,
                         bool oldBorder);

    std::string promoId;
    std::string imageUrl;
    std::string placement;
    bool oldBorder = false;

protected:
    InformationalPromoData() = default;
};
