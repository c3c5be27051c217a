#pragma once
// The request hub: the single owner of the task executor, stepped once per frame, and the place every
// server request, upload, host check and cross-thread hand-over to the game thread goes through.
//
// A request: the caller builds a form body (AppSettings::getDefaultServerParams plus its keys, through
// Tools::mapToPOST), calls postURL with g_baseApiUrl + endpoint, a reply tag and a target and selector.
// A worker of pool 0 posts it; in a later frame, on the game thread, the selector receives an
// HttpResponse (status, body, tag). Handlers act only on status 200 and log a body that does not parse
// as "<Class>::<method> - Parse Error", changing nothing.
//
// Threads: everything here is for the game thread except exceCallBackTask and the two
// postOnUIThreadNotification overloads, which any thread may call (the Java half's callbacks do).
//
// Shutdown: purgeTaskManager() stops the workers (a transfer under way gives up within about a second),
// joins them and frees every task still queued without running it, so no reply reaches a target after
// the game has closed. A later getTaskManager() makes a fresh hub (tests rely on that).
//
// The hub is split over TaskManager*.cpp files; each section below names the file that holds it.

#include <rapidjson/fwd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "data/AdsAndSyncGlobals.h"
#include "net/CaBundle.h"

class LastSpinResultData;
namespace qx {
class Dictionary;
}
class Task;
class TaskExecutor;
class VerifyParams;

struct PurchaseReport;

class TaskManager : public qx::Ref {
public:
    // Worker pools of runTaskOnAuxThread.
    static constexpr int POOL_REQUESTS = 0;
    static constexpr int POOL_DOWNLOADS = 1;
    static constexpr int POOL_ANALYTICS = 2;

    // Made by the first call, which must come from the game thread (the launch's first request).
    static TaskManager* getTaskManager();
    // A further, autoreleased hub; nothing in the game uses one.
    static TaskManager* create();
    // Stops and frees the singleton (the close entry, and tests between cases). Game thread only.
    static void purgeTaskManager();

    // The trusted certificate authorities of https transfers (CaBundle), read when a transfer task is made;
    // each setting replaces the other. setCaBundlePath takes the file as it is, empty for libcurl's built-in
    // default (the host passes the system's bundle). The device's Java half hands over a file or its bytes
    // (net/CaBundleEntries.cpp), which must hold at least one certificate: otherwise the error is logged,
    // the setting in force stays and the answer is false.
    static void setCaBundlePath(const std::string& path);
    static bool setCaBundleFile(const std::string& path);
    static bool setCaBundlePem(std::string pem);
    static CaBundle getCaBundle();

    bool init();
    // Runs at most one task of the game-thread queue.
    void update(float dt) override;
    TaskExecutor* getExecutor() const { return _executor; }

    // ---- requests (game thread) (TaskManager.cpp) ---------------------------------------------------
    // The returned task belongs to the executor: it may be freed at any time after the call.
    Task* postURL(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                  qx::SEL_CallFuncO selector, int pool = POOL_REQUESTS);
    void requestServerConstants(const std::string& url, const std::string& body, const std::string& tag,
                                qx::Ref* target, qx::SEL_CallFuncO selector);
    Task* postURLWithFile(const std::string& url, const std::string& filePath, const std::string& fields,
                          const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector);
    // Analytics events: queue 15, one at a time in the order raised.
    void sendAnalytic(const std::string& url, const std::string& body);
    void responseSendAnalytic(qx::Ref* reply);
    void checkHostReachability(const std::string& url, qx::Ref* target, qx::SEL_CallFuncO selector);

    // ---- hand-over to the game thread (any thread) (TaskManager.cpp) --------------------------------
    // The target's selector runs with argument in a later frame on the game thread. The task keeps
    // its own references to target and argument.
    void exceCallBackTask(qx::Ref* target, qx::SEL_CallFuncO selector, qx::Ref* argument);
    // Posts name with a string object holding text, on the game thread, in a later frame.
    void postOnUIThreadNotification(const std::string& name, const std::string& text);
    // Posts name with a dictionary {"themeTag": string, "percent": integer}.
    void postOnUIThreadNotification(const std::string& name, const std::string& themeTag, int percent);

