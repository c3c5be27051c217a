// The video-poker table's stores and the promotions over it. The buy buttons open the coin, gem and
// black-diamond stores over the table; the coin and gem stores come through one opener (CoinStoreLayer) under
// one darkening layer, which stays while the player moves from one to the other. The out-of-coins popup's buy
// answer opens the coin store although the deal locked the touches. Ready offers are shown as children of the
// table at z-order 99. Under the level label the special timed events meant for machines take turns.

#include "base/NotificationCenter.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "nodes/Node.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Without a shared sound helper the click is skipped, so the button handlers need no check of
// their own.
void playButtonClick() {
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playButtonClickSound();
}

// The observers get a Dictionary whose "state" entry holds the Bool. dispCoinStoreLayer posts
// false, and removeStore and onFailedToOpenStore post the matching true, so a new way out of the
// store has to post it as well.
void postButtonStates(bool state) {
    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(state), "state");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", info);
}

// The darkening layer under a store: made only when the slot holds none on a parent.
void showShadow(Node* layer, RefPtr<Node>& slot, int z) {
    // A shadow still on a parent is used again, which is how the one left by a switch between
    // coins and gems serves the second store. A node that has lost its parent is stale and gives
    // way to a new layer.
    if (slot && slot->getParent()) return;
    Node* shadow = Tools::initOpaqueBGEffect(layer, 0.6f, 180.f, true);
    // Stored even when null, so that a stale node does not stay in the slot.
    slot = shadow;
    if (!shadow) {
        SmartLogger::log("VideoPokerLayer - no darkening layer under the store");
        return;
    }
    // The z-order can be changed only on the shadow's own parent, so this is done just when that
    // parent is the given layer.
    if (shadow->getParent() == layer) layer->reorderChild(shadow, z);
    shadow->setPositionX(0.f);
}

// Takes the node out of its slot and off its parent; it stays alive through a removal started by its own callback.
void dropNode(RefPtr<Node>& slot) {
    RefPtr<Node> node = slot;
    // The slot is emptied before the removal, so code that runs during the removal already finds
    // it empty.
    slot = nullptr;
    if (node) node->removeFromParentAndCleanup(true);
}

}  // namespace

// Locked touches refuse the tap, except for the one call that onOpenStore lets through with the
// flag.
void VideoPokerLayer::onBuyMoreCoins(Ref*) {
    if (!touchesEnabled && !storeRequestedByNoCoinsPopup) return;
    // The flag is used up by this call, even when dispCoinStoreLayer then returns because a store
    // is open; a later tap under locked touches is refused again.
    storeRequestedByNoCoinsPopup = false;
    dispCoinStoreLayer(false);
    playButtonClick();
}

// Handed to openGemsStore as its way to the coins, as onBuyGems is handed to openCoinsStore as its
// way to the gems.
void VideoPokerLayer::onBuy(Ref* sender) {
    onBuyMoreCoins(sender);
}

// On the way from the coin store removeStore has to come first: with the touches still locked this
// returns at once, and with isCoinStoreOpen still set dispCoinStoreLayer would.
void VideoPokerLayer::onBuyGems(Ref*) {
    if (!touchesEnabled) return;
    dispCoinStoreLayer(true);
    playButtonClick();
}

void VideoPokerLayer::onBuyBlackDiamonds(Ref*) {
    if (!touchesEnabled) return;
    dispBlackDiamondStore();
    playButtonClick();
}

// Coins and gems share isCoinStoreOpen, the shadow and the coinStore slot, so the two are never
// opened side by side. Once the flag is set, each way out must go through removeStore or
// onFailedToOpenStore, which clear it and undo the locks taken here.
void VideoPokerLayer::dispCoinStoreLayer(bool gems) {
    if (isCoinStoreOpen) return;
    isCoinStoreOpen = true;
    disableTouches();
    postButtonStates(false);
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect("general_buttonclick.mp3", kThemeTag);
    // Emptied before the opener is made, so that when none can be made the failure handler reports
    // the default source and not that of an earlier store.
    coinStore = nullptr;
    showShadow(this, coinStoreShadow, kStoreShadowZOrder);
    g_nPageState = kPageState;

    const char* event = gems ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN";
    Tools::logEvent(AppSettings::getIsVIPUnlocked() ? "opened vip coin store from video_poker"
                                                    : "opened coin store from video poker");
    AnalyticX::reportQXEvent(event, "parameters", AnalyticX::locationParameters("video_poker"));

    // A second reference beside coinStore: a failure during the open call empties that slot and
    // takes the node off the table while the opener's own method is still running.
    RefPtr<CoinStoreLayer> opener = CoinStoreLayer::create();
    if (!opener) {
        SmartLogger::log("VideoPokerLayer::dispCoinStoreLayer - no store opener");
        onFailedToOpenStore(nullptr);
        return;
    }
    opener->setOpenedFromSource(kCoinStoreSource);
    // Stored and attached before the open call, because a failure callback that runs at once reads
    // the source from coinStore and removes the node through it.
    coinStore = opener.get();
    addChild(opener.get(), kStoreZOrder);
    // The opener may fail at once (no catalogue, offline): the failure callback then runs before this returns.
    if (gems) {
        opener->openGemsStore(this, callfuncO_selector(VideoPokerLayer::removeStore),
                              callfuncO_selector(VideoPokerLayer::onBuy),
                              callfuncO_selector(VideoPokerLayer::onFailedToOpenStore));
    } else {
        opener->openCoinsStore(this, callfuncO_selector(VideoPokerLayer::removeStore),
                               callfuncO_selector(VideoPokerLayer::onBuyGems),
                               callfuncO_selector(VideoPokerLayer::onFailedToOpenStore));
    }
}

