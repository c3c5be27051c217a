/*
 * Turns printf-style calls into log lines and gathers them in two memory pools, one bound for
 * files and one for the server. log formats the text for logMessage on the shared logger, which
 * passes it to the engine's sink first and pools it when a file index is set and the logger is
 * enabled. An overfull file pool is written by appendLogToFile; an overfull tracking pool becomes
 * a numbered batch, or loses its oldest line while tracking is off. No line is pooled until
 * setLogFileIndex gives an index of 0 or more.
 */
#include "data/SmartLogger.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "base/Log.h"
#include "base/WallClock.h"
#include "platform/FileUtils.h"

namespace {

// Batches waiting for the game thread; a logger nobody sends for keeps only the latest.
constexpr size_t kPendingBatchLimit = 16;
// How a tracking batch reaches the game thread; filled when the application is made.
std::atomic<SmartLogger::BatchSender> s_batchSender{nullptr};

std::string localTime(const char* format) {
    std::time_t now = qx::WallClock::now();
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        // The engine's log, not this logger's: its every line asks for this time.
        qx::log("SmartLogger::localTime - no local date for %lld s; stamped as 1970", static_cast<long long>(now));
        local = std::tm{};
        // tm_year counts from 1900 and a zeroed tm_mday would be day 0, so both are set; the stamp
        // then reads 01-01-1970 with a time of 00:00:00.
        local.tm_year = 70;
        local.tm_mday = 1;
    }
    char buffer[64];
    // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
    // so it must not be returned.
    if (std::strftime(buffer, sizeof buffer, format, &local) == 0) return std::string();
    return buffer;
}

}  // namespace

std::string timeToStr() {
    return localTime("%d-%m-%Y_%I:%M:%S");
}

std::string logLineTime() {
    return localTime("%d-%m-%Y_%H:%M:%S");
}

void appendFile(const std::string& destination, const std::string& source) {
    std::ifstream in(source, std::ios::binary);
    // The source is opened first, so a missing one does not leave an empty destination behind.
    if (!in) return;
    std::ofstream out(destination, std::ios::binary | std::ios::app);
    if (!out) return;
    char chunk[8192];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count: a file of 10000 bytes gives 8192, then 1808, and then the loop ends.
        std::streamsize got = in.gcount();
        if (got > 0) out.write(chunk, got);
    }
}

int64_t getFileSize(const std::string& path) {
    int64_t size = qx::FileUtils::getInstance()->getFileSize(path);
    // A negative size becomes 0, so appendLogToFile sees such a log file as not full and keeps its
    // index.
    return size < 0 ? 0 : size;
}

SmartLogger* SmartLogger::sharedLogger() {
    // Any thread may be the first to log: the static's initialisation is the one-time guard.
    static SmartLogger* shared = [] {
        auto* logger = new SmartLogger();
        // Runs inside the static's initialisation, so nothing init calls may use SmartLogger::log,
        // which would enter sharedLogger again before the static is set. localTime keeps to this
        // by reporting through qx::log.
        logger->init();
        return logger;
    }();
    return shared;
}

void SmartLogger::log(const char* format, ...) {
    if (!format) return;
    // One byte more than the limit, for the terminator: a text of 20000 characters is cut to its
    // first 16384.
    char buffer[kMessageLimit + 1];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) return;
    sharedLogger()->logMessage(buffer);
}

void SmartLogger::setBatchSender(BatchSender sender) {
    // The release store pairs with the acquire load in logMessage, which may run on another
    // thread.
    s_batchSender.store(sender, std::memory_order_release);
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

void SmartLogger::dealloc() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    _trackingPool.clear();
    _filePool.clear();
    _pendingBatches.clear();
    _tracking = false;
    _deviceId.clear();
    _transmissionNumber = 0;
    // An index of -1 stops logMessage from pooling lines until setLogFileIndex is called again;
    // messages still reach the engine's sink.
    _fileIndex = -1;
    _timeStamp.clear();
}

