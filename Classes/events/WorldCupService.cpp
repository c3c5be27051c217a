/*
 * Keeps two eleven-entry tables in memory, fills them from compiled-in arrays at first and from a
 * JSON reply later, and answers lookups by cup level. pollServer posts the request and names
 * responseServer as its callback, which checks the body through ReplyReader and then hands each
 * table to readTable. Both tables are overwritten in place, so a lookup sees whatever the last
 * reading left. The level lookups go through entryForLevel, which turns any int into a valid
 * index.
 */
#include "events/WorldCupService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <map>
#include <new>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "WorldCupService::responseServer";
constexpr int kDefaultWins[WorldCupService::kEntries] = {1000, 1100, 1200, 1400,  1600, 1800,
                                                         2000, 2500, 5000, 10000, 100};
// The entry for other levels has the spins of level 9.
constexpr int kDefaultSpins[WorldCupService::kEntries] = {200, 240, 288, 348, 420, 504, 608, 732, 880, 1056, 880};

void logValueError(int line) {
    SmartLogger::log("JSON Value Exception in: ");
    SmartLogger::log("%s(%i)", __FILE__, line);
}

// Reads eleven entries of one array member into table; false (logged) where the reading stops. A value below
// the lowest accepted puts the compiled-in entry in its place.
bool readTable(const rapidjson::Value& document, const char* key, int* table, const int* defaults, int cap,
               int lowest) {
    auto member = document.FindMember(key);
    if (member == document.MemberEnd() || !member->value.IsArray()) {
        logValueError(__LINE__);
        return false;
    }
    const rapidjson::Value& values = member->value;
    // Entries are stored as they are read: a stop at element 4 leaves 0 to 3 new and 4 to 10 as
    // they were.
    for (int i = 0; i < WorldCupService::kEntries; ++i) {
        int value = 0;
        // The size test comes first, so a short array is never indexed past its end.
        if (static_cast<rapidjson::SizeType>(i) >= values.Size() ||
            !ReplyReader::readWhole(values[i], INT_MIN, INT_MAX, value)) {
            logValueError(__LINE__);
            return false;
        }
        if (value < lowest) {
            SmartLogger::log("%s - %s[%d] = %d is below %d, the compiled-in %d stays", kWhere, key, i, value, lowest,
                             defaults[i]);
            table[i] = defaults[i];
            continue;
        }
        // With the cap of 100000 for wins, 250000 is stored as 100000 and 1500 stays 1500.
        table[i] = std::min(value, cap);
    }
    return true;
}

}  // namespace

WorldCupService* WorldCupService::create() {
    return createWith(new (std::nothrow) WorldCupService());
}

// The member arrays start as zeros, so without this fill a lookup before the first reply would
// return 0.
bool WorldCupService::init() {
    loadDefaults();
    return true;
}

// An entry outside the table gets the last one: -1 and 42 both give 100.
int WorldCupService::defaultWin(int entry) {
    return entry >= 0 && entry < kEntries ? kDefaultWins[entry] : kDefaultWins[kEntries - 1];
}

int WorldCupService::defaultSpins(int entry) {
    return entry >= 0 && entry < kEntries ? kDefaultSpins[entry] : kDefaultSpins[kEntries - 1];
}

void WorldCupService::loadDefaults() {
    std::copy(kDefaultWins, kDefaultWins + kEntries, wins);
    std::copy(kDefaultSpins, kDefaultSpins + kEntries, spinsForLevel);
}

std::string WorldCupService::requestBody() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["deviceid"] = Tools::getIMEI();
    return Tools::mapToPOST(params);
}

void WorldCupService::pollServer() {
    // The pending task holds the service, so the reply is delivered even after the machine closed.
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kEndpoint, requestBody(), kRequestTag, this,
                                           callfuncO_selector(WorldCupService::responseServer));
}

void WorldCupService::responseServer(Ref* reply) {
    // A reply of another type, or null, gives an empty body, and the error log then shows status
    // 0.
    auto* any = dynamic_cast<HttpResponse*>(reply);
    const std::string body = any ? any->getBody() : std::string();
    SmartLogger::log("WorldCupService::responseServer - %s", body.c_str());
    if (!ReplyReader::answered(reply)) {
        loadDefaults();
        SmartLogger::log("WorldCupService::responseServer - event error");
        SmartLogger::log("WorldCupService::responseServer - %s: %li", body.c_str(),
                         any ? static_cast<long>(any->getStatus()) : 0L);
        return;
    }
    rapidjson::Document document;
    // A root of another kind is read as far as the members: it stops there.
    if (!ReplyReader::readBody(body, document, kWhere, ReplyReader::Root::ObjectOrArray)) return;
    // FindMember requires an object, so an array root that readBody let through has to stop here.
    if (!document.IsObject()) {
        logValueError(__LINE__);
        return;
    }
    // A stop in the wins also leaves the difficulty table untouched, since the second reading is
    // not reached.
    if (!readTable(document, "wins", wins, kDefaultWins, kMaxWin, 0)) return;
    readTable(document, "difficulty", spinsForLevel, kDefaultSpins, kMaxSpins, 1);
}

int WorldCupService::entryForLevel(int level) {
    return level >= 1 && level <= kEntries - 1 ? level - 1 : kEntries - 1;
}

// Wins are capped at 100000, which a float holds exactly.
float WorldCupService::getWinForCupLevel(int level) const {
    return static_cast<float>(wins[entryForLevel(level)]);
}

int WorldCupService::getNumberOfSpinsForLevel(int level) const {
    return spinsForLevel[entryForLevel(level)];
}
