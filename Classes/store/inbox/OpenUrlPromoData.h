#pragma once
// An open-link offer: a picture whose lower part opens the offer's link in the device's browser. Filled once
// by its factory. Game thread only.

#include <string>

#include "base/Ref.h"

class OpenUrlPromoData : public qx::Ref {
public:
    static OpenUrlPromoData* create(const std::string& promoId, const std::string& url, const std::string& imageUrl,
                                    const std::string& placement, bool oldBorder);
    bool initWithPromoId(const std::string& promoId, const std::string& url, const std::string& imageUrl,
                         const std::string& placement, bool oldBorder);

    std::string promoId;
    std::string placement;
    // The link to open; only an http or https one is handed to the browser.
    std::string url;
    std::string imageUrl;
    bool oldBorder = false;

protected:
    OpenUrlPromoData() = default;
};
