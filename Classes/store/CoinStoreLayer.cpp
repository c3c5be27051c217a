/*
 * Opens one of four stores, picked by gems or coins and by VIP state, as a child of an invisible
 * opener. An open checks the catalogue and the connection, has the store's pictures decoded when
 * it can succeed, and then builds; a failed check goes straight to the build step, which raises
 * the alert, asks for the catalogue and runs the failed callback. Two static pointers shared by
 * all openers name the latest opener and the latest store. They are plain pointers that keep
 * nothing alive, so the destructor and forgetStore must clear them.
 */
#include "store/CoinStoreLayer.h"

#include <new>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "net/CoinStoreService.h"
#include "renderer/ScreenOpening.h"
#include "store/GemCoinStoreLayer.h"
#include "store/GiftInStoreService.h"
#include "store/SimpleCoinStoreLayer.h"
#include "store/StoreLayer.h"
#include "store/VipCoinStoreLayer.h"
#include "store/VipGemStoreLayer.h"
#include "tools/Tools.h"

using namespace qx;

CoinStoreLayer* CoinStoreLayer::s_registeredOpener = nullptr;
StoreLayer* CoinStoreLayer::s_registeredStore = nullptr;

namespace {

constexpr const char* kNotConnectedTitle = "Not Connected";

// One of the four stores: which catalogue it needs (the VIP one or the ordinary one, which carries the gem
// packs too), what the player is told when it cannot open, and how it is built.
struct StoreKind {
    // Decides both which loaded flag open reads and which catalogue build asks for after a
    // failure.
    bool vip;
    const char* name;
    const char* notConnectedMessage;
    StoreLayer* (*create)(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO switchStore);
    // The pictures the store shows, decoded on the workers before it is built; none declared: built at once.
    std::vector<std::string> (*pictures)();
};

// This wrapper and the three below exist for their return type: a pointer to a function returning
// a derived store does not convert to the StoreLayer* function pointer held in StoreKind.
StoreLayer* createCoinStore(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO gemStore) {
    return SimpleCoinStoreLayer::createWithResponder(responder, closed, gemStore);
}

StoreLayer* createVipCoinStore(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO gemStore) {
    return VipCoinStoreLayer::createWithResponder(responder, closed, gemStore);
}

StoreLayer* createGemStore(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO coinStore) {
    return GemCoinStoreLayer::createWithResponder(responder, closed, coinStore);
}

StoreLayer* createVipGemStore(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO coinStore) {
    return VipGemStoreLayer::createWithResponder(responder, closed, coinStore);
}

// The row is gems and the column is VIP, so kindOf(true, false) reads kKinds[1][0], the gem store.
// The table is static, which keeps the returned reference valid after the call.
const StoreKind& kindOf(bool gems, bool vip) {
    static const StoreKind kKinds[2][2] = {
        {{false, "coin store", "Please connect to the internet to access the store", createCoinStore,
          &SimpleCoinStoreLayer::pictures},
         {true, "VIP coin store", "Please connect to the internet to access the VIP store", createVipCoinStore,
          &VipCoinStoreLayer::pictures}},
        {{false, "gem store", "Please connect to the internet to access the gem store", createGemStore,
          &GemCoinStoreLayer::pictures},
         {true, "VIP gem store", "Please connect to the internet to access the VIP gem store", createVipGemStore,
          &VipGemStoreLayer::pictures}},
    };
    return kKinds[gems ? 1 : 0][vip ? 1 : 0];
}

}  // namespace

CoinStoreLayer* CoinStoreLayer::create() {
    return createWith(new (std::nothrow) CoinStoreLayer());
}

bool CoinStoreLayer::init() {
    if (!ModalLayer::init()) return false;
    openedFromSource.clear();
    // Reached only once the base layer is set up, so a failed init never registers. A newer opener
    // simply takes the place of an older one.
    s_registeredOpener = this;
    return true;
}

CoinStoreLayer::~CoinStoreLayer() {
    // An older opener may be destroyed after a newer one has registered; without the comparison it
    // would wipe out the newer entry.
    if (s_registeredOpener == this) s_registeredOpener = nullptr;
}

CoinStoreLayer* CoinStoreLayer::Instance() {
    return s_registeredOpener ? s_registeredOpener : create();
}

std::string CoinStoreLayer::getOpenedFromSource() const {
    // The registered store may sit inside another opener, and its source still wins over the one
    // set here.
    return s_registeredStore ? s_registeredStore->getOpenedFromSource() : openedFromSource;
}

std::string CoinStoreLayer::getPurchaseSource() {
    return s_registeredStore ? s_registeredStore->getPurchaseSource() : std::string();
}

void CoinStoreLayer::setPurchaseSource(const std::string& source) {
    if (!s_registeredStore) {
        SmartLogger::log("CoinStoreLayer::setPurchaseSource - no store open, \"%s\" not kept", source.c_str());
        return;
    }
    s_registeredStore->setPurchaseSource(source);
}

StoreLayer* CoinStoreLayer::getStore() const {
    for (Node* child : getChildren()) {
        if (auto* store = dynamic_cast<StoreLayer*>(child)) return store;
    }
    return nullptr;
}

void CoinStoreLayer::forgetStore(const StoreLayer* store) {
    // A store destroyed late, after another has been registered, leaves the newer entry alone.
    if (s_registeredStore == store) s_registeredStore = nullptr;
}

bool CoinStoreLayer::isSwitching(Ref* closedObject) {
    return StoreHooks::isSwitching(closedObject);
}

