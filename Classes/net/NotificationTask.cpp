/*
 * Wraps the stored text in a String, posts it under the stored name, and then marks itself
 * completed rather than notifying a target.
 */
#include "net/NotificationTask.h"

#include "base/NotificationCenter.h"
#include "data/String.h"

NotificationTask::NotificationTask(const std::string& name, const std::string& text, qx::Ref* target,
                                   qx::SEL_CallFuncO selector)
    : Task(target, selector), _name(name), _text(text) {}

void NotificationTask::onExecute() {
    qx::NotificationCenter::getInstance()->postNotification(_name, qx::String::create(_text));
    markTaskCompleted();
}
