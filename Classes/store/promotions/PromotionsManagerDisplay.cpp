// Where each kind of offer popup is placed when the dequeue takes it, and what is reported once it is.

#include <string>

#include "adventure/AdventureMapLayer.h"
#include "app/ShellGlobals.h"
#include "base/NotificationCenter.h"
#include "casino_games/VideoPokerLayer.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "machines/MatchAnyMachine.h"
#include "nodes/TransitionScene.h"
#include "stage/BaseStage.h"
#include "store/inbox/DoublePackPromoData.h"
#include "store/inbox/DoublePackPromoLayer.h"
#include "store/inbox/GiftPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

namespace {

// Over a scene transition nothing is placed.
bool duringTransition(qx::Node* parent, const char* kind) {
    if (!dynamic_cast<qx::TransitionScene*>(parent)) return false;
    Tools::logEvent(std::string(kind) + " not shown - during scene transition");
    return true;
}

void reportDisplayed(const std::string& promoId) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(promoId), "promo_id");
    AnalyticX::reportQXEvent("PROMOTION_DISPLAYED", "parameters", parameters);
}

// Screens whose layer already sits at the window's left edge.
bool pageIsOneOf(std::initializer_list<int> pages) {
    for (int page : pages) {
        if (g_nPageState == page) return true;
    }
    return false;
}

void shift(qx::Node* popup) {
    popup->setPositionX(-Tools::getLeftMargin());
}

// Where the pack offers go: over a machine at z 28, over the adventure map at the given z, else at z 17, moved
// by the left margin except in the VIP lounge, the match-any machine and video poker.
void placePackOffer(qx::Node* popup, qx::Node* parent, int zOrder) {
    if (dynamic_cast<BaseStage*>(parent)) {
        parent->addChild(popup, 28);
    } else if (dynamic_cast<AdventureMapLayer*>(parent)) {
        parent->addChild(popup, zOrder);
    } else {
        if (!pageIsOneOf({2, 5, 6})) shift(popup);
        parent->addChild(popup, 17);
    }
}

}  // namespace

void PromotionsManager::postNotificationPromoDisplayed(const std::string& promoId, qx::Ref* layer) {
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::String::create(promoId), "promoid");
    if (layer) info->setObject(layer, "layer");
    qx::NotificationCenter::getInstance()->postNotification(kPromoDisplayedEvent, info);
}

bool PromotionsManager::displaySinglePackPromo(SinglePackPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "single pack promo")) return false;
    if (dynamic_cast<AdventureMapLayer*>(parent)) popup->setPositionX(0.f);
    placePackOffer(popup, parent, zOrder);
    popup->show();
    const std::string promoId = popup->getPromoData() ? popup->getPromoData()->promoId : std::string();
    reportDisplayed(promoId);
    Tools::logEvent("single pack promo shown");
    postNotificationPromoDisplayed(promoId, popup);
    return true;
}

bool PromotionsManager::displayGiftPromo(GiftPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "gift promo")) return false;
    if (!pageIsOneOf({5})) shift(popup);
    parent->addChild(popup, zOrder);
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("gift promo shown");
    return true;
}

bool PromotionsManager::displayVipSlidingPromo(VipSlidingPromoLayer* popup, qx::Node* parent, int /*zOrder*/) {
    if (!popup || !parent || duringTransition(parent, "vip sliding promo")) return false;
    const std::string promoId = popup->getPromoData() ? popup->getPromoData()->promoId : std::string();
    bool placed = false;
    if (g_nPageState == 6) {
        if (VideoPokerLayer* poker = VideoPokerLayer::Instance()) {
            poker->addChild(popup, VideoPokerLayer::kVipSlidingPromoZOrder);
            poker->registerVipSlidingPromoLayer(popup);
            placed = true;
        }
    } else if (g_nPageState == 5) {
        if (MatchAnyMachine* machine = MatchAnyMachine::Instance()) {
            machine->addChild(popup, 12);
            reportDisplayed(promoId);
            placed = true;
        }
    } else if (g_nPageState == 3) {
        parent->addChild(popup, 19);
        placed = true;
    }
    if (placed) Tools::logEvent("vip sliding promo shown");
    postNotificationPromoDisplayed(promoId, popup);
    return placed;
}

bool PromotionsManager::displayDoublePackPromo(DoublePackPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "double pack promo")) return false;
    placePackOffer(popup, parent, zOrder);
    // Counted as an open popup from here, not from its creation.
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("double pack promo shown");
    return true;
}
