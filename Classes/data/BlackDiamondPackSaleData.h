#pragma once
// One black-diamond pack of the store catalogue: the store product it is sold as, its currency and the
// black diamonds it gives. The catalogue names a pack by a pack tag; the record keeps the store product of
// that tag ("coinpack3" is "com.kestrova.quorvex.coinpack3"), and an empty one for a tag that names no
// store product, the built-in "blackdiamondpack1" to "blackdiamondpack3" among them.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class BlackDiamondPackSaleData : public qx::Ref {
public:
    // A new autoreleased record.
    static BlackDiamondPackSaleData* blackDiamondPackWithIdentifier(const std::string& tag, int64_t blackDiamonds,
                                                                    const std::string& currencyTag);
    bool initWithIdentifier(const std::string& tag, int64_t blackDiamonds, const std::string& currencyTag);

    virtual const std::string& getBlackDiamondPackIdentifier() const { return _identifier; }
    virtual void setBlackDiamondPackIdentifier(const std::string& identifier) { _identifier = identifier; }
    virtual const std::string& getCurrencyTag() const { return _currencyTag; }
    virtual void setCurrencyTag(const std::string& currencyTag) { _currencyTag = currencyTag; }
    virtual int64_t getBlackDiamonds() const { return _blackDiamonds; }
    virtual void setBlackDiamonds(int64_t blackDiamonds) { _blackDiamonds = blackDiamonds; }

private:
    BlackDiamondPackSaleData() = default;

    std::string _identifier;
    std::string _currencyTag;
    int64_t _blackDiamonds = 0;
};
