// The two-pack offer: read from the reply after its chain of groups, held until its view and picture are in,
// then shown one at a time.

#include <rapidjson/document.h>

#include <limits>
#include <string>

#include "net/SmartLogger.h"
#include "store/inbox/DoublePackPromoData.h"
#include "store/inbox/DoublePackPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

namespace {

constexpr const char* kWhere = "PromotionsManager::responseGetPromo";
constexpr const char* kGroup = "doublepackpromos";

// The Java half takes gems as a 32-bit value: a gem pack past it would be bought as another amount.
bool fitsItsCurrency(const std::string& currency, int64_t amount) {
    return currency != "gems" || amount <= std::numeric_limits<int32_t>::max();
}

}  // namespace

void PromotionsManager::doublePackPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::DoublePack, true);
}

void PromotionsManager::appendDoublePackPromo(DoublePackPromoLayer* popup) {
    if (!popup) return;
    popup->retain();
    _doublePackPromoLayers.push_back(popup);
}

void PromotionsManager::readDoublePackPromo(const rapidjson::Value& member) {
    if (!member.IsObject()) {
        SmartLogger::log("%s - %s: the offer is not an object, not read", kWhere, kGroup);
        return;
    }
    PromoOfferReader offer(member, kGroup);
    const std::string rightProductId = getConsumableIdByPromoTag(offer.text("coin_pack_id_right", ""));
    const std::string leftProductId = getConsumableIdByPromoTag(offer.text("coin_pack_id_left", ""));
    const std::string imageUrl = offer.text("image", "");
    const std::string promoId = offer.text("promoid", "");
    const int64_t rightAmount = offer.int64("right_pack_amount", 0);
    const int64_t leftAmount = offer.int64("left_pack_amount", 0);
    const std::string rightCurrency = offer.text("right_currency_type", "");
    const std::string leftCurrency = offer.text("left_currency_type", "");
    const bool fits = fitsItsCurrency(rightCurrency, rightAmount) && fitsItsCurrency(leftCurrency, leftAmount);
    if (!fits) SmartLogger::log("%s - %s: a gem pack past 32 bits: the offer is refused", kWhere, kGroup);
    // The picture is not asked for: without one the popup never becomes ready.
    if (!offer.sound() || !fits || rightProductId.empty() || leftProductId.empty() || promoId.empty() ||
        rightCurrency.empty() || leftCurrency.empty() || rightAmount < 1 || leftAmount < 1) {
        SmartLogger::log("%s - %s: %s is not kept", kWhere, kGroup, promoId.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_doublePackPromoLayers, promoId)) {
        SmartLogger::log("%s - %s: %s is already held", kWhere, kGroup, promoId.c_str());
        return;
    }
    DoublePackPromoData* record =
        DoublePackPromoData::createWithCoinPack(rightProductId, leftProductId, promoId, rightAmount, leftAmount,
                                                imageUrl, _currentPlacement, rightCurrency, leftCurrency);
    DoublePackPromoLayer* popup = DoublePackPromoLayer::createWithPromoData(record);
    if (!popup) return;
    popup->loadPromoImage(imageUrl);
    appendDoublePackPromo(popup);
}
