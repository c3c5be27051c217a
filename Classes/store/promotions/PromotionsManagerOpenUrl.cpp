// The open-link offer: read from "openurlpromos" (every member a JSON string), held until its picture is in,
// shown one at a time over the lobby.

#include <rapidjson/document.h>

#include <string>

#include "data/SmartLogger.h"
#include "store/inbox/OpenUrlPromoData.h"
#include "store/promotions/OpenUrlPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

// Turns one open-link offer into a popup and keeps it in the manager's list for this kind. As the
// popup is held before the kind counts as ready, openUrlPromoReady is a separate step that raises
// the flag. The id identifies the offer against those already on hand.
void PromotionsManager::openUrlPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::OpenUrl, true);
}

void PromotionsManager::appendOpenUrlPromo(OpenUrlPromoLayer* popup) {
    holdPopup(_openUrlPromoLayers, popup);
}

void PromotionsManager::readOpenUrlPromo(const rapidjson::Value& member) {
    const char* group = "openurlpromos";
    PromoOfferReader offer(member, group);
    // The members are read with the raw variants, the flag included, because this group sends
    // texts throughout.
    const std::string url = offer.rawText("url");
    const std::string imageUrl = offer.rawText("image");
    const std::string promoId = offer.rawText("promoid");
    const bool oldBorder = offer.rawFlag("old_border");
    // The link is required as well as the picture and id: without it the popup would have nothing
    // to open.
    if (url.empty() || imageUrl.empty() || promoId.empty()) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is not kept", group, promoId.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_openUrlPromoLayers, promoId)) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is already held", group, promoId.c_str());
        return;
    }
    OpenUrlPromoData* record = OpenUrlPromoData::create(promoId, url, imageUrl, _currentPlacement, oldBorder);
    OpenUrlPromoLayer* popup = OpenUrlPromoLayer::create(record);
    if (!popup) return;
    popup->loadPromoImage(imageUrl);
    appendOpenUrlPromo(popup);
}
