// The social-connect offer: read from the reply's "fbconnectpromos" while no such popup is held and the
// player is not connected, held until its picture is in, then shown one at a time.

#include <rapidjson/document.h>

#include <string>

#include "data/SmartLogger.h"
#include "social/FacebookManager.h"
#include "store/inbox/FacebookConnectPromoData.h"
#include "store/promotions/FacebookConnectPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

void PromotionsManager::readFacebookConnectPromo(const rapidjson::Value& member) {
    const char* group = "fbconnectpromos";
    // One at a time is ever made, so no duplicate test is needed.
    if (!_facebookConnectPromoLayers.empty() || FacebookManager::getInstance()->isConnectedToFacebook()) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: one is held or the player is connected", group);
        return;
    }
    PromoOfferReader offer(member, group);
    const std::string promoId = offer.text("promoid", "NO-SALE");
    const std::string imageUrl = offer.text("image", "");
    const int64_t coins = offer.int64("coins", 0);
    const int gems = offer.int32("gems", 0);
    const int64_t blackDiamonds = offer.int64("black_diamonds", 0);
    const bool oldBorder = offer.flag("old_border", true);
    // An offer that gives nothing is kept: connecting is worth asking for.
    if (!offer.sound() || promoId.empty() || imageUrl.empty()) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is not kept", group, promoId.c_str());
        return;
    }
    FacebookConnectPromoData* record =
        FacebookConnectPromoData::create(promoId, coins, gems, blackDiamonds, imageUrl, _currentPlacement, oldBorder);
    FacebookConnectPromoLayer* popup = FacebookConnectPromoLayer::create(record);
    if (!popup) return;
    popup->loadPromoImage(imageUrl);
    appendFacebookConnectPromo(popup);
}

void PromotionsManager::appendFacebookConnectPromo(FacebookConnectPromoLayer* popup) {
    holdPopup(_facebookConnectPromoLayers, popup);
}

void PromotionsManager::facebookPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::FacebookConnect, true);
}
