#pragma once
// What the application shell offers the folders below it: the services they call (the spin and session
// ids, the wallet's save, the experience figures, the connection answer, the purchase report, the feedback
// screens, the lobby's stores) and the records of the state they share with it (the stores' flags and sale
// ids, the offer being bought, the out-of-coins offer, the lobby's tab and scroll offsets, the launch flags).
//
// It sits with the player data, at the bottom of the layers, so that a screen, a service or the request
// hub reaches the application without including it. The application (GameApplication) implements it and
// owns the records; app/InstallDataHooks.cpp installs it when the application is made and puts the null
// answers back when it is gone. Until then NullAppServices answers as if there were no application: nothing
// is saved, reported or shown, the figures are 0, and each record it hands out is a default one, made anew
// at every ask, so what a caller writes into it is dropped.
//
// Everything here runs on the rendering thread; nothing is locked.

#include <cstdint>
#include <string>

#include "base/HookSlot.h"
#include "base/Ref.h"
#include "data/Array.h"

class ScratchOffCardPromoData;
class SinglePackPromoData;
class VipSlidingPromoData;

// The lobby tab shown last.
using ScrollerMainType = int32_t;

// The stores: a refresh asked for, each store's picture ready, a store on screen, the sale ids.
struct StoreState {
    bool coinStoreRefreshPending = false;
    bool vipStoreRefreshPending = false;
    bool blackDiamondStoreRefreshPending = false;
    bool coinStoreImageReady = false;
    bool vipCoinStoreImageReady = false;
    bool gemStoreImageReady = false;
    bool blackDiamondStoreImageReady = false;
    bool vipGemStoreImageReady = false;
    bool storeOpen = false;
    std::string saleId;
    std::string vipSaleId;
};

// The purchase from an offer under way, kept from its start to its result (PromotionsManager settles it from
// these): the single-pack offer being bought and its id (the id is emptied by the result), the VIP tab's offer
// being bought, the latest scratch-off card offer (with its promo and product ids) and the out-of-coins pack
// being bought (-1 for none). The three records are held by the application, set only through AppServices'
// setters, which take one reference and let go of the one held before.
struct OfferPurchase {
    std::string pendingSinglePackPromoId;
    SinglePackPromoData* pendingSinglePackPromo = nullptr;
    VipSlidingPromoData* pendingVipSlidingPromo = nullptr;
    ScratchOffCardPromoData* currentScratchOffCardPromo = nullptr;
    std::string currentScratchOffCardPromoId;
    std::string currentScratchOffCardProductId;
    int noMoneyPackIndex = -1;
};

// The out-of-coins offer from the server: its picture's address, its packs (held), its sale id and whether
// its texts come from the server.
struct NoMoreCoinsOffer {
    std::string backgroundImage;
    qx::RefPtr<qx::Array> packs;
    std::string saleId;
    bool dynamicText = false;
};

// The lobby's tab shown last and the scroll offset of each tab; the smallest positive normal float stands
// for "no position remembered".
struct LobbyPlace {
    static constexpr float kNoPosition = 1.17549435e-38f;
    ScrollerMainType tab = 0;
    float favorites = kNoPosition;
    float recent = kNoPosition;
    float popular = kNoPosition;
    float all = kNoPosition;
};

// What the launch settles: the server's kill switch (the game is closing), the high-resolution ("-hd") asset
// names (set by the launch and never cleared), the first run ever or after an update, and the guidance the
// first machine owes the first run.
struct LaunchFlags {
    bool killApp = false;
    bool highResolutionAssets = false;
    bool firstRunEver = false;
    bool firstRunAfterUpdate = false;
    bool fireFirstExperienceInMachine = false;
};

class NullAppServices;

class AppServices : public qx::HookSlot<AppServices, NullAppServices> {
public:
    // get() (never null) and install() come from qx::HookSlot (base/HookSlot.h).

    // The stored advertising id, "" when none; read without an application.
    static std::string advertiserId();

    virtual ~AppServices() = default;

    // ---- the shared records ----------------------------------------------------------------------------
    virtual StoreState& stores() = 0;
    virtual OfferPurchase& offerPurchase() = 0;
    virtual NoMoreCoinsOffer& noMoreCoins() = 0;
    virtual LobbyPlace& lobbyPlace() = 0;
    virtual LaunchFlags& launch() = 0;

