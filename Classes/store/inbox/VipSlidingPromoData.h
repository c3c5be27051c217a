#pragma once
// The VIP sliding tab's offer: the single pack's values (no old frame; instead the slider's particles flag),
// filled once by its factory, which takes the product id before the promotion id. The three totals are worked
// out at creation (PackPromoTotals). Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}

class VipSlidingPromoData : public qx::Ref {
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

    void addToTotalAwards();
    void addToTotalAwardWithPackNumber(int packNumber);
    static int64_t getBundleAmount(const qx::Dictionary* entry);
    static std::string getBundleType(const qx::Dictionary* entry);

    std::string promoId;
    std::string placement;
    std::string productId;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    bool animateSlider = false;
    bool dynamicText = false;
    bool bundle = false;
    qx::Dictionary* bundleData = nullptr;
    int64_t totalCoins = 0;
    int64_t totalGems = 0;
    int64_t totalBlackDiamonds = 0;
    qx::Dictionary* boostParameters = nullptr;
    bool timed = false;
    int timerDuration = 0;
    int timerPostDuration = 0;
    std::string imageUrl;
    qx::Dictionary* allInOneData = nullptr;
    int offerType = 0;
    bool isWithDiscount = false;
    std::string packBeforeDiscountProductId;
    bool isWithExtraMultiplier = false;
    double extraMultiplier = 0.0;

protected:
    VipSlidingPromoData() = default;
    ~VipSlidingPromoData() override;
};
