#pragma once
// The VIP sliding tab's offer: the single pack's values (no old frame; instead the slider's particles flag),
// filled once by its factory, which takes the product id before the promotion id. The three totals are worked
// out at creation (PackPromoData). Game thread only.

#include <cstdint>
#include <string>

#include "store/inbox/PackPromoData.h"

namespace qx {
class Dictionary;
}

class VipSlidingPromoData : public PackPromoData {
public:
    static VipSlidingPromoData* createWithCoinPack(
        const std::string& productId, const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds,
        const std::string& imageUrl, const std::string& placement, bool animateSlider, bool dynamicText, bool bundle,
        qx::Dictionary* bundleData, qx::Dictionary* boostParameters, bool timed, int timerDuration,
        int timerPostDuration, qx::Dictionary* allInOneData, int offerType, bool isWithDiscount,
        const std::string& packBeforeDiscountProductId, bool isWithExtraMultiplier, double extraMultiplier);
    virtual bool initWithCoinPack(const std::string& productId, const std::string& promoId, int64_t coins, int gems,
                                  int64_t blackDiamonds, const std::string& imageUrl, const std::string& placement,
                                  bool animateSlider, bool dynamicText, bool bundle, qx::Dictionary* bundleData,
                                  qx::Dictionary* boostParameters, bool timed, int timerDuration, int timerPostDuration,
                                  qx::Dictionary* allInOneData, int offerType, bool isWithDiscount,
                                  const std::string& packBeforeDiscountProductId, bool isWithExtraMultiplier,
                                  double extraMultiplier);

    bool animateSlider = false;

protected:
    VipSlidingPromoData() = default;
};
