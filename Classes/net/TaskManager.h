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

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"

class LastSpinResultData;
class Task;
class TaskExecutor;
class VerifyParams;

// True from the moment the social-network sync request is sent until its reply has been handled.
extern bool g_bIsDuringFacebookSync;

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

    // File of trusted certificate authorities for https transfers; empty means libcurl's built-in
    // default. The host passes the system's bundle. Read when a transfer task is made.
    static void setCaBundlePath(const std::string& path);
    static std::string getCaBundlePath();

    bool init();
    // Runs at most one task of the game-thread queue.
    void update(float dt) override;
    TaskExecutor* getExecutor() const { return _executor; }

    // ---- requests (game thread) -------------------------------------------------------------------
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

    // ---- hand-over to the game thread (any thread) ------------------------------------------------
    // The target's selector runs with argument in a later frame on the game thread. The task keeps
    // its own references to target and argument.
    void exceCallBackTask(qx::Ref* target, qx::SEL_CallFuncO selector, qx::Ref* argument);
    // Posts name with a string object holding text, on the game thread, in a later frame.
    void postOnUIThreadNotification(const std::string& name, const std::string& text);
    // Posts name with a dictionary {"themeTag": string, "percent": integer}.
    void postOnUIThreadNotification(const std::string& name, const std::string& themeTag, int percent);

    // The generic reply selector: posts a notification named by the reply's tag with the reply.
    void postNotificationResponse(qx::Ref* reply);

    // ---- reports (fire and forget: their reply handlers do nothing) ----------------------------------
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

    // ---- requests and replies the launch and the shell rely on -------------------------------------
    void getAdminFreeSpins();
    void responseAdminFreeSpins(qx::Ref* reply);
    void requestSpecialGift(const std::string& url, const std::string& body, const std::string& tag);
    void responseSpecialGift(qx::Ref* reply);
    void validateDeepLinkGiftResponse(qx::Ref* reply);
    void responseCheckIsVelloraGameLock(qx::Ref* reply);
    void responseCheckIfToRestorePlayerInfoAfterCheat(qx::Ref* reply);
    void responseKillSwitch(qx::Ref* reply);
    void responseDynamicNoMoreCoins(qx::Ref* reply);
    void responseSyncInformation(qx::Ref* reply);
    void setLastSync();
    void responseSetLastSync(qx::Ref* reply);

    // ---- purchases ------------------------------------------------------------------------------
    void verifyPurchase(const std::string& body, const std::string& tag);
    void responseVerify(qx::Ref* reply);
    // Keeps the record of the latest purchase report, releasing the one held before.
    void setVerifyReportParams(VerifyParams* record);
    VerifyParams* getVerifyReportParams() const { return _verifyParams; }
    void resultOfPurchaseOperation(const std::string& itemId, int64_t amount, const std::string& saleType,
                                   const std::string& receiptText, const std::string& placement);

    // ==== server gates at launch ====
    // ==== end of server gates at launch ====

    // ==== lobby data polls ====
    // ==== end of lobby data polls ====

    // ==== purchase report ====
    // The verdict of a report's answer: valid only when the reply's status is exactly "validpurchase"
    // (the "status" member of a JSON object, or the whole body when it is not JSON); unreadable for a
    // JSON object without a text status.
    enum class PurchaseVerdict { Valid, Invalid, Unreadable };
    static PurchaseVerdict readPurchaseVerdict(const std::string& body);
    // Sends a report whose answer is read against its own record (retained until the answer came).
    void verifyPurchase(const std::string& body, const std::string& tag, VerifyParams* record);
    void responseVerify(qx::Ref* reply, VerifyParams* record);
    // ==== end of purchase report ====

    // ==== timed rewards, gifts, ads and sync ====
    // ==== end of timed rewards, gifts, ads and sync ====

    // ==== callbacks from the Java half ====
    // The hub once the game thread has made it, else nullptr. Any thread: the Java half's callbacks reach
    // the hub through this, so that a callback arriving before the launch never makes it on its thread.
    static TaskManager* getExistingTaskManager();
    // Runs work on the game thread in a later frame, as a task of the game-thread queue. Any thread.
    void runOnGameThread(std::function<void()> work);
    // The same through the existing hub; before the hub exists (nothing launched) the work is dropped with
    // a log line naming the caller. False when it was dropped.
    static bool handOverToGameThread(const char* caller, std::function<void()> work);
    // ==== end of callbacks from the Java half ====

    // ==== package, banner and image downloads ====
    // ==== end of package, banner and image downloads ====

    // ==== machine entry and push tags ====
    // ==== end of machine entry and push tags ====

    // ==== purchase verification and store catalogues ====
    // ==== end of purchase verification and store catalogues ====

    // ==== logger switch, server switches, version and small polls ====
    // ==== end of logger switch, server switches, version and small polls ====

    // ==== gifts, account sync and server machines ====
    // ==== end of gifts, account sync and server machines ====

protected:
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
    static std::string s_caBundlePath;
};
