/*
 * Wraps each request in a task, picks a worker pool for it and queues it on the hub's executor;
 * the reply comes back when the engine's scheduler calls update, which steps that executor on the
 * game thread. The reports merge their own fields over the default server parameters and go out
 * through postURL with the hub itself as the reply's target. init has to come before any request,
 * because it makes the executor that the request methods use. Closing runs the other way: workers
 * are joined first, and only then is the hub unpublished, unscheduled and released.
 */
#include "net/TaskManager.h"

#include <curl/curl.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/AssetNames.h"
#include "data/CurrencyType.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/LastSpinResultData.h"
#include "data/ReplyReader.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/SymbolType.h"
#include "net/CallbackTask.h"
#include "net/CheckHostTask.h"
#include "net/HttpFileRequestTask.h"
#include "net/HttpRequestTask.h"
#include "net/NetHooks.h"
#include "net/NotificationTask.h"
#include "net/ProgressNotificationTask.h"
#include "net/TaskExecutor.h"
#include "net/VerifyParams.h"
#include "platform/KeyValueStore.h"

// Written with release after init and read with acquire, so a thread that sees the pointer also
// sees a fully set up hub.
std::atomic<TaskManager*> TaskManager::s_sharedTaskManager{nullptr};
// Guards s_caBundle, which the game thread or a host call may replace while another thread copies
// it.
std::mutex TaskManager::s_caBundleMutex;
CaBundle TaskManager::s_caBundle;

namespace {

// The attribute makes the compiler check the arguments against the format: the format is parameter
// 1 and its values start at parameter 2.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Any length: a huge balance printed with "%.1f" runs to hundreds of digits and must not be cut.
std::string formatText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    // Measuring uses up an argument list, so the first pass works on a copy and the original stays
    // fresh for the real print.
    va_copy(copy, arguments);
    // With no buffer and size 0, vsnprintf only returns the length it needs, without the
    // terminator; a negative value means a format error and ends in an empty text.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size passed includes the terminator, which lands on the string's own closing null. For
    // 1250.0 with "%.1f" the length is 6 and the size passed is 7.
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}

std::string commonBody(const std::map<std::string, std::string>& extra = {}) {
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    // Assignment, not insert: a field of the caller replaces a default parameter of the same name.
    for (const auto& entry : extra) parameters[entry.first] = entry.second;
    return DataTools::mapToPOST(parameters);
}

// Whether the bundle holds a certificate; when not, the refusal is logged with what was handed over.
bool holdsCertificates(const std::string& pem, const char* entry, const std::string& handedOver) {
    if (CaBundle::countCertificates(pem) > 0) return true;
    // Building this line calls getCaBundle, which takes s_caBundleMutex. The mutex is not
    // recursive, so a caller must not hold it here.
    SmartLogger::log("TaskManager::%s - no certificate in %s; the trusted authorities stay %s", entry,
                     handedOver.c_str(), TaskManager::getCaBundle().describe().c_str());
    return false;
}

}  // namespace

TaskManager::TaskManager() = default;

TaskManager::~TaskManager() {
    // Joins the workers before the members they use go away. After a purge this is the second
    // call, so the executor's shutdown has to tolerate a repeat.
    shutdown();
    delete _executor;
    _executor = nullptr;
    QX_SAFE_RELEASE_NULL(_verifyParams);
    // Comes last, when no worker can still be inside libcurl, and only to match an initialization
    // that succeeded.
    if (_curlInitialized) curl_global_cleanup();
}

TaskManager* TaskManager::getTaskManager() {
    TaskManager* hub = s_sharedTaskManager.load(std::memory_order_acquire);
    if (!hub) {
        hub = new TaskManager();
        hub->init();
        // Published only after init, so another thread gets either null or a hub with its executor
        // running. There is no lock around the creation, which is why the first call is bound to
        // one thread.
        s_sharedTaskManager.store(hub, std::memory_order_release);
    }
    hub->ensureScheduled();
    return hub;
}

TaskManager* TaskManager::create() {
    auto* hub = new (std::nothrow) TaskManager();
    if (hub && hub->init()) {
        hub->autorelease();
        return hub;
    }
    // With a failed allocation the pointer is null and delete does nothing.
    delete hub;
    return nullptr;
}

