#pragma once
// The game's logger. Every component writes printf-style lines through SmartLogger::log, beginning
// with the class and method ("TaskManager::responseSendAnalytic - Analytic event error"); a reply that
// does not parse is logged as the class and method followed by " - Parse Error".
//
// One sink for everything: each message goes to the engine's log sink (qx::logLine, the same place
// qx::log writes: standard error by default, the host's or a test's capture otherwise), whatever the
// logger's state, so the engine's lines and the game's lines come out in one stream in one order.
// Beside that, once the game server has switched it on, the logger keeps the lines (each prefixed with
// the local time of its call, on the 24-hour clock: "%d-%m-%Y_%H:%M:%S") in two memory pools: the
// tracking pool (at most the pool size, handed to the server in batches when tracking is on) and the file
// pool (written to the alternating files qxlog_1.txt and qxlog_2.txt in the writable folder every 11
// lines; a file of 50001 bytes or more is full, and the other file is emptied and used).
//
// Thread-safe: log runs on the game thread, the workers and the Java half's threads. One recursive lock
// guards the pools, flags, counters and files; it is never held during a network transfer.
//
// Two files, one class: data/SmartLogger.cpp holds the logging (log, logMessage, the pools, the log files,
// the flags and counters, the time stamps and the file helpers below), which needs only the engine; the
// server's part, net/SmartLoggerServer.cpp, holds the switch request and its answer, the tracking batches'
// send, the joined log file and its upload, and the batch sender (postBatchToGameThread) that the application
// hands the logging part when it is made (setBatchSender, app/InstallNetHooks.cpp).

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"

class SmartLogger : public qx::Ref {
public:
    static constexpr size_t kMessageLimit = 16384;
    static constexpr int kFileBatchSize = 10;
    static constexpr int64_t kFullFileBytes = 50001;

    static SmartLogger* sharedLogger();
    // Formats one line; never fails, any thread.
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

    bool init();
    void dealloc();

    // Keeps one formatted message (the body of log, for callers that already hold the text).
    void logMessage(const std::string& message);

    bool appendLogToFile();
    using LogPool = std::vector<std::string>;
    // The pool's lines, each followed by "\n"; "" for no pool. Pass getTrackingPool() or getFilePool().
    std::string getLogPoolContent(const LogPool* pool);
    const LogPool* getTrackingPool() const { return &_trackingPool; }
    const LogPool* getFilePool() const { return &_filePool; }
    void resetLogPools();
    void emptyLogPoolContent(LogPool* pool);
    LogPool* getMutableTrackingPool() { return &_trackingPool; }
    LogPool* getMutableFilePool() { return &_filePool; }

    std::string getLogFilePath(int index) const;
    bool smartLoggerInitialized();

    void enableSmartLogger();
    void disableSmartLogger();
    void enableLogTracking();
    void disableLogTracking();
    bool isEnabled();
    bool isTracking();
    void setLogPoolSize(int size);
    int getLogPoolSize();
    void setLogFileIndex(int index);
    int getLogFileIndex();
    uint64_t getTransmissionNumber();
    const std::string& getTimeStamp() const { return _timeStamp; }

    // How a full tracking pool's batch reaches the game thread (the server half's "SEND_LOG"
    // notification); called outside the lock, from the thread that logged. None set: the batch is dropped.
    using BatchSender = void (*)(const std::string& batch);
    static void setBatchSender(BatchSender sender);

    // ---- server side (game thread; net/SmartLoggerServer.cpp) ----------------------------------------
    // The batch sender: a tracking batch goes to the game thread as "SEND_LOG", which
    // sendLogPoolContentToServer observes. Any thread; a batch made before the request hub exists makes it.
    static void postBatchToGameThread(const std::string& batch);
    // Asks the game server ("getsmartlogginginformation.php") whether lines are to be kept and tracked;
    // sent each time the game becomes active.
    void getSmartLoggingInformation();
    // The answer: "is_smart_logging_enabled" and "is_tracking_enabled" (true or not), "log_pool_size" (an
    // integer; without it the file index is left as it was). Status 200 only; "null" is no answer.
    void getSmartLoggingInformationResponse(qx::Ref* reply);
    // Runs on "SEND_LOG": sends the tracking batch carried by the notification ("storelogtrackinglog.php")
    // with the transmission number of its own overflow.
    void sendLogPoolContentToServer(qx::Ref* batch = nullptr);
    // Flushes the file pool and joins the log files, older first, into one new upload file
    // ("log_<device>_<time>.txt" in the writable folder); returns its path. No file is made when no log
    // file has content.
    std::string getFullLogFilePath();
    // Uploads the joined log files for player feedback behind the loading overlay (nothing while the
    // logger has no file); the answer opens the feedback screen with the file's address, or with none.
    void uploadLogFileToServer();
    // A successful upload (status 200 and an address) deletes its upload file.
    void uploadLogFileToServerResponse(qx::Ref* reply);

protected:
    SmartLogger() = default;
    ~SmartLogger() override;

private:
    void setEnabled(bool enabled);
    // Registers for "SEND_LOG" once, from the game thread.
    void observeSendLog();

    std::recursive_mutex _lock;
    bool _enabled = false;
    bool _tracking = false;
    int _poolSize = 50;
    int _fileBatchSize = kFileBatchSize;
    int _fileIndex = -1;
    uint64_t _transmissionNumber = 0;
    LogPool _trackingPool;
    LogPool _filePool;
    std::string _timeStamp;
    // Device identifier taken on the game thread before the first switch request (the session id of
    // the tracking batches), and the one taken with the server's answer (names the upload files).
    std::string _deviceId;
    std::string _serverDeviceId;
    std::string _writablePath;
    // Batches handed to the game thread and not yet sent, with their transmission numbers (bounded).
    std::deque<std::pair<uint64_t, std::string>> _pendingBatches;
    // Upload files sent and not yet answered, oldest first.
    std::deque<std::string> _pendingUploads;
};

// The local time of the creation stamp and the upload file names: "%d-%m-%Y_%I:%M:%S".
std::string timeToStr();
// The local time a log line carries, on the 24-hour clock: "%d-%m-%Y_%H:%M:%S".
std::string logLineTime();
// Appends the whole of source to destination (made when missing), in chunks of 8192 bytes; nothing when
// the source cannot be opened.
void appendFile(const std::string& destination, const std::string& source);
// Size of a file in bytes through the engine's file utilities; 0 when it is missing.
int64_t getFileSize(const std::string& path);
