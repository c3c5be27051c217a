// The interactive-video offer: read from the reply's "interactivevideopromotion" once its feature package is on
// the device, made (and ready, having no picture to fetch) the frame after its pictures are decoded, then every held
// one shown while a video can be played.

#include <rapidjson/document.h>

#include <cfloat>
#include <string>

#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "store/inbox/InteractiveVideoPromoData.h"
#include "store/promotions/InteractiveVideoPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"

namespace {

// The prizes of the offer, in wheel order; an element that is not an object with a text currency and
// numbers for amount and odds is dropped (logged).
qx::Array* readPrizes(const rapidjson::Value& offer, const char* group) {
    qx::Array* prizes = qx::Array::create();
    if (!offer.HasMember("prizes") || !offer["prizes"].IsArray()) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: no prize list", group);
        return prizes;
    }
    for (const rapidjson::Value& element : offer["prizes"].GetArray()) {
        // A prize gives what a wallet can hold; its odds are a weight, never below 0.
        double amount = 0.0;
        double odds = 0.0;
        const bool readable =
            element.IsObject() && element.HasMember("currency") && element["currency"].IsString() &&
            ReplyReader::readNumber(element, "amount", 0.0, static_cast<double>(ReplyReader::kMaxAmount), amount) &&
            ReplyReader::readNumber(element, "odds", 0.0, DBL_MAX, odds);
        if (!readable) {
            SmartLogger::log("PromotionsManager::responseGetPromo - %s: a prize is not readable, dropped", group);
            continue;
        }
        qx::Dictionary* prize = qx::Dictionary::create();
        prize->setObject(qx::String::create(element["currency"].GetString()), "currency");
        prize->setObject(qx::Number::create(amount), "amount");
        prize->setObject(qx::Number::create(odds), "odds");
        prizes->addObject(prize);
    }
    return prizes;
}

}  // namespace

bool PromotionsManager::readInteractiveVideoPromo(const rapidjson::Value& member) {
    const char* group = "interactivevideopromotion";
    FeatureDownloadManager* features = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    if (!features || features->shouldDownloadPackage(InteractiveVideoPromoLayer::kFeature)) {
        SmartLogger::log("interactiveVideoPromo not downloaded yet. skipping.");
        return true;
    }
    PromoOfferReader offer(member, group);
    const std::string promoId = offer.text("promoid", "");
    qx::Array* prizes = readPrizes(member, group);
    if (!offer.sound() || promoId.empty() || prizes->count() == 0) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is not kept", group, promoId.c_str());
        return false;
    }
    if (PromoOfferReader::heldAlready(_interactiveVideoPromoLayers, promoId)) {
        SmartLogger::log("PromotionsManager::responseGetPromo - %s: %s is already held", group, promoId.c_str());
        return false;
    }
    qx::RefPtr<InteractiveVideoPromoData> record(
        InteractiveVideoPromoData::createWithPromoId(promoId, _currentPlacement, prizes));
    if (!record) return false;
    // Its pictures are decoded on the workers first: the popup is made the frame after, and having nothing to
    // fetch, it is ready then.
    afterDecoding(InteractiveVideoPromoLayer::pictures(), [this, record] {
        if (PromoOfferReader::heldAlready(_interactiveVideoPromoLayers, record->promoId)) return;
        InteractiveVideoPromoLayer* popup = InteractiveVideoPromoLayer::createWithPromoData(record.get());
        if (!popup) return;
        appendInteractiveVideoPromo(popup);
        interactiveVideoPromoReady();
    });
    return false;
}

void PromotionsManager::appendInteractiveVideoPromo(InteractiveVideoPromoLayer* popup) {
    holdPopup(_interactiveVideoPromoLayers, popup);
}

void PromotionsManager::interactiveVideoPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::InteractiveVideo, true);
}
