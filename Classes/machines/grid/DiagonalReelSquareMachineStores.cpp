/*
 * Puts the out-of-coins popup and the stores over the diagonal machine and takes the stores away
 * again. simulateSpin enters here when a bet is not covered: coins lead to the popup, gems and
 * black diamonds straight to their store. Both stores use the tag kStoreTag, but each has a
 * shading layer of its own. Opening a store switches touch off, and the closing and failure paths
 * switch it back on, so a new way out must do the same.
 */
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineStores.h"
#include "nodes/Node.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

void DiagonalReelSquareMachine::onNoMoreCoins() {
    StoreHooks::get().showNoMoneyOnScreen(this, m_pNoMoneyLayer, kOutOfCoinsZOrder,
                                          callfunc_selector(DiagonalReelSquareMachine::onNoMoreCoinsLayerClosed),
                                          callfunc_selector(DiagonalReelSquareMachine::onNoMoneyOpenStore));
    // The tag is set only if a popup layer exists after the call above.
    if (m_pNoMoneyLayer) m_pNoMoneyLayer->setTag(kOutOfCoinsTag);
    GridMachineStores::reportLowCoinBalance();
    // onAutoSpin is a toggle, so the m_bAutoSpin test matters: switching a run on here would call
    // simulateSpin and come straight back for lack of coins.
    if (m_bAutoSpin && getChildByTag(kAutoSpinStopMenuTag)) onAutoSpin(nullptr);
}

// Serves both the coin and the gem store. The switch callback leads to the other one: the gem
// store gets onOpenStore, the coin store onOpenGemStore.
void DiagonalReelSquareMachine::openCoinStore(bool gems) {
    disableTouch();
    GridMachineStores::showShading(this, m_pCoinStoreShadingLayer, kStoreShadingZOrder);
    GridMachineStores::reportStoreOpen(gems);
    GridMachineStores::openStore(this, kStoreZOrder, kStoreTag, GridMachineStores::machineSource(), gems,
                                 callfuncO_selector(DiagonalReelSquareMachine::onStoreClosed),
                                 gems ? callfuncO_selector(DiagonalReelSquareMachine::onOpenStore)
                                      : callfuncO_selector(DiagonalReelSquareMachine::onOpenGemStore),
                                 callfuncO_selector(DiagonalReelSquareMachine::onFailedToOpenStore));
}

// With keepShading the dark layer stays up, but the store goes and touch returns either way.
void DiagonalReelSquareMachine::removeStore(bool keepShading) {
    if (!keepShading) GridMachineStores::dropShading(m_pCoinStoreShadingLayer);
    GridMachineStores::removeByTag(this, kStoreTag);
    SmartLogger::log("Diagonal Reel machine removed coin store");
    enableTouch();
}

void DiagonalReelSquareMachine::onFailedToOpenStore(Ref*) {
    GridMachineStores::reportStoreFailed(nullptr);
    removeStore(false);
}

void DiagonalReelSquareMachine::dispBlackDiamondStore() {
    disableTouch();
    // The shading may be null, so its position is set only when there is one.
    if (Node* shading = GridMachineStores::showShading(this, m_pBlackDiamondStoreShadingLayer, kStoreShadingZOrder)) {
        shading->setPositionX(0.f);
    }
    Tools::logEvent("opened black diamond store from Diagonal Reel Square machine");
    GridMachineStores::openBlackDiamondStore(
        this, kStoreZOrder, kStoreTag, callfunc_selector(DiagonalReelSquareMachine::removeBlackDiamondStore),
        callfunc_selector(DiagonalReelSquareMachine::onFailedToOpenBlackDiamondStore));
}

void DiagonalReelSquareMachine::removeBlackDiamondStore() {
    SmartLogger::log("Diagonal Reel Square removed black diamond store");
    closeBlackDiamondStore();
}

void DiagonalReelSquareMachine::onFailedToOpenBlackDiamondStore() {
    Tools::logEvent("Failed to open black diamond store");
    GridMachineStores::reportStoreFailed("black_diamond");
    closeBlackDiamondStore();
}

// Shared by the normal close and the failed opening, so both drop the shading and give touch back.
void DiagonalReelSquareMachine::closeBlackDiamondStore() {
    GridMachineStores::dropShading(m_pBlackDiamondStoreShadingLayer);
    GridMachineStores::removeByTag(this, kStoreTag);
    enableTouch();
}

void DiagonalReelSquareMachine::onOpenStore(Ref*) {
    // The popup is taken down first, so that it does not stay on screen with the store.
    StoreHooks::removeFromScreen(m_pNoMoneyLayer);
    openCoinStore(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

// The sender is unused, which lets simulateSpin call this with nullptr when gems run short.
void DiagonalReelSquareMachine::onOpenGemStore(Ref*) {
    StoreHooks::removeFromScreen(m_pNoMoneyLayer);
    openCoinStore(true);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

void DiagonalReelSquareMachine::onOpenBlackDiamondStore(Ref*) {
    dispBlackDiamondStore();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}