    // The generic reply selector: posts a notification named by the reply's tag with the reply.
    void postNotificationResponse(qx::Ref* reply);

    // ---- reports (fire and forget: their reply handlers do nothing) (TaskManager.cpp) ---------------
    // Each time the game becomes active: wallet, experience, device and build, VIP state, and the
    // collected items and unlocked challenges as ready form fragments after the fields.
    void reportAppStart();
    void responseAppStart(qx::Ref* reply);
    // After each spin; the symbol text is made from the record's result symbols (see resultSymbolsText).
    void reportLastSpinResult(const std::string& theme, LastSpinResultData* data);
    // For machines that write their own symbol text. Sends nothing for a missing record, a win or bet
    // that is negative or not a number, or fewer than one line.
    void reportLastSpinResult(const std::string& theme, LastSpinResultData* data, const std::string& symbols);
    void responseSpinResult(qx::Ref* reply);
    // Named moments such as "Low coin balance" or "Got Bonus".
    void reportGeneralEvent(const std::string& eventName);
    void responseGeneralEvent(qx::Ref* reply);
    // Symbol types 0 to 10 as their number, 11 to 15 as S, B, J, M, W, others as nothing; no separator.
    static std::string resultSymbolsText(const std::vector<int>& symbols);

    // ---- purchases (TaskManagerPurchases.cpp) -------------------------------------------------------
    void verifyPurchase(const std::string& body, const std::string& tag);
    void responseVerify(qx::Ref* reply);
    // Keeps the record of the latest purchase report, releasing the one held before.
    void setVerifyReportParams(VerifyParams* record);
    VerifyParams* getVerifyReportParams() const { return _verifyParams; }
    // Reports a settled store purchase and posts its completion (none for an amount of 0 or less);
    // purchaseIdentity names its ledger entry, whose report is settled by the server's 200.
    void resultOfPurchaseOperation(const std::string& itemId, int64_t amount, const std::string& saleType,
                                   const std::string& receiptText, const std::string& placement,
                                   const std::string& purchaseIdentity = std::string());
    // The report of a store sale type (sale id, purchase source, amounts by currency); false for another
    // sale type or before the application exists.
    static bool purchaseReportOf(const std::string& itemId, int64_t amount, const std::string& saleType,
                                 const std::string& receiptText, const std::string& placement, PurchaseReport& report);

    // ==== server gates at launch ====
    // ---- launch gate replies (TaskManagerGates.cpp) -------------------------------------------------
    void responseCheckIsVelloraGameLock(qx::Ref* reply);
    void responseCheckIfToRestorePlayerInfoAfterCheat(qx::Ref* reply);
    void responseKillSwitch(qx::Ref* reply);
    // ==== end of server gates at launch ====

    // ==== lobby data polls ====
    // ==== end of lobby data polls ====

    // ==== purchase report ====
    // ---- purchase report (TaskManagerPurchases.cpp) -------------------------------------------------
    // The verdict of a report's answer: valid only when the reply's status is exactly "validpurchase"
    // (the "status" member of a JSON object, or the whole body when it is not JSON); unreadable for a
    // JSON object without a text status.
    enum class PurchaseVerdict { Valid, Invalid, Unreadable };
    static PurchaseVerdict readPurchaseVerdict(const std::string& body);
    // Sends a report whose answer is read against its own record (retained until the answer came).
    void verifyPurchase(const std::string& body, const std::string& tag, VerifyParams* record);
    void responseVerify(qx::Ref* reply, VerifyParams* record);
    // Purchase helpers nothing in the game calls: the store's pack number of a product id (0 for packs 1
    // and for any other text), and the attribution event of the latest reported purchase.
    static int getNumberOfPurchaseItem(const std::string& productId);
    void sendAppsFlyerPurchaseEvent();
    // ==== end of purchase report ====

