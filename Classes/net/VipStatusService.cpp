/*
 * Posts two requests about VIP standing and turns their replies into notifications and, for the
 * status question, into m_isVip. Both requests start from deviceFields, and both replies pass
 * through readReply, which stops the handler unless the body is one JSON object. Each handler then
 * asks for its key before reading it, so that an absent key ends quietly while a wrong type is
 * logged. The flag is written before its event goes out, so a listener calling isVip sees the new
 * value.
 */
#include "net/VipStatusService.h"

#include <rapidjson/error/en.h>

#include <cmath>
#include <new>
#include <string>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"

VipStatusService* VipStatusService::s_instance = nullptr;

namespace {

// The body of an answered reply as one JSON object; otherwise both log lines of a parse error (the second
// with what the parser found) and false.
bool readReply(qx::Ref* reply, rapidjson::Document& document, const char* where) {
    // A reply that was not answered ends here without reaching the log call below.
    HttpResponse* response = ReplyReader::answered(reply);
    if (!response) return false;
    if (ReplyReader::readBody(response->getBody(), document, where)) return true;
    // readBody can also refuse a body for which the parser recorded no error, so the parser's text
    // and offset are used only when there is an error to describe.
    const std::string why = document.HasParseError()
                                ? std::string(rapidjson::GetParseError_En(document.GetParseError())) + " (offset " +
                                      std::to_string(document.GetErrorOffset()) + ")"
                                : std::string("not one JSON object within the size limit");
    SmartLogger::log("%s - %s", where, why.c_str());
    return false;
}

void logValueError(const char* where, const char* key) {
    SmartLogger::log("JSON Value Exception in: %s, \"%s\" is not a boolean", where, key);
}

// Each call returns its own map, so the "score" added for the status question never reaches the
// other request.
std::map<std::string, std::string> deviceFields() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["deviceid"] = DeviceBridge::getIMEI();
    return fields;
}

}  // namespace

VipStatusService* VipStatusService::sharedVipStatusService() {
    // The pointer owns the creating reference, with no autorelease; a failed allocation returns
    // null and is tried again on the next call.
    if (!s_instance) s_instance = new (std::nothrow) VipStatusService();
    return s_instance;
}

void VipStatusService::releaseVipStatusService() {
    if (!s_instance) return;
    VipStatusService* service = s_instance;
    // Cleared before the release, so the shared pointer never refers to an object being destroyed.
    // If someone else still retains the service, it lives on but is no longer the shared one.
    s_instance = nullptr;
    service->release();
}

void VipStatusService::fetchIsVipUnlockedByServer() {
    // Both questions carry the same tag; their replies are told apart by the selector.
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getisvipunlocked.php", DataTools::mapToPOST(deviceFields()),
                                           kReplyTag, this,
                                           callfuncO_selector(VipStatusService::responseFetchIsVipUnlockedByServer));
}

void VipStatusService::responseFetchIsVipUnlockedByServer(qx::Ref* reply) {
    static constexpr const char* kWhere = "VipStatusService::responseFetchIsVipUnlockedByServer";
    rapidjson::Document document;
    if (!readReply(reply, document, kWhere)) return;
    if (!ReplyReader::has(document, "isvipunlocked")) return;
    bool unlocked = false;
    if (!ReplyReader::readBool(document, "isvipunlocked", unlocked)) {
        logValueError(kWhere, "isvipunlocked");
        return;
    }
    // Only the event reports the unlock; m_isVip belongs to the status question and is not
    // touched.
    if (unlocked) qx::NotificationCenter::getInstance()->postNotification(kUnlockedByServerEvent);
}

void VipStatusService::fetchVipStatus() {
    std::map<std::string, std::string> fields = deviceFields();
    double experience = AppServices::get().getCurrentExperience();
    // A whole, finite count: the experience is a float the player data may hold out of range.
    if (!std::isfinite(experience) || experience < 0.0) experience = 0.0;
    // The cap lies below 2^53, where a double still holds every whole number exactly, and it keeps
    // the cast within long long. So 1234.9 is sent as "1234", -5 or NaN as "0", and 1e20 as
    // "9000000000000000".
    if (experience > 9.0e15) experience = 9.0e15;
    fields["score"] = std::to_string(static_cast<long long>(std::trunc(experience)));
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getvipstatus.php", DataTools::mapToPOST(fields), kReplyTag,
                                           this, callfuncO_selector(VipStatusService::responseFetchVipStatus));
}

void VipStatusService::responseFetchVipStatus(qx::Ref* reply) {
    static constexpr const char* kWhere = "VipStatusService::responseFetchVipStatus";
    rapidjson::Document document;
    if (!readReply(reply, document, kWhere)) return;
    if (!ReplyReader::has(document, "isvip")) return;
    bool isVip = false;
    if (!ReplyReader::readBool(document, "isvip", isVip)) {
        logValueError(kWhere, "isvip");
        SmartLogger::log("%s - the VIP flag stays %s", kWhere, m_isVip ? "on" : "off");
        return;
    }
    m_isVip = isVip;
    // Posted for every readable answer, even when the flag keeps its value, so listeners also
    // learn that a reply has come.
    qx::NotificationCenter::getInstance()->postNotification(kReceivedStatusEvent);
}
