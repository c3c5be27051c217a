#pragma once
// The purchases credited on this device, kept in the key-value store so that each is credited exactly once,
// whatever the Java half delivers again and wherever the process dies.
//
//  - A purchase is known by its identity: the SHA-256 of its store and receipt (Google's data, Amazon's
//    purchase token). A receipt without text has no identity and is never entered.
//  - A new purchase is credited in the same store commit that writes its entry (identity, the amounts
//    credited, the report to send, report pending): both land or neither does.
//  - The report stays pending until the server has answered it with a 200; a pending report goes again
//    when the purchase is delivered again and at the next launch.
//  - The offer a store recorded when it started a purchase (kept until the next purchase of that item and
//    sale type) credits a store sale whose pack the catalogue no longer holds.
// Game thread only.

#include <cstdint>
#include <string>

#include "data/Wallet.h"

// The report of one purchase to the game server (GameApplication::reportPurchaseWithItemId).
struct PurchaseReport {
    std::string itemId;
    std::string saleId;
    std::string purchaseSource;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    std::string body;
    std::string placement;
};

// What a store offered for an item when it started the purchase.
struct PurchaseOffer {
    std::string saleType;
    int64_t coins = 0;
    int gems = 0;
    int64_t blackDiamonds = 0;
    std::string purchaseSource;
};

class PurchaseLedger {
public:
    PurchaseLedger() = delete;

    // 64 lower-case hexadecimal digits; "" for an empty receipt.
    static std::string identityOf(const std::string& store, const std::string& receipt);
    // An entry that no longer reads counts as known: it may have been credited.
    static bool isKnown(const std::string& identity);
    static bool isReportPending(const std::string& identity);

    // The credit and the purchase's entry, its report pending, in one commit (Wallet::creditWithRecords), with
    // the records of what else the purchase gives.
    static bool creditNew(const std::string& identity, const Wallet::Credit& credit, const PurchaseReport& report,
                          const char* source, const Wallet::Records& with = {});
    // The entry's report again, when it is still pending.
    static void resendReport(const std::string& identity);
    // Every pending report again (the launch).
    static void resendPendingReports();
    // The server answered the report with a 200: it is not sent again.
    static void markReported(const std::string& identity);

    static void recordOffer(const std::string& itemId, const PurchaseOffer& offer);
    // The offer recorded for the item under that sale type; false when there is none.
    static bool findOffer(const std::string& itemId, const std::string& saleType, PurchaseOffer& offer);
};
