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

class StoreLayer : public ModalLayer {
public:
    bool init() override;

    // Shows what the last completed purchase brought.
    virtual void showBalanceTool() = 0;
    // Observers of "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT" and "PURCHASE_CANCELLED_EVENT".
    virtual void onPurchaseSuccessful(qx::Ref* object) { (void)object; }
    virtual void onPurchaseCancelled(qx::Ref* object) = 0;

    const std::string& getPurchaseSource() const { return purchaseSource; }
    const std::string& getOpenedFromSource() const { return openedFromSource; }
    void setOpenedFromSource(const std::string& source) { openedFromSource = source; }
    bool isBalanceToolPending() const { return balanceToolPending; }

    // A price text of the catalogue ("4.99") as the stores show it: "$4" and a small "99"; no price as "$0"
    // and "0".
    struct PriceTexts {
        std::string dollars;
        std::string cents;
    };
    static PriceTexts priceTexts(const std::string& price);
    // A completion text ("coins,300000", "gems,25", "blackDiamonds,40") into the amount of its currency; a
    // text without a comma, of another currency or with an amount that is no whole number announces nothing.
    static void readAnnouncement(const qx::Ref* object, int64_t& coins, int64_t& gems, int64_t& blackDiamonds);

protected:
    StoreLayer() = default;

    bool balanceToolPending = false;
    qx::Ref* responder = nullptr;
    qx::SEL_CallFuncO closedCallback = nullptr;
    qx::SEL_CallFuncO gemStoreCallback = nullptr;
    qx::SEL_CallFuncO coinStoreCallback = nullptr;
    std::string purchaseSource;
    std::string openedFromSource;
};
