// Where each kind of offer popup is placed when the dequeue takes it, and what is reported once it is.

#include <string>

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/TransitionScene.h"
#include "social/AdManager.h"
#include "social/FacebookManager.h"
#include "stage/BaseStage.h"
#include "store/inbox/ConversionPromoData.h"
#include "store/inbox/DoublePackPromoData.h"
#include "store/inbox/DoublePackPromoLayer.h"
#include "store/inbox/FacebookConnectPromoData.h"
#include "store/inbox/GiftPromoData.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/inbox/InformationalPromoData.h"
#include "store/inbox/InteractiveVideoPromoData.h"
#include "store/inbox/OpenMachinePromoData.h"
#include "store/inbox/OpenMachinePromoLayer.h"
#include "store/inbox/OpenUrlPromoData.h"
#include "store/inbox/RewardedVideoAdPromoData.h"
#include "store/inbox/RewardedVideoAdPromoLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/ConversionPromoLayer.h"
#include "store/promotions/FacebookConnectPromoLayer.h"
#include "store/promotions/InformationalPromoLayer.h"
#include "store/promotions/InteractiveVideoPromoLayer.h"
#include "store/promotions/OpenUrlPromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VideoPokerScreen.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

namespace {

// Over a scene transition nothing is placed.
bool duringTransition(qx::Node* parent, const char* kind) {
    // The parent itself is tested, not the running scene. Callers check it for null first, because
    // a null parent would pass here as no transition.
    if (!dynamic_cast<qx::TransitionScene*>(parent)) return false;
    Tools::logEvent(std::string(kind) + " not shown - during scene transition");
    return true;
}

// A popup without a record is still reported by the callers, under an empty id.
void reportDisplayed(const std::string& promoId) {
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(promoId), "promo_id");
    AnalyticX::reportQXEvent("PROMOTION_DISPLAYED", "parameters", parameters);
}

// A video offer is shown only while a video of its placement can play; else one is asked to be cached.
bool videoPlayableIn(const char* placement) {
    // A false answer is not final: the request for a video has gone out, so a later attempt at the
    // same placement may succeed.
    AdManager* ads = AdManager::sharedManager();
    if (ads->isVideoCachedInPlacement(placement)) return true;
    ads->cacheVideo(placement);
    return false;
}

// Screens whose layer already sits at the window's left edge.
bool pageIsOneOf(std::initializer_list<int> pages) {
    for (int page : pages) {
        if (g_nPageState == page) return true;
    }
    return false;
}

// The position is set outright, not moved by a step, so calling this twice does no harm: a left
// margin of 40 gives x = -40 both times.
void shift(qx::Node* popup) {
    popup->setPositionX(-Tools::getLeftMargin());
}

// Where the pack offers go: over a machine at z 28, over the adventure map at the given z, else at z 17, moved
// by the left margin except in the VIP lounge, the match-any machine and video poker.
void placePackOffer(qx::Node* popup, qx::Node* parent, int zOrder) {
    // The machine test comes first and settles the z whatever the caller passed. Over a machine or
    // the map the popup's x is left as it came, so a caller that needs a certain x there must set
    // it beforehand.
    if (dynamic_cast<BaseStage*>(parent)) {
        parent->addChild(popup, 28);
    } else if (PromotionsScreenHooks::get().isAdventureMap(parent)) {
        parent->addChild(popup, zOrder);
    } else {
        // With a margin of 40, a popup on page 1 lands at x = -40 and z 17, while on page 2 it
        // keeps its x and still gets z 17.
        if (!pageIsOneOf({2, 5, 6})) shift(popup);
        parent->addChild(popup, 17);
    }
}

}  // namespace

// A null layer leaves the "layer" key out altogether, so observers must allow for its absence.
void PromotionsManager::postNotificationPromoDisplayed(const std::string& promoId, qx::Ref* layer) {
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::String::create(promoId), "promoid");
    if (layer) info->setObject(layer, "layer");
    qx::NotificationCenter::getInstance()->postNotification(kPromoDisplayedEvent, info);
}

bool PromotionsManager::displaySinglePackPromo(SinglePackPromoLayer* popup, qx::Node* parent, int zOrder) {
    // The null tests must stay ahead of duringTransition, which logs the refusal. On false the
    // popup has not been attached and still belongs to the caller alone.
    if (!popup || !parent || duringTransition(parent, "single pack promo")) return false;
    // placePackOffer does not touch x over the map, so it is put back to 0 here in case the popup
    // carries another position.
    if (PromotionsScreenHooks::get().isAdventureMap(parent)) popup->setPositionX(0.f);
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
    // Page 5 is the one page where the popup keeps its own x; on the others it is moved by the
    // left margin.
    if (!pageIsOneOf({5})) shift(popup);
    parent->addChild(popup, zOrder);
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("gift promo shown");
    return true;
}

