#pragma once
// The one way into the coin and gem stores. The opener is an invisible popup the screen adds as a child; the
// store it opens becomes its child in turn. Nothing on it is tapped: the player (and the host's scripted
// player) taps the store inside (SimpleCoinStoreLayer and the other StoreLayer classes).
//
// How a screen opens a store: a fresh opener (create()), its opened-from source set to the screen's
// placement name, the opener added to the screen, then openCoinsStore or openGemsStore with the screen as
// responder and three member functions of it taking one object:
// - closed: the store's closed callback (a Bool object, true when the store closes to switch to the other
//   one); the screen removes the opener with the store inside it;
// - switch: the coin store's gem tab or the gem store's coin tab (a null object); the screen opens the
//   other store the same way;
// - failed: called by the opener alone (a null object) when no store could open; the screen removes the
//   opener.
// The coin and gem stores come the frame after their pictures (and a waiting gift's) are decoded on the
// workers (engine/renderer/ScreenOpening.h), the touches held meanwhile; a second open while one waits does
// nothing. A VIP player (the VIP lounge unlocked) gets the VIP stores, opened the same way. While the device is offline
// or the catalogue the store needs has not been loaded, nothing opens: a "Not Connected" alert, the catalogue is asked
// for again and the failed callback runs.
//
// An opener nothing else would take away removes itself (logged): after a failure without a failed callback,
// and when a store opened without a responder has removed itself. Left behind, the invisible opener would
// keep every touch from the screen below.

#include <string>

#include "base/Selectors.h"
#include "data/StoreHooks.h"
#include "tools/ModalLayer.h"

class StoreLayer;

class CoinStoreLayer : public ModalLayer, public CoinStoreOpener {
public:
    static CoinStoreLayer* create();
    bool init() override;
    ~CoinStoreLayer() override;

    // The opener created last, made with create() when there is none.
    static CoinStoreLayer* Instance();

    void setOpenedFromSource(const std::string& source) { openedFromSource = source; }
    // The registered store's opened-from source while a store is registered, else this opener's own.
    std::string getOpenedFromSource() const;
    // The registered store's purchase source ("COIN_STORE" for a coin store), "" when no store is registered.
    static std::string getPurchaseSource();
    // Overwrites the registered store's purchase source (nothing when no store is registered).
    static void setPurchaseSource(const std::string& source);

    void openCoinsStore(qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO gemStore,
                        qx::SEL_CallFuncO failed);
    void openGemsStore(qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO coinStore,
                       qx::SEL_CallFuncO failed);
    // The screens below the stores open it through CoinStoreOpener (StoreHooks::createCoinStore).
    qx::Node* openerNode() override { return this; }
    void open(bool gems, qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO switchStore,
              qx::SEL_CallFuncO failed) override;

    // The store opened last through any opener, until it is destroyed or an open fails; else nullptr.
    static StoreLayer* getRegisteredStore() { return s_registeredStore; }
    // The store inside this opener, else nullptr.
    StoreLayer* getStore() const;
    // Every store calls it as it is destroyed.
    static void forgetStore(const StoreLayer* store);
    // What a store's closed callback object says: true when the store closes to switch to the other store.
    static bool isSwitching(qx::Ref* closedObject);

    void removeChild(qx::Node* child, bool cleanup = true) override;

protected:
    CoinStoreLayer() = default;

private:
    void removeUnclaimed(const char* why);
    // The store of the kind built and added (ready: the catalogue is in and the device online), or the failure's
    // alert, fetch and callback.
    void build(bool gems, bool vip, bool ready, qx::Ref* responder, qx::SEL_CallFuncO closed,
               qx::SEL_CallFuncO switchStore, qx::SEL_CallFuncO failed);

    std::string openedFromSource;
    // The store inside, opened without a responder: when it leaves, nothing takes this opener away.
    StoreLayer* unclaimedStore = nullptr;
    // From an open whose store waits for its pictures until the store is built (or dropped with the opener).
    bool openingPending = false;

    static CoinStoreLayer* s_registeredOpener;
    static StoreLayer* s_registeredStore;
};
