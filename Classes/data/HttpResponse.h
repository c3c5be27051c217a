#pragma once
// The reply a request's selector receives on the game thread.
//
// status: the HTTP status of a completed transfer; libcurl's error number (a CURLcode, positive) when the
// transfer failed; or -1, 0 or 1 for the local failures of the transfer tasks. Handlers read the body
// only when the status is 200. tag: the caller's reply tag. filePath: set by DownloadFileTask only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class HttpResponse : public qx::Ref {
public:
    HttpResponse() = default;
    HttpResponse(int64_t status, std::string body, std::string tag, std::string filePath = std::string())
        : _status(status), _body(std::move(body)), _tag(std::move(tag)), _filePath(std::move(filePath)) {}

    static HttpResponse* create(int64_t status, const std::string& body, const std::string& tag,
                                const std::string& filePath = std::string());

    int64_t getStatus() const { return _status; }
    const std::string& getBody() const { return _body; }
    const std::string& getTag() const { return _tag; }
    const std::string& getFilePath() const { return _filePath; }

    void setStatus(int64_t status) { _status = status; }
    void setBody(const std::string& body) { _body = body; }
    void setTag(const std::string& tag) { _tag = tag; }
    void setFilePath(const std::string& path) { _filePath = path; }

private:
    int64_t _status = 0;
    std::string _body;
    std::string _tag;
    std::string _filePath;
};