// Closes the open store, or only its half of a switch. From coins to gems the shadow stays, the
// touches, buttons and flag are reset and the coin store goes; the following
// dispCoinStoreLayer(true) then finds the shadow still on its parent and keeps it.
void VideoPokerLayer::removeStore(Ref* switching) {
    if (!CoinStoreLayer::isSwitching(switching)) dropNode(coinStoreShadow);
    enableTouches();
    postButtonStates(true);
    dropNode(coinStore);
    SmartLogger::log("video poker closed coin store");
    isCoinStoreOpen = false;
}

// Undoes what dispCoinStoreLayer set up, also when it calls this itself without an opener;
// dropNode accepts the empty slot. The shadow goes in any case, since no second store follows.
void VideoPokerLayer::onFailedToOpenStore(Ref*) {
    std::string source = kCoinStoreSource;
    // The source has to be read before dropNode empties coinStore below.
    if (auto* opener = dynamic_cast<CoinStoreLayer*>(coinStore.get())) source = opener->getOpenedFromSource();
    // The gem store's failure is reported as the coin store's too.
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters", AnalyticX::locationParameters(source, "coins"));
    dropNode(coinStoreShadow);
    enableTouches();
    postButtonStates(true);
    dropNode(coinStore);
    SmartLogger::log("video poker closed coin store");
    isCoinStoreOpen = false;
}

// Has its own flag, shadow and slot, separate from those of the coin and gem stores; the locked
// touches are what keeps onBuyBlackDiamonds from opening it over one of them.
void VideoPokerLayer::dispBlackDiamondStore() {
    if (isBlackDiamondStoreOpen) return;
    disableTouches();
    showShadow(this, blackDiamondStoreShadow, kBlackDiamondStoreShadowZOrder);
    Tools::logEvent("opened black diamond store from video_poker");
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters", AnalyticX::locationParameters("video_poker"));
    isBlackDiamondStoreOpen = true;
    BlackDiamondStoreLayer* store = BlackDiamondStoreLayer::createWithResponder(
        this, callfunc_selector(VideoPokerLayer::removeBlackDiamondStore),
        callfunc_selector(VideoPokerLayer::onFailedToOpenBlackDiamondStore));
    // With no store there is nothing to call back, so the failure handler is called directly to
    // lift the shadow, the touch lock and the flag set above.
    if (!store) {
        SmartLogger::log("VideoPokerLayer::dispBlackDiamondStore - the store cannot be built");
        onFailedToOpenBlackDiamondStore();
        return;
    }
    store->setOpenedFromSource(kBlackDiamondStoreSource);
    blackDiamondStore = store;
    addChild(store, kStoreZOrder);
}

void VideoPokerLayer::removeBlackDiamondStore() {
    dropNode(blackDiamondStoreShadow);
    enableTouches();
    dropNode(blackDiamondStore);
    SmartLogger::log("video_poker removed black diamond store");
    isBlackDiamondStoreOpen = false;
}

// The event name is the one the coin store's failure uses; the "black_diamond" parameter tells the
// two apart.
void VideoPokerLayer::onFailedToOpenBlackDiamondStore() {
    std::string source = kBlackDiamondStoreSource;
    if (auto* store = dynamic_cast<BlackDiamondStoreLayer*>(blackDiamondStore.get())) {
        source = store->getOpenedFromSource();
    }
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters",
                             AnalyticX::locationParameters(source, "black_diamond"));
    dropNode(blackDiamondStoreShadow);
    dropNode(blackDiamondStore);
    isBlackDiamondStoreOpen = false;
    enableTouches();
    postButtonStates(true);
}

void VideoPokerLayer::followNoMoneyChance() {
    noMoneyPictures.follow(Wallet::balanceOf(0), static_cast<double>(currentBet));
}

