#include "store/inbox/SinglePackPromoData.h"

#include <new>

SinglePackPromoData* SinglePackPromoData::createWithCoinPack(
    const std::string& promoId, const std::string& productId, int64_t coins, int gems, int64_t blackDiamonds,
    const std::string& imageUrl, const std::string& placement, bool oldBorder, bool dynamicText, bool bundle,
    qx::Dictionary* bundleData, qx::Dictionary* boostParameters, bool timed, int timerDuration, int timerPostDuration,
    qx::Dictionary* allInOneData, int offerType, bool isWithDiscount, const std::string& packBeforeDiscountProductId,
    bool isWithExtraMultiplier, double extraMultiplier) {
    auto* record = new (std::nothrow) SinglePackPromoData();
    if (record && record->initWithCoinPack(promoId, productId, coins, gems, blackDiamonds, imageUrl, placement,
                                           oldBorder, dynamicText, bundle, bundleData, boostParameters, timed,
                                           timerDuration, timerPostDuration, allInOneData, offerType, isWithDiscount,
                                           packBeforeDiscountProductId, isWithExtraMultiplier, extraMultiplier)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool SinglePackPromoData::initWithCoinPack(const std::string& promoId_, const std::string& productId_, int64_t coins_,
                                           int gems_, int64_t blackDiamonds_, const std::string& imageUrl_,
                                           const std::string& placement_, bool oldBorder_, bool dynamicText_,
                                           bool bundle_, qx::Dictionary* bundleData_, qx::Dictionary* boostParameters_,
                                           bool timed_, int timerDuration_, int timerPostDuration_,
                                           qx::Dictionary* allInOneData_, int offerType_, bool isWithDiscount_,
                                           const std::string& packBeforeDiscountProductId_, bool isWithExtraMultiplier_,
                                           double extraMultiplier_) {
    oldBorder = oldBorder_;
    fill(promoId_, productId_, coins_, gems_, blackDiamonds_, imageUrl_, placement_, dynamicText_, bundle_, bundleData_,
         boostParameters_, timed_, timerDuration_, timerPostDuration_, allInOneData_, offerType_, isWithDiscount_,
         packBeforeDiscountProductId_, isWithExtraMultiplier_, extraMultiplier_);
    return true;
}