void SmartLogger::logMessage(const std::string& text) {
    // Direct callers bypass the buffer of log, so the limit is applied here as well.
    std::string message = text.size() > kMessageLimit ? text.substr(0, kMessageLimit) : text;
    qx::logLine(message);

    std::string batch;
    {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_fileIndex < 0 || !_enabled) return;
        std::string line = logLineTime() + " " + message;
        _trackingPool.push_back(line);
        _filePool.push_back(std::move(line));

        // Tested after the new line is added: with a pool size of 50 the 51st line overflows, and
        // the batch carries 51 lines. With a size of 0 each line is a batch of its own.
        if (_poolSize >= 0 && _trackingPool.size() > static_cast<size_t>(_poolSize)) {
            if (_tracking) {
                batch = getLogPoolContent(&_trackingPool);
                _trackingPool.clear();
                // Raised before the batch is queued, so the first batch is number 1 and each keeps
                // its own number even if others overflow before it is sent.
                ++_transmissionNumber;
                _pendingBatches.emplace_back(_transmissionNumber, batch);
                if (_pendingBatches.size() > kPendingBatchLimit) _pendingBatches.pop_front();
            } else {
                _trackingPool.erase(_trackingPool.begin());
            }
        }
        if (_filePool.size() > static_cast<size_t>(_fileBatchSize)) {
            // The first write is tried at the 11th line. After a failure the lines stay and each
            // new line tries again; at the 21st the pool is emptied even if that write fails too,
            // which bounds the memory used.
            if (appendLogToFile() || _filePool.size() > static_cast<size_t>(2 * _fileBatchSize)) {
                _filePool.clear();
            }
        }
    }
    // The batch travels to the game thread, where the server send reads it; handed over outside the
    // lock, which is never held while a request is queued.
    if (batch.empty()) return;
    if (BatchSender send = s_batchSender.load(std::memory_order_acquire)) send(batch);
}

bool SmartLogger::appendLogToFile() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    std::ios::openmode mode = std::ios::binary | std::ios::app;
    // Fullness is tested before writing, so a file of 50000 bytes still takes one whole batch. At
    // 50001 the index moves from 1 to 2, or from 2 back to 1, and the file moved to loses its old
    // lines.
    if (getFileSize(getLogFilePath(_fileIndex)) >= kFullFileBytes) {
        _fileIndex = _fileIndex == 1 ? 2 : 1;
        mode = std::ios::binary | std::ios::trunc;
    }
    std::ofstream file(getLogFilePath(_fileIndex), mode);
    if (!file) return false;
    for (const std::string& line : _filePool) file << line << '\n';
    // Closing flushes the stream's buffer, so an error such as a full disk shows in fail().
    // Without it the pool could be cleared for lines that were not written.
    file.close();
    return !file.fail();
}

std::string SmartLogger::getLogPoolContent(const LogPool* pool) {
    // logMessage calls this while holding the lock, which works because the mutex is recursive.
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

std::string SmartLogger::getLogFilePath(int index) const {
    char path[4096];
    // Folder and name are joined without a separator, so the writable path has to end with one.
    std::snprintf(path, sizeof path, "%s%s_%d.txt", _writablePath.c_str(), "qxlog", index);
    return path;
}

bool SmartLogger::smartLoggerInitialized() {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    // True once a file index of 0 or more is set; init alone does not make it so.
    return _fileIndex >= 0;
}

void SmartLogger::setEnabled(bool enabled) {
    std::lock_guard<std::recursive_mutex> guard(_lock);
    // Repeating the current state keeps the pooled lines; a real change drops them, including
    // those not yet written to a file.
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
    // Lines pooled while tracking was off stay in the pool and travel with the next batch.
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
    // An index of 3 or more falls back to file 1, while a negative one is kept and stops the
    // pooling: 2 stays 2, 5 becomes 1, -1 stays -1.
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
