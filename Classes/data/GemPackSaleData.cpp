/*
 * Builds the record of one gem pack, translating the pack tag into a store product id on the way.
 */
#include "data/GemPackSaleData.h"

#include <new>

#include "data/ProductValues.h"

GemPackSaleData* GemPackSaleData::gemPackWithIdentifier(const std::string& tag, int gems,
                                                        const std::string& currencyTag) {
    auto* pack = new (std::nothrow) GemPackSaleData();
    // Running out of memory gives the caller null, not an exception.
    if (!pack) return nullptr;
    pack->_productId = ProductValues::productIdOfPack(tag);
    pack->_gems = gems;
    pack->_currencyTag = currencyTag;
    pack->autorelease();
    return pack;
}
