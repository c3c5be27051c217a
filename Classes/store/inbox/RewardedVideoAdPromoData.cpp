/*
 * Builds the autoreleased record of a rewarded-video offer by copying the given values into its
 * fields. The factory allocates, fills and hands over the record; the caller must retain it to
 * keep it beyond the current autorelease pool.
 */
#include "store/inbox/RewardedVideoAdPromoData.h"

#include <new>

RewardedVideoAdPromoData* RewardedVideoAdPromoData::createWithPromoId(const std::string& promoId, int64_t coins,
                                                                      int gems, int64_t blackDiamonds,
                                                                      const std::string& imageUrl,
                                                                      const std::string& placement, bool dynamicText) {
    // The nothrow form yields null when memory runs out, which the next test turns into a null
    // result.
    auto* record = new (std::nothrow) RewardedVideoAdPromoData();
    if (record && record->initWithPromoId(promoId, coins, gems, blackDiamonds, imageUrl, placement, dynamicText)) {
        record->autorelease();
        return record;
    }
    // Reached with null or with a record whose init refused; deleting null does nothing.
    delete record;
    return nullptr;
}

bool RewardedVideoAdPromoData::initWithPromoId(const std::string& promoId_, int64_t coins_, int gems_,
                                               int64_t blackDiamonds_, const std::string& imageUrl_,
                                               const std::string& placement_, bool dynamicText_) {
    promoId = promoId_;
    coins = coins_;
    gems = gems_;
    blackDiamonds = blackDiamonds_;
    imageUrl = imageUrl_;
    placement = placement_;
    dynamicText = dynamicText_;
    return true;
}
