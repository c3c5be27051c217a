/*
 * Builds the record in two steps: the factory allocates without throwing and the init copies the
 * four values in, after which the caller holds an autoreleased object and must retain it to keep
 * it.
 */
#include "store/inbox/InformationalPromoData.h"

#include <new>

InformationalPromoData* InformationalPromoData::create(const std::string& promoId, const std::string& imageUrl,
                                                       const std::string& placement, bool oldBorder) {
    auto* record = new (std::nothrow) InformationalPromoData();
    if (record && record->initWithPromoId(promoId, imageUrl, placement, oldBorder)) {
        record->autorelease();
        return record;
    }
    // A failed allocation arrives here too, since deleting null does nothing.
    delete record;
    return nullptr;
}

bool InformationalPromoData::initWithPromoId(const std::string& promoId_, const std::string& imageUrl_,
                                             const std::string& placement_, bool oldBorder_) {
    promoId = promoId_;
    imageUrl = imageUrl_;
    placement = placement_;
    oldBorder = oldBorder_;
    return true;
}
