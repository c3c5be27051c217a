/*
 * Posts a ready form body and hands the reply to the target. The dictionary constructor only
 * encodes its fields and delegates to the text one, so onExecute sees a single kind of body. Every
 * path through onExecute ends in one notification, with status and body preset to the failure
 * answer until the transfer replaces them.
 */
#include "net/HttpRequestTask.h"

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "net/CurlTransfer.h"
#include "net/TaskManager.h"

HttpRequestTask::HttpRequestTask(const std::string& url, const std::string& body, const std::string& tag,
                                 qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector), _url(url), _body(body), _tag(tag), _caBundle(TaskManager::getCaBundle()) {}

HttpRequestTask::HttpRequestTask(const std::string& url, qx::Dictionary* fields, const std::string& tag,
                                 qx::Ref* target, qx::SEL_CallFuncO selector)
    : HttpRequestTask(url, AppSettings::dictionaryToURLPost(fields), tag, target, selector) {}

void HttpRequestTask::onExecute() {
    int64_t status = -1;
    std::string body = kInitError;
    _reply.clear();
    try {
        CurlTransfer transfer;
        if (transfer.valid()) {
            transfer.setCommonOptions(_url, _caBundle);
            // libcurl keeps this pointer and does not copy the text, so it must point at the
            // member, which outlives the handle.
            curl_easy_setopt(transfer.handle(), CURLOPT_POSTFIELDS, _body.c_str());
            // With the size given, libcurl doesn't look for a terminating zero: "a=1&b=2" is sent
            // as 7 bytes.
            curl_easy_setopt(transfer.handle(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_body.size()));
            curl_easy_setopt(transfer.handle(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
            curl_easy_setopt(transfer.handle(), CURLOPT_TIMEOUT, kTimeoutSeconds);
            curl_easy_setopt(transfer.handle(), CURLOPT_FOLLOWLOCATION, 1L);
            transfer.collectBodyInto(&_reply, ReplyReader::kDefaultMaxBytes);
            transfer.setProgressCheck([this](curl_off_t, curl_off_t) { return isExecutorStopping(); });
            transfer.performInto(status, body, -1);
        }
    } catch (...) {
        // An exception may leave the pair half updated, so both return to the failure answer.
        status = -1;
        body = kInitError;
    }
    _reply.clear();
    auto* response = new HttpResponse(status, std::move(body), _tag);
    notifyCompletionOnMainThread(response);
    response->release();
}
