#include "store/CoinStoreService.h"

#include "data/AppSettings.h"
#include "net/HttpResponse.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

CoinStoreService* CoinStoreService::sharedCoinStoreService() {
    static CoinStoreService* instance = new CoinStoreService();
    return instance;
}

void CoinStoreService::fetchCoinStore() {
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + "getcoinstore.php", Tools::mapToPOST(AppSettings::getDefaultServerParams()), "GET_COIN_STORE",
        this, callfuncO_selector(CoinStoreService::responseCoinStore), TaskManager::POOL_REQUESTS);
}

void CoinStoreService::fetchVipCoinStore() {
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + "getvipcoinstore.php", Tools::mapToPOST(AppSettings::getDefaultServerParams()),
        "GET_VIP_COIN_STORE", this, callfuncO_selector(CoinStoreService::responseVipCoinStore),
        TaskManager::POOL_REQUESTS);
}

void CoinStoreService::responseCoinStore(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response || response->getStatus() != 200)
        SmartLogger::log("CoinStoreService::responseCoinStore - no catalogue");
}

void CoinStoreService::responseVipCoinStore(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response || response->getStatus() != 200) {
        SmartLogger::log("CoinStoreService::responseVipCoinStore - no catalogue");
    }
}
