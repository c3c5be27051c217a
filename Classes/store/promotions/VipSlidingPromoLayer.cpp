/*
 * Carries a sliding offer from its record to a sale, in stages that depend on one another. The
 * record and the observers come first; the nodes exist only once buildWithPicture has accepted the
 * decoded picture, and imageLoaded marks that point. From then on onToggleActive makes the slides,
 * whoever asks for them: a tap, a disabling button event or a completed purchase. A purchase
 * leaves through purchaseItemFromPromo and comes back as a notification, where awaitingPurchase
 * turns into ownPurchaseCompleted, the flag the currency flights wait for. The countdown runs
 * beside all this and can take the tab off its parent.
 */
#include "store/promotions/VipSlidingPromoLayer.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ParseUtils.h"
#include "data/PurchaseLedger.h"
#include "data/ResourceManager.h"
#include "data/Rewards.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/BundleBoostsService.h"
#include "store/StoreLayer.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/PromoPopupLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/PromotionsScreenHooks.h"
#include "store/promotions/SinglePackPromoPurchaseTools.h"
#include "store/promotions/VideoPokerScreen.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// White leaves the picture's colours as they are; 166 of 255 dims them to about 65 percent.
const Color3B kEnabledTint(255, 255, 255);
const Color3B kDisabledTint(166, 166, 166);

constexpr const char* kPurchaseCompletedEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
constexpr const char* kPurchaseCancelledEvent = "PURCHASE_CANCELLED_EVENT";
constexpr const char* kShootCoinsEvent = "VIP_SLIDER_SHOOT_COINS";
constexpr const char* kShootGemsEvent = "VIP_SLIDER_SHOOT_GEMS";
constexpr const char* kShootBlackDiamondsEvent = "VIP_SLIDER_SHOOT_BLACK_DIAMONDS";

void askPlacement(const char* placement) {
    PromotionsManager::getPromotionsManager()->getPromoByPlacement(placement);
}

// The return value tells whether the entry was found, not what it holds. When object is null or no
// Dictionary, or the key has no Bool, value keeps what the caller put there.
bool boolOf(Ref* object, const char* key, bool& value) {
    auto* info = dynamic_cast<Dictionary*>(object);
    auto* entry = info ? dynamic_cast<Bool*>(info->objectForKey(key)) : nullptr;
    if (!entry) return false;
    value = entry->getValue();
    return true;
}

}  // namespace

VipSlidingPromoLayer* VipSlidingPromoLayer::create() {
    return createWithPromoData(nullptr);
}

// The caller gets an autoreleased layer and has to add it to a parent or retain it to keep it. A
// failed init deletes the layer directly, because autorelease is reached only after success.
VipSlidingPromoLayer* VipSlidingPromoLayer::createWithPromoData(VipSlidingPromoData* record) {
    auto* layer = new (std::nothrow) VipSlidingPromoLayer();
    if (layer && layer->initWithPromoData(record)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VipSlidingPromoLayer::init() {
    return initWithPromoData(nullptr);
}

bool VipSlidingPromoLayer::initWithPromoData(VipSlidingPromoData* record) {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 0))) return false;
    // The new record is retained before the old one is released, so passing the record already
    // held cannot destroy it in between.
    if (record) record->retain();
    if (promoData) promoData->release();
    promoData = record;
    creationDate = Rewards::currentDateStr();
    isUnfolded = imageLoaded = buyLocked = hasPendingBoost = false;
    // These events can arrive before there is a picture, so their handlers must cope with missing
    // buttons. The two purchase events are not observed yet; onPictureDecoded adds them.
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::onSetBtnStates), "BASESTAGE_SETBTNENABLED");
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::onSetBtnStates), "BASESTAGE_SET_BTN_STATES");
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::onModalLayerCountChanged),
                        ModalLayer::kCountUpdatedEvent);
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::shootCoinsAtBalance), kShootCoinsEvent);
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::shootGemsAtBalance), kShootGemsEvent);
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::shootBlackDiamondsAtBalance),
                        kShootBlackDiamondsEvent);
    return true;
}

