/*
 * Makes the offer's record in one step and owns one reference to the prize list for the record's
 * whole life.
 */
#include "store/inbox/InteractiveVideoPromoData.h"

#include <new>

#include "data/Array.h"

InteractiveVideoPromoData* InteractiveVideoPromoData::createWithPromoId(const std::string& promoId,
                                                                        const std::string& placement,
                                                                        qx::Array* prizes) {
    auto* record = new (std::nothrow) InteractiveVideoPromoData();
    if (!record) return nullptr;
    record->promoId = promoId;
    record->placement = placement;
    record->prizes = prizes ? prizes : qx::Array::create();
    record->prizes->retain();
    record->autorelease();
    return record;
}

InteractiveVideoPromoData::~InteractiveVideoPromoData() {
    if (prizes) prizes->release();
}
