#pragma once
// What a pack offer credits in total, shared by the single-pack and the VIP sliding records: a bundle
// credits its two bundle entries ("bundle_pack1", "bundle_pack2" of its bundle data, amounts as decimal
// text), an all-in-one offer its three packs ("pack1".."pack3" of its all-in-one data, amounts as numbers),
// any other offer its plain amounts. Types are "coins", "gems" and "black_diamonds", compared exactly; any
// other type adds nothing. A total that would pass 64 bits keeps its value (logged). Game thread only.

#include <cstdint>
#include <string>

namespace qx {
class Dictionary;
}

class PackPromoTotals {
public:
    static constexpr int kBundleOfferType = 1;
    static constexpr int kAllInOneOfferType = 2;

    PackPromoTotals() = delete;

    struct Totals {
        int64_t coins = 0;
        int64_t gems = 0;
        int64_t blackDiamonds = 0;
    };

    static Totals of(int offerType, bool bundle, int64_t coins, int gems, int64_t blackDiamonds,
                     const qx::Dictionary* bundleData, const qx::Dictionary* allInOneData);
    // Adds bundle entry packNumber ("bundle_pack%d") to the total of its currency.
    static void addBundlePack(Totals& totals, const qx::Dictionary* bundleData, int packNumber);
    // The entry's "amount" text through its leading decimal digits; 0 for none, a missing key or no entry,
    // and for digits past 64 bits (logged).
    static int64_t getBundleAmount(const qx::Dictionary* entry);
    // The entry's "type" text, "" when missing.
    static std::string getBundleType(const qx::Dictionary* entry);
    // The record's dictionary field takes a reference to the value (none for null) and lets go of the old one.
    static void keep(qx::Dictionary*& field, qx::Dictionary* value);
    // Adds the amount to the total its type names.
    static void addAmount(Totals& totals, const std::string& type, int64_t amount);
};
