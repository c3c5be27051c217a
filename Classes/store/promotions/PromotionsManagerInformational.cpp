// The informational offer: read from "infopromos", held until its picture is in, shown one at a time.

#include <rapidjson/document.h>

#include <string>

#include "data/SmartLogger.h"
#include "store/inbox/InformationalPromoData.h"
#include "store/promotions/InformationalPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

// Turns one informational offer into a popup and keeps it in the manager's list for this kind.
// Reading only holds the popup and starts its picture loading; the kind is marked ready
// separately, by informationalPromoReady. An offer lacking its id or picture, or one already on
// hand, leaves the list as it was.
void PromotionsManager::informationalPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::Informational, true);
}

void PromotionsManager::appendInformationalPromo(InformationalPromoLayer* popup) {
    holdPopup(_informationalPromoLayers, popup);
}

void PromotionsManager::readInformationalPromo(const rapidjson::Value& member) {
    const char* group = "infopromos";
    PromoOfferReader offer(member, group);
    const std::string imageUrl = offer.text("image", "");
    const std::string promoId = offer.text("promoid", "");
    const bool oldBorder = offer.flag("old_border", false);
    // This kind carries no amounts, so these two texts are all that can refuse it.
    if (promoId.empty() || imageUrl.empty()) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is not kept", group, promoId.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_informationalPromoLayers, promoId)) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is already held", group, promoId.c_str());
        return;
    }
    InformationalPromoData* record = InformationalPromoData::create(promoId, imageUrl, _currentPlacement, oldBorder);
    InformationalPromoLayer* popup = InformationalPromoLayer::create(record);
    // With no popup made, neither the picture load nor the list is touched.
    if (!popup) return;
    popup->loadPromoImage(imageUrl);
    appendInformationalPromo(popup);
}
