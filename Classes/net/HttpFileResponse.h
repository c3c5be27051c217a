#pragma once
// The reply of a file upload (HttpFileRequestTask): status as HttpResponse's, body and tag.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class HttpFileResponse : public qx::Ref {
public:
    HttpFileResponse(int64_t status, std::string body, std::string tag)
        : _status(status), _body(std::move(body)), _tag(std::move(tag)) {}

    int64_t getStatus() const { return _status; }
    const std::string& getBody() const { return _body; }
    const std::string& getTag() const { return _tag; }

private:
    int64_t _status;
    std::string _body;
    std::string _tag;
};
