#pragma once
// One coin pack of the store catalogue: the store product id, the coins it credits and the extra coins of
// a sale on top. The catalogue's pack lists are engine arrays of these records.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class CoinPackSaleData : public qx::Ref {
public:
    // A new autoreleased record of a pack tag ("coinpack3") or its product id in full; the record keeps the
    // product id (ProductValues::productIdOfPack), "" for a tag of no store product.
    static CoinPackSaleData* coinPackWithIdentifier(const std::string& tag, int64_t coins, int64_t freeCoins,
                                                    const std::string& currencyTag);

    const std::string& getProductId() const { return _productId; }
    int64_t getCoins() const { return _coins; }
    int64_t getFreeCoins() const { return _freeCoins; }
    const std::string& getCurrencyTag() const { return _currencyTag; }

private:
    CoinPackSaleData() = default;

    std::string _productId;
    int64_t _coins = 0;
    int64_t _freeCoins = 0;
    std::string _currencyTag;
};
