/*
 * Owns the shared manager and carries a flow from its start through the purchase to its end. A
 * start picks the offer to show (a bought card first, then an award due, then the record passed
 * in), puts up a base layer and opens the first screen once its pictures are decoded. The purchase
 * goes to the Java side and is answered later through notifications, with purchasePending telling
 * whether this flow waits for one. What must survive a stop is in the key-value store, while the
 * members describe just the flow on screen.
 */
#include "casino_games/scratch_off/ScratchOffManager.h"

#include <functional>
#include <memory>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "data/AppServices.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "menus/Menu.h"
#include "net/CoinStoreService.h"
#include "nodes/LayerColor.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "renderer/PicturesAhead.h"
#include "renderer/ScreenOpening.h"
#include "store/ScratchOffFeature.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {
// Holds the reference that new gave; purgeSharedScratchOffManager releases it.
ScratchOffManager* s_sharedManager = nullptr;
}  // namespace

ScratchOffManager* ScratchOffManager::sharedScratchOffManager() {
    if (!s_sharedManager) {
        auto* manager = new (std::nothrow) ScratchOffManager();
        // The pointer is published only after init succeeds, so a failed attempt leaves it null
        // and the next call tries again.
        if (!manager || !manager->init()) {
            delete manager;
            SmartLogger::log("ScratchOffManager - the shared manager cannot be made");
            return nullptr;
        }
        s_sharedManager = manager;
    }
    return s_sharedManager;
}

void ScratchOffManager::purgeSharedScratchOffManager() {
    ScratchOffManager* manager = s_sharedManager;
    // Cleared before the tear-down, so a call to sharedScratchOffManager made meanwhile does not
    // get the manager that is going. The release comes last because removeBaseLayer still works on
    // its members.
    s_sharedManager = nullptr;
    if (!manager) return;
    NotificationCenter::getInstance()->removeAllObservers(manager);
    // The screens' buttons and steps call the manager: a flow on screen ends with it.
    if (manager->isFlowOpen()) manager->removeBaseLayer();
    manager->release();
}

ScratchOffManager::ScratchOffManager() = default;

ScratchOffManager::~ScratchOffManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    PromotionsManager::getPromotionsManager()->setPromoShown(PromoKind::ScratchOffCard, false);
}

bool ScratchOffManager::init() {
    resetManager();
    return true;
}

void ScratchOffManager::resetManager() {
    resetState();
    // The purchase's two events are observed from the manager's making on, not just while a flow
    // is open: a completion that comes with no screen up must still reach keepAskedCard.
    observe(kCompletedEvent,
            notification_selector(ScratchOffManager::removePurchaseScreenAndDisplayPreScratchCardScreen));
    observe(kCancelledEvent, notification_selector(ScratchOffManager::onPurchaseCancelled));
}

// Base layer and decoded pictures are left alone here, so an open flow has to be closed with
// removeBaseLayer first, as the start does. The layer, menu and sprite pointers are not owned and
// are simply forgotten.
void ScratchOffManager::resetState() {
    winSize = Director::getInstance()->getWinSize();
    fadeDuration = 0.3f;
    isIntroductionScreenShown = isPurchaseScreenShown = isPreScratchCardScreenShown = false;
    isScratchCardScreenShown = isWinScreenShown = isScratchAgainScreenShown = false;
    is5thScratchAwardScreenShown = isAwardCardScreenShown = isAwardYouWonScreenShown = false;
    isAutoScratchedCard = isFreeCard = isAwardPrizeGems = isWinningSymbolJackpot = false;
    purchasePending = endingScreen = false;
    jackpotMultiplier = 1.f;
    wonPrize = 0.0;
    numConsecutiveScratches = 0;
    promoData.reset();
    awardCardLayer = nullptr;
    scratchOffCardLayer = nullptr;
    autoAdvanceAction = nullptr;
    dimLayer = nullptr;
    preScratchCardMenu = nullptr;
    winBox = nullptr;
    // Unlike the purchase's events, these two are not observed again by resetManager, so an
    // earlier card's win cannot reach the new flow before a card is shown.
    stopObserving(kCardWonEvent);
    stopObserving(kFinishPumpingEvent);
}

void ScratchOffManager::observe(const char* name, SEL_Notification selector) {
    NotificationCenter::getInstance()->addObserver(this, selector, name);
}

void ScratchOffManager::stopObserving(const char* name) {
    NotificationCenter::getInstance()->removeObserver(this, name);
}

bool ScratchOffManager::isScratchOffCardFeatureAvailable() {
    return ScratchOffFeature::isOnDevice();
}

bool ScratchOffManager::isFlowOpen() const {
    return baseLayer && baseLayer->getParent();
}

