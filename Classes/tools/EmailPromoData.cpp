/*
 * Makes autoreleased promotion records and logs the id whenever it is read. Both factories give
 * the same result, since one simply forwards to the other; a caller that keeps the record must
 * retain it.
 */
#include "tools/EmailPromoData.h"

#include "base/Log.h"

EmailPromoData* EmailPromoData::promoDataWithPromoId(const std::string& promoId, int64_t coins, int gems,
                                                     int64_t blackDiamonds, const std::string& imageUrl,
                                                     const std::string& placement, bool oldBorder) {
    return initWithPromoId(promoId, coins, gems, blackDiamonds, imageUrl, placement, oldBorder);
}

EmailPromoData* EmailPromoData::initWithPromoId(const std::string& promoId, int64_t coins, int gems,
                                                int64_t blackDiamonds, const std::string& imageUrl,
                                                const std::string& placement, bool oldBorder) {
    auto* data = new (std::nothrow) EmailPromoData();
    // Running out of memory gives nullptr instead of an exception, so callers must check the
    // result.
    if (!data) return nullptr;
    data->_promoId = promoId;
    data->_coins = coins;
    data->_gems = gems;
    data->_blackDiamonds = blackDiamonds;
    data->_imageUrl = imageUrl;
    data->_placement = placement;
    data->_oldBorder = oldBorder;
    data->autorelease();
    return data;
}

std::string EmailPromoData::getPromoId() const {
    // A string member cannot be null: the "NULL" in the log means an empty id, which is still
    // returned as it is.
    if (_promoId.empty()) {
        qx::log("promoID is NULL!");
    } else {
        qx::log("promoId: %s", _promoId.c_str());
    }
    return _promoId;
}
