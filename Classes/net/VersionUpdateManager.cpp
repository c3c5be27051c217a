#include "net/VersionUpdateManager.h"

#include <map>
#include <string>

#include "data/AppSettings.h"
#include "net/HttpResponse.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

VersionUpdateManager* VersionUpdateManager::sharedManager() {
    static VersionUpdateManager* manager = new VersionUpdateManager();
    return manager;
}

void VersionUpdateManager::trackVersionUpdateAvailable() {
    if (_noticeSeen) return;
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["deviceid"] = Tools::getIMEI();
    parameters["model"] = Tools::getCurrentDeviceName();
    parameters["appVersion"] = Tools::getVersionApp();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(parameters),
                                           "UpdateAvailable", this,
                                           callfuncO_selector(VersionUpdateManager::onUpdateAvailableReply));
}

void VersionUpdateManager::onUpdateAvailableReply(qx::Ref* reply) {
    const auto* response = dynamic_cast<HttpResponse*>(reply);
    SmartLogger::log("VersionUpdateManager::onUpdateAvailableReply - status %lld",
                     static_cast<long long>(response ? response->getStatus() : 0));
}
