#pragma once
// A single-pack offer: one store pack, a bundle of two packs or an all-in-one offer of three, filled once by
// its factory (the promotion reply, an inbox message). The three totals, what a purchase credits, are worked
// out at creation (PackPromoData); only the boost dictionary may later gain an entry from the bundle boosts.
// Game thread only.

#include <cstdint>
#include <string>

#include "store/inbox/PackPromoData.h"

namespace qx {
class Dictionary;
}

class SinglePackPromoData : public PackPromoData {
public:
    static SinglePackPromoData* createWithCoinPack(
        const std::string& promoId, const std::string& productId, int64_t coins, int gems, int64_t blackDiamonds,
        const std::string& imageUrl, const std::string& placement, bool oldBorder, bool dynamicText, bool bundle,
        qx::Dictionary* bundleData, qx::Dictionary* boostParameters, bool timed, int timerDuration,
        int timerPostDuration, qx::Dictionary* allInOneData, int offerType, bool isWithDiscount,
        const std::string& packBeforeDiscountProductId, bool isWithExtraMultiplier, double extraMultiplier);
    bool initWithCoinPack(const std::string& promoId, const std::string& productId, int64_t coins, int gems,
                          int64_t blackDiamonds, const std::string& imageUrl, const std::string& placement,
                          bool oldBorder, bool dynamicText, bool bundle, qx::Dictionary* bundleData,
                          qx::Dictionary* boostParameters, bool timed, int timerDuration, int timerPostDuration,
                          qx::Dictionary* allInOneData, int offerType, bool isWithDiscount,
                          const std::string& packBeforeDiscountProductId, bool isWithExtraMultiplier,
                          double extraMultiplier);

    bool oldBorder = false;

protected:
    SinglePackPromoData() = default;
};