// Closing the popup leads through onNoMoneyLayerClosed to onNoMoreCoinsLayerClosed, which unlocks
// the table. The buy answer leads through onNoMoneyOpenStore and onOpenStore to onBuyMoreCoins.
void VideoPokerLayer::onNoMoreCoins() {
    DynamicNoMoneyLayer::showOnScreen(this, noMoneyLayer, kNoMoneyLayerZOrder,
                                      callfunc_selector(VideoPokerLayer::onNoMoneyLayerClosed),
                                      callfunc_selector(VideoPokerLayer::onNoMoneyOpenStore));
}

void VideoPokerLayer::onNoMoneyLayerClosed() {
    onNoMoreCoinsLayerClosed();
}

void VideoPokerLayer::onNoMoneyOpenStore() {
    onOpenStore();
}

void VideoPokerLayer::onNoMoreCoinsLayerClosed() {
    // The popup answers once: a second close must not unlock the table under a store opened since.
    if (!noMoneyLayer && !getChildByTag(kNoMoneyLayerTag)) {
        SmartLogger::log("VideoPokerLayer::onNoMoreCoinsLayerClosed - no popup is shown");
        return;
    }
    // The popup may be reachable by its tag, through noMoneyLayer or both, so both are cleared.
    RefPtr<Node> tagged = getChildByTag(kNoMoneyLayerTag);
    if (tagged) tagged->removeFromParentAndCleanup(true);
    DynamicNoMoneyLayer::removeFromScreen(noMoneyLayer);
    enableTouches();
}

void VideoPokerLayer::onOpenStore() {
    RefPtr<Node> tagged = getChildByTag(kNoMoneyLayerTag);
    if (tagged) tagged->removeFromParentAndCleanup(true);
    DynamicNoMoneyLayer::removeFromScreen(noMoneyLayer);
    // Must be set before onBuyMoreCoins, which reads it to get past its touch check.
    storeRequestedByNoCoinsPopup = true;
    enableTouches();
    onBuyMoreCoins(nullptr);
}

void VideoPokerLayer::showReadyPromotions() {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    if (!promotions || !promotions->isAnyPromoReady()) return;
    promotions->enableDisplay();
    promotions->dequeuePromotionsUnder(this, kPromotionsZOrder);
}

void VideoPokerLayer::checkPromos() {
    showReadyPromotions();
}

// Unlike showReadyPromotions, this does not ask whether an offer is ready: the display is enabled
// and the request handed over in either case.
void VideoPokerLayer::showPromotionsAfterTransition() {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    if (!promotions) return;
    promotions->enableDisplay();
    promotions->dequeuePromotionsUnderAfterTransition(this, kPromotionsZOrder);
}

// The cast is unchecked, so nothing but a SpecialTimedEvent may be put into currentSpecialEvent.
SpecialTimedEvent* VideoPokerLayer::getCurrentSpecialEvent() const {
    return static_cast<SpecialTimedEvent*>(currentSpecialEvent.get());
}

void VideoPokerLayer::manageSpecialEvents() {
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    if (!manager->areSpecialEventsActiveWithIndicationAt(kSpecialEventsPlace)) return;
    // One badge at a time: while it is up a further call leaves the event, its elapsed time and
    // the timer as they are.
    if (specialEventHolder) return;
    SpecialTimedEvent* event = manager->getFirstEventInQueueWithIndicationAppearAt(kSpecialEventsPlace);
    if (!event) return;
    currentSpecialEvent = event;
    specialEventElapsed = 0.0;
    specialEventHolder = SpecialTimedEventManager::addMachineIndicationBadge(levelLabel, this, event);
    if (!specialEventHolder) return;
    // Started only with a badge in place; endSpecialEventUpdate stops it again.
    schedule(schedule_selector(VideoPokerLayer::onSpecialEventLabelUpdate), 1.f);
}

void VideoPokerLayer::onSpecialEventLabelUpdate(float dt) {
    SpecialTimedEvent* current = getCurrentSpecialEvent();
    if (SpecialTimedEventManager::sharedManager()->areSpecialEventsActive() && (!specialEventHolder || !current)) {
        unschedule(schedule_selector(VideoPokerLayer::onSpecialEventLabelUpdate));
        return;
    }
    // A false answer ends the turn: the badge, event, elapsed time and timer are all cleared,
    // after which manageSpecialEvents can start afresh.
    if (!SpecialTimedEventManager::tickMachineIndicationBadge(specialEventHolder, current, specialEventElapsed, dt,
                                                              kSpecialEventsPlace)) {
        endSpecialEventUpdate();
        return;
    }
    // The tick works on the local pointer, so an event it changed to is kept for the next second
    // only by storing it here.
    currentSpecialEvent = current;
}

void VideoPokerLayer::endSpecialEventUpdate() {
    if (specialEventHolder) {
        specialEventHolder->removeFromParentAndCleanup(true);
        specialEventHolder = nullptr;
    }
    currentSpecialEvent.reset();
    specialEventElapsed = 0.0;
    unschedule(schedule_selector(VideoPokerLayer::onSpecialEventLabelUpdate));
}
