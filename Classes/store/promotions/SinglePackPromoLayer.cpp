/*
 * Runs the popup from building to removal. Building the frame starts listening for store results,
 * placing the picture adds the offer content, the countdown and the currency flights, and a buy
 * press hands the record to SinglePackPromoPurchaseTools. Three flags carry a purchase through:
 * buyLocked holds off a second press, purchasePending says that this popup started one, and
 * purchaseCompleted lets the currency fly. The close button, the end of the countdown and a
 * completed purchase all lead to closePromo, while removePromo gives up the record and the
 * observers.
 */
#include "store/promotions/SinglePackPromoLayer.h"

#include <algorithm>
#include <climits>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "store/StoreLayer.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/SinglePackPromoPurchaseTools.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Each timer has its own key, so a cancel can drop the unlock without stopping the countdown or a
// delayed close.
constexpr const char* kTimerKey = "SinglePackPromoLayer:timer";
constexpr const char* kUnlockKey = "SinglePackPromoLayer:unlock";
constexpr const char* kCloseKey = "SinglePackPromoLayer:close";

bool singlePackShown() {
    return PromotionsManager::getPromotionsManager()->isPromoShown(PromoKind::SinglePack);
}

}  // namespace

SinglePackPromoLayer* SinglePackPromoLayer::create() {
    auto* layer = new (std::nothrow) SinglePackPromoLayer();
    if (layer && layer->init()) {
        layer->updateBorder();
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SinglePackPromoLayer* SinglePackPromoLayer::createWithPromoData(SinglePackPromoData* record) {
    if (!record) return nullptr;
    SinglePackPromoLayer* layer = create();
    if (!layer) return nullptr;
    // Held until removePromo, or until the destructor when removePromo never ran.
    record->retain();
    layer->promoData = record;
    layer->oldBorder = record->oldBorder;
    // create() has already drawn the border, but before the record's flag was known, so it is
    // brought up to date here.
    layer->updateBorder();
    return layer;
}

bool SinglePackPromoLayer::init() {
    if (!initFramedPopup(kSinglePackFrameFolder, false, 210.f, false, true, "sale_close_pressed")) return false;
    const Size window = Director::getInstance()->getWinSize();
    closeButton->setTag(kCloseButtonTag);
    // The buy area spans the window's width.
    actionButton->setContentSize(Size(window.width, window.height / 3.f));
    actionButton->setTag(kBuyButtonTag);

    // Observed from init on, so a store result is heard even before the picture is in. Each
    // observer added here must also be listed in stopObserving.
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(SinglePackPromoLayer::onPurchaseSuccessful), StoreLayer::kCompletedEvent);
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(SinglePackPromoLayer::onPurchaseCancelled), StoreLayer::kCancelledEvent);
    return true;
}

SinglePackPromoLayer::~SinglePackPromoLayer() {
    SmartLogger::log("~SinglePackPromoLayer");
    // Timers and observers go before the members, so that no callback reaches a popup being
    // destroyed.
    unscheduleAllSelectors();
    stopObserving();
    QX_SAFE_RELEASE(pendingBoostParameters);
    // Already null when removePromo has run, so the reference is given back once only.
    QX_SAFE_RELEASE(promoData);
}

bool SinglePackPromoLayer::placePromoPicture(Sprite* picture) {
    SmartLogger::log("SinglePackPromoLayer::setImageTexture");
    FramedPromoPopupLayer::placePromoPicture(picture);
    // Must be set before the steps below: the countdown is drawn on it, and without it
    // addBoostPatchAllInOne would just store the parameters again.
    promoPicture = picture;
    offerContent = PackOfferElements::addOfferContent(promoData, picture, this, PackOfferLayout::singlePack());
    // A boost that came before the picture is drawn now, but only over an all-in-one offer; for
    // other kinds it stays unused until the destructor releases it.
    if (offerContent.kind == PackOfferContent::Kind::AllInOne && pendingBoostParameters) {
        addBoostPatchAllInOne(pendingBoostParameters);
    }
    addTimer();
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(SinglePackPromoLayer::shootCoinsAtBalance), kShootCoinsEvent);
    centre->addObserver(this, notification_selector(SinglePackPromoLayer::shootGemsAtBalance), kShootGemsEvent);
    centre->addObserver(this, notification_selector(SinglePackPromoLayer::shootBlackDiamondsAtBalance),
                        kShootBlackDiamondsEvent);
    return true;
}

