#pragma once
// A two-pack offer: a left and a right store pack side by side, each with its own product, amount and
// currency ("coins", "gems" or "black_diamonds"), filled once by its factory. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class DoublePackPromoData : public qx::Ref {
public:
    static DoublePackPromoData* createWithCoinPack(const std::string& rightProductId, const std::string& leftProductId,
                                                   const std::string& promoId, int64_t rightPackAmount,
                                                   int64_t leftPackAmount, const std::string& imageUrl,
                                                   const std::string& placement, const std::string& rightCurrencyType,
                                                   const std::string& leftCurrencyType);
    bool initWithCoinPack(const std::string& rightProductId, const std::string& leftProductId,
                          const std::string& promoId, int64_t rightPackAmount, int64_t leftPackAmount,
                          const std::string& imageUrl, const std::string& placement,
                          const std::string& rightCurrencyType, const std::string& leftCurrencyType);

    std::string promoId;
    std::string placement;
    std::string rightProductId;
    std::string leftProductId;
    int64_t rightPackAmount = 0;
    int64_t leftPackAmount = 0;
    std::string rightCurrencyType;
    std::string leftCurrencyType;
    std::string imageUrl;

protected:
    DoublePackPromoData() = default;
};