// This body runs before the base node's destructor lets go of the children, so particles and
// picture are dealt with while the layer still holds them.
VipSlidingPromoLayer::~VipSlidingPromoLayer() {
    SmartLogger::log("~VipSlidingPromoLayer");
    unregisterObservers();
    if (particles) {
        particles->stopSystem();
        particles->removeFromParentAndCleanup(true);
        particles = nullptr;
    }
    if (picture) ResourceManager::sharedResourceManager()->removeSprite(picture);
    picture = nullptr;
    QX_SAFE_RELEASE_NULL(pendingBoostParameters);
    QX_SAFE_RELEASE_NULL(promoData);
}

// The list has to match every addObserver call in this class, those of initWithPromoData and the
// two of onPictureDecoded. A newly observed event needs its name here as well, or the notification
// centre goes on naming a layer that is gone.
void VipSlidingPromoLayer::unregisterObservers() {
    SmartLogger::log("VipSlidingPromoLayer::unregisterObservers");
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name :
         {ModalLayer::kCountUpdatedEvent, kPurchaseCompletedEvent, kPurchaseCancelledEvent, "BASESTAGE_SETBTNENABLED",
          "BASESTAGE_SET_BTN_STATES", kShootCoinsEvent, kShootGemsEvent, kShootBlackDiamondsEvent}) {
        centre->removeObserver(this, name);
    }
}

// ---- the picture ------------------------------------------------------------------------------------------

void VipSlidingPromoLayer::loadPromoImage(const std::string& url) {
    // Kept because the reply handler needs the link again when it hands the download on for
    // decoding.
    promoImageUrl = url;
    TaskManager::getTaskManager()->loadPromoImageFromUrl(url, kImageKey, this,
                                                         callfuncO_selector(VipSlidingPromoLayer::onLoadPromoImage));
}

void VipSlidingPromoLayer::onLoadPromoImage(Ref* parameters) {
    if (imageLoaded) return;
    // The link asked for, else the record's own.
    const std::string& url = promoImageUrl.empty() && promoData ? promoData->imageUrl : promoImageUrl;
    PromoPopupLayer::spriteFromDownload(this, parameters, url, kReadyEvent,
                                        [this](Sprite* loaded) { onPictureDecoded(loaded); });
}

void VipSlidingPromoLayer::onPictureDecoded(Sprite* loaded) {
    // Asked again here because decoding ends in a later frame: two replies can both pass the check
    // in onLoadPromoImage, and only the first picture to arrive builds the tab.
    if (imageLoaded) return;
    if (!loaded || !buildWithPicture(loaded)) {
        // Never ready; a tab the manager already put on screen leaves it.
        SmartLogger::log("VipSlidingPromoLayer::onLoadPromoImage - no picture, the tab goes");
        if (getParent()) removeFromParentAndCleanup(true);
        return;
    }
    // Has to be set before the call below, since onButtonStateChangedByStageEvents returns at once
    // while it is false.
    imageLoaded = true;
    // The stage-event rule with the state on: it applies only while no popup is open.
    if (g_nNumOfOpenPopups <= 0) onButtonStateChangedByStageEvents(true);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::onPurchaseSuccessful),
                        kPurchaseCompletedEvent);
    centre->addObserver(this, notification_selector(VipSlidingPromoLayer::onPurchaseCancelled),
                        kPurchaseCancelledEvent);
    // Posted last, when the nodes, the button state and the purchase observers are all in place,
    // so a listener can put the tab on screen straight away.
    centre->postNotification(kReadyEvent);
}

