#pragma once
// Uploads one file as a multipart POST with two parts, "device_id" (the fields text) and "file" (the
// file's contents). Total time-out 10 s, redirects followed. The HttpFileResponse reaches the target on
// the game thread. Made by TaskManager::postURLWithFile for the log upload.

#include <string>

#include "net/CaBundle.h"
#include "net/Task.h"

namespace qx {
class Dictionary;
}

class HttpFileRequestTask : public Task {
public:
    static constexpr long kTimeoutSeconds = 10;

    HttpFileRequestTask(const std::string& url, const std::string& filePath, const std::string& fields,
                        const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector);
    HttpFileRequestTask(const std::string& url, const std::string& filePath, qx::Dictionary* fields,
                        const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector);

    void onExecute() override;

private:
    std::string _url;
    std::string _filePath;
    std::string _fields;
    std::string _tag;
    std::string _reply;
    CaBundle _caBundle;
};