void ScratchOffManager::setscratchOffCardPromoDataFunction(ScratchOffCardPromoData* record) {
    if (record == promoData.get()) return;
    promoData = record;
}

// Without an offer this gives "", and getScratchCardPrice then asks for the price of an empty pack
// id.
std::string ScratchOffManager::getCoinPackId() const {
    return promoData ? promoData->productId : std::string();
}

std::string ScratchOffManager::getPromoId() const {
    return promoData ? promoData->promoId : std::string();
}

std::string ScratchOffManager::getScratchCardPrice() const {
    return CoinStoreService::getPriceForCoinPack(getCoinPackId());
}

// The refusals come before anything is changed, so a refused start leaves an open flow as it was.
// True means that the flow is open, not that its first screen is already built: that waits for the
// pictures.
bool ScratchOffManager::startScratchOffWithParentNode(Node* parent, int zOrder, ScratchOffCardPromoData* record) {
    if (!parent || !record) {
        SmartLogger::log("ScratchOffManager::startScratchOffWithParentNode - no parent or no offer");
        return false;
    }
    if (!isScratchOffCardFeatureAvailable()) {
        SmartLogger::log("ScratchOffManager::startScratchOffWithParentNode - the package is not on the device");
        return false;
    }
    // A card being bought belongs to the flow that asked the store: replacing that flow would leave the
    // purchase's completion with no screen to show the card on.
    if (isFlowOpen() && purchasePending) {
        SmartLogger::log("ScratchOffManager::startScratchOffWithParentNode - a card is being bought: %s waits",
                         record->promoId.c_str());
        return false;
    }
    // One flow at a time: an earlier base layer still on screen goes first, so nothing points at two.
    if (isFlowOpen()) {
        SmartLogger::log("ScratchOffManager::startScratchOffWithParentNode - a flow was open, it is closed first");
        removeBaseLayer();
    }
    resetManager();
    dropStaleAsk();
    RefPtr<ScratchOffCardPromoData> kept(readKeptOffer());
    // An award due whose offer does not read is still due: it is given on the terms of the offer at hand.
    const bool awardDue = !kept && isAwardDue();
    RefPtr<ScratchOffCardPromoData> awardOffer(awardDue ? readAwardDue() : nullptr);
    // For example, with no kept card and an award text that does not read, awardOffer is null and
    // the record passed in is used, yet awardDue is still true, so the award screen opens and not
    // the introduction.
    promoData = kept ? kept.get() : awardOffer ? awardOffer.get() : record;
    parentNode = parent;

    // Reported with the offer chosen above, which may differ from the record passed in.
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(promoData->promoId), "promoId");
    parameters->setObject(String::create(promoData->placement), "placement");
    AnalyticX::reportQXEvent("SCRATCH_OFF_CARD_OPENED", "parameters", parameters);

    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log("ScratchOffManager::startScratchOffWithParentNode - no base layer");
        promoData.reset();
        return false;
    }
    baseLayer = layer;
    layer->setTag(kBaseLayerTag);
    parent->addChild(layer, zOrder);
    picturesAhead = std::make_unique<qx::PicturesAhead>();
    // The first screen is built the frame after its pictures are in, unless the flow went or moved on by then.
    const auto openFirst = [this, layer](Step step, std::function<void()> show) {
        // The callback may run after the flow was closed or replaced. The captured layer is
        // therefore compared with the current one and not dereferenced.
        openScreenWhenDecoded(layer, stepPictures(step), [this, layer, show] {
            if (baseLayer.get() == layer && !isAnyScreenShown()) show();
        });
    };
    if (kept) {
        // The captured RefPtr keeps the offer alive until the callback has run.
        openFirst(Step::BoughtCard, [this, kept] { openKeptCard(kept.get()); });
        return true;
    }
    if (awardDue) {
        SmartLogger::log("ScratchOffManager - the fifth card's award of %s is still due: shown again",
                         promoData->promoId.c_str());
        openFirst(Step::AwardOffer, [this] { display5thScratchAwardScreen(); });
        return true;
    }
    // Of the three ways to start, this is the one that adds the dim layer here: it begins fully
    // transparent and fades to an opacity of 200 out of 255 in 0.3 seconds.
    dimLayer = addDimLayer(0);
    if (dimLayer) dimLayer->runAction(FadeTo::create(fadeDuration, 200));
    openFirst(Step::Introduction, [this] { displayIntroductionScreen(); });
    return true;
}

// A new screen's flag has to be added here too, or a first screen that is still decoding could be
// built over it.
bool ScratchOffManager::isAnyScreenShown() const {
    return isIntroductionScreenShown || isPurchaseScreenShown || isPreScratchCardScreenShown ||
           isScratchCardScreenShown || isWinScreenShown || isScratchAgainScreenShown || is5thScratchAwardScreenShown ||
           isAwardCardScreenShown || isAwardYouWonScreenShown;
}

