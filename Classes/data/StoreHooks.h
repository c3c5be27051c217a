#pragma once
// The stores as the folders below them see them: the coin and gem store and the black-diamond store opened
// over a screen, the out-of-coins popup, and the purchase sources the purchase report names. The stores sit in
// store/, above the stage, the machines and the request hub that open or name them; the application installs
// its hooks when it is made (installStoreHooks, app/InstallStoreHooks.cpp).
//
// Until then NullStoreHooks answers as if the stores did not exist yet: no store or popup can be built (the
// callers take their "cannot be built" path) and a purchase source is "". Game thread only.

#include <memory>
#include <string>

#include "base/HookSlot.h"
#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Node;
}  // namespace qx

// The coin and gem store opener as a screen below the stores holds it (CoinStoreLayer implements it).
class CoinStoreOpener {
public:
    virtual ~CoinStoreOpener() = default;

    // The opener's own node, which the screen adds.
    virtual qx::Node* openerNode() = 0;
    // Opens the coin store (gems: the gem store) with the screen's answers: closed, the other currency's store
    // asked for, failed to open.
    virtual void open(bool gems, qx::Ref* responder, qx::SEL_CallFuncO closed, qx::SEL_CallFuncO otherStore,
                      qx::SEL_CallFuncO failed) = 0;
};

// What a screen where the coins may run out keeps to have the out-of-coins popup's pictures decoded while the
// popup is likely (store/NoMoneyPicturesAhead.h). This one holds nothing: the stores are not there.
class NoMoneyPicturesWatch {
public:
    virtual ~NoMoneyPicturesWatch() = default;
    // The coin balance and the coins the next spin or deal bets (0: the screen bets no coins), each time either
    // changes.
    virtual void follow(double /*balance*/, double /*bet*/) {}
};

class NullStoreHooks;

class StoreHooks : public qx::HookSlot<StoreHooks, NullStoreHooks> {
public:
    // What the gem stores (plain and VIP) name as a purchase's source, and the black-diamond store's sale type.
    static constexpr const char* kGemStorePurchaseSource = "GEM_STORE";
    static constexpr const char* kBlackDiamondSaleType = "BLACK_DIAMONDS_STORE";

    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // The coin store's closing answer: true when the player goes over to the other currency's store (the
    // screen keeps its overlay for it).
    static bool isSwitching(qx::Ref* closedObject);
    // Takes a popup out of the screen's slot; the popup may hold the caller's last reference to itself, so it
    // stays alive through its removal.
    static void removeFromScreen(qx::RefPtr<qx::Node>& slot);

    virtual ~StoreHooks() = default;

    // The coin store opener told where it opens from (its placement name); null when it cannot be built. The
    // screen adds its node, then opens it.
    virtual CoinStoreOpener* createCoinStore(const std::string& openedFrom) = 0;
    // The black-diamond store with the screen's answers, told where it opens from; null when it cannot be
    // built. The screen adds it.
    virtual qx::Node* createBlackDiamondStore(qx::Ref* responder, qx::SEL_CallFunc closed, qx::SEL_CallFunc failed,
                                              const std::string& openedFrom) = 0;

    // The slot stage's out-of-coins popup: the server's offer when its picture is in (removed through the
    // responder's selector), else the plain popup; null when neither can be built. The stage adds it.
    virtual qx::Node* createNoMoneyPopup(qx::Ref* responder, qx::SEL_CallFunc remove) = 0;
    // Decodes the plain popup's pictures ahead of need.
    virtual void preloadNoMoneyPictures() = 0;
    // A new watch over the popup's pictures, for the screen to keep (never null).
    virtual std::unique_ptr<NoMoneyPicturesWatch> watchNoMoneyPictures() = 0;
    // The out-of-coins popup of a screen that is no slot stage, kept in the screen's slot
    // (DynamicNoMoneyLayer::showOnScreen).
    virtual void showNoMoneyOnScreen(qx::Node* screen, qx::RefPtr<qx::Node>& slot, int zOrder, qx::SEL_CallFunc closed,
                                     qx::SEL_CallFunc openStore) = 0;

    // What the coin store on screen names as a purchase's source (vip: the VIP coin store; "" when none is up).
    virtual std::string coinStorePurchaseSource(bool vip) = 0;
};

// The "nothing there" answer of every entry, in one place: no store, no popup, no source.
class NullStoreHooks : public StoreHooks {
public:
    CoinStoreOpener* createCoinStore(const std::string&) override { return nullptr; }
    qx::Node* createBlackDiamondStore(qx::Ref*, qx::SEL_CallFunc, qx::SEL_CallFunc, const std::string&) override {
        return nullptr;
    }
    qx::Node* createNoMoneyPopup(qx::Ref*, qx::SEL_CallFunc) override { return nullptr; }
    void preloadNoMoneyPictures() override {}
    std::unique_ptr<NoMoneyPicturesWatch> watchNoMoneyPictures() override {
        return std::make_unique<NoMoneyPicturesWatch>();
    }
    void showNoMoneyOnScreen(qx::Node*, qx::RefPtr<qx::Node>&, int, qx::SEL_CallFunc, qx::SEL_CallFunc) override {}
    std::string coinStorePurchaseSource(bool) override { return std::string(); }
};
