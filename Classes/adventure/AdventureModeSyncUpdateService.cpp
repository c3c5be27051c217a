#include "adventure/AdventureModeSyncUpdateService.h"

#include <rapidjson/document.h>

#include <map>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "AdventureModeSyncUpdateService::responseUpdateServerSyncData";

// Made with the first upload and kept: an autoreleased one would be gone before its reply came.
void listenForReplies() {
    static AdventureModeSyncUpdateService* listener = [] {
        AdventureModeSyncUpdateService* service = AdventureModeSyncUpdateService::create();
        QX_SAFE_RETAIN(service);
        return service;
    }();
    (void)listener;
}

}  // namespace

AdventureModeSyncUpdateService::~AdventureModeSyncUpdateService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool AdventureModeSyncUpdateService::init() {
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(AdventureModeSyncUpdateService::responseUpdateServerSyncData), kReplyTag);
    return true;
}

std::string AdventureModeSyncUpdateService::challengesFormText(AdventureModeChallengeManager* manager) {
    Dictionary* serialised = manager->getAllUnlockedChallengesSerialised();
    for (const std::string& uuid : serialised->keys()) {
        auto* findItem = dynamic_cast<AdventureModeFindItemChallenge*>(manager->getChallengeByUUID(uuid));
        auto* record = dynamic_cast<Dictionary*>(serialised->objectForKey(uuid));
        if (!findItem || !record) continue;
        // The found items are a dictionary, which a form field cannot carry: the server keeps their number.
        record->removeObjectForKey("itemsFound");
        record->setObject(String::create(std::to_string(findItem->getNumberOfItemsFound())), "findItem");
    }
    return AppSettings::challengeItemsToString(serialised);
}

void AdventureModeSyncUpdateService::updateServerSyncData(AdventureModeChallengeManager* manager) {
    listenForReplies();
    if (!manager) manager = AdventureModeChallengeManager::sharedManager();
    // The challenges' items are ready form fields ("challenges[...][...]=..."): they join the body as they
    // are, each a field of its own, not escaped again as the value of one field.
    std::string body = Tools::mapToPOST(AppSettings::getDefaultServerParams());
    const std::string challenges = challengesFormText(manager);
    if (!challenges.empty()) body = Tools::addToPOST(body, challenges);
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + kEndpoint, body, kReplyTag, hub,
                 callfuncO_selector(TaskManager::postNotificationResponse));
}

void AdventureModeSyncUpdateService::responseUpdateServerSyncData(Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    SmartLogger::log("%s - %s", kWhere, response ? response->getBody().c_str() : "");
    rapidjson::Document document;
    ReplyReader::read(reply, document, kWhere, ReplyReader::Root::ObjectOrArray);
}
