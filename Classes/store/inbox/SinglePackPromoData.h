#pragma once
// A single-pack offer: one store pack, a bundle of two packs or an all-in-one offer of three, filled once by
// its factory (the promotion reply, an inbox message). The three totals, what a purchase credits, are worked
// out at creation (PackPromoTotals); only the boost dictionary may later gain an entry from the bundle boosts.
// Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}

class SinglePackPromoData : public qx::Ref {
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

    void addToTotalAwards();
    void addToTotalAwardWithPackNumber(int packNumber);
    static int64_t getBundleAmount(const qx::Dictionary* entry);
    static std::string getBundleType(const qx::Dictionary* entry);

    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    std::string promoId;
    std::string placement;
    std::string productId;
    std::string imageUrl;
    bool oldBorder = false;
    bool dynamicText = false;
    bool bundle = false;
    qx::Dictionary* bundleData = nullptr;
    qx::Dictionary* boostParameters = nullptr;
    int64_t totalCoins = 0;
    int64_t totalGems = 0;
    int64_t totalBlackDiamonds = 0;
    bool timed = false;
    int timerDuration = 0;
    int timerPostDuration = 0;
    qx::Dictionary* allInOneData = nullptr;
    int offerType = 0;
    bool isWithDiscount = false;
    std::string packBeforeDiscountProductId;
    bool isWithExtraMultiplier = false;
    double extraMultiplier = 0.0;

protected:
    SinglePackPromoData() = default;
    ~SinglePackPromoData() override;
};
