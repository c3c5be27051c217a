/*
 * Keeps two odds values that start at the compiled-in defaults and may be replaced by one answer
 * from the game server. Creating the service sets the defaults and sends the request; the answer
 * comes in through the callback, which reads each odds member on its own and then posts the event.
 * Until that happens, or when the reply cannot be read, the getters go on giving the defaults.
 */
#include "side_experiences/MigratingTallWildsSideExperienceRatesService.h"

#include <rapidjson/document.h>

#include <new>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "MigratingTallWildsSideExperienceRatesService::responsePollServer";

// The member into `odds` when it is an integer of 0 or more; anything else leaves `odds` and, unless the
// member is simply absent or null, logs.
void readOdds(const rapidjson::Value& reply, const char* key, int& odds) {
    // Looked up before readInt so that an absent or null member returns without a log line, while
    // a member of the wrong type is logged.
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd() || member->value.IsNull()) return;
    int value = 0;
    if (!ReplyReader::readInt(reply, key, value)) {
        SmartLogger::log("%s - %s is not an integer, %d kept", kWhere, key, odds);
        return;
    }
    if (value < 0) {
        SmartLogger::log("%s - %s is %d, below 0: %d kept", kWhere, key, value, odds);
        return;
    }
    odds = value;
}

}  // namespace

MigratingTallWildsSideExperienceRatesService* MigratingTallWildsSideExperienceRatesService::create() {
    auto* service = new (std::nothrow) MigratingTallWildsSideExperienceRatesService();
    if (!service) return nullptr;
    service->autorelease();
    service->init();
    return service;
}

bool MigratingTallWildsSideExperienceRatesService::init() {
    m_nAppearanceOdds = kDefaultAppearanceOdds;
    m_nResultSetOdds = kDefaultResultSetOdds;
    pollServer();
    return true;
}

void MigratingTallWildsSideExperienceRatesService::pollServer() {
    TaskManager* tasks = TaskManager::getTaskManager();
    if (!tasks) return;
    tasks->requestServerConstants(g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()),
                                  g_sCurrentTheme, this,
                                  callfuncO_selector(MigratingTallWildsSideExperienceRatesService::responsePollServer));
}

void MigratingTallWildsSideExperienceRatesService::responsePollServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "MigratingTallWildsSideExperienceRatesService::responsePollServer")) return;
    // With 10 for the first member and -2 for the second, the appearance odds become 10 and the
    // result-set odds stay at 3.
    readOdds(document, kAppearanceKey, m_nAppearanceOdds);
    readOdds(document, kResultSetKey, m_nResultSetOdds);
    // Posted even when neither member was taken, so an observer should read the getters and not
    // count on a change.
    NotificationCenter::getInstance()->postNotification(kReceivedEvent);
}
