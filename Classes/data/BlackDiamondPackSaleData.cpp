#include "data/BlackDiamondPackSaleData.h"

#include <new>

BlackDiamondPackSaleData* BlackDiamondPackSaleData::blackDiamondPackWithIdentifier(const std::string& productId,
                                                                                   int64_t amount,
                                                                                   const std::string& currencyTag) {
    auto* pack = new (std::nothrow) BlackDiamondPackSaleData();
    if (!pack) return nullptr;
    pack->_productId = productId;
    pack->_amount = amount;
    pack->_currencyTag = currencyTag;
    pack->autorelease();
    return pack;
}
