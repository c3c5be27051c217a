/*
 * Works out what an offer adds to each of three currency totals, and swaps the reference-counted
 * dictionary fields that hold offer data. The entry point picks one source of amounts; the bundle
 * and all-in-one sources read an entry's type and amount, then meet in one adding step that sorts
 * by currency. The functions keep no state: the totals travel through them by reference.
 */
#include "store/inbox/PackPromoTotals.h"

#include <cstdio>
#include <limits>

#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "net/SmartLogger.h"

using qx::Dictionary;

PackPromoTotals::Totals PackPromoTotals::of(int offerType, bool bundle, int64_t coins, int gems, int64_t blackDiamonds,
                                            const Dictionary* bundleData, const Dictionary* allInOneData) {
    Totals totals;
    // The offer type is tested before the bundle flag, so an all-in-one offer with the flag set
    // still counts only its three packs.
    if (offerType == kBundleOfferType) {
        addBundlePack(totals, bundleData, 1);
        addBundlePack(totals, bundleData, 2);
    } else if (offerType == kAllInOneOfferType) {
        // A null dictionary ends the loop before its first pass and leaves the totals at 0; a
        // missing pack is skipped without stopping the ones after it.
        for (int n = 1; n <= 3 && allInOneData; ++n) {
            const auto* pack = dynamic_cast<const Dictionary*>(allInOneData->objectForKey("pack" + std::to_string(n)));
            if (!pack) continue;
            const auto* amount = dynamic_cast<const qx::Number*>(pack->objectForKey("amount"));
            addAmount(totals, getBundleType(pack), amount ? amount->getLongValue() : 0);
        }
    } else if (bundle) {
        addBundlePack(totals, bundleData, 1);
        addBundlePack(totals, bundleData, 2);
    } else {
        totals.coins = coins;
        totals.gems = gems;
        totals.blackDiamonds = blackDiamonds;
    }
    return totals;
}

void PackPromoTotals::addBundlePack(Totals& totals, const Dictionary* bundleData, int packNumber) {
    if (!bundleData) return;
    char key[32];
    std::snprintf(key, sizeof key, "bundle_pack%d", packNumber);
    const auto* entry = dynamic_cast<const Dictionary*>(bundleData->objectForKey(key));
    addAmount(totals, getBundleType(entry), getBundleAmount(entry));
}

int64_t PackPromoTotals::getBundleAmount(const Dictionary* entry) {
    if (!entry) return 0;
    const auto* text = dynamic_cast<const qx::String*>(entry->objectForKey("amount"));
    if (!text) return 0;
    int64_t amount = 0;
    for (const char c : std::string(text->getCString())) {
        // The first character that is no digit ends the number: "12,500" counts 12, and "-5"
        // counts 0.
        if (c < '0' || c > '9') break;
        // Tested before the multiplication, since signed overflow is undefined. At
        // 922337203685477580 a next digit 7 just fits, while an 8 lowers the limit to
        // 922337203685477579 and is refused.
        if (amount > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) {
            SmartLogger::log("PackPromoTotals::getBundleAmount - %s is past 64 bits, counted 0", text->getCString());
            return 0;
        }
        amount = amount * 10 + (c - '0');
    }
    return amount;
}

std::string PackPromoTotals::getBundleType(const Dictionary* entry) {
    if (!entry) return std::string();
    const auto* text = dynamic_cast<const qx::String*>(entry->objectForKey("type"));
    return text ? std::string(text->getCString()) : std::string();
}

void PackPromoTotals::addAmount(Totals& totals, const std::string& type, int64_t amount) {
    int64_t* total = type == "coins"            ? &totals.coins
                     : type == "gems"           ? &totals.gems
                     : type == "black_diamonds" ? &totals.blackDiamonds
                                                : nullptr;
    if (!total) return;
    int64_t sum = 0;
    // The sum goes to a local first, so an overflow leaves the total untouched.
    if (__builtin_add_overflow(*total, amount, &sum)) {
        SmartLogger::log("PackPromoTotals::addAmount - %s total past 64 bits, kept", type.c_str());
        return;
    }
    *total = sum;
}

void PackPromoTotals::keep(Dictionary*& field, Dictionary* value) {
    // Retaining before releasing matters when both are the same object: the other order could
    // destroy it in between.
    if (value) value->retain();
    if (field) field->release();
    field = value;
}
