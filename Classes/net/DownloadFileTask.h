#pragma once
// Fetches a package, banner or store image into memory with a GET on a worker of pool 1. The task does
// not write the file: the HttpResponse (status, the downloaded bytes as body, the name as tag, the file
// path) goes to the handler, which saves it.
//
// Time-outs: 3 s to connect; in total 15 s for the store backgrounds and banners (no progress reports),
// 720 s for "vip_lounge" and "adventure_world", 360 s for any other package (with progress reports).
// A download still at 1 % or less 30 s after the task was made is aborted (error 42).
// Failures: no handle 0, failed transfer its error number (a body past CurlTransfer::kMaxPictureBytes
// is CURLE_WRITE_ERROR), buffer that could not grow 1, exception 1; each with the body "An error occurred
// doing the file download CURL request".

#include <ctime>
#include <string>

#include "net/CaBundle.h"
#include "net/Task.h"

class ThemeDownloadManager;

class DownloadFileTask : public Task {
public:
    static constexpr const char* kDownloadError = "An error occurred doing the file download CURL request";
    static constexpr long kStallSeconds = 30;

    DownloadFileTask(const std::string& url, const std::string& filePath, const std::string& name, qx::Ref* target,
                     qx::SEL_CallFuncO selector);

    void onExecute() override;

    const std::string& getName() const { return _name; }
    const std::string& getFilePath() const { return _filePath; }

    // The rules of the transfer, by name and path.
    static bool reportsProgress(const std::string& name, const std::string& filePath);
    static long timeoutFor(const std::string& name, const std::string& filePath);
    // (now / total) x 99 to the nearest whole number, halves away from zero; -1 while total is unknown.
    static int percentOf(double total, double now);
    static bool isStalled(int percent, double secondsSinceCreation);

protected:
    // A progress report from the worker thread (0..99), handed to the theme downloader on the game thread.
    // Package archives go through PackageDownloadTask, which reports to the downloader of their kind.
    virtual void onProgress(int percent);

private:
    bool _bufferOk = true;
    std::string _url;
    std::string _filePath;
    std::string _name;
    std::string _data;
    std::time_t _creationTime;
    CaBundle _caBundle;
    ThemeDownloadManager* _themeDownloads;
    int _lastReported = -1;
};
