#pragma once
// A two-pack offer: a left and a right store pack side by side, each with its own product, amount and
// currency ("coins", "gems" or "black_diamonds"), filled once by its factory from the offer's named terms.
// Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

// What a two-pack record is made of, each value by its name, so that no caller can swap the two packs' texts
// or amounts by their place in a long list.
struct DoublePackOfferTerms {
    // One of the two packs: its store product, its amount and its currency.
    struct Pack {
        std::string productId;
        int64_t amount = 0;
        std::string currencyType;
    };
    std::string promoId;
    std::string placement;
    std::string imageUrl;
    Pack right;
    Pack left;
};

class DoublePackPromoData : public qx::Ref {
public:
    static DoublePackPromoData* createWithCoinPack(const DoublePackOfferTerms& terms);
    bool initWithCoinPack(const DoublePackOfferTerms& terms);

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
