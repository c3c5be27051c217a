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
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "base/Types.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class PicturesAhead;
class Sprite;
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
    // Lets the gift in store go of this store.
    void onExit() override;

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
    bool isBuying() const { return buying; }
    bool isPurchased() const { return purchased; }
    // Posts "STORE_OPENED" with the store; scheduled by the init for the next frame.
    void notifyStoreOpened(float dt);

    // The balance tool's option set for what a purchase brought: coins, gems and black diamonds each show
    // their own counters.
    static unsigned int balanceToolOptions(int64_t coins, int64_t gems, int64_t blackDiamonds);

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

    // What every store does alike, the black-diamond store (which keeps its own visit) included.
    static void askPlacement(const char* placement);
    static void playClickSound();
    // The items that were made in one menu at (0, 0) that takes the popup's touches, added to the parent;
    // nullptr when none was made.
    static qx::Menu* addMenu(qx::Node* parent, std::initializer_list<qx::MenuItem*> items, int zOrder);
    // The daily sale's saved picture (a file under the writable path) as the background's display frame;
    // false when there is no name or the picture does not load.
    static bool showSavedPicture(qx::Sprite* background, const std::string& fileName);
    // Records the offer the store sells (the credit and the report's purchase source follow it), then hands
    // the product to the Java half's "purchaseItem" with the amounts given. False, logged, when the Java half
    // could not be called: nothing will answer that purchase.
    static bool callPurchaseItem(const std::string& productId, const PurchaseOffer& offer, const std::string& source,
                                 int64_t coins, int32_t gems, int64_t blackDiamonds);

protected:
    StoreLayer();

    // The pictures of the store this one's tab opens (none by default), decoded on the workers while this store
    // is up and kept as long as it lives, so that the tab's store decodes none of them as it opens.
    virtual std::vector<std::string> tabStorePictures() const { return {}; }
    void decodeTabStoreAhead();

    // A new visit: nothing pending, bought, awaited, cancelled or switching.
    void resetVisit();
    // A press of a buy button: false while a purchase is under way; else the click and the buying state.
    bool startBuying();
    // callPurchaseItem; when the Java half cannot be called the buying state ends.
    void startPurchase(const std::string& productId, const PurchaseOffer& offer, const std::string& source,
                       int64_t coins, int32_t gems, int64_t blackDiamonds);
    // A completion text ("coins,300000", "gems,40", "blackDiamonds,5"): its amount is what was bought in
    // its currency (a text without a comma announces nothing; an amount that is no whole number from 0
    // reads as 0, logged); the purchase ends and the balance tool is due in the next frame.
    void notePurchaseCompleted(qx::Ref* object);
    void notePurchaseCancelled();
    // The balance tool from the point given, counting up to the wallet by what was bought; the bought
    // amounts are spent.
    void showBoughtAmounts(const qx::Vec2& from);

    void observePurchases();
    void stopObservingPurchases();
    // The last steps of a close: the closing placement (only for a visit that bought nothing and waits for
    // nothing), the closed callback with the switching flag (or the store removes itself), "STORE_CLOSED"
    // when asked, and the store-open flag cleared. The store stays alive until they are done.
    void finishClose(bool postClosed);
    // The promotion placement of a visit that ended without a purchase.
    virtual void askClosePlacement();
    // Switches to the other store: closes through close(), then calls the responder's callback with null.
    template <typename Close>
    void switchAway(qx::SEL_CallFuncO callback, Close close) {
        playClickSound();
        switching = true;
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
    // From a press of buy until the purchase ends (completed, cancelled or not started).
    bool buying = false;
    // A purchase completed while the store was open.
    bool purchased = false;
    bool awaitingResult = false;
    // Closing towards the other store.
    bool switching = false;
    bool purchaseCancelled = false;
    // What the last completion announced, until the balance tool shows it.
    int64_t boughtCoins = 0;
    int64_t boughtGems = 0;
    int64_t boughtBlackDiamonds = 0;

    std::unique_ptr<qx::PicturesAhead> tabStoreAhead;
};
