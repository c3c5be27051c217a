#include "net/MinimumBetService.h"

#include "data/AppSettings.h"
#include "net/HttpResponse.h"
#include "net/ReplyReader.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

MinimumBetService* MinimumBetService::sharedService() {
    static MinimumBetService* shared = new MinimumBetService();
    return shared;
}

void MinimumBetService::pollServerForData() {
    std::string body = Tools::mapToPOST(AppSettings::getDefaultServerParams());
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getminimumbetdata.php", body, "GET_MINIMUM_BET_DATA",
                                           sharedService(), callfuncO_selector(MinimumBetService::responseServerData),
                                           0);
}

void MinimumBetService::responseServerData(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response || response->getStatus() != 200) return;
    rapidjson::Document document;
    if (!ReplyReader::parseObject(response->getBody(), document)) {
        SmartLogger::log("MinimumBetService::responseServerData - Parse Error");
    }
    // The table of minimum bets ("minimumBetsJson") is kept by the minimum-bet Part of the server polls.
}
