#include "store/inbox/DoublePackPromoData.h"

#include <new>

DoublePackPromoData* DoublePackPromoData::createWithCoinPack(
    const std::string& rightProductId, const std::string& leftProductId, const std::string& promoId,
    int64_t rightPackAmount, int64_t leftPackAmount, const std::string& imageUrl, const std::string& placement,
    const std::string& rightCurrencyType, const std::string& leftCurrencyType) {
    auto* record = new (std::nothrow) DoublePackPromoData();
    if (record && record->initWithCoinPack(rightProductId, leftProductId, promoId, rightPackAmount, leftPackAmount,
                                           imageUrl, placement, rightCurrencyType, leftCurrencyType)) {
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool DoublePackPromoData::initWithCoinPack(const std::string& rightProductId_, const std::string& leftProductId_,
                                           const std::string& promoId_, int64_t rightPackAmount_,
                                           int64_t leftPackAmount_, const std::string& imageUrl_,
                                           const std::string& placement_, const std::string& rightCurrencyType_,
                                           const std::string& leftCurrencyType_) {
    promoId = promoId_;
    placement = placement_;
    rightProductId = rightProductId_;
    leftProductId = leftProductId_;
    rightPackAmount = rightPackAmount_;
    leftPackAmount = leftPackAmount_;
    rightCurrencyType = rightCurrencyType_;
    leftCurrencyType = leftCurrencyType_;
    imageUrl = imageUrl_;
    return true;
}
