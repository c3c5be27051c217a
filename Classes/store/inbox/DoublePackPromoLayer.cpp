/*
 * Shows one two-pack record as a popup and sells either half of its picture. A press runs from
 * onBuyLeft or onBuyRight through buy, which takes the lock and reports the action, to
 * purchaseItemFromPromo, which sorts the amount by currency, and on to purchaseItemJNI, which
 * calls the store. Two states guard this path: buyLocked stops a second press, and
 * pendingProductId names the purchase the popup waits for. The billing's answer comes back as a
 * notification, observed from onEnter to onExit, which can close the popup or unlock its buy
 * areas.
 */
#include "store/inbox/DoublePackPromoLayer.h"

#include <limits>
#include <new>

#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/PurchaseLedger.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "store/StoreLayer.h"
#include "store/inbox/DoublePackPromoData.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

DoublePackPromoLayer* DoublePackPromoLayer::createWithPromoData(DoublePackPromoData* record) {
    return createWithRecord(new (std::nothrow) DoublePackPromoLayer(), &DoublePackPromoLayer::initWithPromoData,
                            record);
}

bool DoublePackPromoLayer::initWithPromoData(DoublePackPromoData* record) {
    if (!record || !initFramedPopup(kSinglePackFrameFolder, true, 210.f, true)) return false;
    // Retaining the new record before releasing the old one keeps it alive when both are the same
    // object.
    record->retain();
    if (promoData) promoData->release();
    promoData = record;
    shiftByLeftMargin();

    const Size window = Director::getInstance()->getWinSize();
    const Size frame = backSize();
    // The frame's bottom-left point when it is centred in the window. A frame of 800 by 600 in a
    // window of 1000 by 700 gives (100, 50): the left area starts at x 100, the right one at x
    // 500, and the close button stands at (868, 620), within the right area.
    const Vec2 corner(window.width / 2.f - frame.width / 2.f, window.height / 2.f - frame.height / 2.f);
    closeButton->setTag(kCloseTag);
    closeButton->setPosition(corner + Vec2(frame.width * 0.96f, frame.height * 0.95f));

    // One invisible area over each half of the picture: the frame's action area is the left one.
    auto half = [&](MenuItem* area, int tag, float x) {
        area->setContentSize(Size(frame.width / 2.f, frame.height));
        area->setAnchorPoint(Vec2(0.f, 0.f));
        area->setPosition(corner + Vec2(x, 0.f));
        area->setTag(tag);
    };
    half(actionButton, kLeftBuyTag, 0.f);
    rightBuyButton = MenuItem::create(this, menu_selector(DoublePackPromoLayer::onBuyRight));
    half(rightBuyButton, kRightBuyTag, frame.width / 2.f);
    // The menu serves the lowest z first: the close button wins over the buy area under it.
    menu->addChild(rightBuyButton, 1);
    return true;
}

// When the popup cannot be built, for instance for a null record, the scene comes back empty
// rather than null.
Scene* DoublePackPromoLayer::scene(DoublePackPromoData* record) {
    Scene* scene = Scene::create();
    DoublePackPromoLayer* popup = createWithPromoData(record);
    if (scene && popup) scene->addChild(popup);
    return scene;
}

DoublePackPromoLayer::~DoublePackPromoLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (promoData) promoData->release();
}

void DoublePackPromoLayer::onEnter() {
    FramedPromoPopupLayer::onEnter();
    observePurchases(true);
}

void DoublePackPromoLayer::onExit() {
    // Off screen no purchase closes it (a listed or dropped popup never hears one).
    observePurchases(false);
    FramedPromoPopupLayer::onExit();
}

void DoublePackPromoLayer::observePurchases(bool observe) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    if (observe) {
        centre->addObserver(this, notification_selector(DoublePackPromoLayer::onPurchaseSuccessful), kCompletedEvent);
        centre->addObserver(this, notification_selector(DoublePackPromoLayer::onPurchaseCancelled), kCancelledEvent);
    } else {
        centre->removeObserver(this, kCompletedEvent);
        centre->removeObserver(this, kCancelledEvent);
    }
}

void DoublePackPromoLayer::onBuyLeft(Ref*) {
    SmartLogger::log("double pack promo buy left pressed");
    buy(false);
}

void DoublePackPromoLayer::onAction(Ref* sender) {
    onBuyLeft(sender);
}

void DoublePackPromoLayer::onBuyRight(Ref*) {
    SmartLogger::log("double pack promo buy right pressed");
    buy(true);
}

// Refuses while locked or once the popup is closing; otherwise the lock starts and a one-shot
// timer ends it.
bool DoublePackPromoLayer::lockBuying() {
    if (buyLocked || closing) return false;
    buyLocked = true;
    scheduleOnce(schedule_selector(DoublePackPromoLayer::unlockBuying), kBuyLockSeconds);
    return true;
}

void DoublePackPromoLayer::unlockBuying(float) {
    buyLocked = false;
}

