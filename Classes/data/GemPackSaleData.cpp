#include "data/GemPackSaleData.h"

#include <new>

GemPackSaleData* GemPackSaleData::gemPackWithIdentifier(const std::string& productId, int gems,
                                                        const std::string& currencyTag) {
    auto* pack = new (std::nothrow) GemPackSaleData();
    if (!pack) return nullptr;
    pack->_productId = productId;
    pack->_gems = gems;
    pack->_currencyTag = currencyTag;
    pack->autorelease();
    return pack;
}