void TaskManager::purgeTaskManager() {
    TaskManager* hub = s_sharedTaskManager.load(std::memory_order_acquire);
    if (!hub) return;
    // Workers finishing their last task may still reach the hub (a download's progress report, a
    // log batch): it stays the singleton until they are joined.
    hub->shutdown();
    s_sharedTaskManager.store(nullptr, std::memory_order_release);
    // Must precede the release, or the scheduler could step a hub that has been freed.
    qx::Director::getInstance()->getScheduler()->unscheduleUpdateForTarget(hub);
    // Gives up the reference from new. Queued tasks that had the hub as target also held
    // references; shutdown has already freed those tasks.
    hub->release();
}

void TaskManager::setCaBundlePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_caBundleMutex);
    // Replaces path and text together, so a certificate text set earlier does not linger beside
    // the new path.
    s_caBundle = CaBundle{path, nullptr};
}

bool TaskManager::setCaBundleFile(const std::string& path) {
    // A bundle of every public authority is a few hundred kilobytes.
    constexpr uintmax_t kMaxBundleBytes = 16 << 20;
    std::error_code error;
    // On failure file_size returns the largest value and sets error, so error is tested before the
    // size. An empty path skips the call and counts as size 0.
    const uintmax_t size = path.empty() ? 0 : std::filesystem::file_size(path, error);
    std::string pem;
    if (!error && size > 0 && size <= kMaxBundleBytes) {
        pem.resize(static_cast<size_t>(size));
        std::ifstream in(path, std::ios::binary);
        // A short read empties the text, so a file cut off midway is refused even if its first
        // part holds whole certificates.
        if (!in.read(&pem[0], static_cast<std::streamsize>(size))) pem.clear();
    }
    // A missing, empty, oversized (above 16,777,216 bytes) or partly read file arrives here as an
    // empty text and is refused by the same test.
    if (!holdsCertificates(pem, "setCaBundleFile", "the file \"" + path + "\"")) return false;
    // Only the path is kept; the text read above served for the check alone.
    setCaBundlePath(path);
    return true;
}

bool TaskManager::setCaBundlePem(std::string pem) {
    if (!holdsCertificates(pem, "setCaBundlePem", "the " + std::to_string(pem.size()) + " bytes handed over")) {
        return false;
    }
    // Moved into one shared constant text, made before the lock is taken, so that copying the
    // bundle does not copy the certificates.
    auto shared = std::make_shared<const std::string>(std::move(pem));
    std::lock_guard<std::mutex> lock(s_caBundleMutex);
    s_caBundle = CaBundle{std::string(), std::move(shared)};
    return true;
}

CaBundle TaskManager::getCaBundle() {
    std::lock_guard<std::mutex> lock(s_caBundleMutex);
    // Returns a copy made under the lock: the caller keeps a consistent bundle even if the setting
    // is replaced right after.
    return s_caBundle;
}

bool TaskManager::init() {
    // Runs before the executor starts its threads, since libcurl's global setup should be done
    // while no other thread uses the library.
    _curlInitialized = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
    _executor = new TaskExecutor();
    QX_SAFE_RELEASE_NULL(_verifyParams);
    // Whichever thread calls init counts as the game thread from here on. It must be set before
    // ensureScheduled, which does nothing on any other thread.
    _gameThread = std::this_thread::get_id();
    ensureScheduled();
    return true;
}

void TaskManager::ensureScheduled() {
    // Workers can reach this through getTaskManager; they leave without touching the scheduler.
    if (std::this_thread::get_id() != _gameThread) return;
    qx::Scheduler* scheduler = qx::Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(this)) scheduler->scheduleUpdateForTarget(this, 0, false);
}

void TaskManager::shutdown() {
    if (_executor) _executor->shutdown();
}

void TaskManager::update(float) {
    // At most one queued task runs per call, so five waiting hand-overs need at least five frames.
    if (_executor) _executor->update();
}

// ---- requests ----------------------------------------------------------------------------------

Task* TaskManager::postURL(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                           qx::SEL_CallFuncO selector, int pool) {
    auto* task = new HttpRequestTask(url, body, tag, target, selector);
    // The executor takes over the reference that new gave, so nothing here releases the task.
    _executor->runTaskOnAuxThread(task, pool);
    return task;
}

void TaskManager::requestServerConstants(const std::string& url, const std::string& body, const std::string& tag,
                                         qx::Ref* target, qx::SEL_CallFuncO selector) {
    postURL(url, body, tag, target, selector, POOL_REQUESTS);
}

