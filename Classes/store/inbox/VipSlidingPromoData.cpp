/*
 * Creates the autoreleased record of the sliding tab's offer, setting the slider flag here and
 * leaving the terms to the base class's fill.
 */
#include "store/inbox/VipSlidingPromoData.h"

#include <new>

#include "data/SmartLogger.h"

VipSlidingPromoData* VipSlidingPromoData::createWithCoinPack(const PackOfferTerms& terms, bool animateSlider) {
    auto* record = new (std::nothrow) VipSlidingPromoData();
    if (record && record->initWithCoinPack(terms, animateSlider)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool VipSlidingPromoData::initWithCoinPack(const PackOfferTerms& terms, bool animateSlider_) {
    animateSlider = animateSlider_;
    fill(terms);
    // Logs the plain amounts of the terms, not the totals; the casts make int64_t match %lld
    // everywhere.
    SmartLogger::log("VipSlidingPromoData::initWithCoinPack - coins: %lld, gems: %d, black diamonds: %lld",
                     static_cast<long long>(terms.coins), terms.gems, static_cast<long long>(terms.blackDiamonds));
    return true;
}
