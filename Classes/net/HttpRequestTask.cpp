#include "net/HttpRequestTask.h"

#include <map>

#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/CurlTransfer.h"
#include "net/HttpResponse.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

std::string HttpRequestTask::formFromDictionary(qx::Dictionary* fields) {
    std::map<std::string, std::string> pairs;
    if (!fields) return std::string();
    for (const std::string& key : fields->keys()) {
        qx::Ref* value = fields->objectForKey(key);
        if (auto* text = dynamic_cast<qx::String*>(value)) {
            pairs[key] = text->getString();
        } else if (auto* integer = dynamic_cast<qx::Integer*>(value)) {
            pairs[key] = std::to_string(integer->getValue());
        } else if (auto* longValue = dynamic_cast<qx::Int64*>(value)) {
            pairs[key] = std::to_string(longValue->getValue());
        } else if (auto* real = dynamic_cast<qx::Double*>(value)) {
            pairs[key] = std::to_string(real->getValue());
        } else if (auto* number = dynamic_cast<qx::Number*>(value)) {
            pairs[key] = std::to_string(number->getDoubleValue());
        }
    }
    return Tools::mapToPOST(pairs);
}

HttpRequestTask::HttpRequestTask(const std::string& url, const std::string& body, const std::string& tag,
                                 qx::Ref* target, qx::SEL_CallFuncO selector)
    : Task(target, selector), _url(url), _body(body), _tag(tag), _caBundle(TaskManager::getCaBundlePath()) {}

HttpRequestTask::HttpRequestTask(const std::string& url, qx::Dictionary* fields, const std::string& tag,
                                 qx::Ref* target, qx::SEL_CallFuncO selector)
    : HttpRequestTask(url, formFromDictionary(fields), tag, target, selector) {}

void HttpRequestTask::onExecute() {
    int64_t status = -1;
    std::string body = kInitError;
    _reply.clear();
    try {
        CurlTransfer transfer;
        if (transfer.valid()) {
            transfer.setCommonOptions(_url, _caBundle);
            curl_easy_setopt(transfer.handle(), CURLOPT_POSTFIELDS, _body.c_str());
            curl_easy_setopt(transfer.handle(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_body.size()));
            curl_easy_setopt(transfer.handle(), CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
            curl_easy_setopt(transfer.handle(), CURLOPT_TIMEOUT, kTimeoutSeconds);
            curl_easy_setopt(transfer.handle(), CURLOPT_FOLLOWLOCATION, 1L);
            transfer.collectBodyInto(&_reply);
            transfer.setProgressCheck([this](curl_off_t, curl_off_t) { return isExecutorStopping(); });
            transfer.performInto(status, body, -1);
        }
    } catch (...) {
        status = -1;
        body = kInitError;
    }
    _reply.clear();
    auto* response = new HttpResponse(status, std::move(body), _tag);
    notifyCompletionOnMainThread(response);
    response->release();
}
