/*
 * Sends a file with a short text field as a multipart form and reports the outcome to the target.
 * The constructors store everything the transfer needs, so onExecute works from the task's own
 * members. It builds the form, runs the transfer and wraps status and body in a response, which
 * goes out on success and failure alike.
 */
#include "net/HttpFileRequestTask.h"

#include <memory>

#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "net/CurlTransfer.h"
#include "net/HttpFileResponse.h"
#include "net/HttpRequestTask.h"
#include "net/TaskManager.h"

HttpFileRequestTask::HttpFileRequestTask(const std::string& url, const std::string& filePath, const std::string& fields,
                                         const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector),
      _url(url),
      _filePath(filePath),
      _fields(fields),
      _tag(tag),
      _caBundle(TaskManager::getCaBundle()) {}

HttpFileRequestTask::HttpFileRequestTask(const std::string& url, const std::string& filePath, qx::Dictionary* fields,
                                         const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector)
    : HttpFileRequestTask(url, filePath, AppSettings::dictionaryToURLPost(fields), tag, target, selector) {}

void HttpFileRequestTask::onExecute() {
    // These starting values are the answer when no curl handle could be made, since nothing below
    // then overwrites them.
    int64_t status = -1;
    std::string body = HttpRequestTask::kInitError;
    _reply.clear();
    try {
        // Declared before the handle so that the form outlives it.
        std::unique_ptr<curl_mime, decltype(&curl_mime_free)> form(nullptr, &curl_mime_free);
        // Locals are destroyed in reverse order, so the handle goes first; libcurl needs the form
        // attached to it to stay valid until the transfer is over.
        CurlTransfer transfer;
        if (transfer.valid()) {
            transfer.setCommonOptions(_url, _caBundle);
            form.reset(curl_mime_init(transfer.handle()));
            curl_mimepart* part = curl_mime_addpart(form.get());
            curl_mime_name(part, "device_id");
            // The explicit size lets the fields hold zero bytes without being cut short.
            curl_mime_data(part, _fields.data(), _fields.size());
            part = curl_mime_addpart(form.get());
            curl_mime_name(part, "file");
            curl_mime_filedata(part, _filePath.c_str());
            curl_easy_setopt(transfer.handle(), CURLOPT_MIMEPOST, form.get());
            curl_easy_setopt(transfer.handle(), CURLOPT_TIMEOUT, kTimeoutSeconds);
            curl_easy_setopt(transfer.handle(), CURLOPT_FOLLOWLOCATION, 1L);
            transfer.collectBodyInto(&_reply, ReplyReader::kDefaultMaxBytes);
            // Asked repeatedly during the transfer, so a stopping executor need not wait out the
            // full time-out.
            transfer.setProgressCheck([this](curl_off_t, curl_off_t) { return isExecutorStopping(); });
            transfer.performInto(status, body, 0);
        }
    } catch (...) {
        // Both are set again because the exception may have come after one of them was already
        // changed.
        status = -1;
        body = HttpRequestTask::kInitError;
    }
    _reply.clear();
    auto* response = new HttpFileResponse(status, std::move(body), _tag);
    notifyCompletionOnMainThread(response);
    // Drops the reference that came from new; the task doesn't touch the response afterwards.
    response->release();
}
