// The e-mail offer: its popups wait here, hidden, until their picture is in; then one at a time is shown
// over the lobby.

#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "lobby/EmailPromoLayer.h"
#include "net/SmartLogger.h"
#include "nodes/Node.h"
#include "nodes/TransitionScene.h"
#include "store/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/EmailPromoData.h"

// The held list owns the reference taken here; the caller gets a plain pointer and must not
// release it.
EmailPromoLayer* PromotionsManager::addEmailPromo(EmailPromoData* record) {
    if (!record) return nullptr;
    // Observing starts before the picture is asked for, so that a ready event posted during the
    // load is not missed.
    if (!_observingEmailPromos) {
        _observingEmailPromos = qx::NotificationCenter::getInstance()->addObserver(
            this, notification_selector(PromotionsManager::emailPromoReady), EmailPromoLayer::kReadyEvent);
    }
    EmailPromoLayer* popup = EmailPromoLayer::createWithPromoData(record);
    if (!popup) {
        SmartLogger::log("PromotionsManager::addEmailPromo - the popup cannot be built");
        return nullptr;
    }
    popup->retain();
    // In the list before its load starts: getReadyEmailPromo searches only this list.
    _emailPromoLayers.push_back(popup);
    popup->loadPromoImage(record->getImageUrl());
    return popup;
}

void PromotionsManager::emailPromoReady(qx::Ref*) {
    _emailPromoIsReady = true;
}

EmailPromoLayer* PromotionsManager::getReadyEmailPromo() const {
    // New popups are appended, so the walk from the back meets the newest first: with A, B and C
    // held and only A and B loaded, B is returned.
    for (auto it = _emailPromoLayers.rbegin(); it != _emailPromoLayers.rend(); ++it) {
        if ((*it)->isPictureLoaded()) return *it;
    }
    return nullptr;
}

bool PromotionsManager::displayEmailPromo(EmailPromoLayer* popup, qx::Node* host, int zOrder) {
    if (!popup || !host) return false;
    qx::Scene* running = qx::Director::getInstance()->getRunningScene();
    // A refused popup stays in the held list, and a later call can still show it.
    if (g_nPageState != 1 || dynamic_cast<qx::TransitionScene*>(running)) return false;
    if (popup->getParent()) return false;
    host->addChild(popup, zOrder);
    popup->show();
    _emailPromoShown = true;
    const std::string promoId = popup->getPromoData() ? popup->getPromoData()->getPromoId() : std::string();
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(promoId), "promo_id");
    AnalyticX::reportQXEvent("PROMOTION_DISPLAYED", "parameters", parameters);
    // The host owns it now; the held reference goes.
    for (auto it = _emailPromoLayers.begin(); it != _emailPromoLayers.end(); ++it) {
        if (*it == popup) {
            // The erase invalidates the iterator, so the loop must end here.
            _emailPromoLayers.erase(it);
            popup->release();
            break;
        }
    }
    // Worked out anew, since another held popup may have its picture already; otherwise the flag
    // falls until the next ready event.
    _emailPromoIsReady = getReadyEmailPromo() != nullptr;
    return true;
}

void PromotionsManager::resetEmailPromos() {
    std::vector<EmailPromoLayer*> held;
    // A popup on screen left this list in displayEmailPromo, so it is not released here, and the
    // shown flag stays as it is.
    held.swap(_emailPromoLayers);
    for (EmailPromoLayer* popup : held) popup->release();
    _emailPromoIsReady = false;
}
