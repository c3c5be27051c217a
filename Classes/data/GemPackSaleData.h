#pragma once
// One gem pack of the store catalogue: the store product id and the gems it credits.

#include <string>

#include "base/Ref.h"

class GemPackSaleData : public qx::Ref {
public:
    // A new autoreleased record of a pack tag ("coinpack3") or its product id in full; the record keeps the
    // product id (ProductValues::productIdOfPack), "" for a tag of no store product.
    static GemPackSaleData* gemPackWithIdentifier(const std::string& tag, int gems, const std::string& currencyTag);

    const std::string& getProductId() const { return _productId; }
    int getGems() const { return _gems; }
    const std::string& getCurrencyTag() const { return _currencyTag; }

private:
    GemPackSaleData() = default;

    std::string _productId;
    int _gems = 0;
    std::string _currencyTag;
};
