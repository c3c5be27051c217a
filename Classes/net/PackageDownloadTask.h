#pragma once
// Fetches a package archive (a theme or feature zip) on a worker of pool 1, streamed into a part file of
// its own beside the file path ("<file path>.<n>.part": a second fetch of the same package never writes
// into this one's bytes) and renamed to the file path only when it arrived whole: status 200, every promised
// byte (when the server said how many) and every byte written. Anything else leaves no file and no part
// behind, so a cut transfer is never unpacked.
//
// Size: a server that is broken or hostile must not fill the device. The archive may be as long as its
// reply declares (Content-Length) and never past the byte ceiling (kByteCeiling unless set otherwise); a
// reply that declares more than the ceiling is refused before a byte is written, one that declares nothing
// is cut at the ceiling, and one byte past the limit ends the transfer (status 63,
// CURLE_FILESIZE_EXCEEDED), leaving no part behind.
//
// The reply is an HttpResponse with the package tag as tag and the file path; its body is empty on
// success (the bytes are in the file) and the download error text otherwise. Status: the HTTP status,
// libcurl's error number (a cut transfer is 18, CURLE_PARTIAL_FILE), or 1 when the file could not be
// written or put in place. Time-outs, the stall rule and the progress percentages are DownloadFileTask's;
// each new percentage is handed to the game thread for the downloader of the tag's kind.

#include <curl/curl.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "net/CaBundle.h"
#include "net/DownloadFileTask.h"

class PackageDownloadTask : public DownloadFileTask {
public:
    // Well above what one machine's or feature's pictures and sounds take at one resolution, well below what
    // a device can spare.
    static constexpr long long kByteCeiling = 256LL << 20;

    // The ceiling of the tasks made from now on (tests lower it to watch it work); 0 or less restores
    // kByteCeiling.
    static void setByteCeiling(long long bytes);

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
    CaBundle _caBundle;
    std::time_t _created;
    long long _ceiling;
    std::FILE* _file = nullptr;
    CURL* _handle = nullptr;
    bool _writeOk = true;
    bool _tooLong = false;
    long long _written = 0;
    // The declared length, capped by the ceiling, once the first bytes have come; -1 before.
    long long _limit = -1;
    int _lastReported = -1;
};