void DoublePackPromoLayer::buy(bool right) {
    if (!promoData) return;
    // The lock is taken before anything is reported, so a refused press neither sends the
    // promotion action nor reaches the store.
    if (!lockBuying()) {
        SmartLogger::log("double pack promo buy ignored: a purchase was just started");
        return;
    }
    reportPromoActionDictionary(promoData->promoId, promoData->placement);
    SmartLogger::log("double pack promo buy promo, %s, %s, %s, %lld user, %.2f", promoData->promoId.c_str(),
                     (right ? promoData->rightProductId : promoData->leftProductId).c_str(),
                     (right ? promoData->rightCurrencyType : promoData->leftCurrencyType).c_str(),
                     static_cast<long long>(right ? promoData->rightPackAmount : promoData->leftPackAmount),
                     g_rMyBalance);
    purchaseItemFromPromo(promoData, right);
}

// One of the three amounts takes the pack's value and the other two stay 0: a pack of 500 "gems"
// is sent as 0 coins, 500 gems and 0 black diamonds. An unknown or empty currency counts as coins.
void DoublePackPromoLayer::purchaseItemFromPromo(DoublePackPromoData* record, bool right) {
    if (!record) return;
    const std::string& productId = right ? record->rightProductId : record->leftProductId;
    const std::string& currency = right ? record->rightCurrencyType : record->leftCurrencyType;
    const long long amount = right ? record->rightPackAmount : record->leftPackAmount;
    long long coins = 0;
    long long gems = 0;
    long long blackDiamonds = 0;
    if (currency == "black_diamonds") {
        blackDiamonds = amount;
    } else if (currency == "gems") {
        gems = amount;
    } else {
        coins = amount;
    }
    Tools::logEvent("double pack promo offer-BuyPressed");
    purchaseItemJNI(productId, coins, gems, blackDiamonds);
}

bool DoublePackPromoLayer::purchaseItemJNI(const std::string& productId, long long coins, long long gems,
                                           long long blackDiamonds) {
    // The Java half takes gems as a 32-bit value: a wider amount is no purchase of what was offered.
    if (coins < 0 || blackDiamonds < 0 || gems < 0 || gems > std::numeric_limits<int32_t>::max()) {
        SmartLogger::log("DoublePackPromoLayer::purchaseItemJNI - amounts out of range for %s: nothing bought",
                         productId.c_str());
        return false;
    }
    SmartLogger::log(
        "DOUBLE PACK PROMO PURCHASE Sending buying info : Amount of coins: %lld, Amount of gems: %d, Amount of black "
        "diamonds: %lld",
        coins, static_cast<int>(gems), blackDiamonds);
    PurchaseOffer offer;
    offer.saleType = kSaleType;
    offer.coins = coins;
    offer.gems = static_cast<int>(gems);
    offer.blackDiamonds = blackDiamonds;
    offer.purchaseSource = kSaleType;
    const std::string placement = promoData ? promoData->placement : std::string();
    if (!StoreLayer::callPurchaseItem(productId, offer, placement, coins, static_cast<int32_t>(gems), blackDiamonds)) {
        SmartLogger::log("JNI Method not found");
        pendingProductId.clear();
        return false;
    }
    // Set only after the store call went through: onPurchaseSuccessful compares the announced
    // product with it.
    pendingProductId = productId;
    return true;
}

void DoublePackPromoLayer::onPurchaseSuccessful(Ref* object) {
    // A null object, or one that is no String, gives an empty product id, which can never equal a
    // pending one.
    const auto* announced = dynamic_cast<const String*>(object);
    const std::string productId = announced ? announced->getCString() : std::string();
    // Only the purchase this popup started, while it shows.
    if (pendingProductId.empty() || productId != pendingProductId || closing || !getParent()) return;
    SmartLogger::log("double pack promo purchase of %s completed", productId.c_str());
    // Cleared before the closing starts, so the same completion announced again finds nothing
    // pending.
    pendingProductId.clear();
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("purchase_success");
    closePromo();
}

void DoublePackPromoLayer::onPurchaseCancelled(Ref*) {
    if (pendingProductId.empty() && !buyLocked) return;
    pendingProductId.clear();
    // The old timer must go with the lock. After a press at 0 s, a cancel at 1.5 s and a new press
    // at 1.6 s, it would otherwise end the new lock at 2 s, after only 0.4 s.
    unschedule(schedule_selector(DoublePackPromoLayer::unlockBuying));
    unlockBuying();
}

void DoublePackPromoLayer::onClose(Ref*) {
    Tools::logEvent("double pack promo close button pressed");
    closePromo();
}

void DoublePackPromoLayer::runEntrance() {
    playPromoSound(kOpenSound);
    popIn(container);
}

float DoublePackPromoLayer::runClosing() {
    disableButtons();
    // The right area is created by this class, so it is switched off here in addition to the
    // frame's own buttons.
    rightBuyButton->setEnabled(false);
    removeBackground();
    runAction(MoveBy::create(kCloseSeconds, Vec2(0.f, -backSize().height)));
    return kCloseSeconds;
}

void DoublePackPromoLayer::removePromo() {
    SmartLogger::log("double pack promo removed");
    FramedPromoPopupLayer::removePromo();
}
