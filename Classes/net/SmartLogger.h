#pragma once
// The game's logger. Every component writes printf-style lines through SmartLogger::log, beginning
// with the class and method ("TaskManager::responseSendAnalytic - Analytic event error"); a reply that
// does not parse is logged as the class and method followed by " - Parse Error".
//
// One sink for everything: each message goes to the engine's log sink (qx::logLine, the same place
// qx::log writes: standard error by default, the host's or a test's capture otherwise), whatever the
// logger's state, so the engine's lines and the game's lines come out in one stream in one order.
// Beside that, once the game server has switched it on, the logger keeps the lines (each prefixed with
// the logger's creation time stamp) in two memory pools: the tracking pool (at most the pool size,
// handed to the server in batches when tracking is on) and the file pool (written to the alternating
// files qxlog_1.txt and qxlog_2.txt in the writable folder every 11 lines; a file of 50001 bytes or
// more is full, and the other file is emptied and used).
//
// Thread-safe: log runs on the game thread, the workers and the Java half's threads. One recursive lock
// guards the pools, flags, counters and files; it is never held during a network transfer.

#include <cstdint>
#include <mutex>
#include <string>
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

    // ---- server side ------------------------------------------------------------------------------
    // Asks the game server whether lines are to be kept and uploaded.
    void getSmartLoggingInformation();
    void getSmartLoggingInformationResponse(qx::Ref* reply);
    // Uploads the current log file for player feedback (nothing while the logger has no file).
    void uploadLogFileToServer();
    void uploadLogFileToServerResponse(qx::Ref* reply);

protected:
    SmartLogger() = default;
    ~SmartLogger() override;

private:
    void setEnabled(bool enabled);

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
    std::string _deviceId;
    std::string _writablePath;
};

// The local time as the logger stamps it: "%d-%m-%Y_%I:%M:%S".
std::string timeToStr();
// Size of a file in bytes through the engine's file utilities; 0 when it is missing.
int64_t getFileSize(const std::string& path);
