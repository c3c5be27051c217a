// The gift offer: its reader, and the ids of the gifts collected in this run, which are not offered again.

#include <rapidjson/document.h>

#include <string>

#include "data/SmartLogger.h"
#include "store/ClaimedGifts.h"
#include "store/inbox/GiftPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

namespace {
constexpr const char* kWhere = "PromotionsManager::responseGetPromo";
}  // namespace

void PromotionsManager::noteGiftCollected(const std::string& promoId) {
    if (!promoId.empty()) _collectedGiftIds.insert(promoId);
}

bool PromotionsManager::wasGiftCollected(const std::string& promoId) const {
    // Collected in this run, or in one that stopped before the server heard of it.
    return _collectedGiftIds.count(promoId) > 0 || ClaimedGifts::isClaimed(ClaimedGifts::kGiftPromo, promoId);
}

void PromotionsManager::readGiftPromo(const rapidjson::Value& member) {
    const char* group = "giftpromos";
    PromoOfferReader offer(member, group);
    const int64_t coins = offer.int64("coins", 0);
    const int gems = offer.int32("gems", 0);
    const int64_t blackDiamonds = offer.int64("black_diamonds", 0);
    const int levels = offer.int32("levels", 0);
    const std::string imageUrl = offer.text("image", "");
    const std::string promoId = offer.text("promoid", "");
    const bool oldBorder = offer.flag("old_border", false);
    if (!offer.sound() || promoId.empty() || imageUrl.empty() ||
        (coins <= 0 && gems <= 0 && blackDiamonds <= 0 && levels <= 0)) {
        SmartLogger::log("%s - %s: %s is not kept", kWhere, group, promoId.c_str());
        return;
    }
    // The server may offer a gift again before it hears of the collect: it is given once.
    if (wasGiftCollected(promoId)) {
        SmartLogger::log("%s - %s: %s was collected already", kWhere, group, promoId.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_giftPromoLayers, promoId)) {
        SmartLogger::log("%s - %s: %s is already held", kWhere, group, promoId.c_str());
        return;
    }
    GiftPromoData* record =
        GiftPromoData::create(promoId, coins, gems, blackDiamonds, levels, imageUrl, _currentPlacement, oldBorder);
    GiftPromoLayer* popup = GiftPromoLayer::create(record);
    if (!popup) return;
    popup->loadPromoImage(imageUrl);
    appendGiftPromo(popup);
}
