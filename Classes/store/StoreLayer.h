#pragma once
// The base of the popups that sell coins and gems for real money. A store is created with a responder (not
// retained) and member functions of it taking one object: the closed callback (a Bool object, true when the
// store closes to make way for the other store; the responder removes the store), the gem-store callback
// (the coin stores' gem tab) and the coin-store callback (the gem stores' coin tab). Without a responder a
// store removes itself.
//
// The purchase source names the store in the purchase report; the opened-from source is the placement of
// the screen that opened it, passed to the Java half with each purchase and returned as its placement.

#include <cstdint>
#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class Menu;
class MenuItem;
}  // namespace qx
struct PurchaseOffer;

class StoreLayer : public ModalLayer {
public:
    static constexpr const char* kOpenedEvent = "STORE_OPENED";
    static constexpr const char* kClosedEvent = "STORE_CLOSED";
    static constexpr const char* kCompletedEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
    static constexpr const char* kCancelledEvent = "PURCHASE_CANCELLED_EVENT";
    static constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";
    static constexpr const char* kPurchaseMethod = "purchaseItem";
    static constexpr const char* kPurchaseSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JIJ)V";

    bool init() override;
    // The store opener forgets the store as it goes.
    ~StoreLayer() override;

    // Shows what the last completed purchase brought.
    virtual void showBalanceTool() = 0;
    // Observers of "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT" and "PURCHASE_CANCELLED_EVENT".
    virtual void onPurchaseSuccessful(qx::Ref* object) { (void)object; }
    virtual void onPurchaseCancelled(qx::Ref* object) = 0;

    const std::string& getPurchaseSource() const { return purchaseSource; }
    void setPurchaseSource(const std::string& source) { purchaseSource = source; }
    const std::string& getOpenedFromSource() const { return openedFromSource; }
    void setOpenedFromSource(const std::string& source) { openedFromSource = source; }
    bool isBalanceToolPending() const { return balanceToolPending; }

    // The balance tool's option set for what a purchase brought: coins, gems and black diamonds each show
    // their own counters.
    static unsigned int balanceToolOptions(int64_t coins, int64_t gems, int64_t blackDiamonds);

protected:
    StoreLayer() = default;

    // A completion text ("coins,300000", "gems,40", "blackDiamonds,5"): the amount goes to its currency; a
    // text without a comma, of another currency or with an amount that is no whole number from 0 changes
    // nothing but what it names (unreadable amounts read as 0, logged).
    static void readAnnouncement(qx::Ref* object, int64_t& coins, int64_t& gems, int64_t& blackDiamonds);
    // Records the offer the store sells (the credit and the report's purchase source follow it), then hands
    // the product to the Java half's billing with the amounts given. False, logged, when the Java half could
    // not be called: nothing will answer that purchase.
    static bool startPurchase(const std::string& productId, const PurchaseOffer& offer, const std::string& source,
                              int64_t coins, int32_t gems, int64_t blackDiamonds);
    static void askPlacement(const char* placement);
    static void playClickSound();
    // The item in a menu of its own at (0, 0) that takes the popup's touches, added to the parent.
    static qx::Menu* addInOwnMenu(qx::Node* parent, qx::MenuItem* item, int zOrder);

    void observePurchases();
    void stopObservingPurchases();
    // The last steps of a close: the closing placement (only for a visit that bought nothing and waits for
    // nothing), the closed callback with the switching flag (or the store removes itself), "STORE_CLOSED"
    // when asked, and the store-open flag cleared. The store stays alive until they are done.
    void finishClose(bool askClosingPlacement, bool cancelled, bool switching, bool postClosed);
    // Closes through close() and then calls the responder's callback with null, as a tab does.
    template <typename Close>
    void closeThenCall(qx::SEL_CallFuncO callback, Close close) {
        qx::Ref* target = responder;
        if (target) target->retain();
        close();
        if (target && callback) (target->*callback)(nullptr);
        if (target) target->release();
    }

    bool balanceToolPending = false;
    qx::Ref* responder = nullptr;
    qx::SEL_CallFuncO closedCallback = nullptr;
    qx::SEL_CallFuncO gemStoreCallback = nullptr;
    qx::SEL_CallFuncO coinStoreCallback = nullptr;
    std::string purchaseSource;
    std::string openedFromSource;
};
