/*
 * Packs the theme tag and the percentage into a dictionary and posts it under the stored name,
 * then reports completion with a null reply, as there is no receiver for one.
 */
#include "net/ProgressNotificationTask.h"

#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"

ProgressNotificationTask::ProgressNotificationTask(const std::string& name, const std::string& themeTag, int percent)
    : _name(name), _themeTag(themeTag), _percent(percent) {}

void ProgressNotificationTask::onExecute() {
    qx::Dictionary* info = qx::Dictionary::create();
    info->setObject(qx::String::create(_themeTag), "themeTag");
    info->setObject(qx::Integer::create(_percent), "percent");
    qx::NotificationCenter::getInstance()->postNotification(_name, info);
    notifyCompletion(nullptr);
}
