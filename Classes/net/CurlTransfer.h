#pragma once
// One libcurl easy handle for the length of one transfer task's onExecute, with the options every
// transfer of the game shares:
//  - no signals (the transfers run on worker threads);
//  - TLS peer and host verification on, for every https address, whatever the trusted authorities; they
//    come from the task's CaBundle (a file or PEM bytes) or, when it is empty, from libcurl's default;
//  - an abort check polled by libcurl's progress callback, so that a transfer under way gives up soon
//    after the executor starts shutting down (libcurl calls it at least once a second);
//  - at most kMaxRedirects redirects, to http or https only, and from an https address to https only;
//  - a collected body is capped: a body beyond its cap ends the transfer as failed (CURLE_WRITE_ERROR).
// Worker thread only; never throws out of a libcurl callback.

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "net/CaBundle.h"

class CurlTransfer {
public:
    using ProgressCheck = std::function<bool(curl_off_t total, curl_off_t now)>;

    static constexpr long kMaxRedirects = 5;
    // The cap of a picture fetched into memory (banners, promotions, sale backgrounds).
    static constexpr size_t kMaxPictureBytes = 32 << 20;

    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    bool valid() const { return _handle != nullptr; }
    CURL* handle() const { return _handle; }

    void setCommonOptions(const std::string& url, const CaBundle& caBundle);
    // Appends every received chunk to *buffer, up to maxBytes in all; a chunk that would pass them ends
    // the transfer. When the buffer cannot grow, sets *bufferOk to false and, with keepGoing, drops the
    // chunk and goes on (the download rule); otherwise ends the transfer.
    void collectBodyInto(std::string* buffer, size_t maxBytes, bool* bufferOk = nullptr, bool keepGoing = false);
    // Called with the expected total and the count so far; returning true aborts the transfer
    // (CURLE_ABORTED_BY_CALLBACK).
    void setProgressCheck(ProgressCheck check);

    // Drops the body: for checks that only want the status (without a write callback libcurl would
    // print the body to standard output).
    void discardBody();

    CURLcode perform();
    // Runs the transfer and reads its outcome the way the request tasks report it: after a failure the
    // status is libcurl's error number and the body the transfer-error text; otherwise the status is the
    // HTTP code (fallbackCode when there is none) and the body what collectBodyInto gathered (empty when
    // nothing was collected). Returns whether the transfer went through.
    bool performInto(int64_t& status, std::string& body, long fallbackCode);

    // A status-only check of a host (the ping and reachability tasks): connect time-out 3 s, the body
    // dropped, the outcome read as performInto does. False when no handle could be made or the transfer
    // failed.
    static bool probeInto(const std::string& url, const CaBundle& caBundle, long timeoutSeconds, ProgressCheck stop,
                          int64_t& status, std::string& body, long fallbackCode);

    // A picture fetch of the image tasks: connect time-out 3 s, total 15 s, the whole body (at most
    // kMaxPictureBytes) into *data and the HTTP status into *status. True when the transfer went through.
    static bool fetchInto(const std::string& url, const CaBundle& caBundle, std::string* data, ProgressCheck stop,
                          long* status);
    // The HTTP status of the last transfer, or fallback when there is none.
    long responseCode(long fallback) const;

private:
    static size_t writeToBuffer(char* data, size_t size, size_t count, void* self);
    static int progress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);

    CURL* _handle = nullptr;
    std::string* _buffer = nullptr;
    size_t _maxBytes = 0;
    bool* _bufferOk = nullptr;
    bool _keepGoing = false;
    ProgressCheck _check;
};
