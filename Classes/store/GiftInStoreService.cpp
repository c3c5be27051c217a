#include "store/GiftInStoreService.h"

#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

namespace {
constexpr const char* kTimerKey = "GiftInStoreService:poll";
}  // namespace

GiftInStoreService* GiftInStoreService::Instance() {
    static GiftInStoreService* instance = new GiftInStoreService();
    return instance;
}

void GiftInStoreService::startServerPollingSchedule() {
    qx::Director::getInstance()->getScheduler()->schedule([this](float) { pollServer(); }, this, kPollInterval, false,
                                                          kTimerKey);
}

bool GiftInStoreService::isPollingScheduled() const {
    return qx::Director::getInstance()->getScheduler()->isScheduled(kTimerKey, const_cast<GiftInStoreService*>(this));
}

void GiftInStoreService::pollServer() {
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + "getgiftinstoredata.php", Tools::mapToPOST(AppSettings::getDefaultServerParams()),
        "GET_GIFT_IN_STORE_DATA_SERVICE_TAG", this, callfuncO_selector(GiftInStoreService::responseGiftInStoreData),
        TaskManager::POOL_REQUESTS);
}

void GiftInStoreService::responseGiftInStoreData(qx::Ref*) {
    SmartLogger::log("GiftInStoreService::responseGiftInStoreData - the store reads the gift");
}
