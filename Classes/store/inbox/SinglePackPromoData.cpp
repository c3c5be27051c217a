#include "store/inbox/SinglePackPromoData.h"

#include <new>

#include "data/Dictionary.h"
#include "store/inbox/PackPromoTotals.h"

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
    promoId = promoId_;
    productId = productId_;
    coins = coins_;
    gems = gems_;
    blackDiamonds = blackDiamonds_;
    imageUrl = imageUrl_;
    placement = placement_;
    oldBorder = oldBorder_;
    dynamicText = dynamicText_;
    bundle = bundle_;
    PackPromoTotals::keep(bundleData, bundleData_);
    PackPromoTotals::keep(boostParameters, boostParameters_);
    timed = timed_;
    timerDuration = timerDuration_;
    timerPostDuration = timerPostDuration_;
    PackPromoTotals::keep(allInOneData, allInOneData_);
    offerType = offerType_;
    isWithDiscount = isWithDiscount_;
    packBeforeDiscountProductId = packBeforeDiscountProductId_;
    isWithExtraMultiplier = isWithExtraMultiplier_;
    extraMultiplier = isWithExtraMultiplier_ ? extraMultiplier_ : 0.0;
    addToTotalAwards();
    return true;
}

SinglePackPromoData::~SinglePackPromoData() {
    if (bundleData) bundleData->release();
    if (boostParameters) boostParameters->release();
    if (allInOneData) allInOneData->release();
}

void SinglePackPromoData::addToTotalAwards() {
    const PackPromoTotals::Totals totals =
        PackPromoTotals::of(offerType, bundle, coins, gems, blackDiamonds, bundleData, allInOneData);
    totalCoins = totals.coins;
    totalGems = totals.gems;
    totalBlackDiamonds = totals.blackDiamonds;
}

void SinglePackPromoData::addToTotalAwardWithPackNumber(int packNumber) {
    PackPromoTotals::Totals totals{totalCoins, totalGems, totalBlackDiamonds};
    PackPromoTotals::addBundlePack(totals, bundleData, packNumber);
    totalCoins = totals.coins;
    totalGems = totals.gems;
    totalBlackDiamonds = totals.blackDiamonds;
}

int64_t SinglePackPromoData::getBundleAmount(const qx::Dictionary* entry) {
    return PackPromoTotals::getBundleAmount(entry);
}

std::string SinglePackPromoData::getBundleType(const qx::Dictionary* entry) {
    return PackPromoTotals::getBundleType(entry);
}
