/*
 * Asks the server which challenges support has granted and completes them locally on each map. The
 * request and its reply meet only through kReplyTag: init observes that tag, pollService posts
 * under it, and pollServerResponse receives what comes back. The reply is checked in full before
 * onGotChallengesFromSupport hands the list on, and the completion itself may wait for a running
 * challenge to end. The current map of the manager is shared state, borrowed during the walk over
 * the maps and put back afterwards.
 */
#include "adventure/AdventureModeChallengeSupportService.h"

#include <rapidjson/document.h>

#include <map>
#include <string>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeSyncService.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "AdventureModeChallengeSupportService::pollServerResponse";

}  // namespace

// The initialiser runs once, so a service that could not be made stays null for later calls too,
// which is why pollServer tests the result. The retain is never paired with a release, which keeps
// the instance alive.
AdventureModeChallengeSupportService* AdventureModeChallengeSupportService::Instance() {
    static AdventureModeChallengeSupportService* instance = [] {
        auto* service = createWith(new (std::nothrow) AdventureModeChallengeSupportService());
        QX_SAFE_RETAIN(service);
        return service;
    }();
    return instance;
}

AdventureModeChallengeSupportService::~AdventureModeChallengeSupportService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool AdventureModeChallengeSupportService::init() {
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(AdventureModeChallengeSupportService::pollServerResponse), kReplyTag);
    return true;
}

void AdventureModeChallengeSupportService::pollServer() {
    SmartLogger::log("AdventureModeChallengeSupportService::pollServer");
    if (AdventureModeChallengeSupportService* service = Instance()) service->pollService();
}

void AdventureModeChallengeSupportService::pollService() {
    const std::map<std::string, std::string> fields = {{"facebookid", AppSettings::getFBId()},
                                                       {"deviceid", Tools::getIMEI()}};
    TaskManager* hub = TaskManager::getTaskManager();
    // The hub is the callback's target, not this service, so init must have registered the
    // observer before a reply can arrive here.
    hub->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParamsWith(fields)), kReplyTag,
                 hub, callfuncO_selector(TaskManager::postNotificationResponse));
}

void AdventureModeChallengeSupportService::pollServerResponse(Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    SmartLogger::log("%s - %s", kWhere, response ? response->getBody().c_str() : "");
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;
    std::string status;
    if (!ReplyReader::readString(document, "status", status) || status != "success") return;
    auto challenges = document.FindMember("challenges");
    if (challenges == document.MemberEnd() || !challenges->value.IsArray()) {
        SmartLogger::log("%s - no list of challenges: nothing is completed", kWhere);
        return;
    }
    // Texts are collected first and acted on after the loop, so with two good elements followed by
    // a number, neither of the two is completed.
    Array* list = Array::create();
    for (const rapidjson::Value& element : challenges->value.GetArray()) {
        if (!element.IsString()) {
            SmartLogger::log("%s - a challenge that is not a text: nothing is completed", kWhere);
            return;
        }
        list->addObject(String::create(std::string(element.GetString(), element.GetStringLength())));
    }
    // An empty list stops here and causes no map switching.
    if (list->count() > 0) onGotChallengesFromSupport(list);
}

void AdventureModeChallengeSupportService::onGotChallengesFromSupport(Array* list,
                                                                      AdventureModeChallengeManager* manager) {
    if (!list) return;
    if (!manager) manager = AdventureModeChallengeManager::sharedManager();
    // Every map is made current in turn: a running challenge's bar, brief and popups would lose theirs.
    list->retain();
    // The callback may run after this method has returned, so it holds its own reference to both
    // objects. It gives them back at its end, and therefore has to run exactly once.
    manager->retain();
    AdventureModeSyncService::runWhenNoChallengeRuns(manager, this, "AdventureModeChallengeSupportService",
                                                     [this, list, manager] {
                                                         completeOnEveryMap(list, manager);
                                                         list->release();
                                                         manager->release();
                                                     });
}

void AdventureModeChallengeSupportService::completeOnEveryMap(Array* list, AdventureModeChallengeManager* manager) {
    // A copy, because the loop changes the manager's current map.
    const std::string remembered = manager->getCurrentActiveMap();
    // The reply does not say which map a UUID belongs to, so each map gets the same list.
    for (const std::string& mapTag : AppSettings::getAllChallengeMapTags()) {
        manager->setCurrentActiveMap(mapTag);
        manager->completeChallenges(list, false);
    }
    manager->setCurrentActiveMap(remembered);
}
