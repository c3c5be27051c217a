// The logger's server half: the switch request and its answer, the tracking batches' send, the joined log
// file and its upload (the logging half is data/SmartLogger.cpp).

#include <algorithm>
#include <cstdio>
#include <map>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/HttpFileResponse.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"

namespace {

// A file at this size or more makes the switch answer start on the second file.
constexpr int64_t kStartOnSecondFileBytes = 50000;

}  // namespace

void SmartLogger::postBatchToGameThread(const std::string& batch) {
    TaskManager::getTaskManager()->postOnUIThreadNotification("SEND_LOG", batch);
}

void SmartLogger::observeSendLog() {
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    if (!center->isObserving(this, "SEND_LOG")) {
        center->addObserver(this, notification_selector(SmartLogger::sendLogPoolContentToServer), "SEND_LOG");
    }
}

void SmartLogger::getSmartLoggingInformation() {
    observeSendLog();
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_deviceId.empty()) _deviceId = DeviceBridge::getIMEI();
        parameters["deviceid"] = _deviceId;
    }
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + "getsmartlogginginformation.php", DataTools::mapToPOST(parameters), "SEND_LOG_BUFFER_TO_SERVER",
        this, callfuncO_selector(SmartLogger::getSmartLoggingInformationResponse), TaskManager::POOL_REQUESTS);
}

void SmartLogger::getSmartLoggingInformationResponse(qx::Ref* reply) {
    const HttpResponse* response = ReplyReader::answered(reply);
    if (!response || response->getBody() == "null") return;
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "SmartLogger::getSmartLoggingInformationResponse"))
        return;
    observeSendLog();
    bool enabled = false;
    ReplyReader::readBool(document, "is_smart_logging_enabled", enabled);
    bool tracking = false;
    ReplyReader::readBool(document, "is_tracking_enabled", tracking);
    int poolSize = 0;
    const bool hasPoolSize = ReplyReader::readInt(document, "log_pool_size", poolSize);
    // Taken before the lock: the bridge may log.
    const std::string deviceId = hasPoolSize ? DeviceBridge::getIMEI() : std::string();
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        setEnabled(enabled);
        _tracking = tracking;
        if (hasPoolSize) {
            _poolSize = poolSize;
            _writablePath = qx::FileUtils::getInstance()->getWritablePath();
            _serverDeviceId = deviceId;
            _fileIndex = getFileSize(getLogFilePath(1)) < kStartOnSecondFileBytes ? 1 : 2;
        }
    }
    // Without a pool size the file index stays as it was (a logger that never had one stays silent).
    if (!hasPoolSize) log("SmartLogger::getSmartLoggingInformationResponse - no log_pool_size");
}

void SmartLogger::sendLogPoolContentToServer(qx::Ref* batch) {
    auto* text = dynamic_cast<qx::String*>(batch);
    if (!text) return;
    uint64_t number = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_fileIndex < 0) return;
        number = _transmissionNumber;
        // The batch's own number: the oldest waiting batch with its text (batches arrive in order).
        for (auto it = _pendingBatches.begin(); it != _pendingBatches.end(); ++it) {
            if (it->second == text->getString()) {
                number = it->first;
                _pendingBatches.erase(_pendingBatches.begin(), it + 1);
                break;
            }
        }
    }
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["deviceid"] = DeviceBridge::getIMEI();
    parameters["logpool"] = text->getString();
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        parameters["logsessionid"] = _deviceId;
    }
    parameters["logtransmissionnumber"] = std::to_string(number);
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + "storelogtrackinglog.php", DataTools::mapToPOST(parameters),
                 "SEND_LOG_BUFFER_TO_SERVER", hub, callfuncO_selector(TaskManager::postNotificationResponse),
                 TaskManager::POOL_REQUESTS);
}

std::string SmartLogger::getFullLogFilePath() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    appendLogToFile();
    _filePool.clear();
    char name[4096];
    std::snprintf(name, sizeof name, "%slog_%s_%s.txt", _writablePath.c_str(), _serverDeviceId.c_str(),
                  timeToStr().c_str());
    const std::string path = name;
    // A second press in the same second sends the copy of the first again: made anew while the first upload
    // still reads it, that upload would send a file cut short and never be answered.
    if (std::find(_pendingUploads.begin(), _pendingUploads.end(), path) != _pendingUploads.end()) return path;

    std::vector<std::string> files;
    const int other = _fileIndex == 1 ? 2 : 1;
    for (int index : {_fileIndex, other}) {
        const std::string file = getLogFilePath(index);
        if (getFileSize(file) <= 0) break;
        files.push_back(file);
    }
    // A file left by an upload in the same second is made anew, never appended to.
    std::remove(path.c_str());
    for (auto it = files.rbegin(); it != files.rend(); ++it) appendFile(path, *it);
    return path;
}

void SmartLogger::uploadLogFileToServer() {
    if (!smartLoggerInitialized()) return;
    LoadingManager::sharedLoadingManager()->displayLoadingWithText("Loading...", 60);
    const std::string path = getFullLogFilePath();
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        _pendingUploads.push_back(path);
    }
    std::string fields = DataTools::mapToPOST(AppSettings::getDefaultServerParams());
    TaskManager::getTaskManager()->postURLWithFile(g_baseApiUrl + "file_manager/uploadfiletos3.php", path, fields,
                                                   "UPLOAD_LOG_FILE_TO_SERVER", this,
                                                   callfuncO_selector(SmartLogger::uploadLogFileToServerResponse));
}

void SmartLogger::uploadLogFileToServerResponse(qx::Ref* reply) {
    LoadingManager::sharedLoadingManager()->stopLoading();
    std::string uploaded;
    bool stillQueued = false;
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (!_pendingUploads.empty()) {
            uploaded = _pendingUploads.front();
            _pendingUploads.pop_front();
            stillQueued = std::find(_pendingUploads.begin(), _pendingUploads.end(), uploaded) != _pendingUploads.end();
        }
    }
    auto* response = dynamic_cast<HttpFileResponse*>(reply);
    std::string url;
    if (response && response->getStatus() == 200 && response->getBody() != "null") {
        rapidjson::Document document;
        const char* where = "SmartLogger::uploadLogFileToServerResponse";
        if (ReplyReader::readBody(response->getBody(), document, where) &&
            !(document.HasMember("response") && ReplyReader::readString(document["response"], "url", url))) {
            log("%s - Parse Error", where);
        }
    }
    // The server holds the file now; the joined copy would only pile up in the writable folder. A second
    // upload of the same file (two presses in a row) still has to read it.
    if (!url.empty() && !uploaded.empty() && !stillQueued) qx::FileUtils::getInstance()->removeFile(uploaded);
    AppServices::get().showFeedbackScreenCallBack(url);
}
