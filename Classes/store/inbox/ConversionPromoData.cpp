/*
 * Builds a conversion offer and lets it exist only if its values pass the checks.
 * createWithCurrency() allocates the record and initWithCurrency() validates before storing, so a
 * refused offer reaches the caller as null.
 */
#include "store/inbox/ConversionPromoData.h"

#include <new>

#include "data/SmartLogger.h"

bool ConversionPromoData::isKnownCurrency(const std::string& currency) {
    // The match is exact and case-sensitive: "Coins" or an empty string is not known.
    return currency == "coins" || currency == "gems" || currency == "diamonds";
}

ConversionPromoData* ConversionPromoData::createWithCurrency(const std::string& fromCurrency, int64_t fromAmount,
                                                             const std::string& toCurrency, int64_t toAmount,
                                                             const std::string& promoId, const std::string& imageUrl,
                                                             const std::string& placement, bool oldBorder) {
    auto* record = new (std::nothrow) ConversionPromoData();
    if (record && record->initWithCurrency(fromCurrency, fromAmount, toCurrency, toAmount, promoId, imageUrl, placement,
                                           oldBorder)) {
        // The record is autoreleased, so a caller that keeps it must retain it.
        record->autorelease();
        return record;
    }
    delete record;
    return nullptr;
}

bool ConversionPromoData::initWithCurrency(const std::string& fromCurrency_, int64_t fromAmount_,
                                           const std::string& toCurrency_, int64_t toAmount_,
                                           const std::string& promoId_, const std::string& imageUrl_,
                                           const std::string& placement_, bool oldBorder_) {
    // Both sides must pass: 100 "gems" for 5000 "coins" is accepted, while 0 "gems" for 5000
    // "coins" is refused. Equal currencies on both sides are not refused here.
    if (!isKnownCurrency(fromCurrency_) || !isKnownCurrency(toCurrency_) || fromAmount_ <= 0 || toAmount_ <= 0) {
        SmartLogger::log("ConversionPromoData::initWithCurrency - %s: %lld %s for %lld %s refused", promoId_.c_str(),
                         static_cast<long long>(fromAmount_), fromCurrency_.c_str(), static_cast<long long>(toAmount_),
                         toCurrency_.c_str());
        return false;
    }
    // Fields are written only after the check, so a refused record keeps its defaults.
    fromCurrency = fromCurrency_;
    fromAmount = fromAmount_;
    toCurrency = toCurrency_;
    toAmount = toAmount_;
    promoId = promoId_;
    imageUrl = imageUrl_;
    placement = placement_;
    oldBorder = oldBorder_;
    return true;
}
