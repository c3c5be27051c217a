#pragma once
// Asks a server for a status code: a GET (3 s to connect, 3 s in all), body discarded; the reply carries
// the HTTP status, or libcurl's error number, and the task's tag.

#include <string>

#include "net/CaBundle.h"
#include "net/Task.h"

class PingTask : public Task {
public:
    PingTask(const std::string& url, const std::string& tag, qx::Ref* target, qx::SEL_CallFuncO selector);

    void onExecute() override;

private:
    std::string _url;
    std::string _tag;
    CaBundle _caBundle;
};
