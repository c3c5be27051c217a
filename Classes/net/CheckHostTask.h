#pragma once
// Tells whether a host answers: a GET (3 s to connect, 5 s in all) whose body is discarded. Any answer
// gives status 200 with an empty body, a failed transfer libcurl's error number; the tag is always
// "CheckHostTag".

#include <string>

#include "net/CaBundle.h"
#include "net/Task.h"

class CheckHostTask : public Task {
public:
    static constexpr const char* kTag = "CheckHostTag";

    CheckHostTask(const std::string& url, qx::Ref* target, qx::SEL_CallFuncO selector);

    void onExecute() override;

private:
    std::string _url;
    std::string _tag;
    CaBundle _caBundle;
};