void ScratchOffManager::decodeAhead(std::initializer_list<Step> steps) {
    // The decoder exists from the start of a flow until removeBaseLayer; outside that time a
    // request does nothing.
    if (!picturesAhead) return;
    for (Step step : steps) picturesAhead->decode(stepPictures(step));
}

// The pointers below lead into the removed children, so they are cleared with them. The shown
// flags are not touched: the caller clears the one of its own screen.
void ScratchOffManager::clearBaseLayer() {
    if (baseLayer) baseLayer->removeAllChildrenWithCleanup(true);
    dimLayer = nullptr;
    preScratchCardMenu = nullptr;
    winBox = nullptr;
    scratchOffCardLayer = nullptr;
    awardCardLayer = nullptr;
}

// Can be called with no base layer. An ask already in the store is left there: should its
// completion still come, keepAskedCard makes the card bought, and with purchasePending false no
// screen is shown for it. The shown flags and the offer keep their values until the next start
// resets them.
void ScratchOffManager::removeBaseLayer() {
    stopObserving(kCardWonEvent);
    stopObserving(kFinishPumpingEvent);
    purchasePending = false;
    if (baseLayer) {
        // The base layer may be running the step that ends the flow: it lives on until the frame's pool drains.
        baseLayer->retain();
        baseLayer->autorelease();
        baseLayer->stopAllActions();
        baseLayer->removeFromParentAndCleanup(true);
    }
    baseLayer.reset();
    picturesAhead.reset();
    dimLayer = nullptr;
    preScratchCardMenu = nullptr;
    winBox = nullptr;
    scratchOffCardLayer = nullptr;
    awardCardLayer = nullptr;
    autoAdvanceAction = nullptr;
    PromotionsManager::getPromotionsManager()->setPromoShown(PromoKind::ScratchOffCard, false);
}

// ---- the purchase ---------------------------------------------------------------------------------

void ScratchOffManager::setButtonsStateWhilePurchase(bool enabled) {
    // The buy menu is looked up by its tag at each call, so on a screen without one nothing
    // happens.
    Node* back = background();
    auto* menu = back ? dynamic_cast<Menu*>(back->getChildByTag(kBuyMenuTag)) : nullptr;
    if (menu) menu->setEnabled(enabled);
}

void ScratchOffManager::purchaseAScratchOffCard(Ref*) {
    // A second press while the store is working ends here, so one flow asks for one card at a
    // time.
    if (!promoData || purchasePending) return;
    setButtonsStateWhilePurchase(false);
    Tools::logEvent("Scratch off card-BuyPressed");
    // The store's settlement finds the offer through the app: it reports the sale under the promo id and
    // answers with the promo id as the completion's text.
    AppServices::get().setCurrentScratchOffCardPromo(promoData.get(), promoData->promoId, promoData->productId);
    // Set before the store is called: the completion and cancel handlers disregard the flow while
    // this is false, and an answer could come early.
    purchasePending = true;
    // Kept as asked before the store is asked, so that the purchase's settlement, whenever it comes, finds the
    // card it buys; asked is not bought: nothing opens it before that.
    keepAskedForCard();
    const std::string source = "SCRATCH_OFF_CARD-" + promoData->promoId;
    JniHelper::callStaticVoidMethod(kJavaClass, kPurchaseMethod, kPurchaseSignature, promoData->productId,
                                    std::string(kSaleType), source, int64_t{0}, int32_t{0}, int64_t{0});
    if (JniHelper::lastCallFailed()) {
        SmartLogger::log("---JNI METHOD NOT FOUND---");
        // No purchase started: the player may close or try again.
        purchasePending = false;
        clearAskedOffer();
        setButtonsStateWhilePurchase(true);
    }
}

void ScratchOffManager::onPurchaseCancelled(Ref*) {
    // The event carries nothing that is looked at here, so the pending flag alone decides whether
    // the cancellation concerns the card.
    if (!purchasePending) return;
    purchasePending = false;
    SmartLogger::log("ScratchOffManager - the card's purchase was cancelled");
    clearAskedOffer();
    if (isFlowOpen()) setButtonsStateWhilePurchase(true);
}

