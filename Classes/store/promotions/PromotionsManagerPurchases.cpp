// Purchases made by offers: the report of their receipt.

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "store/PurchaseLedger.h"
#include "store/PurchaseResult.h"
#include "store/promotions/PromotionsManager.h"

PurchaseReport PromotionsManager::purchaseReportOf(const std::string& itemId, const std::string& body,
                                                   const std::string& saleType, int64_t coins, int gems,
                                                   int64_t blackDiamonds) {
    PurchaseReport report;
    report.itemId = itemId;
    report.purchaseSource = saleType;
    report.coins = coins;
    report.gems = gems;
    report.blackDiamonds = blackDiamonds;
    report.body = PurchaseResult::completeReceiptBody(body, g_rMyBalance, g_rMyGems, g_rMyBlackDiamonds);
    return report;
}

void PromotionsManager::resultOfPurchaseOperation(const std::string& itemId, const std::string& body,
                                                  const std::string& saleType, int64_t coins, int gems,
                                                  int64_t blackDiamonds, const std::string& purchaseIdentity) {
    SmartLogger::log("PromotionsManager::resultOfPurchaseOperation - %s bought from the offer %s", itemId.c_str(),
                     saleType.c_str());
    GameApplication* app = GameApplication::actionNode;
    if (!app) {
        SmartLogger::log("PromotionsManager::resultOfPurchaseOperation - no application: %s not reported",
                         itemId.c_str());
        return;
    }
    const PurchaseReport report = purchaseReportOf(itemId, body, saleType, coins, gems, blackDiamonds);
    app->reportPurchaseWithItemId(report.itemId, report.saleId, report.purchaseSource, report.coins, report.gems,
                                  report.blackDiamonds, report.body, report.placement, purchaseIdentity);
}