    // ==== timed rewards, gifts, ads and sync ====
    // ---- gift replies (TaskManagerRewards.cpp) ------------------------------------------------------
    void requestSpecialGift(const std::string& url, const std::string& body, const std::string& tag);
    void responseSpecialGift(qx::Ref* reply);
    void validateDeepLinkGiftResponse(qx::Ref* reply);
    // ==== end of timed rewards, gifts, ads and sync ====

    // ==== callbacks from the Java half ====
    // ---- hand-over from the Java half (TaskManagerCallbacks.cpp) ------------------------------------
    // The hub once the game thread has made it, else nullptr. Any thread: the Java half's callbacks reach
    // the hub through this, so that a callback arriving before the launch never makes it on its thread.
    static TaskManager* getExistingTaskManager();
    // Runs work on the game thread in a later frame, as a task of the game-thread queue. Any thread. A
    // progress report names its kind, a text that outlives the task (TaskExecutor's ordered hand-overs hand
    // over only a worker's task's last report of a kind).
    void runOnGameThread(std::function<void()> work, const char* reportKind = nullptr);
    // The same through the existing hub; before the hub exists (nothing launched) the work is dropped with
    // a log line naming the caller. False when it was dropped.
    static bool handOverToGameThread(const char* caller, std::function<void()> work);
    // A transfer's progress report: handed over as above, with the caller as its kind.
    static bool handOverProgress(const char* caller, std::function<void()> work);
    // ==== end of callbacks from the Java half ====

    // ==== package, banner and image downloads ====
    // ---- package downloads (TaskManagerDownloads.cpp) -----------------------------------------------
    // The link of a package's archive: body posted to url on pool 0, the package tag as reply tag,
    // getZipUrl hears the reply.
    void getDownloablePackage(const std::string& url, const std::string& body, const std::string& tag);
    // A link: the archive is fetched on pool 1 into its file (whole or not at all), saveZipFile hears the
    // end. No link, a failed request or a reply that does not parse: the package is given up for now and
    // the queue of its kind moves on.
    void getZipUrl(qx::Ref* reply);
    // The archive in its file: the Java half unpacks it into the package's asset folder and posts the
    // kind's finished notification, or "ASYNC_UNZIP_FAILED", with the tag.
    void saveZipFile(qx::Ref* reply);
    // ---- banners and images (TaskManagerImages.cpp) -------------------------------------------------
    // The banner file of a machine from its link into path on pool 1; responseDownloadBanner hears the end.
    // An empty link or path is logged and nothing is fetched.
    void downloadBanner(const std::string& url, const std::string& path, const std::string& tag);
    // Saves a whole picture (status 200, PNG or JPEG bytes) and posts "BANNER_DOWNLOAD_FINISHED_EVENT", else
    // "BANNER_DOWNLOAD_FAILED_EVENT"; the tag as a string object, in a later frame.
    void responseDownloadBanner(qx::Ref* reply);

