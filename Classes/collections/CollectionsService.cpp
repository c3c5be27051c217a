/*
 * Sends the poll for collection changes as a POST request through the shared task manager and
 * returns without a result, since the answer arrives later as a notification.
 */
#include "collections/CollectionsService.h"

#include <map>
#include <string>

#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "social/FacebookManager.h"
#include "tools/Tools.h"

CollectionsService* CollectionsService::sharedService() {
    static CollectionsService* instance = new CollectionsService();
    return instance;
}

void CollectionsService::pollServer() {
    // This map is a local copy, so the entries added below replace defaults of the same key for
    // this request and leave the shared defaults alone.
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["facebookid"] = FacebookManager::getInstance()->getFBId();
    parameters["deviceid"] = Tools::getIMEI();
    parameters["require_quantity"] = "1";
    // The hub reads the reply and announces an update with "COLLECTION_UPDATE_AVAILABLE_EVENT".
    TaskManager::getTaskManager()->pollCollectionService(
        g_baseApiUrl + "getcollectionupdate.php", Tools::mapToPOST(parameters), "COLLECTION_UPDATE_AVAILABLE_EVENT");
}
