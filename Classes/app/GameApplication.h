#pragma once
// The game's application object: one per process, created by the first renderer start and alive until
// the process ends. Its second base, Ref, is the identity it schedules selectors and observes
// notifications with (GameApplication::actionNode).
//
// The launch (applicationDidFinishLaunching) configures the engine, loads the wallet into its globals,
// starts the server checks and the first session, creates the long-lived managers, runs the first scene
// and starts two timers: the connection check every 5 s (posting "INTERNET_ON_EVENT" /
// "INTERNET_OFF_EVENT" when the answer changes) and, while online, the feature-download check every 10 s.
// Nothing in the launch waits for a server reply.
//
// Everything here runs on the rendering thread; no member is locked.
//
// The application is split over GameApplication*.cpp files; each section below names the file that holds
// it. The process-wide values it sets are in data/ShellGlobals.h, at the bottom of the layers.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "data/AppServices.h"
#include "data/ShellGlobals.h"
#include "platform/Application.h"

namespace qx {
class String;
}  // namespace qx

// The folders below reach the application through AppServices (data/AppServices.h), installed when it is
// made; the services declared there are part of it, and it owns the records they share.
class GameApplication : public qx::Application, public qx::Ref, public AppServices {
public:
    // The single instance, set by the constructor.
    static GameApplication* actionNode;

    // ---- launch, connection check and timers (GameApplication.cpp) ----------------------------------
    // Touches neither the director nor the Java half: a test may make one without launching.
    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;

    // Last settings, then the first scene.
    bool finishLaunch();
    void setFirstRunParameters();
    bool getIsFirstRunWithTabsInLobby() const { return isFirstRunWithTabsInLobby; }

    // The Java half's connectivity answer; true when it cannot be asked.
    bool isConnectedToInternet() override;
    // The connection check (every 5 s): posts on a change of the answer.
    void periodicReportInternetOn(float dt);
    void setInternetOnNotificationService();
    // Observer of "INTERNET_ON_EVENT": banners, then the feature-download timer.
    void downloadAdditionalGameAssets(qx::Ref* object = nullptr);
    // The feature-download timer (every 10 s): waits for every banner, then requests the features once.
    void scheduleDownloadFeatures(float dt);
    // Runs a selector of the application (or of a subclass) on the director's scheduler without a scene:
    // forever every interval seconds, first after one interval; or once, delay seconds later. One timer
    // per selector: scheduling it again only changes its interval.
    void scheduleForever(qx::SEL_SCHEDULE selector, float interval);
    void scheduleOnce(qx::SEL_SCHEDULE selector, float delay);
    void unscheduleTimer(qx::SEL_SCHEDULE selector);
    bool isTimerScheduled(qx::SEL_SCHEDULE selector) const;

    // ---- sessions, activity and background (GameApplicationSessions.cpp) ----------------------------
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive();
    void onSessionStart();
    bool shouldStartNewSession();
    std::string getSessionId() const override { return sessionId; }
    void setSpinId(const std::string& id) override;
    std::string getSpinId() const override;
    bool checkVersionChanged() override;
    // The experience that the current level spans: 200 x (L^3 - (L-1)^3).
    float getNeededScoreForNextLevel() const override;
    double getCurrentExperience() const override;
    // Persists the wallet globals.
    void saveHistoryVariables() override;
    void reportAppClose();
    // The close entry's work, before the director ends: logs, reports the close and stops the request
    // workers, so no reply reaches a target after the game has closed.
    static void onClose();

    // ---- server gates at launch (GameApplicationGates.cpp) ------------------------------------------
    static void checkIsVelloraGameLock();
    static void checkIfToRestorePlayerInfoAfterCheat();
    static void pollKillSwitch();

    // ---- purchases (GameApplicationPurchases.cpp) ---------------------------------------------------
    void onPurchaseUpdatesResponseAfterFinishLaunching(qx::Ref* object);
    void reportPurchaseWithItemId(const std::string& itemId, const std::string& saleId,
                                  const std::string& purchaseSource, int64_t coins, int gems, int64_t blackDiamonds,
                                  const std::string& receiptText, const std::string& placement,
                                  const std::string& purchaseIdentity = std::string()) override;

    // ---- the records shared with the folders below (AppServices) ------------------------------------
    StoreState& stores() override { return storeState; }
    OfferPurchase& offerPurchase() override { return purchase; }
    NoMoreCoinsOffer& noMoreCoins() override { return noMoreCoinsOffer; }
    LobbyPlace& lobbyPlace() override { return place; }
    LaunchFlags& launch() override { return launchFlags; }
    StoreState storeState;
    OfferPurchase purchase;
    NoMoreCoinsOffer noMoreCoinsOffer;
    LobbyPlace place;
    LaunchFlags launchFlags;

    // ---- members other subsystems read and write ----------------------------------------------------
    bool versionChanged = false;
    bool becameActive = false;
    bool fakeFriendsEnabled = false;
    bool fakeFriendsOverridePosition = false;
    int32_t npcPositions[6] = {0, 0, 0, 0, 0, 0};
    bool isFirstRunWithTabsInLobby = false;
    std::string sessionId;
    std::string spinId;
    std::string backgroundDate;
    // The promotion purchase context: the offer's placement, three retained objects of the offer and the
    // item number; the application releases the objects.
    std::string promoPurchasePlacement;
    qx::Ref* promoPurchaseOffer = nullptr;
    qx::Ref* promoPurchaseItem = nullptr;
    qx::Ref* promoPurchaseResponder = nullptr;
    int promoPurchaseItemNumber = -1;
    void setPendingSinglePackPromo(SinglePackPromoData* record) override;
    void setPendingVipSlidingPromo(VipSlidingPromoData* record) override;
    void setCurrentScratchOffCardPromo(ScratchOffCardPromoData* record, const std::string& promoId,
                                       const std::string& productId) override;
    std::string feedbackKind;
    bool inBackground = false;
    bool wideScreen = false;
    bool lastConnectionState = false;

