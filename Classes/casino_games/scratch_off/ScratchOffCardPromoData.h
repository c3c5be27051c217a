#pragma once
// A scratch-off card offer: the card's product, its jackpot odds and multipliers, its prize range and the
// fifth card's prize, filled once by its factory with the date of its creation (Rewards::currentDateStr),
// which the promotion reply's duplicate test reads. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class ScratchOffCardPromoData : public qx::Ref {
public:
    static ScratchOffCardPromoData* createWithPromoId(const std::string& promoId, const std::string& placement,
                                                      const std::string& productId, int32_t jackpotSymbolOddsRate,
                                                      double jackpotMultiplierMin, double jackpotMultiplierMax,
                                                      bool isPrizeGems, double basePrizeMin, double basePrizeMax,
                                                      double award5thCardPrizeCoins, int32_t award5thCardPrizeGems);

    std::string promoId;
    std::string placement;
    std::string productId;
    int32_t jackpotSymbolOddsRate = 0;
    double jackpotMultiplierMin = 0.0;
    double jackpotMultiplierMax = 0.0;
    bool isPrizeGems = false;
    double basePrizeMin = 0.0;
    double basePrizeMax = 0.0;
    double award5thCardPrizeCoins = 0.0;
    int32_t award5thCardPrizeGems = 0;
    std::string creationDate;

protected:
    ScratchOffCardPromoData() = default;
};
