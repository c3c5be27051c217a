#pragma once
// The black-diamond store: the catalogue's first three black-diamond packs on one background, each a tap
// area with its amount and its price, bought through the Java half's billing.
//
// Playing it (the host's scripted player too): tap an offer (menu item tag kOfferTagBase + 0, 1 or 2: the
// big offer in the middle, then the right and the left one) to buy it; the Java half answers with a
// completed or a cancelled purchase, and a completed one shows the balance tool in the next frame. The
// exit button (tag kExitTag, top right) closes the store. An offer whose pack has no store product (the
// built-in packs) shows its amount and "$0" but buys nothing.
//
// The store comes the frame after its creation, once its pictures (and those of a gift waiting in it) are
// decoded on the workers (engine/renderer/ScreenOpening.h), the touches held meanwhile: its opener adds it at
// once, and until then it shows nothing; a store no longer (or never) on the running screen by then is built
// no more. It posts "STORE_OPENED" the frame after it is built.
//
// The screens that open it give themselves as responder, with a closed callback (the player left; the
// responder removes the store) and a failure callback (the catalogue is not loaded or the device is
// offline: the store stays empty and calls it 0.1 s later). Without a responder the store removes itself.
// Opened from the lobby, the background and the exit button sit further left by the left margin.
//
// The purchase: the store records the offer it sells (PurchaseLedger::recordOffer) before it calls
// "purchaseItem"; the purchase callbacks credit that offer and report it with its purchase source. From a
// press until the purchase is completed or cancelled, or the Java half could not be called, further
// presses do nothing. The exit button stays active.
//
// A callback of the responder may remove and release the store: the store reads none of its fields after.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Selectors.h"
#include "data/StoreHooks.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx
class BlackDiamondPackSaleData;

class BlackDiamondStoreLayer : public ModalLayer {
public:
    static constexpr int kOffers = 3;
    static constexpr int kExitTag = 4610;
    static constexpr int kOfferTagBase = 4611;
    static constexpr const char* kSaleType = StoreHooks::kBlackDiamondSaleType;
    static constexpr const char* kFolder = "Others/CoinStoreScreen/";

    static BlackDiamondStoreLayer* createWithResponder(qx::Ref* responder, qx::SEL_CallFunc closed,
                                                       qx::SEL_CallFunc failed);
    bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closed, qx::SEL_CallFunc failed);
    ~BlackDiamondStoreLayer() override;
    // Lets the gift in store go of this store.
    void onExit() override;

    // The store open now (from its creation until it is destroyed), else nullptr; it builds none.
    static BlackDiamondStoreLayer* Instance();
    // The pictures the store shows (and its labels' fonts' pages), decoded on the workers before it is built.
    static std::vector<std::string> pictures();

    void setOpenedFromSource(const std::string& source) { openedFromSource = source; }
    const std::string& getOpenedFromSource() const { return openedFromSource; }
    const std::string& getPurchaseSource() const { return purchaseSource; }

    void update(float dt) override;
    void onBuy(qx::Ref* sender);
    void buyAfterDelay(float dt);
    void onPurchaseSuccessful(qx::Ref* object);
    void onPurchaseCancelled(qx::Ref* object);
    void showBalanceTool();
    void loadBackgroundFromSavedImage();
    // The exit button: the player leaves the store.
    void onClose(qx::Ref* sender = nullptr);
    // The failed opening's answer (0.1 s after it): the responder removes the store.
    void failToOpen();
    // The first offer with that store product, else 0.
    int getIndexByConsumableId(const std::string& identifier) const;

    bool isBuying() const { return buying; }
    bool isPurchased() const { return purchased; }
    int getSelectedOffer() const { return selectedOffer; }
    qx::Sprite* getBackground() const { return background; }
    qx::MenuItem* getExitButton() const { return exitButton; }
    qx::MenuItem* getOffer(int offer) const { return inRange(offer) ? offerAreas[offer] : nullptr; }
    qx::LabelBMFont* getAmountLabel(int offer) const { return inRange(offer) ? amountLabels[offer] : nullptr; }
    qx::LabelBMFont* getPriceLabel(int offer) const { return inRange(offer) ? priceLabels[offer] : nullptr; }
    qx::LabelBMFont* getCentsLabel(int offer) const { return inRange(offer) ? centsLabels[offer] : nullptr; }
    // The scale an amount label settles at: smaller for long amounts.
    static float amountScale(int offer, int64_t amount);

protected:
    BlackDiamondStoreLayer() = default;

private:
    static bool inRange(int offer) { return offer >= 0 && offer < kOffers; }
    void initLoad();
    void loadLabelsAndButtons();
    void notifyStoreOpened(float dt);
    // The catalogue's pack of the offer, else nullptr (a short list).
    BlackDiamondPackSaleData* packOfOffer(int offer) const;
    void stopObserving();
    // Once: the responder's callback, else the store removes itself.
    void answer(qx::SEL_CallFunc callback);

    qx::Ref* responder = nullptr;
    qx::SEL_CallFunc closedCallback = nullptr;
    qx::SEL_CallFunc failureCallback = nullptr;
    qx::Sprite* background = nullptr;
    qx::MenuItem* exitButton = nullptr;
    qx::MenuItem* offerAreas[kOffers] = {};
    qx::LabelBMFont* amountLabels[kOffers] = {};
    qx::LabelBMFont* priceLabels[kOffers] = {};
    qx::LabelBMFont* centsLabels[kOffers] = {};
    int selectedOffer = 0;
    int64_t boughtCoins = 0;
    int64_t boughtGems = 0;
    int64_t boughtBlackDiamonds = 0;
    bool purchased = false;
    bool buying = false;
    bool purchaseCancelled = false;
    bool balanceToolPending = false;
    // The store answers its responder once: a later close or failure does nothing.
    bool answered = false;
    std::string purchaseSource;
    std::string openedFromSource = "NO_SOURCE";

    static BlackDiamondStoreLayer* s_instance;
};
