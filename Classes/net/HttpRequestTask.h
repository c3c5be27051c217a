#pragma once
// The transport of every server request: an HTTP POST of a form body, run on a worker of pool 0.
// Connect time-out 3 s, total 15 s, redirects followed (as CurlTransfer allows), TLS peer and host
// verification on. The reply (an HttpResponse: status, body, the task's tag) reaches the target's selector
// on the game thread in a later frame. A failed transfer arrives with libcurl's error number as the status
// and the body "An error occurred doing the CURL request"; a body longer than ReplyReader's cap is such a
// failure (CURLE_WRITE_ERROR); no handle (or an exception): -1 and "An error occurred during curl_easy_init".

#include <string>

#include "net/CaBundle.h"
#include "net/Task.h"

namespace qx {
class Dictionary;
}

class HttpRequestTask : public Task {
public:
    static constexpr const char* kTransferError = "An error occurred doing the CURL request";
    static constexpr const char* kInitError = "An error occurred during curl_easy_init";
    static constexpr long kConnectTimeoutSeconds = 3;
    static constexpr long kTimeoutSeconds = 15;

    // The body is sent unchanged: build it with DataTools::mapToPOST.
    HttpRequestTask(const std::string& url, const std::string& body, const std::string& tag, qx::Ref* target,
                    qx::SEL_CallFuncO selector);
    // The body is the form text of a dictionary of strings and numbers (keys and values encoded).
    HttpRequestTask(const std::string& url, qx::Dictionary* fields, const std::string& tag, qx::Ref* target,
                    qx::SEL_CallFuncO selector);

    void onExecute() override;

    const std::string& getUrl() const { return _url; }
    const std::string& getBody() const { return _body; }
    const std::string& getTag() const { return _tag; }

private:
    std::string _url;
    std::string _body;
    std::string _tag;
    std::string _reply;
    CaBundle _caBundle;
};
