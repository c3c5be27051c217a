#pragma once
// A scratch-off card offer: the card's product, its jackpot odds and multipliers, its prize range and the
// fifth card's prize, filled once by its factory with the date of its creation (Rewards::currentDateStr),
// which the promotion reply's duplicate test reads. Game thread only.
//
// A card's offer is kept in the key-value store as JSON text (toKeptText): asked for (kAskedKey) from the
// moment its purchase starts until the purchase's result, then bought (kBoughtKey) until its prize is
// credited. Only a completed purchase moves it from one to the other, in the purchase's own commit
// (recordsOfPurchase); an ask the store never answers gives no card. Reading it back (createFromKeptText)
// keeps the compiled-in value of every field that is missing, of the wrong type or out of its range, and
// logs it; without a promo id or a product there is no card (nullptr).

#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "data/Wallet.h"

// What a record is made of, each value by its name, so that no caller can swap its texts or its odds,
// multipliers and prizes by their place in a long list; what is not set keeps its compiled-in value.
struct ScratchOffCardTerms {
    // The compiled-in values, used for a kept field that cannot be read.
    static constexpr int32_t kDefaultOddsRate = 1;
    static constexpr double kDefaultMultiplierMin = 1.0;
    static constexpr double kDefaultMultiplierMax = 1.0;
    static constexpr double kDefaultPrizeMin = 1000.0;
    static constexpr double kDefaultPrizeMax = 2000.0;
    static constexpr double kDefaultAwardCoins = 10000.0;
    static constexpr int32_t kDefaultAwardGems = 1;

    std::string promoId;
    std::string placement;
    std::string productId;
    int32_t jackpotSymbolOddsRate = kDefaultOddsRate;
    double jackpotMultiplierMin = kDefaultMultiplierMin;
    double jackpotMultiplierMax = kDefaultMultiplierMax;
    bool isPrizeGems = false;
    double basePrizeMin = kDefaultPrizeMin;
    double basePrizeMax = kDefaultPrizeMax;
    double award5thCardPrizeCoins = kDefaultAwardCoins;
    int32_t award5thCardPrizeGems = kDefaultAwardGems;
};

// The record is its terms, as public fields, and the date it was made.
class ScratchOffCardPromoData : public qx::Ref, public ScratchOffCardTerms {
public:
    using Terms = ScratchOffCardTerms;

    static ScratchOffCardPromoData* createWithPromoId(const Terms& terms);
    bool initWithPromoId(const Terms& terms);

    // Where the store keeps a card's offer: asked for (its purchase started, no result yet), and bought (paid
    // for, playable until its prize is credited; older versions kept a card here from the ask on).
    static constexpr const char* kAskedKey = "scratchOffCardAskedOffer";
    static constexpr const char* kBoughtKey = "scratchOffCardKeptOffer";

    std::string toKeptText() const;
    static ScratchOffCardPromoData* createFromKeptText(const std::string& text);
    // The card asked for (autoreleased); nullptr when none, or when its text cannot be read (logged).
    static ScratchOffCardPromoData* readAsked();
    // The records that make this card, asked for, bought: for the commit of its completed purchase.
    Wallet::Records recordsOfPurchase() const;

    std::string creationDate;

protected:
    ScratchOffCardPromoData() = default;
};