    // ==== sessions, activity and background ====
    // ---- sessions, activity and background (GameApplicationSessions.cpp) ----------------------------
    // Saves the running version as the current one and dates the update.
    void updateCurrentVersion();
    // Defines the defaults and reloads the wallet globals, as the launch does.
    void loadHistoryVariables();
    // Before the wallet is loaded at launch: when the store found its file damaged and rebuilt it, puts
    // back from the defaults backup what was lost, logs it, and tells the player once.
    void restoreAfterStoreDamage();
    // The background save of balance, gems, black diamonds, jackpot and level.
    void saveValuesBeforeExit();
    // Re-fetches the two coin catalogues and raises the three store refresh flags.
    void periodFetchStores();
    void trackCollections();
    void trackChallengesFromSupport();
    // The version step of the become-active pass.
    void trackWhatsNew();
    void getAdminFreeSpins();
    // ==== end of sessions, activity and background ====

    // ==== globals set at load ====
    // ==== end of globals set at load ====

    // ==== server gates at launch ====
    // ==== end of server gates at launch ====

    // ==== callbacks from the Java half ====
    // ==== end of callbacks from the Java half ====

    // ==== purchase report and product values ====
    // ---- purchase report and product values (GameApplicationPurchases.cpp) --------------------------
    // The fixed price text of a store product id, as a new autoreleased engine string; empty for an id
    // without one.
    static qx::String* getProductValue(const std::string& productId);
    // The receipt as it goes into the report: the receipt's fields one by one, each piece a key=value
    // pair already in the form encoder's alphabet. A piece that is not (a raw "&", "=" or other byte
    // pasted into a value), and a piece naming a field the report writes itself, is left out (logged).
    static std::string sanitizedReceiptFields(const std::string& receiptText);
    // ==== end of purchase report and product values ====

    // ==== feature and banner downloads ====
    // ---- feature and banner downloads (GameApplicationDownloads.cpp) --------------------------------
    bool haveAllBannersBeenDownloaded() override;
    void downloadAllBanners();
    void tryToDownloadFeatures();
    // The "inbox" package alone; the first step of every feature pass.
    void tryDownloadHighPriorityFeatures();
    // The feature packages after "inbox", in the order they are requested.
    static const std::vector<std::string>& featurePackageTags();
    // The banners of one pass, in request order: the popular machines first, then the rest of the
    // lobby that still needs its banner, each tag once.
    std::vector<std::string> bannerDownloadOrder();
    // ==== end of feature and banner downloads ====

    // ==== lobby data polls ====
    // ---- lobby data polls (GameApplicationPolls.cpp) ------------------------------------------------
    // The popular tab back to its built-in list (first run, first run after an update).
    void setPopularStagesToDefaultsOnUpdate();
    void pollStagesForLobby();
    void pollLockedBonuses();
    void pollFakeFriendsDataFromServer();
    // Their replies (status 200 only; a reply of the wrong shape changes nothing, logged).
    void responseStagesForLobby(qx::Ref* reply);
    void responseLockedBonuses(qx::Ref* reply);
    void responseFakeFriendsData(qx::Ref* reply);
    // ==== end of lobby data polls ====

    // ==== timed rewards, gifts, ads and sync ====
    // ---- timed rewards, gifts, ads and sync (GameApplicationRewards.cpp) ----------------------------
    void trackSpecialGift();
    void validateDeepLinkGift();
    void getDynamicNoMoreCoins();
    void receiveSyncInformation() override;
    // The stored advertising id, "" when none (AppServices::advertiserId).
    static std::string getAdvertiserIdentifier() { return advertiserId(); }
    // The hourly collect countdown (g_nBonusTimeSec) from the stored collect dates.
    void updateCollectTime();
    // Next collect = now plus the current interval; stores and keeps the turbo state.
    void setNextCollect();
    void trackShouldDisplayAds();
    // The ads verdict reply: fails safe (ads and videos off) on any error.
    void responseShouldDisplayAds(qx::Ref* reply);
    // Reports a backup restore once, on the first activation after it.
    void reportRestoreData();
    // The launch: the prizes a stopped app still owed (OwedPrizes) are paid, each told by a short message.
    void payOwedPrizes();
    // ==== end of timed rewards, gifts, ads and sync ====

    // ==== feedback and store shortcuts ====
    // ---- feedback and store shortcuts (GameApplicationShortcuts.cpp) --------------------------------
    void showFeedbackScreenCallBack(const std::string& address) override;
    // The contact screen of the Java half, after the log file is uploaded for support; the sender is
    // ignored. The standard kind needs a connection before the upload, the VIP kind uploads at once.
    void showFeedbackScreen(qx::Ref* sender) override;
    void showVipFeedbackScreen(qx::Ref* sender) override;
    void onFeedback(const std::string& logAddress);
    void onVIPFeedback(const std::string& logAddress);
    // The lobby's coin or gem store, only while the lobby is the running scene's first child.
    static void openCoinStore();
    static void openGemStore();
    static void openCoinsStore(bool coins);
    void openStore(bool coins) override { openCoinsStore(coins); }
    // ==== end of feedback and store shortcuts ====

private:
    // ---- launch and timers (GameApplication.cpp) ----------------------------------------------------
    void scheduleTimer(qx::SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void migrateBarSymbolsPrize();
    // ---- server gates at launch (GameApplicationGates.cpp) ------------------------------------------
    void runKillSwitchOfflineRule();
};
