/*
 * Opens the coin or gem store over the bomb layer and restores the layer when the store closes or
 * fails. The layer's touches are off while a store is open, and a shadow in m_pStoreShadow lies
 * beneath it. When the player switches between the two stores, the shadow is kept and only the
 * store node is replaced.
 */
#include <string>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/String.h"
#include "side_experiences/BombExperienceLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kShadowZOrder = 3;
constexpr int kStoreZOrder = 4;

void reportStoreEvent(const char* name) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create("bomb experience"), "location");
    AnalyticX::reportQXEvent(name, "parameters", parameters);
}

}  // namespace

void BombExperienceLayer::openCoinStore(bool gems) {
    setTouchEnabled(false);
    if (!m_pStoreShadow || !m_pStoreShadow->getParent()) {
        Node* shadow = Tools::initOpaqueBGEffect(this, 0.6f, 180.f, true);
        if (shadow) {
            // The extra reference keeps the node alive between leaving its first parent and
            // joining this layer at the wanted z-order.
            shadow->retain();
            shadow->removeFromParentAndCleanup(false);
            addChild(shadow, kShadowZOrder);
            shadow->release();
        }
        m_pStoreShadow = shadow;
    }
    reportStoreEvent(gems ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN");
    removeChildByTag(kStoreTag, true);
    CoinStoreOpener* store = StoreHooks::get().createCoinStore("bomb experience layer on, " + g_sCurrentTheme);
    if (!store) {
        onFailedToOpenStore();
        return;
    }
    addChild(store->openerNode(), kStoreZOrder, kStoreTag);
    // The second callback leads to the other store: from gems to coins, and from coins to gems.
    store->open(gems, this, callfuncO_selector(BombExperienceLayer::onStoreClosed),
                gems ? callfuncO_selector(BombExperienceLayer::onOpenStore)
                     : callfuncO_selector(BombExperienceLayer::onOpenGemStore),
                callfuncO_selector(BombExperienceLayer::onFailedToOpenStore));
}

void BombExperienceLayer::onStoreClosed(Ref* switching) {
    removeStore(StoreHooks::isSwitching(switching));
}

void BombExperienceLayer::onOpenStore(Ref*) {
    openCoinStore(false);
}

void BombExperienceLayer::onOpenGemStore(Ref*) {
    openCoinStore(true);
}

// With keepOverlay the shadow stays for the next openCoinStore, which reuses it while it has a
// parent. Touches come back on here either way, and that next call turns them off again.
void BombExperienceLayer::removeStore(bool keepOverlay) {
    if (!keepOverlay && m_pStoreShadow) {
        m_pStoreShadow->removeFromParentAndCleanup(true);
        m_pStoreShadow = nullptr;
    }
    setTouchEnabled(true);
    removeChildByTag(kStoreTag, true);
    SmartLogger::log("BombExperienceLayer::removeStore - bomb experience removed coin store");
}

void BombExperienceLayer::onFailedToOpenStore(Ref*) {
    reportStoreEvent("COIN_STORE_FAILED_TO_OPEN");
    if (m_pStoreShadow) {
        m_pStoreShadow->removeFromParentAndCleanup(true);
        m_pStoreShadow = nullptr;
    }
    setTouchEnabled(true);
    removeChildByTag(kStoreTag, true);
    SmartLogger::log("BombExperienceLayer::onFailedToOpenStore - bomb experience removed coin store");
}
