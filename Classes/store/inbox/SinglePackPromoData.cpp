/*
 * Creates the autoreleased record of a single-pack offer: init sets the frame flag and leaves the
 * shared terms to the base class's fill.
 */
#include "store/inbox/SinglePackPromoData.h"

#include <new>

SinglePackPromoData* SinglePackPromoData::createWithCoinPack(const PackOfferTerms& terms, bool oldBorder) {
    auto* record = new (std::nothrow) SinglePackPromoData();
    if (record && record->initWithCoinPack(terms, oldBorder)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool SinglePackPromoData::initWithCoinPack(const PackOfferTerms& terms, bool oldBorder_) {
    oldBorder = oldBorder_;
    fill(terms);
    return true;
}
