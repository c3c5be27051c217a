#pragma once
// Posts a named notification with a text on the game thread (the hand-over of
// TaskManager::postOnUIThreadNotification). Its target, if any, is never called.

#include <string>

#include "net/Task.h"

class NotificationTask : public Task {
public:
    NotificationTask(const std::string& name, const std::string& text, qx::Ref* target = nullptr,
                     qx::SEL_CallFuncO selector = nullptr);

    void onExecute() override;

    const std::string& getName() const { return _name; }
    const std::string& getText() const { return _text; }

private:
    std::string _name;
    std::string _text;
};
