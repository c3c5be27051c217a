#pragma once
// One libcurl easy handle for the length of one transfer task's onExecute, with the options every
// transfer of the game shares:
//  - no signals (the transfers run on worker threads);
//  - TLS peer and host verification on, for every https address; the trusted authorities come from
//    the CA bundle setting (TaskManager::setCaBundlePath) or, when it is empty, from libcurl's default;
//  - an abort check polled by libcurl's progress callback, so that a transfer under way gives up soon
//    after the executor starts shutting down (libcurl calls it at least once a second).
// Worker thread only; never throws out of a libcurl callback.

#include <curl/curl.h>

#include <functional>
#include <string>

class CurlTransfer {
public:
    using ProgressCheck = std::function<bool(curl_off_t total, curl_off_t now)>;

    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    bool valid() const { return _handle != nullptr; }
    CURL* handle() const { return _handle; }

    void setCommonOptions(const std::string& url, const std::string& caBundle);
    // Appends every received chunk to *buffer. When the buffer cannot grow, sets *bufferOk to false
    // and, with keepGoing, drops the chunk and goes on (the download rule); otherwise ends the transfer.
    void collectBodyInto(std::string* buffer, bool* bufferOk = nullptr, bool keepGoing = false);
    // Called with the expected total and the count so far; returning true aborts the transfer
    // (CURLE_ABORTED_BY_CALLBACK).
    void setProgressCheck(ProgressCheck check);

    CURLcode perform();
    // The HTTP status of the last transfer, or fallback when there is none.
    long responseCode(long fallback) const;

private:
    static size_t writeToBuffer(char* data, size_t size, size_t count, void* self);
    static int progress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);

    CURL* _handle = nullptr;
    std::string* _buffer = nullptr;
    bool* _bufferOk = nullptr;
    bool _keepGoing = false;
    ProgressCheck _check;
};
