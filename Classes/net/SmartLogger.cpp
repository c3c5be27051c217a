/*
 * Collects log lines in two in-memory pools, one written to a pair of alternating files and one
 * sent to the server in batches. Any thread may log, so the state sits behind one recursive mutex.
 * A full tracking pool becomes a numbered batch that crosses to the game thread as a SEND_LOG
 * notification, where sendLogPoolContentToServer posts it. Lines are pooled only while a file
 * index is set, which the reply to getSmartLoggingInformation does. An upload joins the log files
 * into one copy, which is removed once the server has answered with its address.
 */
#include "net/SmartLogger.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "net/HttpFileResponse.h"
#include "net/HttpResponse.h"
#include "net/LoadingManager.h"
#include "net/ReplyReader.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "tools/Tools.h"

namespace {

// Batches waiting for the game thread; a logger nobody sends for keeps only the latest.
constexpr size_t kPendingBatchLimit = 16;
// A file at this size or more makes the switch answer start on the second file.
constexpr int64_t kStartOnSecondFileBytes = 50000;

// Uses localtime_r because it fills a struct of the caller's, where localtime shares one between
// threads. strftime returns 0 when the text does not fit, and the result is then empty.
std::string localTime(const char* format) {
    std::time_t now = qx::WallClock::now();
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        // The engine's log, not this logger's: its every line asks for this time.
        qx::log("SmartLogger::localTime - no local date for %lld s; stamped as 1970", static_cast<long long>(now));
        // tm counts years from 1900 and months from 0, so 70, 0 and 1 make 1 January 1970; a day
        // of 0 would be out of range.
        local = std::tm{};
        local.tm_year = 70;
        local.tm_mday = 1;
    }
    char buffer[64];
    if (std::strftime(buffer, sizeof buffer, format, &local) == 0) return std::string();
    return buffer;
}

}  // namespace

std::string timeToStr() {
    return localTime("%d-%m-%Y_%I:%M:%S");
}

// Twenty-four-hour clock, where timeToStr uses the twelve-hour one: 15:04:05 stays so here and
// reads 03:04:05 there.
std::string logLineTime() {
    return localTime("%d-%m-%Y_%H:%M:%S");
}

// Adds the source to the end of the destination. A source that cannot be opened returns early,
// before the destination is created.
void appendFile(const std::string& destination, const std::string& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return;
    std::ofstream out(destination, std::ios::binary | std::ios::app);
    if (!out) return;
    char chunk[8192];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and fails the stream, so gcount, not the stream
        // state, says how much there is to write.
        std::streamsize got = in.gcount();
        if (got > 0) out.write(chunk, got);
    }
}

// A negative size from the file utilities counts as 0, so callers can compare sizes without a case
// of their own for it.
int64_t getFileSize(const std::string& path) {
    int64_t size = qx::FileUtils::getInstance()->getFileSize(path);
    return size < 0 ? 0 : size;
}

// The static is a plain pointer, so leaving the process runs no destructor on the logger.
SmartLogger* SmartLogger::sharedLogger() {
    // Any thread may be the first to log: the static's initialisation is the one-time guard.
    static SmartLogger* shared = [] {
        auto* logger = new SmartLogger();
        logger->init();
        return logger;
    }();
    return shared;
}

void SmartLogger::log(const char* format, ...) {
    if (!format) return;
    char buffer[kMessageLimit + 1];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A text that was cut to the buffer still gives a positive length and is logged; only a
    // formatting error drops the message.
    if (written < 0) return;
    sharedLogger()->logMessage(buffer);
}

SmartLogger::~SmartLogger() {
    dealloc();
}

bool SmartLogger::init() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _timeStamp = timeToStr();
    _writablePath = qx::FileUtils::getInstance()->getWritablePath();
    return true;
}

// Setting the file index to -1 makes logMessage stop after the engine's log line, so a message
// that comes later is not pooled.
void SmartLogger::dealloc() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _trackingPool.clear();
    _filePool.clear();
    _pendingBatches.clear();
    _tracking = false;
    _deviceId.clear();
    _transmissionNumber = 0;
    _fileIndex = -1;
    _timeStamp.clear();
}

// The engine's log gets each message whatever the switches say; pooling needs a file index and the
// logger enabled.
void SmartLogger::logMessage(const std::string& text) {
    std::string message = text.size() > kMessageLimit ? text.substr(0, kMessageLimit) : text;
    qx::logLine(message);

    std::string batch;
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_fileIndex < 0 || !_enabled) return;
        std::string line = logLineTime() + " " + message;
        _trackingPool.push_back(line);
        _filePool.push_back(std::move(line));

        // With a pool size of 3 the fourth line gets here. While tracking, all four leave as one
        // batch; otherwise only the oldest is dropped and the latest three remain.
        if (_poolSize >= 0 && _trackingPool.size() > static_cast<size_t>(_poolSize)) {
            if (_tracking) {
                batch = getLogPoolContent(&_trackingPool);
                _trackingPool.clear();
                ++_transmissionNumber;
                // Number and text are kept together, so the sender can find a batch's own number
                // after later batches have raised the counter.
                _pendingBatches.emplace_back(_transmissionNumber, batch);
                if (_pendingBatches.size() > kPendingBatchLimit) _pendingBatches.pop_front();
            } else {
                _trackingPool.erase(_trackingPool.begin());
            }
        }
        if (_filePool.size() > static_cast<size_t>(_fileBatchSize)) {
            // A failed write keeps the lines for another try, within bounds. With a batch size of
            // 10, writing is tried at 11 lines and, after a failure, again at each further line;
            // at 21 the pool is cleared either way.
            if (appendLogToFile() || _filePool.size() > static_cast<size_t>(2 * _fileBatchSize)) {
                _filePool.clear();
            }
        }
    }
    // The batch travels to the game thread, where the server send reads it; handed over outside the
    // lock, which is never held while a request is queued.
    if (!batch.empty()) TaskManager::getTaskManager()->postOnUIThreadNotification("SEND_LOG", batch);
}

