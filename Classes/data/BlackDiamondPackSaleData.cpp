/*
 * Builds one black-diamond pack record: the factory allocates it, lets the initialiser translate
 * the tag into a product id and copy the rest, and returns it autoreleased, so a caller that keeps
 * it must retain it.
 */
#include "data/BlackDiamondPackSaleData.h"

#include <new>

#include "data/ProductValues.h"

BlackDiamondPackSaleData* BlackDiamondPackSaleData::blackDiamondPackWithIdentifier(const std::string& tag,
                                                                                   int64_t blackDiamonds,
                                                                                   const std::string& currencyTag) {
    auto* pack = new (std::nothrow) BlackDiamondPackSaleData();
    if (!pack) return nullptr;
    pack->initWithIdentifier(tag, blackDiamonds, currencyTag);
    pack->autorelease();
    return pack;
}

// Cannot report failure, so the factory ignores the result.
bool BlackDiamondPackSaleData::initWithIdentifier(const std::string& tag, int64_t blackDiamonds,
                                                  const std::string& currencyTag) {
    _identifier = ProductValues::productIdOfTag(tag);
    _blackDiamonds = blackDiamonds;
    _currencyTag = currencyTag;
    return true;
}