void ScratchOffManager::removePurchaseScreenAndDisplayPreScratchCardScreen(Ref* object) {
    // An object that is null or no String leaves the promo id empty, which keepAskedCard refuses
    // and the comparison below does not match.
    auto* text = dynamic_cast<String*>(object);
    const std::string promoId = text ? text->getString() : std::string();
    // The card asked for under this promo id is bought, whether or not a screen is left to show it on (the next
    // start reopens it then); a completion posted by the store's settlement finds it moved by that commit.
    const bool bought = keepAskedCard(promoId);
    if (!isFlowOpen() || !purchasePending || !promoData) {
        SmartLogger::log("ScratchOffManager - a completed purchase with no card purchase pending is %s",
                         bought ? "kept for the next start" : "ignored");
        return;
    }
    // The flow goes on waiting after a completion for another promo id: purchasePending stays true
    // and the buttons stay disabled.
    if (promoId != promoData->promoId) {
        SmartLogger::log("ScratchOffManager - a completed purchase of \"%s\" is not this offer's (%s)", promoId.c_str(),
                         promoData->promoId.c_str());
        return;
    }
    // The screen opens even if bought is false, because the settlement may have moved the ask
    // before this event. A card can be bought from the scratch-again screen or the purchase
    // screen, so whichever is up is cleared first.
    purchasePending = false;
    if (isScratchAgainScreenShown) {
        clearBaseLayer();
        isScratchAgainScreenShown = false;
    }
    if (isPurchaseScreenShown) {
        clearBaseLayer();
        isPurchaseScreenShown = false;
    }
    displayPreScratchCardScreen();
}

// ---- the kept card -------------------------------------------------------------------------------

void ScratchOffManager::keepAskedForCard() {
    if (!promoData) return;
    KeyValueStore* store = KeyValueStore::getInstance();
    // There is one key for the ask, so a new one overwrites the last. A failed flush is logged and
    // the purchase goes on.
    store->setStringForKey(kAskedOfferKey, promoData->toKeptText());
    if (!store->flush()) SmartLogger::log("ScratchOffManager - the card asked for is queued, not yet on disk");
}

void ScratchOffManager::clearAskedOffer() {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->removeKey(kAskedOfferKey);
    store->flush();
}

bool ScratchOffManager::keepAskedCard(const std::string& promoId) {
    ScratchOffCardPromoData* asked = ScratchOffCardPromoData::readAsked();
    // Once an ask has been moved, a repeated completion finds none here and returns false.
    if (!asked || promoId.empty() || asked->promoId != promoId) return false;
    if (!Wallet::creditWithRecords({}, asked->recordsOfPurchase(), "ScratchOffManager::keepAskedCard")) {
        SmartLogger::log("ScratchOffManager - the bought card of %s could not be saved: it stays asked for",
                         promoId.c_str());
        return false;
    }
    return true;
}

void ScratchOffManager::dropStaleAsk() {
    // The raw text is tested rather than the parsed offer, so that an unreadable ask is removed as
    // well.
    if (KeyValueStore::getInstance()->getStringForKey(kAskedOfferKey, std::string()).empty()) return;
    ScratchOffCardPromoData* asked = ScratchOffCardPromoData::readAsked();
    SmartLogger::log("ScratchOffManager - the card asked for of %s was never bought: no card, it is let go",
                     asked ? asked->promoId.c_str() : "an unreadable offer");
    clearAskedOffer();
}

ScratchOffCardPromoData* ScratchOffManager::readKeptOffer() {
    const std::string text = KeyValueStore::getInstance()->getStringForKey(kKeptOfferKey, std::string());
    if (text.empty()) return nullptr;
    ScratchOffCardPromoData* kept = ScratchOffCardPromoData::createFromKeptText(text);
    // An unreadable text stays in the store; the start then goes on as if no card were kept.
    if (!kept) SmartLogger::log("ScratchOffManager - the kept card \"%s\" cannot be read", text.c_str());
    return kept;
}

void ScratchOffManager::clearKeptOffer() {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->removeKey(kKeptOfferKey);
    store->flush();
}

// nullptr stands for both no award and an unreadable one; isAwardDue tells them apart, as it looks
// only for a text.
ScratchOffCardPromoData* ScratchOffManager::readAwardDue() {
    const std::string text = KeyValueStore::getInstance()->getStringForKey(kAwardDueKey, std::string());
    if (text.empty()) return nullptr;
    ScratchOffCardPromoData* offer = ScratchOffCardPromoData::createFromKeptText(text);
    if (!offer) SmartLogger::log("ScratchOffManager - the award due \"%s\" cannot be read", text.c_str());
    return offer;
}

bool ScratchOffManager::isAwardDue() {
    return !KeyValueStore::getInstance()->getStringForKey(kAwardDueKey, std::string()).empty();
}

// The offer passed in serves the log line; the start has already put it in promoData. No purchase
// is pending on this path, so the screen is opened directly and not through the completion
// handler.
void ScratchOffManager::openKeptCard(ScratchOffCardPromoData* kept) {
    SmartLogger::log("ScratchOffManager - the bought card of %s is reopened", kept->promoId.c_str());
    displayPreScratchCardScreen();
}
