/*
 * Builds a reference-counted record of a gift offer, copying each argument into its field as
 * given.
 */
#include "store/inbox/GiftPromoData.h"

#include <new>

// The four amounts convert into one another implicitly, so a call that swaps two of them can still
// compile: keep the order coins, gems, black diamonds, levels.
GiftPromoData* GiftPromoData::create(const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds,
                                     int levels, const std::string& imageUrl, const std::string& placement,
                                     bool oldBorder) {
    auto* record = new (std::nothrow) GiftPromoData();
    if (record && record->init(promoId, coins, gems, blackDiamonds, levels, imageUrl, placement, oldBorder)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool GiftPromoData::init(const std::string& promoId_, int64_t coins_, int gems_, int64_t blackDiamonds_, int levels_,
                         const std::string& imageUrl_, const std::string& placement_, bool oldBorder_) {
    promoId = promoId_;
    coins = coins_;
    gems = gems_;
    // Negative amounts are stored too.
    blackDiamonds = blackDiamonds_;
    levels = levels_;
    imageUrl = imageUrl_;
    placement = placement_;
    oldBorder = oldBorder_;
    return true;
}