// Builds the nodes in an order that matters: the picture first, because the particles, the offer's
// content, the boost patch and the timer are all placed on or by it. All nodes sit at their closed
// places and the layer itself moves when the tab slides.
bool VipSlidingPromoLayer::buildWithPicture(Sprite* loaded) {
    const Size window = Director::getInstance()->getWinSize();
    const float scale = Director::getInstance()->getContentScaleFactor();
    picture = loaded;
    picture->setScale(scale);
    const float w = picture->getContentSize().width * scale;
    const float h = picture->getContentSize().height * scale;
    // Written as a negated test so that NaN is refused along with zero and negative sizes. The
    // member is cleared so that nothing later, the destructor included, takes the refused sprite
    // for the tab's picture.
    if (!(w > 0.f) || !(h > 0.f)) {
        picture = nullptr;
        return false;
    }
    // Puts the picture's left edge kStripWidth inside the window and its top at 1/1.2 of the
    // height. With a window of 1000 by 600 and w = 400 the centre is at x = 1150, so the picture
    // spans 950 to 1350 and 50 points show; its top is at 500.
    const Vec2 centre(window.width - kStripWidth + w / 2.f, window.height / 1.2f - h / 2.f);
    picture->setPosition(centre);
    addChild(picture, kPictureZOrder);

    foldedPosition = getPosition();
    // Sliding by w less the strip brings the right edge of the picture to the window's edge. With
    // w = 400 and a folded x of 0 the layer moves to -350, and the picture then spans 600 to 1000.
    unfoldedPosition = Vec2(foldedPosition.x - w + kStripWidth, foldedPosition.y);

    foldButton = MenuItem::create(this, menu_selector(VipSlidingPromoLayer::foldSlider));
    // With no size it catches no touches while the tab is closed; onToggleActive gives it its area
    // on opening and takes it away on closing.
    foldButton->setContentSize(Size(0.f, 0.f));
    foldButton->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    foldButton->setTag(kFoldButtonTag);

    const float left = centre.x - w / 2.f;
    const float top = centre.y + h / 2.f;
    toggleButton = MenuItem::create(this, menu_selector(VipSlidingPromoLayer::onToggleActive));
    toggleButton->setContentSize(Size(kStripWidth, kToggleHeight));
    // Covers the top left part of the picture: the width of the strip, and kToggleHeight down from
    // the top.
    toggleButton->setPosition(Vec2(left + kStripWidth / 2.f, top - kToggleHeight / 2.f));
    toggleButton->setTag(kToggleButtonTag);
    addAnimationToSliderToNode(toggleButton);

    buyButton = MenuItem::create(this, menu_selector(VipSlidingPromoLayer::onBuy));
    buyButton->setContentSize(Size(w, h));
    // The area is as wide as the picture but shifted right, so its left end stays clear of the
    // strip. With the picture at 950 to 1350 it spans 1025 to 1425, while the toggle area ends at
    // 1000.
    buyButton->setPosition(Vec2(centre.x + kBuyOffset, centre.y));
    buyButton->setTag(kBuyButtonTag);

    Menu* menu = Menu::create(toggleButton, buyButton, foldButton, nullptr);
    menu->setTouchPriority(kMenuTouchPriority);
    menu->setPosition(Vec2(0.f, 0.f));
    addChild(menu, kMenuZOrder);
    // The count is read directly here because onModalLayerCountChanged hears only of later
    // changes; a layer already open would otherwise go unnoticed.
    setAreasEnabled(g_visibleModalLayers < 1);

    offerContent = PackOfferElements::addOfferContent(promoData, picture, this, PackOfferLayout::vipSliding());
    // The kind of offer is known only after addOfferContent, so a boost that came before the
    // picture waits until this point.
    if (hasPendingBoost && offerContent.kind == PackOfferContent::Kind::AllInOne) {
        addBoostPatchAllInOne(pendingBoostParameters);
    }
    addTimer();
    return true;
}

void VipSlidingPromoLayer::addAnimationToSliderToNode(Node* node) {
    if (!node || !promoData || !promoData->animateSlider || !picture) return;
    particles = Tools::emitterForName("VipSlidingPromoPaticles");
    if (!particles) return;
    // Takes its x from the node and its y from the picture's centre, so the effect runs along the
    // strip rather than around the middle of the toggle area.
    particles->setPosition(Vec2(node->getPositionX(), picture->getPositionY()));
    addChild(particles, 102);
}

