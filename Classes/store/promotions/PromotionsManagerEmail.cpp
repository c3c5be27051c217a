// The e-mail offer: its popups wait here, hidden, until their picture is in; then one at a time is shown
// over the lobby.

#include <rapidjson/document.h>

#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "nodes/Node.h"
#include "nodes/TransitionScene.h"
#include "store/promotions/EmailPromoLayer.h"
#include "store/promotions/PromoOfferReader.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/EmailPromoData.h"

// Carries e-mail offers from the reply to the lobby. readEmailPromo checks the terms and passes a
// record to addEmailPromo, which observes the ready event before it starts the picture load, so
// that the event cannot be missed. Popups wait in _emailPromoLayers, which holds a reference to
// each, until displayEmailPromo hands one over to its host. The ready mark is shared by the whole
// list, and getReadyEmailPromo finds which popup it stands for.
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

// Searches from the newest back: with three held and the third still loading, the second is
// returned if its picture is in. The list keeps its reference, so the caller must not release the
// result.
EmailPromoLayer* PromotionsManager::getReadyEmailPromo() const {
    for (auto it = _emailPromoLayers.rbegin(); it != _emailPromoLayers.rend(); ++it) {
        if ((*it)->isImageLoaded()) return *it;
    }
    return nullptr;
}

bool PromotionsManager::canShowEmailPromoNow() {
    qx::Scene* running = qx::Director::getInstance()->getRunningScene();
    // With no running scene the cast gives null, so the page alone decides.
    return g_nPageState == 1 && !dynamic_cast<qx::TransitionScene*>(running);
}

bool PromotionsManager::displayEmailPromo(EmailPromoLayer* popup, qx::Node* host, int zOrder) {
    if (!popup || !host || !canShowEmailPromoNow()) return false;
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
            // Erasing invalidates the iterator, so the loop must end here. The release happens
            // only for a popup found in the list, so one that was never held does not lose a
            // reference it was not given.
            _emailPromoLayers.erase(it);
            popup->release();
            break;
        }
    }
    // The popup just shown has left the list, so the mark now speaks only for those still waiting.
    setPromoReady(PromoKind::Email, getReadyEmailPromo() != nullptr);
    return true;
}

void PromotionsManager::resetEmailPromos() {
    std::vector<EmailPromoLayer*> held;
    // The member list is emptied before any release, so code run by a popup's destruction cannot
    // meet a dangling pointer in it. A popup already on screen is not in the list and stays.
    held.swap(_emailPromoLayers);
    for (EmailPromoLayer* popup : held) popup->release();
    setPromoReady(PromoKind::Email, false);
}

namespace {

constexpr const char* kWhere = "PromotionsManager::responseGetPromo";
constexpr const char* kGroup = "emailpromos";

}  // namespace

void PromotionsManager::readEmailPromo(const rapidjson::Value& member) {
    PromoOfferReader offer(member, kGroup);
    const std::string productId = getConsumableIdByPromoTag(offer.text("coinpack", ""));
    // An offer without an id gets this one and so passes the empty test below. A second such offer
    // is then dropped as a duplicate while the first is held.
    const std::string promoId = offer.text("promoid", "NO-SALE");
    const std::string image = offer.text("image", "");
    const int64_t coins = offer.int64("coins", 0);
    const int gems = offer.int32("gems", 0);
    const int64_t blackDiamonds = offer.int64("black_diamonds", 0);
    const bool oldBorder = offer.flag("old_border", true);
    // The pack's coins are noted for every offer of the group, kept or not.
    if (offer.sound()) GameConstants::sharedGameConstants()->addPromoItems(productId, coins);
    // One positive reward is enough: 0 coins, 5 gems and 0 black diamonds is kept.
    if (!offer.sound() || image.empty() || promoId.empty() || (coins <= 0 && gems <= 0 && blackDiamonds <= 0)) {
        SmartLogger::log("%s - %s: %s has no picture, id or reward: dropped", kWhere, kGroup, promoId.c_str());
        return;
    }
    if (PromoOfferReader::alreadyOnHand(_emailPromoLayers, promoId)) {
        SmartLogger::log("%s - %s: %s is already held: dropped", kWhere, kGroup, promoId.c_str());
        return;
    }
    EmailPromoData* record =
        EmailPromoData::promoDataWithPromoId(promoId, coins, gems, blackDiamonds, image, _currentPlacement, oldBorder);
    addEmailPromo(record);
}