void SinglePackPromoLayer::runEntrance() {
    runPopEntrance(kOpenSound);
}

// ---- buying -------------------------------------------------------------------------------------------

void SinglePackPromoLayer::onBuy(Ref*) {
    if (closing) return;
    // A double tap must not open the store twice: the area waits 2 s, or for the store's cancel.
    if (buyLocked) {
        SmartLogger::log("single pack promo buy pressed while a purchase is starting - ignored");
        return;
    }
    buyLocked = true;
    // Lifts the lock even when the store reports nothing at all, so the popup cannot stay
    // unbuyable.
    scheduleOnce([this](float dt) { enableTouch(dt); }, kBuyLockSeconds, kUnlockKey);
    SmartLogger::log("single pack promo buy pressed");
    reportPromoActionText(promoData ? promoData->promoId : std::string(),
                          promoData ? promoData->placement : std::string());
    // A popup made by create() alone gets this far: the press is locked and reported with empty
    // texts, but no purchase starts.
    if (!promoData) return;
    SmartLogger::log(
        "single pack promo buy promo id: %s | coinpack: %s | coins: %lld | gems: %d | black_diamonds: "
        "%lld | user balance: %.0f",
        promoData->promoId.c_str(), promoData->productId.c_str(), static_cast<long long>(promoData->coins),
        promoData->gems, static_cast<long long>(promoData->blackDiamonds), g_rMyBalance);
    // The call stands on the left so that it is made on each accepted press. The old flag is kept
    // on the right: if a first purchase still waits after the 2 s and a second press fails to
    // start, the first one's success must still count.
    purchasePending =
        SinglePackPromoPurchaseTools::purchaseItemFromPromo(promoData, kBuyEventPrefix) || purchasePending;
}

// Only the press lock ends here. purchasePending stays set, so a success that comes after 10 s
// still closes the popup.
void SinglePackPromoLayer::enableTouch(float) {
    buyLocked = false;
}

void SinglePackPromoLayer::onPurchaseCancelled(Ref*) {
    // The event does not say whose purchase was cancelled, so a popup with no lock and nothing
    // pending ignores it.
    if (!buyLocked && !purchasePending) return;
    SmartLogger::log("SinglePackPromoLayer::onPurchaseCancelled");
    // The unlock timer goes with the lock. Left running, one from a press at 0 s, cancelled at 0.5
    // s, could end the lock of a new press at 1 s after one second instead of two.
    unschedule(kUnlockKey);
    buyLocked = false;
    purchasePending = false;
}

void SinglePackPromoLayer::onPurchaseSuccessful(Ref* object) {
    // Any purchase completes with this event: only the one this popup started, for its own offer, while it
    // is on screen closes it.
    auto* text = dynamic_cast<String*>(object);
    if (!promoData || !text || text->getString() != promoData->promoId || !purchasePending || purchaseCompleted ||
        !isRunning() || closing) {
        return;
    }
    // shootAtBalance flies nothing until this is set. It also makes a repeated event for the same
    // offer fall out at the test above, so no second promo is asked for and no second close is
    // scheduled.
    purchaseCompleted = true;
    purchasePending = false;
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("purchase_success");
    // The delay leaves the popup on screen while its currency flies off. If the player closes it
    // meanwhile, the late call ends at the closing test in closePromo.
    scheduleOnce([this](float) { closePromo(); }, kCloseAfterPurchaseSeconds, kCloseKey);
}

// ---- closing ------------------------------------------------------------------------------------------

void SinglePackPromoLayer::onClose(Ref*) {
    Tools::logEvent("single pack promo close button pressed");
    closePromo();
}

void SinglePackPromoLayer::closePromo() {
    // A popup the manager put on screen can always be closed, even when the kind's flag was cleared under it.
    if (closing || !(shownFlagHeld || singlePackShown())) return;
    PromoPopupLayer::closePromo();
}