// Works before and after the picture's arrival. Before it, only the latest parameters are kept,
// and buildWithPicture calls back here once the picture is set.
void VipSlidingPromoLayer::addBoostPatchAllInOne(Dictionary* parameters) {
    if (!parameters) return;
    if (!picture) {
        // Retained before the old ones are released, so being given the same dictionary twice is
        // harmless.
        parameters->retain();
        QX_SAFE_RELEASE(pendingBoostParameters);
        pendingBoostParameters = parameters;
        hasPendingBoost = true;
        return;
    }
    if (boostPatch) boostPatch->removeFromParentAndCleanup(true);
    boostPatch = PackOfferElements::addBoostPatch(picture, parameters, PackOfferLayout::vipSliding());
}

// ---- countdown ------------------------------------------------------------------------------------------

void VipSlidingPromoLayer::addTimer() {
    // When the countdown does not start, no tick is scheduled, and the tab never ends by time.
    if (!countdown.start(promoData, picture, PackOfferLayout::vipSliding())) return;
    timerLabel = countdown.getLabel();
    secondsLeft = countdown.getSecondsLeft();
    const Size size = picture->getContentSize();
    if (Sprite* background = Sprite::create(Tools::imageNameForName(kTabTimerBackground))) {
        // The places are fractions of the unscaled content size because the nodes are children of
        // the picture and take on its scale. For a content width of 400 the background stands at x
        // = 12.8.
        background->setPosition(Vec2(0.032f * size.width, 0.76f * size.height));
        picture->addChild(background, 90);
    }
    tabTimerLabel = LabelBMFont::create("00:00:00", Tools::fontNameForName(kTabTimerFont));
    if (tabTimerLabel) {
        tabTimerLabel->setRotation(90.f);
        tabTimerLabel->setPosition(Vec2(0.0347f * size.width, 0.675f * size.height));
        picture->addChild(tabTimerLabel, 100);
    } else {
        SmartLogger::log("VipSlidingPromoLayer::addTimer - no font %s", kTabTimerFont);
    }
    // The label is turned by 90 degrees, so the length of its text runs along the picture's
    // height; that is why the limit comes from the height. A content height of 500 allows 100.
    tabTimerMaxWidth = 0.2f * size.height;
    // Shows the real time at once; the first tick comes only a second later.
    refreshTimerText();
    schedule(schedule_selector(VipSlidingPromoLayer::timerTick), 1.f);
}

void VipSlidingPromoLayer::refreshTimerText() {
    countdown.refreshTimerText();
    secondsLeft = countdown.getSecondsLeft();
    if (!tabTimerLabel) return;
    tabTimerLabel->setString(PackOfferCountdown::textOf(secondsLeft));
    // Worked out anew for each text, since the width of the text changes with its digits.
    tabTimerLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(tabTimerMaxWidth, tabTimerLabel, false));
}

void VipSlidingPromoLayer::timerTick(float) {
    updateTimer();
}

