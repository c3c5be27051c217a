#pragma once
// The start of a store purchase from a pack offer (the single-pack popup, the inbox's single-pack action,
// the VIP tab): the amounts it is started with, the offer kept on the application for the result
// (PromotionsManager::resultOfPurchaseOperation), what the result credits recorded with the purchase ledger
// (so that a result that comes without the kept offer, after a restart, still credits it) and the Java
// half's "purchaseItem". Game thread only.

#include <cstdint>
#include <string>

class PackPromoData;
class SinglePackPromoData;

class SinglePackPromoPurchaseTools {
public:
    SinglePackPromoPurchaseTools() = delete;

    static constexpr const char* kSaleType = "SINGLE_PACK_PROMO";

    struct Amounts {
        int64_t coins = 0;
        int gems = 0;
        int64_t blackDiamonds = 0;
    };

    // The offer's own amounts, plus a boost's "prize" of at least 1 in its "currency" ("coins", "gems" or
    // "black_diamonds"; any other adds nothing). A sum past its type keeps the largest value.
    static Amounts purchaseAmountsOf(const PackPromoData* record);
    // What a settled purchase of the offer credits: its totals, none below 0.
    static Amounts creditedAmountsOf(const PackPromoData* record);

    // Keeps the record (and its id) as the single-pack purchase under way, reports eventPrefix +
    // "-BuyPressed" and starts the purchase with the sale type "SINGLE_PACK_PROMO". False for no record, an
    // offer of no store product, or when the Java half cannot be called; nothing is kept then.
    static bool purchaseItemFromPromo(SinglePackPromoData* record, const std::string& eventPrefix);
    // Records the offer's credited amounts for its product under the sale type and calls "purchaseItem" with
    // its product id, the sale type, its placement and the purchase amounts.
    static bool startOfferPurchase(const PackPromoData* record, const std::string& saleType);
};
