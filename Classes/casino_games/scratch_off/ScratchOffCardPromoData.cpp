#include "casino_games/scratch_off/ScratchOffCardPromoData.h"

#include <new>

#include "data/Rewards.h"

ScratchOffCardPromoData* ScratchOffCardPromoData::createWithPromoId(
    const std::string& promoId, const std::string& placement, const std::string& productId,
    int32_t jackpotSymbolOddsRate, double jackpotMultiplierMin, double jackpotMultiplierMax, bool isPrizeGems,
    double basePrizeMin, double basePrizeMax, double award5thCardPrizeCoins, int32_t award5thCardPrizeGems) {
    auto* record = new (std::nothrow) ScratchOffCardPromoData();
    if (!record) return nullptr;
    record->promoId = promoId;
    record->placement = placement;
    record->productId = productId;
    record->jackpotSymbolOddsRate = jackpotSymbolOddsRate;
    record->jackpotMultiplierMin = jackpotMultiplierMin;
    record->jackpotMultiplierMax = jackpotMultiplierMax;
    record->isPrizeGems = isPrizeGems;
    record->basePrizeMin = basePrizeMin;
    record->basePrizeMax = basePrizeMax;
    record->award5thCardPrizeCoins = award5thCardPrizeCoins;
    record->award5thCardPrizeGems = award5thCardPrizeGems;
    record->creationDate = Rewards::currentDateStr();
    record->autorelease();
    return record;
}
