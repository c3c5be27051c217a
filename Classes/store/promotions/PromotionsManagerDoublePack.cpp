// The two-pack offer: read from the reply after its chain of groups, held until its view and picture are in,
// then shown one at a time.

#include <rapidjson/document.h>

#include <limits>
#include <string>

#include "data/SmartLogger.h"
#include "store/inbox/DoublePackPromoData.h"
#include "store/inbox/DoublePackPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

namespace {

constexpr const char* kWhere = "PromotionsManager::responseGetPromo";
constexpr const char* kGroup = "doublepackpromos";

// A pack the purchase can credit as offered: a currency the store sells, and gems within the 32 bits the
// Java half takes them in (a wider gem pack would be bought as another amount). Logged when not.
bool soundPack(const char* side, const std::string& currency, int64_t amount) {
    if (currency.empty()) return true;  // the keep test drops it
    if (currency != "coins" && currency != "gems" && currency != "black_diamonds") {
        SmartLogger::log("%s - %s: the %s currency \"%s\" is none the store sells: the offer is refused", kWhere,
                         kGroup, side, currency.c_str());
        return false;
    }
    if (currency == "gems" && amount > std::numeric_limits<int32_t>::max()) {
        SmartLogger::log("%s - %s: the %s gem pack is past 32 bits: the offer is refused", kWhere, kGroup, side);
        return false;
    }
    return true;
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
    DoublePackOfferTerms terms;
    terms.right.productId = getConsumableIdByPromoTag(offer.text("coin_pack_id_right", ""));
    terms.left.productId = getConsumableIdByPromoTag(offer.text("coin_pack_id_left", ""));
    terms.imageUrl = offer.text("image", "");
    terms.promoId = offer.text("promoid", "");
    terms.right.amount = offer.int64("right_pack_amount", 0);
    terms.left.amount = offer.int64("left_pack_amount", 0);
    terms.right.currencyType = offer.text("right_currency_type", "");
    terms.left.currencyType = offer.text("left_currency_type", "");
    auto keeps = [](const DoublePackOfferTerms::Pack& pack) {
        return !pack.productId.empty() && !pack.currencyType.empty() && pack.amount >= 1;
    };
    const bool fits = soundPack("right", terms.right.currencyType, terms.right.amount) &&
                      soundPack("left", terms.left.currencyType, terms.left.amount);
    // The picture is not asked for: without one the popup never becomes ready.
    if (!offer.sound() || !fits || !keeps(terms.right) || !keeps(terms.left) || terms.promoId.empty()) {
        SmartLogger::log("%s - %s: %s is not kept", kWhere, kGroup, terms.promoId.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_doublePackPromoLayers, terms.promoId)) {
        SmartLogger::log("%s - %s: %s is already held", kWhere, kGroup, terms.promoId.c_str());
        return;
    }
    terms.placement = _currentPlacement;
    DoublePackPromoData* record = DoublePackPromoData::createWithCoinPack(terms);
    DoublePackPromoLayer* popup = DoublePackPromoLayer::createWithPromoData(record);
    if (!popup) return;
    popup->loadPromoImage(terms.imageUrl);
    appendDoublePackPromo(popup);
}