    // Picture downloads for the screens: each queues an image task on pool 1 whose result (ImageParameters, or
    // nothing when the fetch failed or the picture was not whole) reaches target/selector on the game thread.
    // The file is the link's in the folder of its kind (LinkedFileNames: a hash of the whole link, so no link
    // names a file the game keeps); a link that names no picture fetches nothing and the selector gets no
    // result in a later frame. Every call fetches again.
    // Engine image format (qx::Image::Format) named by the first of ".jpg", ".jpeg", ".png", ".tif", ".tiff"
    // found anywhere in the text; UNKNOWN otherwise.
    static int imageFormatFromLink(const std::string& text);
    // Into the inbox's pictures; the number is not used.
    void downloadInboxMessageImage(const std::string& url, int number, qx::Ref* target, qx::SEL_CallFuncO selector);
    // Into the timed events' pictures; the name (the caller's kind of picture) is not used.
    void loadImageFromUrl(const std::string& url, const std::string& name, qx::Ref* target, qx::SEL_CallFuncO selector);
    // To getFacebookImageDestination(url) as JPEG; the path becomes the social-network manager's picture. The
    // name (the caller's kind of picture) is not used.
    void loadFacebookImageFromUrl(const std::string& url, const std::string& name, qx::Ref* target,
                                  qx::SEL_CallFuncO selector);
    // Into the offers' pictures, where the offer popups save them too; the text is not used. The task (owned
    // by the executor) or nullptr when refused.
    Task* loadPromoImageFromUrl(const std::string& url, const std::string& text, qx::Ref* target,
                                qx::SEL_CallFuncO selector);
    // The profile picture of a social-network link, ".jpg" when the link names no picture extension; "" for a
    // link that names no picture.
    static std::string getFacebookImageDestination(const std::string& url);
    // Friend pictures: links under "friendImage0", "friendImage1", ... of links go into the sprites of the same
    // key in sprites (kept until the next call), saved as profile pictures; the name is not used. Returns the
    // number of entries of links.
    int loadSpriteFromUrl(const std::string& name, qx::Dictionary* links, qx::Dictionary* sprites);
    void loadSpriteFromUrlOnCompletion(qx::Ref* result);

private:
    qx::RefPtr<qx::Ref> _friendPictureSprites;  // the engine dictionary of waiting friend-picture sprites

public:
    // ==== end of package, banner and image downloads ====

    // ==== machine entry and push tags ====
    // ==== end of machine entry and push tags ====

    // ==== purchase verification and store catalogues ====
    // ---- store catalogues (TaskManagerStores.cpp) ---------------------------------------------------
    // Store catalogues ("getcoinstore.php", "getvipcoinstore.php"): the replies fill CoinStoreService,
    // DailySale and the application's sale ids; the sale images are fetched into the writable folder.
    void requestCoinStore(const std::string& url, const std::string& body, const std::string& tag);
    void responseCoinStore(qx::Ref* reply);
    void requestVipCoinStore(const std::string& url, const std::string& body, const std::string& tag);
    void responseVipCoinStore(qx::Ref* reply);
    // The text after the last "/" of the address; "" without a "/" or when "/" ends it.
    static std::string getFileNameFromURL(const std::string& url);
    // Pack readers of a parsed catalogue; they throw std::runtime_error on a member of the wrong type.
    void loadCoinPacks(const rapidjson::Value& document, bool isVip);
    void loadGemPacks(const rapidjson::Value& document, bool isVip);
    void loadBlackDiamondPacks(const rapidjson::Value& document);
    // Downloaded sale images (the HttpResponse of a DownloadFileTask).
    void responseCoinStoreImage(qx::Ref* reply);
    void responseGemStoreImage(qx::Ref* reply);
    void responseBlackDiamondStoreImage(qx::Ref* reply);
    void responseSalePromoImage(qx::Ref* reply);
    void responseVipCoinStoreImage(qx::Ref* reply);
    void responseVipGemStoreImage(qx::Ref* reply);
    void responseVipSalePromoImage(qx::Ref* reply);
    // ==== end of purchase verification and store catalogues ====

