#pragma once
// What the application shell offers the folders below it: the services they call (the spin and session
// ids, the wallet's save, the experience figures, the connection answer, the purchase report, the feedback
// screens, the lobby's stores) and the state they share with it (the store flags and sale ids, the offer
// being bought, the out-of-coins offer, the lobby's tab and scroll offsets, the first-run flags).
//
// It sits with the player data, at the bottom of the layers, so that a screen, a service or the request
// hub reaches the application without including it. The application (GameApplication) implements it and
// registers itself when it is made; get() is null before that and after it is gone, and every caller
// checks. The tests' fixture gets one the same way, by making the application.
//
// Everything here runs on the rendering thread; nothing is locked.

#include <cstdint>
#include <string>

namespace qx {
class Array;
class Ref;
}  // namespace qx
class ScratchOffCardPromoData;
class SinglePackPromoData;
class VipSlidingPromoData;

// The lobby tab shown last.
using ScrollerMainType = int32_t;

class AppServices {
public:
    // The registered application; null when none is.
    static AppServices* get() { return registered; }
    // The application registers itself when made and clears the entry when gone (only its own entry).
    static void set(AppServices* app) { registered = app; }
    static void clear(AppServices* app) {
        if (registered == app) registered = nullptr;
    }

    // The stored advertising id, "" when none; read without an application.
    static std::string advertiserId();

    virtual ~AppServices() = default;

    // ---- sessions, spins and experience ----------------------------------------------------------------
    virtual std::string getSessionId() const = 0;
    virtual void setSpinId(const std::string& id) = 0;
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
    // The records are held: each setter takes one reference and lets go of the one held before.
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

    // ---- the lobby's tab and scroll offsets, the first-run flags ---------------------------------------
    bool getIsFirstRunEver() const { return isFirstRunEver; }
    bool isFirstRunAfterUpdate() const { return isFirstRunAfterUpdateFlag; }
    void setShouldFireFirstExperienceInMachine(bool fire) { shouldFireFirstExperienceInMachine = fire; }
    bool getShouldFireFirstExperieceInMachine() const { return shouldFireFirstExperienceInMachine; }
    ScrollerMainType getScrollerMainType() const { return scrollerMainType; }
    void setScrollerMainType(ScrollerMainType type) { scrollerMainType = type; }
    float getMainLobbyScrollerPositionFavorites() const { return mainLobbyScrollerPositionFavorites; }
    float getMainLobbyScrollerPositionRecent() const { return mainLobbyScrollerPositionRecent; }
    float getMainLobbyScrollerPositionPopular() const { return mainLobbyScrollerPositionPopular; }
    float getMainLobbyScrollerPositionAll() const { return mainLobbyScrollerPositionAll; }
    void setMainLobbyScrollerPositionFavorites(float p) { mainLobbyScrollerPositionFavorites = p; }
    void setMainLobbyScrollerPositionRecent(float p) { mainLobbyScrollerPositionRecent = p; }
    void setMainLobbyScrollerPositionPopular(float p) { mainLobbyScrollerPositionPopular = p; }
    void setMainLobbyScrollerPositionAll(float p) { mainLobbyScrollerPositionAll = p; }

    // ---- state the application shares with the folders below -------------------------------------------
    // The stores: a refresh asked for, each store's picture ready, a store on screen, the sale ids.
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
    // The purchase from an offer under way, kept from its start to its result (PromotionsManager settles it
    // from these): the single-pack offer being bought and its id (the id is emptied by the result), the VIP
    // tab's offer being bought, the latest scratch-off card offer (a ScratchOffCardPromoData, with its promo
    // and product ids) and the out-of-coins pack being bought (-1 for none). The records are held, through
    // the setters above.
    std::string pendingSinglePackPromoId;
    SinglePackPromoData* pendingSinglePackPromo = nullptr;
    VipSlidingPromoData* pendingVipSlidingPromo = nullptr;
    ScratchOffCardPromoData* currentScratchOffCardPromo = nullptr;
    std::string currentScratchOffCardPromoId;
    std::string currentScratchOffCardProductId;
    int noMoneyPackIndex = -1;
    // The out-of-coins offer from the server; the pack list is retained (the application releases it).
    std::string noMoreCoinsBackgroundImage;
    bool noMoreCoinsReady = false;
    qx::Array* noMoreCoinsPacks = nullptr;
    std::string noMoreCoinsSaleId;
    bool noMoreCoinsDynamicText = false;
    // The server's kill switch: the game is closing.
    bool killApp = false;
    // Set by the launch and never cleared: asset names take their high-resolution ("-hd") form.
    bool highResolutionAssets = false;
    ScrollerMainType scrollerMainType = 0;
    // The smallest positive normal float stands for "no position remembered".
    float mainLobbyScrollerPositionFavorites = 1.17549435e-38f;
    float mainLobbyScrollerPositionRecent = 1.17549435e-38f;
    float mainLobbyScrollerPositionPopular = 1.17549435e-38f;
    float mainLobbyScrollerPositionAll = 1.17549435e-38f;
    bool isFirstRunEver = false;
    bool isFirstRunAfterUpdateFlag = false;
    bool shouldFireFirstExperienceInMachine = false;

private:
    static AppServices* registered;
};
