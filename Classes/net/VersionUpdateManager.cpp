/*
 * Asks the server about a newer version and shows the native dialog when the reply is complete.
 * The request names this object as its callback target, and the handler checks the reply in
 * stages, leaving at the first piece that is missing or unusable. The persisted seen flag links
 * the two halves: every early exit leaves it untouched, so a later call asks again.
 */
#include "net/VersionUpdateManager.h"

#include <map>
#include <new>
#include <string>

#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"

VersionUpdateManager* VersionUpdateManager::sharedManager() {
    // The reference from new is never given back here, which keeps the manager alive as a callback
    // target.
    static VersionUpdateManager* manager = new VersionUpdateManager();
    return manager;
}

VersionUpdateManager* VersionUpdateManager::create() {
    auto* manager = new (std::nothrow) VersionUpdateManager();
    // The caller must retain the result to keep it beyond the current pool; null means the
    // allocation failed.
    if (manager) manager->autorelease();
    return manager;
}

void VersionUpdateManager::trackVersionUpdateAvailable() {
    if (AppSettings::getSeenUpdateAvailable()) return;
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["deviceid"] = DeviceBridge::getIMEI();
    parameters["model"] = DeviceBridge::getCurrentDeviceName();
    parameters["appVersion"] = DeviceBridge::getVersionApp();
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kEndpoint, DataTools::mapToPOST(parameters), "GET_UPDATES_AVAILABLE", this,
        callfuncO_selector(VersionUpdateManager::responseUpdateAvailable), TaskManager::POOL_REQUESTS);
}

void VersionUpdateManager::responseUpdateAvailable(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "VersionUpdateManager::responseUpdateAvailable")) return;
    bool available = false;
    if (!ReplyReader::readBool(document, "isupdateavailable", available)) {
        SmartLogger::log("VersionUpdateManager::responseUpdateAvailable - Parse Error");
        return;
    }
    // A plain "no" is a valid answer, so it leaves before the texts are read: a reply holding only
    // "isupdateavailable": false logs no parse error.
    if (!available) return;
    std::string message, title, url;
    if (!ReplyReader::readString(document, "message", message) || !ReplyReader::readString(document, "title", title) ||
        !ReplyReader::readString(document, "url", url)) {
        SmartLogger::log("VersionUpdateManager::responseUpdateAvailable - Parse Error");
        return;
    }
    // The url is required as well, although the dialog is given only the title and the message.
    if (message.empty() || title.empty() || url.empty()) return;
    DeviceBridge::showUpdateAvailableDialog(title, message);
    AppSettings::setSeenUpdateAvailable(true);
}