Task* TaskManager::postURLWithFile(const std::string& url, const std::string& filePath, const std::string& fields,
                                   const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector) {
    auto* task = new HttpFileRequestTask(url, filePath, fields, tag, target, selector);
    _executor->runTaskOnAuxThread(task, POOL_REQUESTS);
    return task;
}

void TaskManager::sendAnalytic(const std::string& url, const std::string& body) {
    postURL(url, body, "SEND_ANALYTICS", this, callfuncO_selector(TaskManager::responseSendAnalytic), POOL_ANALYTICS);
}

void TaskManager::responseSendAnalytic(qx::Ref* reply) {
    // A failed event is logged and not queued again.
    if (!ReplyReader::answered(reply)) SmartLogger::log("TaskManager::responseSendAnalytic - Analytic event error");
}

void TaskManager::checkHostReachability(const std::string& url, qx::Ref* target, qx::SEL_CallFuncO selector) {
    _executor->runTaskOnAuxThread(new CheckHostTask(url, target, selector), POOL_REQUESTS);
}

// ---- hand-over to the game thread ----------------------------------------------------------------

void TaskManager::exceCallBackTask(qx::Ref* target, qx::SEL_CallFuncO selector, qx::Ref* argument) {
    // This may run on any thread. It reads _executor without a lock, which relies on the pointer
    // being written only in init and the destructor.
    _executor->runTaskOnMainThread(new CallbackTask(target, selector, argument));
}

void TaskManager::postOnUIThreadNotification(const std::string& name, const std::string& text) {
    _executor->runTaskOnMainThread(new NotificationTask(name, text));
}

void TaskManager::postOnUIThreadNotification(const std::string& name, const std::string& themeTag, int percent) {
    _executor->runTaskOnMainThread(new ProgressNotificationTask(name, themeTag, percent));
}

void TaskManager::postNotificationResponse(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    // Covers a null reply as well as an object of another type; both are dropped without a
    // notification.
    if (!response) return;
    qx::NotificationCenter::getInstance()->postNotification(response->getTag(), response);
}

// ---- requests and replies of the launch and the shell --------------------------------------------

void TaskManager::reportAppStart() {
    std::map<std::string, std::string> fields;
    // One decimal: a balance of 1234.56 is sent as 1234.6.
    fields["coins"] = formatText("%.1f", g_rMyBalance);
    // The experience sum outgrows an int long before it outgrows a float: send it whole, as 64 bits.
    fields["score"] = formatText("%lld", DataTools::roundedToLongLong(g_rSumTotalBet));
    fields["openid"] = DeviceBridge::getIMEI();
    fields["installationid"] = DeviceBridge::getInstallID();
    fields["model"] = DeviceBridge::getDeviceModel();
    fields["appversion"] = DeviceBridge::getVersionApp();
    fields["versionCode"] = formatText("%d", DeviceBridge::getVersionCode());
    fields["is_vip_unlocked"] = AppSettings::getIsVIPUnlocked() ? "1" : "0";
    fields["is_vip_registered"] = AppSettings::getIsVIPRegistered() ? "1" : "0";
    fields["resolution"] = AssetNames::isHighRes() ? "hd" : "sd";
    std::string body = commonBody(fields);
    // Appended to the finished body instead of being put into fields, so these ready fragments do
    // not pass through mapToPOST.
    body = DataTools::addToPOST(body, AppSettings::collectionItemsToString(AppSettings::getAllCollectedItems()));
    body = DataTools::addToPOST(body, AppSettings::challengeItemsToString(NetHooks::get().unlockedChallenges()));
    // The endpoint is joined on directly, so g_baseApiUrl has to end with its own slash.
    postURL(g_baseApiUrl + "reportappstart.php", body, "reportAppStart", this,
            callfuncO_selector(TaskManager::responseAppStart), POOL_REQUESTS);
}

void TaskManager::responseAppStart(qx::Ref*) {}

std::string TaskManager::resultSymbolsText(const std::vector<int>& symbols) {
    // Indexed by distance from SCATTER_SYMBOL, so the order must follow the enum: type 13 gives 13
    // - 11 = 2, "J". The types 3, 11, 10, 15 together give "3S10W".
    static const char* const kLetters[] = {"S", "B", "J", "M", "W"};
    std::string text;
    for (int symbol : symbols) {
        if (symbol >= NORMAL_SYMBOL1 && symbol <= RANDOM_SYMBOL) {
            text += std::to_string(symbol);
        } else if (symbol >= SCATTER_SYMBOL && symbol <= WILD_SYMBOL) {
            text += kLetters[symbol - SCATTER_SYMBOL];
        }
    }
    return text;
}