void CoinStoreLayer::removeChild(Node* child, bool cleanup) {
    // Compared before the base call, because removing the child may free it. The pointer is
    // cleared first for the same reason, and removeUnclaimed comes last since it may free this
    // opener.
    const bool unclaimedLeaves = child && child == unclaimedStore;
    if (unclaimedLeaves) unclaimedStore = nullptr;
    ModalLayer::removeChild(child, cleanup);
    if (unclaimedLeaves) removeUnclaimed("its store closed without a responder");
}

void CoinStoreLayer::removeUnclaimed(const char* why) {
    if (!getParent()) return;
    SmartLogger::log("CoinStoreLayer - the opener removes itself: %s", why);
    // The parent may hold the last reference; this one keeps the opener alive until the removal
    // has returned.
    RefPtr<CoinStoreLayer> keep(this);
    removeFromParentAndCleanup(true);
}

void CoinStoreLayer::openCoinsStore(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO gemStore,
                                    SEL_CallFuncO failed) {
    open(false, responder, closed, gemStore, failed);
}

void CoinStoreLayer::openGemsStore(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO coinStore,
                                   SEL_CallFuncO failed) {
    open(true, responder, closed, coinStore, failed);
}

void CoinStoreLayer::open(bool gems, Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO switchStore,
                          SEL_CallFuncO failed) {
    // Read once per open and carried through the decoding, so the store that is built matches the
    // pictures that were decoded even if the VIP state changes in between.
    const bool vip = AppSettings::getIsVIPUnlocked();
    const StoreKind& kind = kindOf(gems, vip);
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    const bool loaded = kind.vip ? catalogue->isVipCoinStoreLoaded() : catalogue->isCoinStoreLoaded();
    const bool ready = loaded && Tools::isConnectedToInternet();
    // When the store cannot open, no pictures are decoded and build handles the failure at once.
    if (!ready || !kind.pictures) {
        build(gems, vip, ready, responder, closed, switchStore, failed);
        return;
    }
    // The refused call runs none of its callbacks; the opening already waiting goes on with its
    // own.
    if (openingPending) {
        SmartLogger::log("CoinStoreLayer::open - a store is opening already, no %s", kind.name);
        return;
    }
    // Built the frame after its pictures, and those of a gift waiting in it, are decoded on the workers.
    std::vector<std::string> pictures = kind.pictures();
    GiftInStoreService::addWaitingGiftPictures(pictures);
    // Set before the decoding is requested, because the callback clears it: set afterwards, it
    // would stay true if the callback had already run, and block later opens.
    openingPending = true;
    // An opener on screen that leaves it meanwhile (its screen gone) drops the store; one not on a screen yet
    // builds it all the same.
    RefPtr<CoinStoreLayer> keep(this);
    // The captured keep holds this opener for as long as the callback exists. The responder is
    // captured as a plain pointer, so it must still be alive when the callback runs.
    openScreenWhenDecoded(isRunning() ? this : nullptr, pictures,
                          [this, keep, gems, vip, responder, closed, switchStore, failed] {
                              openingPending = false;
                              // Passes true for ready, so the catalogue and connection checks made
                              // in open are not repeated after the wait.
                              build(gems, vip, true, responder, closed, switchStore, failed);
                          });
}

void CoinStoreLayer::build(bool gems, bool vip, bool ready, Ref* responder, SEL_CallFuncO closed,
                           SEL_CallFuncO switchStore, SEL_CallFuncO failed) {
    const StoreKind& kind = kindOf(gems, vip);
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    // Null either because the opening was not ready or because the store could not be created.
    // Both end in the failure branch below, but only the first shows the alert and asks for the
    // catalogue.
    StoreLayer* store = ready ? kind.create(responder, closed, switchStore) : nullptr;
    if (ready && !store) SmartLogger::log("CoinStoreLayer::open - the %s cannot be built", kind.name);
    if (!ready) {
        Tools::dispAlertViewMessage(kind.notConnectedMessage, kNotConnectedTitle, "");
        // The next attempt can succeed once the catalogue's reply has arrived.
        if (kind.vip) {
            catalogue->fetchVipCoinStore();
        } else {
            catalogue->fetchCoinStore();
        }
    }
    if (!store) {
        // From here getPurchaseSource answers "" and getOpenedFromSource falls back to the
        // opener's own source.
        s_registeredStore = nullptr;
        SmartLogger::log("CoinStoreLayer::open - no %s from %s", kind.name, openedFromSource.c_str());
        // Both are needed to make the call. A responder passed without a failed callback is not
        // told, and the opener removes itself instead.
        if (responder && failed) {
            // The failed callback removes (and may free) this opener.
            RefPtr<CoinStoreLayer> keep(this);
            (responder->*failed)(nullptr);
        } else {
            removeUnclaimed("no failed callback");
        }
        return;
    }
    // Registered before it is added, so code that runs while the store enters the scene already
    // finds it through getRegisteredStore.
    s_registeredStore = store;
    // Remembered only without a responder; removeChild compares against it to know that the opener
    // must leave along with its store.
    if (!responder) unclaimedStore = store;
    addChild(store);
    // An empty source is not passed on, which leaves the store with whatever source it already
    // has.
    if (!openedFromSource.empty()) store->setOpenedFromSource(openedFromSource);
    SmartLogger::log("CoinStoreLayer::open - %s from %s", kind.name, store->getOpenedFromSource().c_str());
}