    // ==== logger switch, server switches, version and small polls ====
    // ---- server switches and small polls (TaskManagerSwitches.cpp) ----------------------------------
    void getAdminFreeSpins();
    // Admin free spins ("getadminfreespins.php", tag "ADMIN_FREE_SPINS_DATA", with "deviceid"), asked each
    // time the app becomes active. The reply is an array of records whose "message", "bet", "free_spins",
    // "themetags" and "is_vip" are all texts; each accepted record replaces the stored one, a record that is
    // not whole is skipped, and "ADMIN_FREE_SPINS_AVAILABLE" follows every handled element.
    void getAdminFreeSpinsResponse(qx::Ref* reply);
    void responseDynamicNoMoreCoins(qx::Ref* reply);
    // The minimum-bet table ("getminimumbetdata.php"): "is_enabled" false saves "" under "minimumBetsJson";
    // otherwise the leading whole records of "minimum_bets" ("starting_level", "bet_index") are saved by
    // position. A reply without that array, or with an element that is no object, keeps the saved table.
    void MinimumBetService_responsePollServerForData(qx::Ref* reply);
    // Keeps the out-of-coins offer's downloaded background (replacing the previous one) for its popup.
    void saveDynamicNoMoreCoinsImageParams(qx::Ref* imageParameters);
    qx::Ref* getDynamicNoMoreCoinsImageParams() const { return _noMoreCoinsImage.get(); }
    // A machine's odds reply (tagged with its theme) goes to the open reel machine of that theme only.
    void responseTryLoadingOddsFromServer(qx::Ref* reply);
    // Image-ready notifications: "FACEBOOK_CONNECT_PROMO_IMAGE_READY" and "giftPromoImage", with the object.
    void facebookConnectPromoImageResponse(qx::Ref* imageObject);
    void giftPromoImageResponse(qx::Ref* imageObject);

private:
    qx::RefPtr<qx::Ref> _noMoreCoinsImage;

public:
    // ==== end of logger switch, server switches, version and small polls ====

    // ==== gifts, account sync and server machines ====
    // ---- server machines (TaskManagerMachines.cpp) --------------------------------------------------
    // Machines the server opens or locks for a while or for good. The lobby's timed-machines fetcher asks
    // (one question of each kind in flight); every reply clears the fetcher's flag of its question, also one
    // that is abandoned for a wrongly typed field, so the next activation asks again.
    void openMachines();
    void openMachinesResponse(qx::Ref* reply);
    void responseLockedMachinesRequest(qx::Ref* reply);

    // ---- account sync and collections (TaskManagerSync.cpp) -----------------------------------------
    // Account sync: getSyncInformation raises g_bIsDuringFacebookSync; every way the sync ends lowers it
    // again (a failed or unreadable reply, a reply without collected items, and the finishing step after
    // the collected items were merged).
    void getSyncInformation();
    void responseSyncInformation(qx::Ref* reply);
    void setLastSync();
    void responseSetSyncInformation(qx::Ref* reply);
    // Collected items of a sync reply body, merged into the local collections: an item collected on the
    // device since is never dropped, and a quantity never goes below the local one.
    void SyncCollectedItems(const std::string& body);
    void onFinishedSyncInformation();
    // The connected account's details ("getfacebookdetails.php", tag "getFacebookParams"); a reply after a
    // connect button press (g_fHasUserClickedFacebookConnect, net/AccountSyncGlobals.h) starts the sync.
    void getParamettersFromFacebook(const std::string& url, const std::string& body);
    void responseParamettersFromFacebook(qx::Ref* reply);
    // The connect buttons' reachability callback: logs in when the server answers, else tells the player.
    void facebookConnect(qx::Ref* reply);
    // Collection updates: posted as the reply's tag with {collection: [item dictionaries]} when the reply's
    // "status" is exactly "success" and the reply holds at least one item.
    void pollCollectionService(const std::string& url, const std::string& body, const std::string& tag);
    void responseCollectionService(qx::Ref* reply);
    // Odds of two event machines, handed on as notifications carrying the body.
    void responseHauntedHouseService(qx::Ref* reply);
    void responseChristmasWorkShopService(qx::Ref* reply);
    // ==== end of gifts, account sync and server machines ====

protected:
    // ---- construction and shutdown (TaskManager.cpp) ------------------------------------------------
    TaskManager();
    ~TaskManager() override;

private:
    // Stops the workers and frees what they left (see purgeTaskManager).
    void shutdown();
    // The scheduler forgets every update when the director is reset (host restart, tests); the hub
    // schedules itself again the next time it is reached on the game thread.
    void ensureScheduled();

    TaskExecutor* _executor = nullptr;
    VerifyParams* _verifyParams = nullptr;
    std::thread::id _gameThread;
    bool _curlInitialized = false;

    static std::atomic<TaskManager*> s_sharedTaskManager;
    static std::mutex s_caBundleMutex;
    static CaBundle s_caBundle;
};