void TaskManager::reportLastSpinResult(const std::string& theme, LastSpinResultData* data) {
    // Checked here too, because the record is read for its symbols before the other overload can
    // test it.
    if (!data) {
        SmartLogger::log("TaskManager::reportLastSpinResult - no spin record");
        return;
    }
    reportLastSpinResult(theme, data, resultSymbolsText(data->getResultSymbols()));
}

void TaskManager::reportLastSpinResult(const std::string& theme, LastSpinResultData* data, const std::string& symbols) {
    if (!data) {
        SmartLogger::log("TaskManager::reportLastSpinResult - no spin record");
        return;
    }
    // Both amounts must be finite and at least 0. Infinity passes the comparison with 0, hence the
    // separate test; a win of 0 on a bet of 0 with one line is still reported.
    const double win = data->getWinAmount();
    const double totalBet = data->getTotalBet();
    // A NaN passes a "below zero" test; it is as meaningless as a negative amount and is not sent either.
    if (!(win >= 0.0) || !(totalBet >= 0.0) || !std::isfinite(win) || !std::isfinite(totalBet) ||
        data->getLines() < 1) {
        SmartLogger::log("TaskManager::reportLastSpinResult - spin not reported (win %f, bet %f, lines %d)", win,
                         totalBet, data->getLines());
        return;
    }
    static const char* const kSpinTypes[] = {"normal_spin", "free_spin", "re_spin"};
    // Every value except 1 and 2 counts as paid, including one outside the table, for which
    // current_spin_type is sent empty.
    const bool paidSpin = g_eSpinType != 1 && g_eSpinType != 2;

    std::string reportedTheme = theme;
    // An empty theme stays empty, without a suffix. When both flags are set the tournament wins:
    // "farm" becomes "farm-tournament".
    if (!reportedTheme.empty()) {
        if (g_isInTournament) {
            reportedTheme += "-tournament";
        } else if (g_isInChallenge) {
            reportedTheme += "-challenge";
        }
    }
    std::string challengeId = "NO-CHALLENGE";
    const std::optional<std::string> activeId = NetHooks::get().activeChallengeId();
    // Needs both the flag and an id, else the placeholder stays. The tournament flag plays no
    // part, so a theme marked "-tournament" can still carry a challenge id.
    if (g_isInChallenge && activeId) challengeId = *activeId;

    std::map<std::string, std::string> fields;
    fields["winamount"] = std::to_string(win);
    // A free spin or re-spin on a bet of 500 is sent as "0.000000", since to_string prints a
    // double with six decimals; original_bet is filled from the record whatever the spin type.
    fields["bet"] = std::to_string(paidSpin ? totalBet : 0.0);
    fields["original_bet"] = std::to_string(data->getOriginalTotal());
    fields["bet_currency_type"] = currencyName(g_eBetCurrencyType, "");
    fields["lines"] = std::to_string(data->getLines());
    // The range test guards the table access.
    fields["current_spin_type"] = g_eSpinType >= 0 && g_eSpinType <= 2 ? kSpinTypes[g_eSpinType] : "";
    fields["theme"] = reportedTheme;
    fields["odds_id"] = data->getOddsID();
    fields["resultsymbols"] = symbols;
    fields["challenge_id"] = challengeId;
    fields["session_id"] = AppServices::get().getSessionId();
    fields["multiplier"] = std::to_string(data->getMultiplier());
    fields["bet_index"] = std::to_string(data->getBetIndex());
    fields["relative_bet_index"] = std::to_string(data->getRelativeBetIndex());
    postURL(g_baseApiUrl + "reportlastspinresult.php", commonBody(fields), "reportSpinResult", this,
            callfuncO_selector(TaskManager::responseSpinResult), POOL_REQUESTS);
}

void TaskManager::responseSpinResult(qx::Ref*) {}

void TaskManager::reportGeneralEvent(const std::string& eventName) {
    std::string body = commonBody({{"eventname", eventName}, {"openid", DeviceBridge::getIMEI()}});
    postURL(g_baseApiUrl + "reportgeneralevent.php", body, "reportGeneralEventToServer", this,
            callfuncO_selector(TaskManager::responseGeneralEvent), POOL_REQUESTS);
}

void TaskManager::responseGeneralEvent(qx::Ref*) {}
