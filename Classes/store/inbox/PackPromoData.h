#pragma once
// What the single-pack and the VIP sliding offers share: a store pack, a bundle of two packs or an all-in-one
// offer of three, filled once by the record's factory, and the three totals a purchase credits, worked out at
// that moment. A bundle (offer type 1, or the bundle flag) credits its two bundle entries ("bundle_pack1",
// "bundle_pack2" of its bundle data, amounts as decimal text), an all-in-one offer (type 2) its three packs
// ("pack1".."pack3", amounts as numbers), any other offer its plain amounts. Types are "coins", "gems" and
// "black_diamonds", compared exactly; any other adds nothing; a total that would pass 64 bits keeps its value
// (logged). Only the boost dictionary may later gain an entry, from the bundle boosts. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}

// What a single-pack or VIP sliding record is made of, each value by its name: the records' factories take it
// whole, so that no caller can swap two of its texts or amounts by their place in a long list. The
// dictionaries may be null; the record takes its own reference to each.
struct PackOfferTerms {
    std::string promoId;
    std::string productId;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    std::string imageUrl;
    std::string placement;
    bool dynamicText = false;
    bool bundle = false;
    qx::Dictionary* bundleData = nullptr;
    qx::Dictionary* boostParameters = nullptr;
    bool timed = false;
    int timerDuration = 0;
    int timerPostDuration = 0;
    qx::Dictionary* allInOneData = nullptr;
    int offerType = 0;
    bool isWithDiscount = false;
    std::string packBeforeDiscountProductId;
    bool isWithExtraMultiplier = false;
    // Kept only with isWithExtraMultiplier.
    double extraMultiplier = 0.0;
};

// The record is its terms, as public fields, and the three totals.
class PackPromoData : public qx::Ref, public PackOfferTerms {
public:
    static constexpr int kBundleOfferType = 1;
    static constexpr int kAllInOneOfferType = 2;

    void addToTotalAwards();
    // Adds bundle entry packNumber ("bundle_pack%d") to the total of its currency.
    void addToTotalAwardWithPackNumber(int packNumber);
    // The entry's "amount" text through its leading decimal digits; 0 for none, a missing key or no entry,
    // and for digits past 64 bits (logged).
    static int64_t getBundleAmount(const qx::Dictionary* entry);
    // The entry's "type" text, "" when missing.
    static std::string getBundleType(const qx::Dictionary* entry);

    int64_t totalCoins = 0;
    int64_t totalGems = 0;
    int64_t totalBlackDiamonds = 0;

protected:
    PackPromoData() = default;
    ~PackPromoData() override;

    // The values both records take, then the totals; the dictionaries are referenced.
    void fill(const PackOfferTerms& terms);

private:
    void addAmount(const std::string& type, int64_t amount);
};
