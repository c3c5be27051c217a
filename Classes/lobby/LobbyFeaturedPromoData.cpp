/*
 * Passes a bought promotion's fields to the application node, which reports the purchase. create()
 * leaves the fields at their defaults, so the caller fills them first. Without a node the report
 * is logged and dropped, not queued.
 */
#include "lobby/LobbyFeaturedPromoData.h"

#include <new>

#include "app/GameApplication.h"
#include "net/SmartLogger.h"

LobbyFeaturedPromoData* LobbyFeaturedPromoData::create() {
    auto* data = new (std::nothrow) LobbyFeaturedPromoData();
    if (data) data->autorelease();
    return data;
}

void LobbyFeaturedPromoData::purchaseItemFromPromo() {
    if (!GameApplication::actionNode) {
        SmartLogger::log("LobbyFeaturedPromoData::purchaseItemFromPromo - no application: %s not reported",
                         itemId.c_str());
        return;
    }
    GameApplication::actionNode->reportPurchaseWithItemId(itemId, saleId, purchaseSource, coins, gems, blackDiamonds,
                                                          std::string(), placement);
}