float SinglePackPromoLayer::runClosing() {
    // Input goes off before the animation starts; onBuy tests closing as well, so a press that
    // still gets through buys nothing.
    menu->setEnabled(false);
    disableButtons();
    runShrinkAway(kCloseSound);
    return 0.15f + 0.16f;
}

void SinglePackPromoLayer::removePromo() {
    SmartLogger::log("single pack promo removed");
    stopObserving();
    // Set to null, not just released, so that the destructor does not release it again and later
    // calls see that there is no offer.
    QX_SAFE_RELEASE_NULL(promoData);
    // Comes last because it may give up the popup itself; no member should be touched after it.
    PromoPopupLayer::removePromo();
}

void SinglePackPromoLayer::onExit() {
    // Covers a popup taken off the scene without removePromo. Only init and placePromoPicture add
    // the observers, so going back on scene does not by itself restore them.
    stopObserving();
    PromoPopupLayer::onExit();
}

// Can run several times for one popup (removePromo, onExit, destructor), and also before the
// flight events were ever observed, so it has to work with observers that are not there.
void SinglePackPromoLayer::stopObserving() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->removeObserver(this, StoreLayer::kCompletedEvent);
    centre->removeObserver(this, StoreLayer::kCancelledEvent);
    centre->removeObserver(this, kShootCoinsEvent);
    centre->removeObserver(this, kShootGemsEvent);
    centre->removeObserver(this, kShootBlackDiamondsEvent);
}

// ---- offer elements -----------------------------------------------------------------------------------

Node* SinglePackPromoLayer::getPriceLabelForPackName(const std::string& productId, const std::string& fontName) {
    return PackOfferElements::getPriceLabelForPackName(productId, fontName);
}

void SinglePackPromoLayer::addBoostPatchAllInOne(Dictionary* parameters) {
    if (!parameters) return;
    if (!promoPicture) {
        // The new dictionary is retained before the old one is released, so passing the same one
        // twice does not free it in between.
        parameters->retain();
        QX_SAFE_RELEASE(pendingBoostParameters);
        pendingBoostParameters = parameters;
        return;
    }
    // Replaces the patch, so repeated calls do not stack several on the picture.
    if (boostPatch) boostPatch->removeFromParentAndCleanup(true);
    boostPatch = PackOfferElements::addBoostPatch(promoPicture, parameters, PackOfferLayout::singlePack());
}

void SinglePackPromoLayer::addTimer() {
    // Without a running countdown no tick is scheduled, and the popup stays until it is closed
    // some other way.
    if (!countdown.start(promoData, promoPicture, PackOfferLayout::singlePack())) return;
    schedule([this](float dt) { timerTick(dt); }, 1.f, kTimerKey);
}

void SinglePackPromoLayer::refreshTimerText() {
    countdown.refreshTimerText();
}

void SinglePackPromoLayer::timerTick(float) {
    updateTimer();
}

void SinglePackPromoLayer::updateTimer() {
    if (countdown.tick() != PackOfferCountdown::Tick::Ended) return;
    // Stopped before closing, so the one-second tick does not ask for a close again while the
    // popup shrinks.
    unschedule(kTimerKey);
    closePromo();
}

void SinglePackPromoLayer::shootAtBalance(OfferCurrency currency) {
    // Only the popup whose purchase was just credited flies it.
    if (!purchaseCompleted) return;
    Node* parent = getParent();
    Vec2 target;
    if (!parent || !PackOfferElements::balanceTargetOfScreen(parent, currency, target)) return;
    // The flight starts at the middle of the bottom edge: a popup 960 wide gives (480, 0). The
    // parent is handed over rather than the popup, which closes 0.5 s after the purchase.
    PackOfferElements::shootAtBalance(currency, Vec2(getContentSize().width / 2.f, 0.f), target, parent, getZOrder());
}

void SinglePackPromoLayer::shootCoinsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::Coins);
}

void SinglePackPromoLayer::shootGemsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::Gems);
}

void SinglePackPromoLayer::shootBlackDiamondsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::BlackDiamonds);
}
