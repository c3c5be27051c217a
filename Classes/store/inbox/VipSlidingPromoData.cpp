#include "store/inbox/VipSlidingPromoData.h"

#include <new>

#include "net/SmartLogger.h"

VipSlidingPromoData* VipSlidingPromoData::createWithCoinPack(
    const std::string& productId, const std::string& promoId, int64_t coins, int gems, int64_t blackDiamonds,
    const std::string& imageUrl, const std::string& placement, bool animateSlider, bool dynamicText, bool bundle,
    qx::Dictionary* bundleData, qx::Dictionary* boostParameters, bool timed, int timerDuration, int timerPostDuration,
    qx::Dictionary* allInOneData, int offerType, bool isWithDiscount, const std::string& packBeforeDiscountProductId,
    bool isWithExtraMultiplier, double extraMultiplier) {
    auto* record = new (std::nothrow) VipSlidingPromoData();
    if (record && record->initWithCoinPack(productId, promoId, coins, gems, blackDiamonds, imageUrl, placement,
                                           animateSlider, dynamicText, bundle, bundleData, boostParameters, timed,
                                           timerDuration, timerPostDuration, allInOneData, offerType, isWithDiscount,
                                           packBeforeDiscountProductId, isWithExtraMultiplier, extraMultiplier)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool VipSlidingPromoData::initWithCoinPack(const std::string& productId_, const std::string& promoId_, int64_t coins_,
                                           int gems_, int64_t blackDiamonds_, const std::string& imageUrl_,
                                           const std::string& placement_, bool animateSlider_, bool dynamicText_,
                                           bool bundle_, qx::Dictionary* bundleData_, qx::Dictionary* boostParameters_,
                                           bool timed_, int timerDuration_, int timerPostDuration_,
                                           qx::Dictionary* allInOneData_, int offerType_, bool isWithDiscount_,
                                           const std::string& packBeforeDiscountProductId_, bool isWithExtraMultiplier_,
                                           double extraMultiplier_) {
    animateSlider = animateSlider_;
    fill(promoId_, productId_, coins_, gems_, blackDiamonds_, imageUrl_, placement_, dynamicText_, bundle_, bundleData_,
         boostParameters_, timed_, timerDuration_, timerPostDuration_, allInOneData_, offerType_, isWithDiscount_,
         packBeforeDiscountProductId_, isWithExtraMultiplier_, extraMultiplier_);
    SmartLogger::log("VipSlidingPromoData::initWithCoinPack - coins: %lld, gems: %d, black diamonds: %lld",
                     static_cast<long long>(coins_), gems_, static_cast<long long>(blackDiamonds_));
    return true;
}