    // ---- sessions, spins and experience ----------------------------------------------------------------
    virtual std::string getSessionId() const = 0;
    virtual void setSpinId(const std::string& id) = 0;
    // "EMPTY_SPIN_ID" outside a spin.
    virtual std::string getSpinId() const = 0;
    virtual bool checkVersionChanged() = 0;
    // The experience that the current level spans.
    virtual float getNeededScoreForNextLevel() const = 0;
    virtual double getCurrentExperience() const = 0;
    // Persists the wallet globals.
    virtual void saveHistoryVariables() = 0;
    virtual void receiveSyncInformation() = 0;

    // ---- connection and downloads ----------------------------------------------------------------------
    // The Java half's connectivity answer; true when it cannot be asked.
    virtual bool isConnectedToInternet() = 0;
    virtual bool haveAllBannersBeenDownloaded() = 0;

    // ---- purchases and the offer being bought ----------------------------------------------------------
    virtual void reportPurchaseWithItemId(const std::string& itemId, const std::string& saleId,
                                          const std::string& purchaseSource, int64_t coins, int gems,
                                          int64_t blackDiamonds, const std::string& receiptText,
                                          const std::string& placement,
                                          const std::string& purchaseIdentity = std::string()) = 0;
    // The records of offerPurchase(): each setter takes one reference and lets go of the one held before.
    virtual void setPendingSinglePackPromo(SinglePackPromoData* record) = 0;
    virtual void setPendingVipSlidingPromo(VipSlidingPromoData* record) = 0;
    virtual void setCurrentScratchOffCardPromo(ScratchOffCardPromoData* record, const std::string& promoId,
                                               const std::string& productId) = 0;

    // ---- feedback and the lobby's stores ---------------------------------------------------------------
    // The contact screens of the Java half (standard and VIP); the sender is ignored.
    virtual void showFeedbackScreen(qx::Ref* sender) = 0;
    virtual void showVipFeedbackScreen(qx::Ref* sender) = 0;
    // The contact screen once the log is uploaded, with the log's address.
    virtual void showFeedbackScreenCallBack(const std::string& address) = 0;
    // The lobby's coin store (coins) or gem store, only while the lobby is on screen.
    virtual void openStore(bool coins) = 0;
};

// The "nothing there" answer of every entry, in one place.
class NullAppServices : public AppServices {
public:
    StoreState& stores() override { return fresh(storeState); }
    OfferPurchase& offerPurchase() override { return fresh(purchase); }
    NoMoreCoinsOffer& noMoreCoins() override { return fresh(noMoreCoinsOffer); }
    LobbyPlace& lobbyPlace() override { return fresh(place); }
    LaunchFlags& launch() override { return fresh(launchFlags); }

    std::string getSessionId() const override { return std::string(); }
    void setSpinId(const std::string&) override {}
    std::string getSpinId() const override { return "EMPTY_SPIN_ID"; }
    bool checkVersionChanged() override { return false; }
    float getNeededScoreForNextLevel() const override { return 0.f; }
    double getCurrentExperience() const override { return 0.0; }
    void saveHistoryVariables() override {}
    void receiveSyncInformation() override {}
    // The device's own answer, as the application gives it.
    bool isConnectedToInternet() override;
    bool haveAllBannersBeenDownloaded() override { return true; }
    // Logged: the report waits (the purchase ledger sends it again at the next launch).
    void reportPurchaseWithItemId(const std::string& itemId, const std::string&, const std::string&, int64_t, int,
                                  int64_t, const std::string&, const std::string&, const std::string&) override;
    void setPendingSinglePackPromo(SinglePackPromoData*) override {}
    void setPendingVipSlidingPromo(VipSlidingPromoData*) override {}
    void setCurrentScratchOffCardPromo(ScratchOffCardPromoData*, const std::string&, const std::string&) override {}
    void showFeedbackScreen(qx::Ref*) override {}
    void showVipFeedbackScreen(qx::Ref*) override {}
    void showFeedbackScreenCallBack(const std::string&) override {}
    void openStore(bool) override {}

private:
    template <typename Record>
    static Record& fresh(Record& record) {
        record = Record();
        return record;
    }

    StoreState storeState;
    OfferPurchase purchase;
    NoMoreCoinsOffer noMoreCoinsOffer;
    LobbyPlace place;
    LaunchFlags launchFlags;
};
