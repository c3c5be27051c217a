/*
 * Opens and closes the machine's coin, gem and black diamond stores, and reacts when the coins run
 * out. The button handlers play a sound and then run the plain openers, which also serve as
 * callbacks. Opening disables touch, shows a shading and passes the store kStoreTag; the close
 * paths here end in one of two helpers that drop the shading, remove the tagged node and enable
 * touch again. Coin, gem and black diamond stores share that one tag, so removal by tag does not
 * tell them apart.
 */
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "machines/grid/GridMachineStores.h"
#include "machines/grid/MatchAnyMachine.h"
#include "nodes/Node.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Offline, or without a sound helper, nothing plays, but the callers still go on to open their
// store.
void playIfOnline(const char* sound) {
    if (!Tools::isConnectedToInternet()) return;
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playEffect(sound);
}

}  // namespace

void MatchAnyMachine::onNoMoreCoins() {
    StoreHooks::get().showNoMoneyOnScreen(this, m_pNoMoneyLayer, kOutOfCoinsZOrder,
                                          callfunc_selector(MatchAnyMachine::onNoMoreCoinsLayerClosed),
                                          callfunc_selector(MatchAnyMachine::onNoMoneyOpenStore));
    if (m_pNoMoneyLayer) m_pNoMoneyLayer->setTag(kOutOfCoinsTag);
    AnalyticX::reportEventFB("Low coin balance");
    GridMachineStores::reportLowCoinBalance();
    // The simulation comes first: with both flags set the session is ended and this method does
    // not call stopAutoSpin itself.
    if (m_bSimulationRunning) {
        onSessionSimulationEnd();
    } else if (m_bAutoSpin) {
        stopAutoSpin();
    }
}

// The opener handed to the store is that of the other kind: a gem store gets onOpenStore, a coin
// store onOpenGemStore. The failure callbacks, in contrast, match the kind being opened.
void MatchAnyMachine::openCoinStore(bool gems) {
    disableTouch();
    if (Node* shading = GridMachineStores::showShading(this, m_pCoinStoreShadingLayer, kStoreShadingZOrder)) {
        shading->setPositionX(0.f);
    }
    if (AppSettings::getIsVIPUnlocked()) Tools::logEvent("opened vip coin store from machine");
    GridMachineStores::reportStoreOpen(gems);
    Tools::logEvent("opened coin store from match any machine");
    // Every player's store carries the VIP placement from here.
    GridMachineStores::openStore(
        this, kStoreZOrder, kStoreTag, "vip_machine-" + g_sCurrentTheme, gems,
        callfuncO_selector(MatchAnyMachine::onStoreClosed),
        gems ? callfuncO_selector(MatchAnyMachine::onOpenStore) : callfuncO_selector(MatchAnyMachine::onOpenGemStore),
        gems ? callfuncO_selector(MatchAnyMachine::onFailedToOpenStoreGems)
             : callfuncO_selector(MatchAnyMachine::onFailedToOpenStore));
}

void MatchAnyMachine::removeStore(bool keepShading) {
    closeCoinStore(keepShading, "Match any machine removed coin store");
}

void MatchAnyMachine::onFailedToOpenStore(Ref*) {
    GridMachineStores::reportStoreFailed("coins");
    closeCoinStore(false, "Match any machine removed coin store");
}

void MatchAnyMachine::onFailedToOpenStoreGems(Ref*) {
    GridMachineStores::reportStoreFailed("gems");
    closeCoinStore(false, "Match any machine removed gem store");
}

// Only the shading depends on keepShading; the store is removed and touch enabled in either case.
void MatchAnyMachine::closeCoinStore(bool keepShading, const char* logLine) {
    if (!keepShading) GridMachineStores::dropShading(m_pCoinStoreShadingLayer);
    GridMachineStores::removeByTag(this, kStoreTag);
    SmartLogger::log("%s", logLine);
    enableTouch();
}

void MatchAnyMachine::dispBlackDiamondStore() {
    // A repeated request must stop here, before touch is disabled again and a second store is
    // opened under the same tag.
    if (m_bBlackDiamondStoreOpen) return;
    disableTouch();
    // The shading of this store moves by the left margin, as the store's own pictures do.
    if (Node* shading = GridMachineStores::showShading(this, m_pBlackDiamondStoreShadingLayer, kStoreShadingZOrder)) {
        shading->setPositionX(shading->getPositionX() + Tools::getLeftMargin());
    }
    Tools::logEvent("opened black diamond store from machine");
    // Set before the open call, so a failure reported during that call can still clear it; set
    // afterwards, it would stay true and block later openings.
    m_bBlackDiamondStoreOpen = true;
    GridMachineStores::openBlackDiamondStore(this, kStoreZOrder, kStoreTag,
                                             callfunc_selector(MatchAnyMachine::removeBlackDiamondStore),
                                             callfunc_selector(MatchAnyMachine::onFailedToOpenBlackDiamondStore));
}

void MatchAnyMachine::removeBlackDiamondStore() {
    SmartLogger::log("Match any machine removed black diamond store");
    closeBlackDiamondStore();
}

void MatchAnyMachine::onFailedToOpenBlackDiamondStore() {
    GridMachineStores::reportStoreFailed("black_diamond");
    SmartLogger::log("Match any machine removed black diamond store");
    closeBlackDiamondStore();
}

void MatchAnyMachine::closeBlackDiamondStore() {
    GridMachineStores::dropShading(m_pBlackDiamondStoreShadingLayer);
    GridMachineStores::removeByTag(this, kStoreTag);
    enableTouch();
    m_bBlackDiamondStoreOpen = false;
    setTouchEnabled(true);
}

void MatchAnyMachine::onOpenStorePressed(Ref* sender) {
    playIfOnline("Sound/AllSound/store_open_popup.mp3");
    onOpenStore(sender);
}

void MatchAnyMachine::onOpenStore(Ref*) {
    StoreHooks::removeFromScreen(m_pNoMoneyLayer);
    openCoinStore(false);
}

void MatchAnyMachine::onOpenGemStorePressed(Ref* sender) {
    playIfOnline("Sound/AllSound/store_open_popup_gems.mp3");
    onOpenGemStore(sender);
}

void MatchAnyMachine::onOpenGemStore(Ref*) {
    StoreHooks::removeFromScreen(m_pNoMoneyLayer);
    openCoinStore(true);
}

void MatchAnyMachine::onOpenBlackDiamondStore(Ref*) {
    // Plays even when the store is already open, since the check for that comes later, in
    // dispBlackDiamondStore.
    playIfOnline("Sound/AllSound/store_open_popup_bd.mp3");
    dispBlackDiamondStore();
}
