#pragma once
// Fetches a package archive (a theme or feature zip) on a worker of pool 1, streamed into a part file of
// its own beside the file path ("<file path>.<n>.part": a second fetch of the same package never writes
// into this one's bytes) and renamed to the file path only when it arrived whole: status 200, every promised
// byte (when the server said how many) and every byte written. Anything else leaves no file and no part
// behind, so a cut transfer is never unpacked.
//
// The reply is an HttpResponse with the package tag as tag and the file path; its body is empty on
// success (the bytes are in the file) and the download error text otherwise. Status: the HTTP status,
// libcurl's error number (a cut transfer is 18, CURLE_PARTIAL_FILE), or 1 when the file could not be
// written or put in place. Time-outs, the stall rule and the progress percentages are DownloadFileTask's;
// each new percentage is handed to the game thread for the downloader of the tag's kind.

#include <cstdio>
#include <ctime>
#include <string>

#include "net/DownloadFileTask.h"

class PackageDownloadTask : public DownloadFileTask {
public:
    PackageDownloadTask(const std::string& url, const std::string& filePath, const std::string& tag, qx::Ref* target,
                        qx::SEL_CallFuncO selector);

    void onExecute() override;

    // The part file of this task.
    const std::string& getPartPath() const { return _partPath; }

protected:
    void onProgress(int percent) override;

private:
    static size_t writeToFile(char* data, size_t size, size_t count, void* self);

    std::string _url;
    std::string _partPath;
    std::string _caBundle;
    std::time_t _created;
    std::FILE* _file = nullptr;
    bool _writeOk = true;
    long long _written = 0;
    int _lastReported = -1;
};
