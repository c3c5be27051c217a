#pragma once
// A social-connect offer: coins, gems and black diamonds promised for connecting the game to the social
// network, filled once by its factory. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class FacebookConnectPromoData : public qx::Ref {
public:
    static FacebookConnectPromoData* create(const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds,
                                            const std::string& imageUrl, const std::string& placement, bool oldBorder);
    bool initWithPromoId(const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds,
                         const std::string& imageUrl, const std::string& placement, bool oldBorder);

    std::string promoId;
    std::string placement;
    std::string imageUrl;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    bool oldBorder = false;

protected:
    FacebookConnectPromoData() = default;
};
