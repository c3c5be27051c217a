/*
 * Sends the restore question to the server and turns the reply into either a stored set of wallet
 * values or a delayed retry. The poll passes a selector to the data hooks; the reply handler
 * checks the reply as a whole before it writes any member, then announces it by a notification.
 * Every rejected reply ends in scheduleRetry, whose timer does not send a request itself but posts
 * the failure event and leaves the new poll to a listener. The stored flag gotData stops further
 * retries.
 */
#include "data/BackupService.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <map>
#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/DataHooks.h"
#include "data/DataTools.h"
#include "data/Dictionary.h"
#include "data/EventReports.h"
#include "data/HttpResponse.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"

namespace {

BackupService* s_instance = nullptr;

constexpr const char* kRetryKey = "BackupService::retry";
// Restore replies are a handful of fields; anything far larger is not one.
constexpr size_t kMaxReplyBytes = 1 << 20;
// The wallet limit as a double, because the balance is parsed as one; gems and black diamonds are
// checked as integers by isSoundWalletAmount.
constexpr double kMaxAmount = static_cast<double>(AppSettings::kMaxWalletAmount);

}  // namespace

// The object is not autoreleased: s_instance holds its first reference, which purgeInstance gives
// back.
BackupService* BackupService::Instance() {
    if (!s_instance) s_instance = new BackupService();
    return s_instance;
}

// The pointer is cleared before the release, so a later Instance() builds a new service with a
// full set of retries. The timer goes first because its callback holds a bare pointer to this
// object.
void BackupService::purgeInstance() {
    if (!s_instance) return;
    BackupService* instance = s_instance;
    s_instance = nullptr;
    qx::Director::getInstance()->getScheduler()->unschedule(kRetryKey, instance);
    instance->release();
}

// Compares before clearing, so the end of an old service cannot wipe the pointer to a newer one.
BackupService::~BackupService() {
    qx::Director::getInstance()->getScheduler()->unschedule(kRetryKey, this);
    if (s_instance == this) s_instance = nullptr;
}

// Without a backup manager the level sent is -1, the same value the manager holds when no level
// was recorded beside the backup.
void BackupService::pollServerForDataRestore() {
    BackupManager* manager = BackupManager::sharedManager();
    const int level = manager ? manager->levelInBackup : -1;
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["level"] = std::to_string(level);
    SmartLogger::log("BackupService::pollServerForDataRestore - level in backup %d", level);
    DataHooks::get().post(g_baseApiUrl + "restoreuserdata.php", DataTools::mapToPOST(params), kRequestTag, this,
                          callfuncO_selector(BackupService::responseForDataRestore));
}

// A reply that is null or of another type fails the cast and is handled like a failed request,
// logged with status -1.
void BackupService::responseForDataRestore(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (response && response->getStatus() == 200) {
        const std::string& body = response->getBody();
        rapidjson::Document document;
        // The parsed document serves only to refuse bad input and to recognise the empty array;
        // the values come from the dictionary made from the same body.
        if (!ReplyReader::readBody(body, document, "BackupService::responseForDataRestore",
                                   ReplyReader::Root::ObjectOrArray, kMaxReplyBytes)) {
            // Logged by the reader; the retry below asks again.
        } else if (document.IsArray() && document.Empty()) {
            // The server's way of saying there is nothing to restore.
            SmartLogger::log("BackupService::responseForDataRestore - nothing to restore");
            // Returning here skips scheduleRetry, and gotData stays false.
            return;
        } else if (qx::Dictionary* data = AppSettings::dictionaryFromJSON(body)) {
            const bool active = ParseUtils::parseBool(data, "is_restore_active");
            const int level = ParseUtils::parseInt(data, "level");
            const double balance = ParseUtils::parseDouble(data, "balance");
            const long long gems = ParseUtils::parseLongLong(data, "gems");
            // 64-bit: a count past 2^31 must not wrap.
            const long long blackDiamonds = ParseUtils::parseLongLong(data, "black_diamonds");
            const bool fromServer = ParseUtils::parseBool(data, "should_restore_from_server");
            // The two flags are not part of this test, so a reply without them can still be
            // accepted.
            const bool complete = level != ParseUtils::MISSING && balance != ParseUtils::MISSING &&
                                  gems != ParseUtils::MISSING && blackDiamonds != ParseUtils::MISSING;
            // The restart puts these in place as they stand: a negative amount would empty the wallet and a
            // level below 1 leave an account nobody can play, so such a reply is refused whole.
            const char* outOfRange = level < 1                                           ? "level"
                                     : !OutsideNumber::inRange(balance, 0.0, kMaxAmount) ? "balance"
                                     : !AppSettings::isSoundWalletAmount(gems)           ? "gems"
                                     : !AppSettings::isSoundWalletAmount(blackDiamonds)  ? "black_diamonds"
                                                                                         : nullptr;
            // Tested before the range, so an absent field is logged as lacking and not as out of
            // range.
            if (!complete) {
                SmartLogger::log("BackupService::responseForDataRestore - reply lacks a wallet value");
            } else if (outOfRange) {
                SmartLogger::log("BackupService::responseForDataRestore - \"%s\" out of range: the reply is refused",
                                 outOfRange);
            } else {
                // Written together only after every check has passed, so the getters never show
                // part of a refused reply.
                restoreActive = active;
                levelFromServer = level;
                balanceFromServer = balance;
                gemsFromServer = gems;
                blackDiamondsFromServer = blackDiamonds;
                shouldRestoreFromServerFlag = fromServer;
                gotData = true;
                SmartLogger::log("BackupService::responseForDataRestore - got data: restore active %d, from server %d",
                                 active ? 1 : 0, fromServer ? 1 : 0);
                // Posted last, since handlers read the values through the getters.
                qx::NotificationCenter::getInstance()->postNotification(kGotDataEvent);
                return;
            }
        } else {
            SmartLogger::log("BackupService::responseForDataRestore - reply is not a dictionary");
        }
    } else {
        SmartLogger::log("BackupService::responseForDataRestore - request failed (status %lld)",
                         response ? static_cast<long long>(response->getStatus()) : -1LL);
    }
    scheduleRetry();
}

// The delay is doubled before it is used: from 3 s the first retry waits 6 s, the second 12 s and
// the tenth 3072 s. Neither the count nor the delay is ever reset, so all polls of one service
// share the ten retries.
void BackupService::scheduleRetry() {
    if (gotData || retryCount >= kMaxRetries) return;
    ++retryCount;
    retryDelay *= 2.f;
    SmartLogger::log("BackupService::scheduleRetry - retry %d in %.0f s", retryCount, retryDelay);
    // Repeat count 0 with a delay makes the timer fire once. The lambda captures this without
    // retaining it, which is why both purgeInstance and the destructor unschedule the key.
    qx::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { onFailedToGetRespsonseForDataRestore(dt); }, this, 0.f, 0, retryDelay, false, kRetryKey);
}

void BackupService::onFailedToGetRespsonseForDataRestore(float) {
    const char* message = "Failed to get response for data restore";
    SmartLogger::log("BackupService - BACKUP_MANAGER_FAILED_TO_RESTORE_DATA (message: %s)", message);
    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create(message), "message");
    EventReports::get().reportQXEvent("BACKUP_MANAGER_FAILED_TO_RESTORE_DATA", parameters);
    qx::NotificationCenter::getInstance()->postNotification(kFailedToGetDataEvent);
}
