#pragma once
// A gift offer: coins, gems, black diamonds and levels given for nothing, filled once by its factory.
// Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class GiftPromoData : public qx::Ref {
public:
    static GiftPromoData* create(const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds, int levels,
                                 const std::string& imageUrl, const std::string& placement, bool oldBorder);
    bool init(const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds, int levels,
              const std::string& imageUrl, const std::string& placement, bool oldBorder);

    std::string promoId;
    std::string placement;
    std::string imageUrl;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    int levels = 0;
    bool oldBorder = false;

protected:
    GiftPromoData() = default;
};
