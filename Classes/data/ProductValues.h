#pragma once
// The fixed price text of the store's products: coin packs "com.kestrova.quorvex.coinpack<n>" (1 to 26) and
// gem packs "com.kestrova.quorvex.gempack<n>" (1 to 15), gem pack n costing what coin pack n costs. The text
// keeps the currency in front of the amount ("USD4.99"); the purchase report sends it as the purchase value
// and the coin store shows it. It also turns the pack tags that offers and catalogues use into those ids.

#include <string>

class ProductValues {
public:
    // The price text of a product id written exactly (no sign, no leading zero, no trailing text); "" for
    // any other id.
    static std::string priceText(const std::string& productId);
    // The number n of "<prefix><n>" with 1 <= n <= count written plainly (no sign, no leading zero, no
    // trailing text), else 0.
    static int packNumber(const std::string& id, const std::string& prefix, int count);
    // The store product id of a pack tag ("coinpack1".."coinpack26", "gempack1".."gempack15"); "" else.
    static std::string productIdOfTag(const std::string& tag);
    // The product id a catalogue names a pack by: a pack tag (as productIdOfTag) or that product id written
    // in full; "" for anything else.
    static std::string productIdOfPack(const std::string& tagOrProductId);
};
