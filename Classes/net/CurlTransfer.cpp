/*
 * Drives one libcurl easy handle through a blocking transfer: options first, then perform(), then
 * the outcome read from the handle and the caller's buffer. libcurl hands the static callbacks the
 * pointer registered with CURLOPT_WRITEDATA and CURLOPT_XFERINFODATA, so the object must stay
 * where it is until perform() returns. probeInto and fetchInto run that whole sequence on a handle
 * of their own. Without a handle the setters do nothing and perform() answers CURLE_FAILED_INIT.
 */
#include "net/CurlTransfer.h"

#include <strings.h>

#include "net/HttpRequestTask.h"

namespace {

bool isHttpsAddress(const std::string& url) {
    static const char kScheme[] = "https://";
    return url.size() >= sizeof kScheme - 1 && strncasecmp(url.c_str(), kScheme, sizeof kScheme - 1) == 0;
}

}  // namespace

CurlTransfer::CurlTransfer() : _handle(curl_easy_init()) {}

CurlTransfer::~CurlTransfer() {
    if (_handle) curl_easy_cleanup(_handle);
}

void CurlTransfer::setCommonOptions(const std::string& url, const CaBundle& caBundle) {
    if (!_handle) return;
    curl_easy_setopt(_handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(_handle, CURLOPT_NOSIGNAL, 1L);
    // A server address (or a redirect it sends) can only lead to another web address, never to a file
    // or another scheme. From an https address only to https: a redirect to http would send the form
    // (device id, balance) again in clear.
    curl_easy_setopt(_handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(_handle, CURLOPT_REDIR_PROTOCOLS_STR, isHttpsAddress(url) ? "https" : "http,https");
    curl_easy_setopt(_handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // PEM bytes win over a path; with neither, no authority option is set. CURL_BLOB_COPY makes
    // libcurl take its own copy, so the local blob may go out of scope before perform().
    if (caBundle.pem) {
        curl_blob blob{};
        blob.data = const_cast<char*>(caBundle.pem->data());
        blob.len = caBundle.pem->size();
        blob.flags = CURL_BLOB_COPY;
        curl_easy_setopt(_handle, CURLOPT_CAINFO_BLOB, &blob);
    } else if (!caBundle.path.empty()) {
        curl_easy_setopt(_handle, CURLOPT_CAINFO, caBundle.path.c_str());
    }
}

// The buffer and the flag are borrowed: both must outlive perform(), because writeToBuffer writes
// through these pointers.
void CurlTransfer::collectBodyInto(std::string* buffer, size_t maxBytes, bool* bufferOk, bool keepGoing) {
    if (!_handle) return;
    _buffer = buffer;
    _maxBytes = maxBytes;
    _bufferOk = bufferOk;
    _keepGoing = keepGoing;
    curl_easy_setopt(_handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeToBuffer);
    curl_easy_setopt(_handle, CURLOPT_WRITEDATA, this);
}

void CurlTransfer::setProgressCheck(ProgressCheck check) {
    if (!_handle) return;
    _check = std::move(check);
    // libcurl leaves its progress callback off by default; without this option the check would not
    // be called and the transfer could not be aborted.
    curl_easy_setopt(_handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(_handle, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progress);
    curl_easy_setopt(_handle, CURLOPT_XFERINFODATA, this);
}

CURLcode CurlTransfer::perform() {
    if (!_handle) return CURLE_FAILED_INIT;
    return curl_easy_perform(_handle);
}

void CurlTransfer::discardBody() {
    // A null buffer makes writeToBuffer report each chunk as taken before it looks at the cap, so
    // a body of any length passes.
    _buffer = nullptr;
    if (_handle) {
        curl_easy_setopt(_handle, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeToBuffer);
        curl_easy_setopt(_handle, CURLOPT_WRITEDATA, this);
    }
}

// The return value tells the two meanings of status apart: a time-out gives false with 28, a
// missing page gives true with 404. On success the swap leaves the old content of body in the
// collecting buffer; on failure the bytes received so far stay in that buffer.
bool CurlTransfer::performInto(int64_t& status, std::string& body, long fallbackCode) {
    CURLcode result = perform();
    if (result != CURLE_OK) {
        status = static_cast<int64_t>(result);
        body = HttpRequestTask::kTransferError;
        return false;
    }
    status = responseCode(fallbackCode);
    if (_buffer) {
        body.swap(*_buffer);
    } else {
        body.clear();
    }
    return true;
}

long CurlTransfer::responseCode(long fallback) const {
    // libcurl reports 0 when no response code was received, so 0 counts as none.
    long code = 0;
    if (!_handle || curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code == 0) return fallback;
    return code;
}

bool CurlTransfer::probeInto(const std::string& url, const CaBundle& caBundle, long timeoutSeconds, ProgressCheck stop,
                             int64_t& status, std::string& body, long fallbackCode) {
    CurlTransfer transfer;
    // Without a handle, status and body keep what the caller put in them.
    if (!transfer.valid()) return false;
    transfer.setCommonOptions(url, caBundle);
    curl_easy_setopt(transfer.handle(), CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(transfer.handle(), CURLOPT_TIMEOUT, timeoutSeconds);
    transfer.discardBody();
    transfer.setProgressCheck(std::move(stop));
    return transfer.performInto(status, body, fallbackCode);
}

// True means only that libcurl finished: an HTTP 404 also returns true with its error page in
// *data, so the status has to be checked. After a failure *data may hold part of the body.
bool CurlTransfer::fetchInto(const std::string& url, const CaBundle& caBundle, std::string* data, ProgressCheck stop,
                             long* status) {
    CurlTransfer transfer;
    if (!transfer.valid()) return false;
    transfer.setCommonOptions(url, caBundle);
    curl_easy_setopt(transfer.handle(), CURLOPT_CONNECTTIMEOUT, 3L);
    curl_easy_setopt(transfer.handle(), CURLOPT_TIMEOUT, 15L);
    transfer.collectBodyInto(data, kMaxPictureBytes);
    transfer.setProgressCheck(std::move(stop));
    if (transfer.perform() != CURLE_OK) return false;
    if (status) *status = transfer.responseCode(0);
    return true;
}

// Returning any other number than the bytes offered makes libcurl stop. The cap is compared by
// subtraction so that the sum cannot overflow: with a cap of 100 and 90 bytes held, a chunk of 10
// fits and one of 11 ends the transfer.
size_t CurlTransfer::writeToBuffer(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    size_t bytes = size * count;
    if (!transfer->_buffer) return bytes;
    // Past the cap the transfer ends as failed (CURLE_WRITE_ERROR), whatever keepGoing says: the body
    // is not what the caller waits for, and the rest would only fill the memory.
    if (bytes > transfer->_maxBytes || transfer->_buffer->size() > transfer->_maxBytes - bytes) return 0;
    try {
        transfer->_buffer->append(data, bytes);
    } catch (...) {
        // With keepGoing the lost chunk is reported as taken, so perform() can still return
        // CURLE_OK over a body with a gap; *bufferOk is then the sign of it.
        if (transfer->_bufferOk) *transfer->_bufferOk = false;
        return transfer->_keepGoing ? bytes : 0;
    }
    return bytes;
}

int CurlTransfer::progress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    try {
        // A non-zero result aborts the transfer, and a check that throws counts as a wish to
        // abort.
        return transfer->_check && transfer->_check(dlTotal, dlNow) ? 1 : 0;
    } catch (...) {
        return 1;
    }
}