// Advances the countdown by one tick. Running redraws the strip's label, Ended takes the tab away,
// and with any other result the last text and the schedule stay as they are.
void VipSlidingPromoLayer::updateTimer() {
    const PackOfferCountdown::Tick tick = countdown.tick();
    secondsLeft = countdown.getSecondsLeft();
    if (tick == PackOfferCountdown::Tick::Running) {
        if (tabTimerLabel) {
            tabTimerLabel->setString(PackOfferCountdown::textOf(secondsLeft));
            tabTimerLabel->setScale(Tools::getLabelScaleByContainerMaxWidth(tabTimerMaxWidth, tabTimerLabel, false));
        }
        return;
    }
    if (tick != PackOfferCountdown::Tick::Ended) return;
    unschedule(schedule_selector(VipSlidingPromoLayer::timerTick));
    SmartLogger::log("VipSlidingPromoLayer::updateTimer - the offer has ended");
    // The director's scheduler keeps the request after the tab is gone.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    char key[64];
    // The tab's address makes the key its own, so the requests of two tabs ending close together
    // do not share one. The 24 characters of text and a 64-bit address fit easily in the buffer.
    std::snprintf(key, sizeof key, "vip_sliding_promo_ended_%p", static_cast<void*>(this));
    // No repeats and a delay of 1 s: it runs once. The lambda captures nothing, so it does not
    // touch the tab, which may be deleted by then.
    scheduler->schedule([](float) { askPlacement("entered_machine"); }, scheduler, 0.f, 0, 1.f, false, key);
    // Has to stay the last step, because leaving the parent may release the last reference to this
    // layer.
    removeFromParentAndCleanup(true);
}

// ---- currency flights -----------------------------------------------------------------------------------

void VipSlidingPromoLayer::shootAtBalance(OfferCurrency currency) {
    // Only the tab whose purchase was just credited flies it.
    if (!ownPurchaseCompleted) return;
    Node* parent = getParent();
    if (!parent) return;
    if (currency == OfferCurrency::Coins) {
        if (g_nPageState == 5 || g_nPageState == 6) {
            const bool match = g_nPageState == 5;
            VideoPokerScreen* poker = match ? nullptr : PromotionsScreenHooks::get().videoPoker();
            const bool exists = match ? MatchAnyMachine::Instance() != nullptr : poker != nullptr;
            // Each side tests exists first, so a missing machine or screen is never asked whether
            // it is leaving.
            const bool leaving =
                match ? exists && MatchAnyMachine::Instance()->isLeaving() : exists && poker->isLeaving();
            const char* name = match ? "MatchAnyMachine" : "VideoPokerLayer";
            if (!exists) {
                SmartLogger::log(
                    "VipSlidingPromoLayer::shootCoinsAtBalance - No instance of %s exists! cannot shoot coins", name);
                return;
            }
            if (leaving) {
                SmartLogger::log("VipSlidingPromoLayer::shootCoinsAtBalance - %s is exiting before shooting coins",
                                 name);
                return;
            }
        }
        SmartLogger::log("VIP promo slider is shooting coins after a successfull purchase");
    } else if (currency == OfferCurrency::Gems) {
        SmartLogger::log("VIP promo slider is shooting gems after a successfull purchase");
    }
    Vec2 target;
    // The last condition for every currency: without a target on the showing page nothing flies.
    if (!PackOfferElements::balanceTargetOfPage(g_nPageState, currency, target)) return;
    // Measured in the parent, which also receives the flight, so the tab's own sliding does not
    // shift it. A parent 1000 wide gives a start at x = 1050, just out of sight.
    const Size size = parent->getContentSize();
    PackOfferElements::shootAtBalance(currency, Vec2(1.05f * size.width, 0.75f * size.height), target, parent,
                                      getZOrder());
}

void VipSlidingPromoLayer::shootCoinsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::Coins);
}

void VipSlidingPromoLayer::shootGemsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::Gems);
}

void VipSlidingPromoLayer::shootBlackDiamondsAtBalance(Ref*) {
    shootAtBalance(OfferCurrency::BlackDiamonds);
}

// ---- sliding --------------------------------------------------------------------------------------------