// Two files take turns. One that has reached kFullFileBytes hands over to the other, which is
// emptied first, so the oldest lines go and the space used stays bounded. The pool is not cleared
// here: that is up to the caller, who knows from the result whether the lines were stored.
bool SmartLogger::appendLogToFile() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    std::ios::openmode mode = std::ios::binary | std::ios::app;
    if (getFileSize(getLogFilePath(_fileIndex)) >= kFullFileBytes) {
        _fileIndex = _fileIndex == 1 ? 2 : 1;
        mode = std::ios::binary | std::ios::trunc;
    }
    std::ofstream file(getLogFilePath(_fileIndex), mode);
    if (!file) return false;
    for (const std::string& line : _filePool) file << line << '\n';
    // Closing flushes the stream, so an error on the last bytes shows in fail() only after it.
    file.close();
    return !file.fail();
}

// Takes the lock again when logMessage calls it, which a recursive mutex allows. Each line ends
// with a newline, and a null pool gives an empty text.
std::string SmartLogger::getLogPoolContent(const LogPool* pool) {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    std::string content;
    if (!pool) return content;
    for (const std::string& line : *pool) {
        content += line;
        content += '\n';
    }
    return content;
}

void SmartLogger::resetLogPools() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _trackingPool.clear();
    _filePool.clear();
}

void SmartLogger::emptyLogPoolContent(LogPool* pool) {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (pool) pool->clear();
}

// Folder and name are joined without a separator, so _writablePath has to end with one.
std::string SmartLogger::getLogFilePath(int index) const {
    char path[4096];
    std::snprintf(path, sizeof path, "%s%s_%d.txt", _writablePath.c_str(), "qxlog", index);
    return path;
}

bool SmartLogger::smartLoggerInitialized() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    return _fileIndex >= 0;
}

// A real change of the switch empties both pools, so lines from before it do not mix with later
// ones. Setting the same value again returns early and keeps them, which matters because each
// switch answer that can be read calls this.
void SmartLogger::setEnabled(bool enabled) {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (_enabled == enabled) return;
    _enabled = enabled;
    _trackingPool.clear();
    _filePool.clear();
}

void SmartLogger::enableSmartLogger() {
    setEnabled(true);
}

void SmartLogger::disableSmartLogger() {
    setEnabled(false);
}

void SmartLogger::enableLogTracking() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _tracking = true;
}

void SmartLogger::disableLogTracking() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _tracking = false;
}

bool SmartLogger::isEnabled() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    return _enabled;
}

bool SmartLogger::isTracking() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    return _tracking;
}

// Nothing is trimmed here; the new size is first applied when the next line is pooled.
void SmartLogger::setLogPoolSize(int size) {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _poolSize = size;
}

int SmartLogger::getLogPoolSize() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    return _poolSize;
}

void SmartLogger::setLogFileIndex(int index) {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    // An index of 3 or more becomes 1. A negative one is stored as it is and stops the pooling.
    _fileIndex = index < 3 ? index : 1;
    // The writable folder is read when the logger starts keeping files (the first switch answer).
    _writablePath = qx::FileUtils::getInstance()->getWritablePath();
}

int SmartLogger::getLogFileIndex() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    return _fileIndex;
}

uint64_t SmartLogger::getTransmissionNumber() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    return _transmissionNumber;
}

void SmartLogger::observeSendLog() {
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // Both the switch request and its answer call this; a second registration would have each
    // batch handled twice.
    if (!center->isObserving(this, "SEND_LOG")) {
        center->addObserver(this, notification_selector(SmartLogger::sendLogPoolContentToServer), "SEND_LOG");
    }
}

void SmartLogger::getSmartLoggingInformation() {
    observeSendLog();
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        // Fetched once and then kept; sendLogPoolContentToServer sends the same value as
        // logsessionid.
        if (_deviceId.empty()) _deviceId = Tools::getIMEI();
        parameters["deviceid"] = _deviceId;
    }
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + "getsmartlogginginformation.php", Tools::mapToPOST(parameters), "SEND_LOG_BUFFER_TO_SERVER",
        this, callfuncO_selector(SmartLogger::getSmartLoggingInformationResponse), TaskManager::POOL_REQUESTS);
}

