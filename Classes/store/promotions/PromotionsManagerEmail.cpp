// The e-mail offer: its popups wait here, hidden, until their picture is in; then one at a time is shown
// over the lobby.

#include <rapidjson/document.h>

#include <limits>
#include <string>

#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "lobby/EmailPromoLayer.h"
#include "net/ReplyReader.h"
#include "net/SmartLogger.h"
#include "nodes/Node.h"
#include "nodes/TransitionScene.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/EmailPromoData.h"

EmailPromoLayer* PromotionsManager::addEmailPromo(EmailPromoData* record) {
    if (!record) return nullptr;
    // Once per manager (a second add changes nothing); a fixture that empties the centre is observed again.
    qx::NotificationCenter::getInstance()->addObserver(this, notification_selector(PromotionsManager::emailPromoReady),
                                                       EmailPromoLayer::kReadyEvent);
    EmailPromoLayer* popup = EmailPromoLayer::createWithPromoData(record);
    if (!popup) {
        SmartLogger::log("PromotionsManager::addEmailPromo - the popup cannot be built");
        return nullptr;
    }
    holdPopup(_emailPromoLayers, popup);
    popup->loadPromoImage(record->getImageUrl());
    return popup;
}

void PromotionsManager::emailPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::Email, true);
}

EmailPromoLayer* PromotionsManager::getReadyEmailPromo() const {
    for (auto it = _emailPromoLayers.rbegin(); it != _emailPromoLayers.rend(); ++it) {
        if ((*it)->isPictureLoaded()) return *it;
    }
    return nullptr;
}

bool PromotionsManager::displayEmailPromo(EmailPromoLayer* popup, qx::Node* host, int zOrder) {
    if (!popup || !host) return false;
    qx::Scene* running = qx::Director::getInstance()->getRunningScene();
    if (g_nPageState != 1 || dynamic_cast<qx::TransitionScene*>(running)) return false;
    if (popup->getParent()) return false;
    host->addChild(popup, zOrder);
    popup->show();
    setEmailPromoShown(true);
    const std::string promoId = popup->getPromoData() ? popup->getPromoData()->getPromoId() : std::string();
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(promoId), "promo_id");
    AnalyticX::reportQXEvent("PROMOTION_DISPLAYED", "parameters", parameters);
    // The host owns it now; the held reference goes.
    for (auto it = _emailPromoLayers.begin(); it != _emailPromoLayers.end(); ++it) {
        if (*it == popup) {
            _emailPromoLayers.erase(it);
            popup->release();
            break;
        }
    }
    setPromoReady(PromoKind::Email, getReadyEmailPromo() != nullptr);
    return true;
}

void PromotionsManager::resetEmailPromos() {
    std::vector<EmailPromoLayer*> held;
    held.swap(_emailPromoLayers);
    for (EmailPromoLayer* popup : held) popup->release();
    setPromoReady(PromoKind::Email, false);
}

namespace {

constexpr const char* kWhere = "PromotionsManager::responseGetPromo";

std::string readText(const rapidjson::Value& offer, const char* key, const std::string& fallback) {
    std::string value = fallback;
    if (ReplyReader::has(offer, key) && !offer[key].IsNull() && !ReplyReader::readString(offer, key, value)) {
        SmartLogger::log("%s - emailpromos: %s is not a text, kept \"%s\"", kWhere, key, fallback.c_str());
        value = fallback;
    }
    return value;
}

// A whole number, or a text of one (the server writes amounts either way); anything else keeps 0.
int64_t readAmount(const rapidjson::Value& offer, const char* key) {
    if (!ReplyReader::has(offer, key) || offer[key].IsNull()) return 0;
    int64_t value = 0;
    if (ReplyReader::readInt64(offer, key, value)) return value;
    std::string text;
    if (ReplyReader::readString(offer, key, text) && !text.empty() && text.size() <= 18 &&
        text.find_first_not_of("0123456789") == std::string::npos) {
        return std::stoll(text);
    }
    SmartLogger::log("%s - emailpromos: %s is not a whole number, kept 0", kWhere, key);
    return 0;
}

}  // namespace

void PromotionsManager::readEmailPromo(const rapidjson::Value& offer) {
    if (!offer.IsObject()) {
        SmartLogger::log("%s - emailpromos: the offer is not an object, not read", kWhere);
        return;
    }
    const std::string promoId = readText(offer, "promoid", "NO-SALE");
    const std::string image = readText(offer, "image", "");
    const int64_t coins = readAmount(offer, "coins");
    int64_t gems = readAmount(offer, "gems");
    if (gems > std::numeric_limits<int>::max()) {
        SmartLogger::log("%s - emailpromos: gems out of range, kept 0", kWhere);
        gems = 0;
    }
    const int64_t blackDiamonds = readAmount(offer, "black_diamonds");
    bool oldBorder = true;
    if (ReplyReader::has(offer, "old_border") && !offer["old_border"].IsNull() &&
        !ReplyReader::readBool(offer, "old_border", oldBorder)) {
        SmartLogger::log("%s - emailpromos: old_border is not a bool, kept true", kWhere);
        oldBorder = true;
    }
    if (image.empty() || promoId.empty() || (coins <= 0 && gems <= 0 && blackDiamonds <= 0)) {
        SmartLogger::log("%s - emailpromos: %s has no picture, id or reward: dropped", kWhere, promoId.c_str());
        return;
    }
    for (EmailPromoLayer* held : _emailPromoLayers) {
        if (held->getPromoData() && held->getPromoData()->getPromoId() == promoId) {
            SmartLogger::log("%s - emailpromos: %s is already held: dropped", kWhere, promoId.c_str());
            return;
        }
    }
    EmailPromoData* record = EmailPromoData::promoDataWithPromoId(promoId, coins, static_cast<int>(gems), blackDiamonds,
                                                                  image, _currentPlacement, oldBorder);
    addEmailPromo(record);
}