void VipSlidingPromoLayer::onToggleActive(Ref*) {
    // Ends a slide still under way, so that two moves never pull at the layer together; the new
    // one starts from wherever it stopped.
    stopAllActions();
    const Vec2 target = isUnfolded ? foldedPosition : unfoldedPosition;
    NotificationCenter* centre = NotificationCenter::getInstance();
    if (isUnfolded) {
        SmartLogger::log("user closed vip sliding promo");
        if (foldButton) foldButton->setContentSize(Size(0.f, 0.f));
        centre->postNotification(kClosedEvent, this);
        askPlacement("closed_slider");
    } else {
        SmartLogger::log("user opened vip sliding promo");
        const Size window = Director::getInstance()->getWinSize();
        // The item moves with the layer, so it is made wider than the window. With a width of 1000
        // it spans -1500 to 2500 in the layer, and after a slide of -350 it still covers the whole
        // window.
        if (foldButton) foldButton->setContentSize(Size(4.f * window.width, window.height));
        centre->postNotification(kOpenedEvent, this);
        reportOpened();
    }
    // Changed after the event is posted, so a listener that calls isOpen() during the post still
    // reads the state before the slide.
    isUnfolded = !isUnfolded;
    // The time follows the distance left, which keeps the average speed the same. A full slide of
    // 350 points takes about 0.54 s; one turned back after 100 points takes about 0.15 s.
    const float seconds = std::floor(std::fabs(target.x - getPositionX())) / kSlideSpeed;
    runAction(EaseInOut::create(MoveTo::create(seconds, target), 2.f));
}

void VipSlidingPromoLayer::foldSlider(Ref*) {
    // Needed because onToggleActive goes both ways: without it, folding a closed tab would open
    // it.
    if (!isUnfolded) return;
    SmartLogger::log("VipSlidingPromoLayer::foldSlider!");
    onToggleActive();
}

// Both bets stay 0 when the page is none of the three or its screen has no instance, and the event
// is sent all the same. Video poker has a single sum, which serves as bet and totalBet.
void VipSlidingPromoLayer::reportOpened() {
    double bet = 0.0;
    double totalBet = 0.0;
    if (g_nPageState == 6) {
        if (VideoPokerScreen* poker = PromotionsScreenHooks::get().videoPoker()) bet = totalBet = poker->getBetSum();
    } else if (g_nPageState == 5) {
        if (MatchAnyMachine* machine = MatchAnyMachine::Instance()) {
            bet = machine->getBet();
            totalBet = machine->getTotalBet();
        }
    } else if (g_nPageState == 3) {
        if (BaseStage* stage = BaseStage::Instance()) {
            bet = stage->getBet();
            totalBet = stage->getTotalBet();
        }
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::createWithFormat("%.1f", bet), "bet");
    parameters->setObject(String::createWithFormat("%.1f", totalBet), "totalBet");
    AnalyticX::reportQXEvent("VIP_SLIDER_OPENED", parameters);
}

// ---- button state ---------------------------------------------------------------------------------------

void VipSlidingPromoLayer::setAreasEnabled(bool enabled) {
    if (toggleButton) toggleButton->setEnabled(enabled);
    if (buyButton) buyButton->setEnabled(enabled);
}

void VipSlidingPromoLayer::onModalLayerCountChanged(Ref* object) {
    auto* info = dynamic_cast<Dictionary*>(object);
    auto* count = info ? dynamic_cast<Integer*>(info->objectForKey(ModalLayer::kOpenCountKey)) : nullptr;
    // An event without a count changes nothing; the areas keep their last state.
    if (!count) {
        SmartLogger::log("VipSlidingPromoLayer::onModalLayerCountChanged - no count");
        return;
    }
    setAreasEnabled(count->getValue() <= 0);
}

void VipSlidingPromoLayer::onSetBtnStates(Ref* object) {
    bool state = false;
    if (!boolOf(object, "state", state)) {
        SmartLogger::log("VipSlidingPromoLayer::onSetBtnStates - no state");
        return;
    }
    // Only enabling is held back by open popups; an event that disables always goes through.
    if (state && g_nNumOfOpenPopups > 0) return;
    onButtonStateChangedByStageEvents(state);
}