void SmartLogger::getSmartLoggingInformationResponse(qx::Ref* reply) {
    const HttpResponse* response = ReplyReader::answered(reply);
    if (!response || response->getBody() == "null") return;
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "SmartLogger::getSmartLoggingInformationResponse"))
        return;
    observeSendLog();
    // Both switches start as false, so one that is missing or not a boolean counts as off.
    bool enabled = false;
    ReplyReader::readBool(document, "is_smart_logging_enabled", enabled);
    bool tracking = false;
    ReplyReader::readBool(document, "is_tracking_enabled", tracking);
    int poolSize = 0;
    const bool hasPoolSize = ReplyReader::readInt(document, "log_pool_size", poolSize);
    // Taken before the lock: the bridge may log.
    const std::string deviceId = hasPoolSize ? Tools::getIMEI() : std::string();
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        // setEnabled locks the same mutex again. Calling it inside this block lets other threads
        // see the new settings all together, never half of them.
        setEnabled(enabled);
        _tracking = tracking;
        if (hasPoolSize) {
            _poolSize = poolSize;
            _writablePath = qx::FileUtils::getInstance()->getWritablePath();
            _serverDeviceId = deviceId;
            // Needs the folder set just above, since the path is built from it. A first file of
            // 49999 bytes or none at all is continued; at 50000 the second file is chosen.
            _fileIndex = getFileSize(getLogFilePath(1)) < kStartOnSecondFileBytes ? 1 : 2;
        }
    }
    // Without a pool size the file index stays as it was (a logger that never had one stays silent).
    if (!hasPoolSize) log("SmartLogger::getSmartLoggingInformationResponse - no log_pool_size");
}

// Receives the SEND_LOG notification; an object that is not a String is ignored, and so is a batch
// that arrives while no file index is set.
void SmartLogger::sendLogPoolContentToServer(qx::Ref* batch) {
    auto* text = dynamic_cast<qx::String*>(batch);
    if (!text) return;
    uint64_t number = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_fileIndex < 0) return;
        // The latest number is the fallback for a text that is no longer waiting, for instance one
        // pushed out by kPendingBatchLimit.
        number = _transmissionNumber;
        // The batch's own number: the oldest waiting batch with its text (batches arrive in order).
        for (auto it = _pendingBatches.begin(); it != _pendingBatches.end(); ++it) {
            if (it->second == text->getString()) {
                number = it->first;
                // Removes the match and what lies before it: with 4, 5 and 6 waiting and a match
                // on 5, only 6 stays. As batches arrive in order, 4 is not expected any more.
                _pendingBatches.erase(_pendingBatches.begin(), it + 1);
                break;
            }
        }
    }
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["deviceid"] = Tools::getIMEI();
    parameters["logpool"] = text->getString();
    {
        // The lock is held just for this copy, so the settings and device calls above run without
        // it.
        std::lock_guard<std::recursive_mutex> guard(_lock);
        parameters["logsessionid"] = _deviceId;
    }
    parameters["logtransmissionnumber"] = std::to_string(number);
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + "storelogtrackinglog.php", Tools::mapToPOST(parameters), "SEND_LOG_BUFFER_TO_SERVER",
                 hub, callfuncO_selector(TaskManager::postNotificationResponse), TaskManager::POOL_REQUESTS);
}

std::string SmartLogger::getFullLogFilePath() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    // The pooled lines are written first so that the joined file also holds the latest ones.
    appendLogToFile();
    _filePool.clear();
    char name[4096];
    std::snprintf(name, sizeof name, "%slog_%s_%s.txt", _writablePath.c_str(), _serverDeviceId.c_str(),
                  timeToStr().c_str());
    const std::string path = name;

    std::vector<std::string> files;
    const int other = _fileIndex == 1 ? 2 : 1;
    // Lists the current file first and the older one second; the joining loop below runs backwards
    // to restore the order of time. With file 2 current, the list is 2, 1 and the copy holds 1,
    // then 2.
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
        // Queued before the request goes out, so that the path is already there when the answer
        // looks for it.
        _pendingUploads.push_back(path);
    }
    std::string fields = Tools::mapToPOST(AppSettings::getDefaultServerParams());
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
        // Answers carry no path that is read here, so they are paired with the queue by order:
        // each takes the front entry, whether its upload succeeded or not.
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
        // readString fills url inside this condition. The message is logged only when the body was
        // readable but held no text at response.url; in both failing cases url stays empty.
        if (ReplyReader::readBody(response->getBody(), document, where) &&
            !(document.HasMember("response") && ReplyReader::readString(document["response"], "url", url))) {
            log("%s - Parse Error", where);
        }
    }
    // The server holds the file now; the joined copy would only pile up in the writable folder. A second
    // upload of the same file (two presses in a row) still has to read it.
    if (!url.empty() && !uploaded.empty() && !stillQueued) qx::FileUtils::getInstance()->removeFile(uploaded);
    // Called for failures too, then with an empty address, so the screen hears of each answer.
    if (AppServices* app = AppServices::get()) app->showFeedbackScreenCallBack(url);
}
