/*
 * Builds a reference-counted record of a social-connect offer from separate arguments, copying
 * them into the fields without checking any range.
 */
#include "store/inbox/FacebookConnectPromoData.h"

#include <new>

FacebookConnectPromoData* FacebookConnectPromoData::create(const std::string& promoId, int64_t coins, int gems,
                                                           int64_t blackDiamonds, const std::string& imageUrl,
                                                           const std::string& placement, bool oldBorder) {
    auto* record = new (std::nothrow) FacebookConnectPromoData();
    if (record && record->initWithPromoId(promoId, coins, gems, blackDiamonds, imageUrl, placement, oldBorder)) {
        record->autorelease();
        return record;
    }
    // When the allocation failed the pointer is null, and delete does nothing.
    delete record;
    return nullptr;
}

bool FacebookConnectPromoData::initWithPromoId(const std::string& promoId_, int64_t coins_, int gems_,
                                               int64_t blackDiamonds_, const std::string& imageUrl_,
                                               const std::string& placement_, bool oldBorder_) {
    // The underscores keep parameters and fields apart: with equal names, a line such as coins =
    // coins would assign the parameter to itself.
    promoId = promoId_;
    coins = coins_;
    gems = gems_;
    blackDiamonds = blackDiamonds_;
    imageUrl = imageUrl_;
    placement = placement_;
    oldBorder = oldBorder_;
    return true;
}
