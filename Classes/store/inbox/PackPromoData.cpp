/*
 * Takes over an offer's terms and works out what a purchase credits. Filling copies the terms,
 * secures the dictionaries and then computes the totals, which depend on those dictionaries and
 * the offer type being in place. Bundle and all-in-one entries meet in one adding step that picks
 * the currency and guards against overflow.
 */
#include "store/inbox/PackPromoData.h"

#include <cstdio>
#include <limits>

#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/SmartLogger.h"
#include "data/String.h"

using qx::Dictionary;

PackPromoData::~PackPromoData() {
    if (bundleData) bundleData->release();
    if (boostParameters) boostParameters->release();
    if (allInOneData) allInOneData->release();
}

void PackPromoData::fill(const PackOfferTerms& terms) {
    // The old pointers are saved because the assignment overwrites them. New ones are retained
    // before old ones are released, so filling again with the same dictionary never drops its last
    // reference in between.
    Dictionary* const held[] = {bundleData, boostParameters, allInOneData};
    static_cast<PackOfferTerms&>(*this) = terms;
    for (Dictionary* dictionary : {bundleData, boostParameters, allInOneData}) {
        if (dictionary) dictionary->retain();
    }
    for (Dictionary* dictionary : held) {
        if (dictionary) dictionary->release();
    }
    if (!isWithExtraMultiplier) extraMultiplier = 0.0;
    addToTotalAwards();
}

void PackPromoData::addToTotalAwards() {
    // Starting from zero lets the totals be worked out again without counting anything twice.
    totalCoins = totalGems = totalBlackDiamonds = 0;
    // Type 2 wins over the bundle flag: type 2 with the flag set goes to the three packs, type 0
    // with it to the two bundle entries.
    if (offerType == kBundleOfferType || (offerType != kAllInOneOfferType && bundle)) {
        addToTotalAwardWithPackNumber(1);
        addToTotalAwardWithPackNumber(2);
    } else if (offerType == kAllInOneOfferType) {
        for (int n = 1; n <= 3 && allInOneData; ++n) {
            const auto* pack = dynamic_cast<const Dictionary*>(allInOneData->objectForKey("pack" + std::to_string(n)));
            // A gap does not end the count: with pack2 missing, pack1 and pack3 are still added.
            if (!pack) continue;
            int64_t amount = 0;
            if (!ParseUtils::readAmount(pack->objectForKey("amount"), amount)) amount = 0;
            addAmount(getBundleType(pack), amount);
        }
    } else {
        totalCoins = coins;
        totalGems = gems;
        totalBlackDiamonds = blackDiamonds;
    }
}

void PackPromoData::addToTotalAwardWithPackNumber(int packNumber) {
    if (!bundleData) return;
    char key[32];
    std::snprintf(key, sizeof key, "bundle_pack%d", packNumber);
    const auto* entry = dynamic_cast<const Dictionary*>(bundleData->objectForKey(key));
    addAmount(getBundleType(entry), getBundleAmount(entry));
}

int64_t PackPromoData::getBundleAmount(const Dictionary* entry) {
    if (!entry) return 0;
    const auto* text = dynamic_cast<const qx::String*>(entry->objectForKey("amount"));
    if (!text) return 0;
    int64_t amount = 0;
    for (const char c : std::string(text->getCString())) {
        // Reading stops at the first other character: "250abc" gives 250, "1,500" gives 1 and "-5"
        // gives 0.
        if (c < '0' || c > '9') break;
        // Tested before multiplying, as signed overflow is undefined. At 922337203685477580 a next
        // digit of 7 still fits, giving exactly the maximum, while 8 is refused.
        if (amount > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) {
            SmartLogger::log("PackPromoData::getBundleAmount - %s is past 64 bits, counted 0", text->getCString());
            return 0;
        }
        amount = amount * 10 + (c - '0');
    }
    return amount;
}

std::string PackPromoData::getBundleType(const Dictionary* entry) {
    if (!entry) return std::string();
    const auto* text = dynamic_cast<const qx::String*>(entry->objectForKey("type"));
    return text ? std::string(text->getCString()) : std::string();
}

void PackPromoData::addAmount(const std::string& type, int64_t amount) {
    int64_t* total = type == "coins"            ? &totalCoins
                     : type == "gems"           ? &totalGems
                     : type == "black_diamonds" ? &totalBlackDiamonds
                                                : nullptr;
    if (!total) return;
    int64_t sum = 0;
    // The sum goes into a local first, so an overflow leaves the total untouched.
    if (__builtin_add_overflow(*total, amount, &sum)) {
        SmartLogger::log("PackPromoData::addAmount - %s total past 64 bits, kept", type.c_str());
        return;
    }
    *total = sum;
}