// The page decides both the host and the z, so the given z is ignored. Page 3 uses the parent,
// while pages 5 and 6 use the game's own object and place nothing when it is absent. On other
// pages nothing is placed and the result is false.
bool PromotionsManager::displayVipSlidingPromo(VipSlidingPromoLayer* popup, qx::Node* parent, int /*zOrder*/) {
    if (!popup || !parent || duringTransition(parent, "vip sliding promo")) return false;
    const std::string promoId = popup->getPromoData() ? popup->getPromoData()->promoId : std::string();
    bool placed = false;
    if (g_nPageState == 6) {
        if (VideoPokerScreen* poker = PromotionsScreenHooks::get().videoPoker()) {
            poker->screenNode()->addChild(popup, VideoPokerScreen::kVipSlidingPromoZOrder);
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
        // A machine whose buttons are off: the tab starts off too.
        if (auto* stage = dynamic_cast<BaseStage*>(parent); stage && !stage->areButtonsEnabled()) {
            popup->onButtonStateChangedByStageEvents(false);
        }
        placed = true;
    }
    if (placed) Tools::logEvent("vip sliding promo shown");
    postNotificationPromoDisplayed(promoId, popup);
    return placed;
}

bool PromotionsManager::displayOpenMachinePromo(OpenMachinePromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "open machine promo")) return false;
    // Tested before the shift, so a popup refused on another page keeps its position.
    if (g_nPageState != 1) return false;
    shift(popup);
    parent->addChild(popup, zOrder);
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("open machine promo shown");
    return true;
}

bool PromotionsManager::displayInformationalPromo(InformationalPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "informational promo")) return false;
    // The popup sits at 0 only when both conditions hold: the after-transition flag is set and the
    // page is 3. Otherwise the margin is cut to a whole number before it is negated, so 40.7 gives
    // -40.
    popup->setPositionX(
        g_isAfterTransition && g_nPageState == 3 ? 0.f : -static_cast<float>(static_cast<int>(Tools::getLeftMargin())));
    parent->addChild(popup, zOrder);
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("informational promo shown");
    return true;
}

bool PromotionsManager::displayOpenUrlPromo(OpenUrlPromoLayer* popup, qx::Node* parent, int zOrder) {
    // The transition test runs before the page test, so a refusal during a transition is logged on
    // any page, while a refusal for the page alone is silent.
    if (!popup || !parent || duringTransition(parent, "open url promo") || g_nPageState != 1) return false;
    shift(popup);
    parent->addChild(popup, zOrder);
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    return true;
}

// takeConversion raises the shown mark before this call and lowers it again on false, so false
// must mean that nothing was attached.
bool PromotionsManager::displayConversionPromo(ConversionPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "Conversion promo")) return false;
    if (!pageIsOneOf({5})) shift(popup);
    parent->addChild(popup, zOrder);
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("Conversion promo shown");
    return true;
}

bool PromotionsManager::displayFacebookConnectPromo(FacebookConnectPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "facebook connect promo")) return false;
    // The connection was already tested when the offer was read, but the player may have connected
    // while the popup waited for its picture.
    if (FacebookManager::getInstance()->isConnectedToFacebook()) return false;
    if (!pageIsOneOf({2, 3, 5, 6})) shift(popup);
    parent->addChild(popup, zOrder);
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("facebook connect promo shown");
    return true;
}

bool PromotionsManager::displayRewardedVideoAdPromo(RewardedVideoAdPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "Rewarded video ad")) return false;
    // Comes after the transition test, so no video is requested for an attempt that a transition
    // has already refused.
    if (!videoPlayableIn(AdManager::kPromoPlacement)) return false;
    if (!pageIsOneOf({5})) shift(popup);
    parent->addChild(popup, zOrder);
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("Rewarded video ad promo shown");
    return true;
}

bool PromotionsManager::displayInteractiveVideoPromo(InteractiveVideoPromoLayer* popup, qx::Node* parent, int) {
    if (!popup || !parent || duringTransition(parent, "Interactive video ad")) return false;
    if (!videoPlayableIn(AdManager::kInteractivePromoPlacement)) return false;
    // A node can have only one parent, so a popup that is already placed is refused before
    // addChild.
    if (popup->getParent()) return false;
    if (!pageIsOneOf({5})) shift(popup);
    // The z follows the kind of parent, 28 over a machine and 17 elsewhere; the caller's z is not
    // used.
    parent->addChild(popup, dynamic_cast<BaseStage*>(parent) ? 28 : 17);
    popup->show();
    // Built here and not through reportDisplayed, because this event also carries the experience
    // type.
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(popup->getPromoData() ? popup->getPromoData()->promoId : ""), "promo_id");
    parameters->setObject(qx::String::create(InteractiveVideoPromoLayer::kFeature), "experiencetype");
    AnalyticX::reportQXEvent("PROMOTION_DISPLAYED", "parameters", parameters);
    Tools::logEvent("Interactive video ad promo shown");
    return true;
}

// The caller's z counts only over the adventure map: a z of 5 gives 5 there, but 28 over a machine
// and 17 elsewhere.
bool PromotionsManager::displayDoublePackPromo(DoublePackPromoLayer* popup, qx::Node* parent, int zOrder) {
    if (!popup || !parent || duringTransition(parent, "double pack promo")) return false;
    placePackOffer(popup, parent, zOrder);
    // Counted as an open popup from here, not from its creation.
    popup->show();
    reportDisplayed(popup->getPromoData() ? popup->getPromoData()->promoId : std::string());
    Tools::logEvent("double pack promo shown");
    return true;
}
