// The conversion offer: read from "conversionpromos", made the frame after its frame is decoded, held until its
// picture is in, and shown only while the player holds the amount it asks for.

#include <rapidjson/document.h>

#include <string>

#include "data/SmartLogger.h"
#include "nodes/Node.h"
#include "store/inbox/ConversionPromoData.h"
#include "store/promotions/ConversionPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

// Takes a conversion offer from the reply to the screen. readConversionPromo checks the terms and
// hands a record to makeOnceFrameDecoded, built popups wait in _conversionPromoLayers, and
// takeConversion shows the one at the back of that list. The ready mark raised here names no
// popup, so takeConversion still checks the picture itself. The balance is tested both at reading
// and at showing, since the player may spend in between. takeConversion must only be called while
// the list holds a popup.
void PromotionsManager::conversionPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::Conversion, true);
}

void PromotionsManager::appendConversionPromo(ConversionPromoLayer* popup) {
    holdPopup(_conversionPromoLayers, popup);
}

void PromotionsManager::readConversionPromo(const rapidjson::Value& member) {
    const char* group = "conversionpromos";
    PromoOfferReader offer(member, group);
    const std::string fromCurrency = offer.text("from_currency", "");
    const int64_t fromAmount = offer.int64("from_amount", 0);
    const std::string toCurrency = offer.text("to_currency", "");
    const int64_t toAmount = offer.int64("to_amount", 0);
    const bool oldBorder = offer.flag("old_border", false);
    const std::string imageUrl = offer.text("url", "");
    const std::string promoId = offer.text("promoid", "");
    // A currency outside the three would be debited for nothing, or credit nothing.
    if (!offer.sound() || !ConversionPromoData::isKnownCurrency(fromCurrency) ||
        !ConversionPromoData::isKnownCurrency(toCurrency) || imageUrl.empty() || promoId.empty() || fromAmount <= 0 ||
        toAmount <= 0) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s (%s to %s) is not kept", group, promoId.c_str(),
                         fromCurrency.c_str(), toCurrency.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_conversionPromoLayers, promoId)) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is already held", group, promoId.c_str());
        return;
    }
    ConversionPromoData* record = ConversionPromoData::createWithCurrency(
        fromCurrency, fromAmount, toCurrency, toAmount, promoId, imageUrl, _currentPlacement, oldBorder);
    if (!record) return;
    // Holding exactly the amount is enough: an offer asking 500 is kept at a balance of 500 and
    // dropped at 499.
    if (ConversionPromoLayer::getBalanceForCurrency(fromCurrency) < fromAmount) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s asks more %s than held, dropped", group,
                         promoId.c_str(), fromCurrency.c_str());
        return;
    }
    // The popup is built later, so an offer with the same id whose frame is still decoding is not
    // yet in the list tested above. The lambda hands the duplicate test along so it can be run
    // again on the list.
    makeOnceFrameDecoded(FramedPromoPopupLayer::framePictures(ConversionPromoLayer::kArtFolder), record, imageUrl,
                         _conversionPromoLayers, [](std::vector<ConversionPromoLayer*>& list, const std::string& id) {
                             return PromoOfferReader::alreadyOnHand(list, id);
                         });
}

void PromotionsManager::takeConversion(qx::Node* node, int z) {
    if (isPromoShown(PromoKind::Conversion)) {
        setPromoReady(PromoKind::Conversion, false);
        return;
    }
    ConversionPromoLayer* popup = _conversionPromoLayers.back();
    // Returning here leaves the popup in the list, so a later call can try it again. The same
    // holds when the balance is too low.
    if (!popup->isImageLoaded()) return;
    ConversionPromoData* record = popup->getPromoData();
    if (!record || ConversionPromoLayer::getBalanceForCurrency(record->fromCurrency) < record->fromAmount) return;
    setPromoShown(PromoKind::Conversion, true);
    _conversionPromoLayers.pop_back();
    // The popup has already left the list, so a refused display is not tried again: the shown mark
    // is lowered and the release below gives up the list's reference.
    if (!displayConversionPromo(popup, node, z)) setPromoShown(PromoKind::Conversion, false);
    popup->release();
}
