#include "machines/reels/FirefighterService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr std::array<int, FirefighterService::kLevelCount> kDefaultWins = {100, 100, 100, 100, 100, 100,
                                                                           100, 100, 100, 100, 100};
constexpr std::array<int, FirefighterService::kLevelCount> kDefaultSpinsPerLevel = {200, 240, 288, 348, 420, 450,
                                                                                    450, 450, 450, 450, 450};

int entryForLevel(int level) {
    return level >= 1 && level <= 10 ? level - 1 : 10;
}

// One element of a table: a number that fits an int, or a text read by its leading digits. False for any
// other kind (a fraction, a boolean, an array, an object, null).
bool readElement(const rapidjson::Value& value, int& out) {
    if (value.IsNumber()) return ReplyReader::readWhole(value, INT_MIN, INT_MAX, out);
    if (value.IsString()) {
        // The leading digits, as atoi reads them, held to the int range instead of overflowing.
        const long long number = std::strtoll(value.GetString(), nullptr, 10);
        out = static_cast<int>(
            std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return true;
    }
    return false;
}

// Reads the member into the table; false when it is of the wrong kind (the caller puts the defaults back).
bool readTable(const rapidjson::Value& document, const char* key,
               std::array<int, FirefighterService::kLevelCount>& table) {
    auto member = document.FindMember(key);
    if (member == document.MemberEnd() || member->value.IsNull()) return true;
    if (!member->value.IsArray()) return false;
    const rapidjson::SizeType count =
        std::min<rapidjson::SizeType>(member->value.Size(), static_cast<rapidjson::SizeType>(table.size()));
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        int value = 0;
        if (!readElement(member->value[i], value)) return false;
        table[i] = std::min(value, FirefighterService::kMaxTableValue);
    }
    return true;
}

}  // namespace

FirefighterService* FirefighterService::create() {
    auto* service = new (std::nothrow) FirefighterService();
    if (!service) return nullptr;
    NotificationCenter::getInstance()->addObserver(
        service, notification_selector(FirefighterService::responsePollServer), kReplyNotification);
    service->loadDefaults();
    return service;
}

FirefighterService::~FirefighterService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void FirefighterService::loadDefaults() {
    m_nWins = kDefaultWins;
    m_nSpinsPerLevel = kDefaultSpinsPerLevel;
}

void FirefighterService::pollServer() {
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + "firefighter/getfirefighterdifficultyandwins.php",
                 Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyNotification, hub,
                 callfuncO_selector(TaskManager::postNotificationResponse));
}

void FirefighterService::responsePollServer(Ref* reply) {
    HttpResponse* response = ReplyReader::answered(reply);
    if (!response) {
        // Another status, or no answer at all: the server's tables are not to be trusted any more.
        if (dynamic_cast<HttpResponse*>(reply)) loadDefaults();
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "FirefighterService::responsePollServer")) return;
    if (!readTable(document, "wins", m_nWins) || !readTable(document, "difficulty", m_nSpinsPerLevel)) {
        SmartLogger::log("FirefighterService::responsePollServer - a table of the wrong kind, defaults in force");
        loadDefaults();
    }
}

float FirefighterService::getWinForFireLevel(int level) const {
    return static_cast<float>(m_nWins[static_cast<size_t>(entryForLevel(level))]);
}

int FirefighterService::getNumberOfSpinsForLevel(int level) const {
    return m_nSpinsPerLevel[static_cast<size_t>(entryForLevel(level))];
}
