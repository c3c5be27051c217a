/*
 * Works out the amounts of a pack purchase and hands them to StoreLayer::callPurchaseItem.
 * purchaseItemFromPromo first puts the record and its id on AppServices as the purchase under way,
 * and takes both back when the start fails; startOfferPurchase leaves that state alone. The
 * starting amounts are the pack's own plus a boost prize, while the credited ones come from the
 * record's totals, so the two sets are computed apart and need not be equal.
 */
#include "store/promotions/SinglePackPromoPurchaseTools.h"

#include <cinttypes>
#include <limits>

#include "data/AppServices.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/PurchaseLedger.h"
#include "data/SmartLogger.h"
#include "store/StoreLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "tools/Tools.h"

namespace {

int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
    // was passed: the largest value plus 1 stays the largest value.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int clampToInt(int64_t value) {
    // The comparison is made in 64 bits, before the cast could cut the number: 3000000000 becomes
    // 2147483647.
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

SinglePackPromoPurchaseTools::Amounts SinglePackPromoPurchaseTools::purchaseAmountsOf(const PackPromoData* record) {
    Amounts amounts;
    if (!record) return amounts;
    amounts = {record->coins, record->gems, record->blackDiamonds};
    // No boost, nothing to add: the pack's amounts are the result.
    if (!record->boostParameters) return amounts;
    // A boost prize beyond what a wallet holds (or not a number) is refused: the pack's own amounts stay.
    int64_t prize = 0;
    if (!ParseUtils::readAmount(record->boostParameters, "prize", prize,
                                "SinglePackPromoPurchaseTools::purchaseAmountsOf") ||
        prize < 1)
        return amounts;
    const std::string currency = ParseUtils::parseString(record->boostParameters, "currency");
    if (currency == "gems") {
        // Added in 64 bits and only then narrowed: 2147483647 gems plus a prize of 10 is
        // 2147483657, which is clamped to 2147483647. Adding as int would overflow.
        amounts.gems = clampToInt(saturatingAdd(amounts.gems, prize));
    } else if (currency == "black_diamonds") {
        amounts.blackDiamonds = saturatingAdd(amounts.blackDiamonds, prize);
    } else if (currency == "coins") {
        amounts.coins = saturatingAdd(amounts.coins, prize);
    }
    return amounts;
}

SinglePackPromoPurchaseTools::Amounts SinglePackPromoPurchaseTools::creditedAmountsOf(const PackPromoData* record) {
    Amounts amounts;
    if (!record) return amounts;
    // A negative total counts as 0, so a credit cannot take currency away: -5 coins give 0. Gems
    // are also capped, being the only amount held as int.
    amounts.coins = record->totalCoins > 0 ? record->totalCoins : 0;
    amounts.gems = record->totalGems > 0 ? clampToInt(record->totalGems) : 0;
    amounts.blackDiamonds = record->totalBlackDiamonds > 0 ? record->totalBlackDiamonds : 0;
    return amounts;
}

bool SinglePackPromoPurchaseTools::startOfferPurchase(const PackPromoData* record, const std::string& saleType) {
    if (!record) return false;
    // Refused before anything is handed to the store layer, as the product id is what names the
    // purchase there.
    if (record->productId.empty()) {
        SmartLogger::log("SinglePackPromoPurchaseTools - offer %s names no store product: nothing bought",
                         record->promoId.c_str());
        return false;
    }
    const Amounts start = purchaseAmountsOf(record);
    const Amounts credited = creditedAmountsOf(record);
    // The credited amounts travel inside the offer and the starting amounts as separate arguments.
    // They have the same types in the same order, so the compiler would not notice a swap.
    const PurchaseOffer offer{saleType, credited.coins, credited.gems, credited.blackDiamonds, record->placement};
    if (StoreLayer::callPurchaseItem(record->productId, offer, record->placement, start.coins, start.gems,
                                     start.blackDiamonds)) {
        return true;
    }
    SmartLogger::log("JNI Method not found");
    return false;
}

bool SinglePackPromoPurchaseTools::purchaseItemFromPromo(SinglePackPromoData* record, const std::string& eventPrefix) {
    if (!record) {
        SmartLogger::log("SinglePackPromoLayer::purchaseItemFromPromo - no offer: nothing bought");
        return false;
    }
    AppServices& app = AppServices::get();
    // Kept before the purchase starts, so that a result finds the offer however early it comes.
    app.offerPurchase().pendingSinglePackPromoId = record->promoId;
    app.setPendingSinglePackPromo(record);
    Tools::logEvent(eventPrefix + "-BuyPressed");
    // Used only by the log below; startOfferPurchase works out its own.
    const Amounts start = purchaseAmountsOf(record);
    const bool started = startOfferPurchase(record, kSaleType);
    if (!started) {
        // Undoes both settings together, so a purchase that never started leaves no offer waiting
        // for a result.
        app.offerPurchase().pendingSinglePackPromoId.clear();
        app.setPendingSinglePackPromo(nullptr);
    } else {
        SmartLogger::log("SinglePackPromoLayer::purchaseItemFromPromo - %s",
                         ("SINGLE PACK PROMO PURCHASE Sending buying info:\n- consumable: " + record->productId +
                          "\n- sale type: " + kSaleType + "\n- placement: " + record->placement +
                          "\n- coins: " + std::to_string(start.coins) + "\n- gems: " + std::to_string(start.gems) +
                          "\n- black diamonds: " + std::to_string(start.blackDiamonds))
                             .c_str());
    }
    return started;
}
