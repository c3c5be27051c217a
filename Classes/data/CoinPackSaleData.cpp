/*
 * Fills a coin pack record directly, without an initialiser, and returns it autoreleased: whoever
 * keeps it must retain it, and a failed allocation of the record gives nullptr.
 */
#include "data/CoinPackSaleData.h"

#include <new>

#include "data/ProductValues.h"

CoinPackSaleData* CoinPackSaleData::coinPackWithIdentifier(const std::string& tag, int64_t coins, int64_t freeCoins,
                                                           const std::string& currencyTag) {
    auto* pack = new (std::nothrow) CoinPackSaleData();
    if (!pack) return nullptr;
    pack->_productId = ProductValues::productIdOfPack(tag);
    pack->_coins = coins;
    pack->_freeCoins = freeCoins;
    pack->_currencyTag = currencyTag;
    pack->autorelease();
    return pack;
}
