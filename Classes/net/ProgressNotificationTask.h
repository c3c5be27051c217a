#pragma once
// Posts a download-progress notification on the game thread with the dictionary
// {"themeTag": string, "percent": integer}. Never has a target.

#include <string>

#include "net/Task.h"

class ProgressNotificationTask : public Task {
public:
    ProgressNotificationTask(const std::string& name, const std::string& themeTag, int percent);

    void onExecute() override;

private:
    std::string _name;
    std::string _themeTag;
    int _percent;
};
