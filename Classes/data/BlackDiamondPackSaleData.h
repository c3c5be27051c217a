#pragma once
// One black-diamond pack of the store catalogue: the store product id and the black diamonds it credits.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class BlackDiamondPackSaleData : public qx::Ref {
public:
    // A new autoreleased record.
    static BlackDiamondPackSaleData* blackDiamondPackWithIdentifier(const std::string& productId, int64_t amount,
                                                                    const std::string& currencyTag);

    const std::string& getProductId() const { return _productId; }
    int64_t getAmount() const { return _amount; }
    const std::string& getCurrencyTag() const { return _currencyTag; }

private:
    BlackDiamondPackSaleData() = default;

    std::string _productId;
    int64_t _amount = 0;
    std::string _currencyTag;
};
