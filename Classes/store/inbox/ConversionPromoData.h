#pragma once
// A currency conversion offer: a fixed amount of one currency ("coins", "gems" or "diamonds", the black
// diamonds) given up for a fixed amount of another, at the server's rate. Filled once by its factory, which
// refuses (logged) a currency outside those three and an amount that is not above 0: such an offer would take
// something for nothing. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class ConversionPromoData : public qx::Ref {
public:
    // "coins", "gems" or "diamonds".
    static bool isKnownCurrency(const std::string& currency);

    // Nothing for an offer the factory refuses.
    static ConversionPromoData* createWithCurrency(const std::string& fromCurrency, int64_t fromAmount,
                                                   const std::string& toCurrency, int64_t toAmount,
                                                   const std::string& promoId, const std::string& imageUrl,
                                                   const std::string& placement, bool oldBorder);
    bool initWithCurrency(const std::string& fromCurrency, int64_t fromAmount, const std::string& toCurrency,
                          int64_t toAmount, const std::string& promoId, const std::string& imageUrl,
                          const std::string& placement, bool oldBorder);

    std::string fromCurrency;
    std::string toCurrency;
    int64_t fromAmount = 0;
    int64_t toAmount = 0;
    std::string promoId;
    std::string imageUrl;
    std::string placement;
    bool oldBorder = false;

protected:
    ConversionPromoData() = default;
};