// Before the picture there is nothing to switch, and the event is dropped; onPictureDecoded
// applies the starting state itself.
void VipSlidingPromoLayer::onButtonStateChangedByStageEvents(bool state) {
    if (!imageLoaded) return;
    setAreasEnabled(state);
    if (picture) picture->setColor(state ? kEnabledTint : kDisabledTint);
    // A disabled tab does not stay open over the machine. Enabling it again does not reopen it.
    if (!state && isUnfolded) {
        SmartLogger::log("VipSlidingPromoLayer::foldSlider!");
        onToggleActive();
    }
}

// ---- buying ---------------------------------------------------------------------------------------------

void VipSlidingPromoLayer::onBuy(Ref*) {
    if (buyLocked) return;
    // Locked before anything else, so a second press finds it set. The timer frees it after
    // kBuyLockSeconds even when no result has come.
    buyLocked = true;
    scheduleOnce(schedule_selector(VipSlidingPromoLayer::enableTouch), kBuyLockSeconds);
    SmartLogger::log("vip sliding promo buy pressed");
    if (!promoData) return;
    PromoPopupLayer::reportPromoActionText(promoData->promoId, promoData->placement);
    purchaseItemFromPromo(promoData);
}

void VipSlidingPromoLayer::enableTouch(float) {
    buyLocked = false;
}

void VipSlidingPromoLayer::purchaseItemFromPromo(VipSlidingPromoData* record) {
    if (!record) return;
    const SinglePackPromoPurchaseTools::Amounts start = SinglePackPromoPurchaseTools::purchaseAmountsOf(record);
    SmartLogger::log(
        "VipSlidingPromoLayer::purchaseItemFromPromo - received promo data. purchase info:\ncoins: %" PRId64
        ", gems: %d, black diamonds: %" PRId64,
        start.coins, start.gems, start.blackDiamonds);
    Tools::logEvent(String::createWithFormat("vip sliding promo offer-BuyPressed, with promo: %s consumableId: %s "
                                             "user balance: %.2f",
                                             record->promoId.c_str(), record->productId.c_str(), g_rMyBalance)
                        ->getString());
    SmartLogger::log("VIP SLIDING PROMO PURCHASE Sending buying info : Amount of coins: %" PRId64
                     ", Amount of gems: %d, Amount of black diamonds: %" PRId64,
                     start.coins, start.gems, start.blackDiamonds);
    // The result settles the record kept here (PromotionsManager::resultOfPurchaseOperation) and lets it go.
    AppServices::get().setPendingVipSlidingPromo(record);
    if (!SinglePackPromoPurchaseTools::startOfferPurchase(record, kSaleType)) {
        AppServices::get().setPendingVipSlidingPromo(nullptr);
        return;
    }
    // Set only when the purchase has really started, so a refused one cannot claim somebody else's
    // completion.
    awaitingPurchase = true;
}

void VipSlidingPromoLayer::onPurchaseSuccessful(Ref*) {
    // Any purchase announces itself the same way: only this tab's, while it is on screen, counts here.
    const bool own = awaitingPurchase && isRunning();
    awaitingPurchase = false;
    // Written at every completion, also when it is not this tab's: a purchase made elsewhere sets
    // it to false and ends this tab's right to fly currency.
    ownPurchaseCompleted = own;
    if (!own) return;
    SmartLogger::log("VipSlidingPromoLayer::onPurchaseSuccessful");
    // A tab already closed has nothing to slide and skips the "purchase_success" request too, but
    // ownPurchaseCompleted stays set, so its currency still flies.
    if (!isUnfolded) return;
    SmartLogger::log("VipSlidingPromoLayer::foldSlider!");
    // Closing asks for "closed_slider" first; the request for "purchase_success" follows it.
    onToggleActive();
    askPlacement("purchase_success");
}

void VipSlidingPromoLayer::onPurchaseCancelled(Ref*) {
    SmartLogger::log("VipSlidingPromoLayer::onPurchaseCancelled");
    // Frees the buy area without waiting for the timer. ownPurchaseCompleted is left alone, so a
    // cancelled purchase does not undo an earlier completed one.
    buyLocked = false;
    awaitingPurchase = false;
}
