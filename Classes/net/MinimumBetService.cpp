/*
 * Asks the server for the minimum bets with the default parameters, already encoded as a form
 * body. The hub both sends the request and receives the reply, so polling needs no
 * MinimumBetService instance.
 */
#include "net/MinimumBetService.h"

#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "net/TaskManager.h"

MinimumBetService* MinimumBetService::sharedService() {
    static MinimumBetService* shared = new MinimumBetService();
    return shared;
}

void MinimumBetService::pollServerForData() {
    std::string body = DataTools::mapToPOST(AppSettings::getDefaultServerParams());
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + "getminimumbetdata.php", body, "MINIMUM_BET_POLL_DATA", hub,
                 callfuncO_selector(TaskManager::MinimumBetService_responsePollServerForData),
                 TaskManager::POOL_REQUESTS);
}
