/*
 * Keeps the haunted house's drawing numbers: they start from fixed defaults, are replaced in part
 * by a server's JSON reply, and feed the lookups and weighted draws from whatever is in force. A
 * request goes out through the hub and its answer comes back as a notification, so the getters
 * work before, during and after a request. Parsed values go into local copies first and reach the
 * members after their checks, so a refused value never leaves a table half changed. A failed
 * request puts the defaults back.
 */
#include "machines/hosts/HauntedHouseOddsService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <string>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Indexed by ghost type. The sum is 70, so with nothing withheld the sack comes 20 times in 70,
// the bonus ghost 10 and the balance ghost 40.
constexpr std::array<int, HauntedHouseOddsService::kGhostTypeCount> kDefaultWeights = {0, 20, 10, 0, 40};
constexpr std::array<int, HauntedHouseOddsService::kOddsCount> kDefaultMinOdds = {20, 20, 20, 20, 20, 50};
constexpr std::array<int, HauntedHouseOddsService::kOddsCount> kDefaultMaxOdds = {70, 70, 70, 70, 70, 200};
constexpr int kDefaultMinBalanceGhostWin = 4;
constexpr int kDefaultMaxBalanceGhostWin = 6;
constexpr const char* kWhere = "HauntedHouseOddsService::pollServerSuccess";

// The clamp comes before the cast, because a negative count turned into size_t would index far
// outside the table: -1 gives 0, 9 gives 5.
size_t entryForCount(int count) {
    return static_cast<size_t>(std::clamp(count, 0, HauntedHouseOddsService::kOddsCount - 1));
}

// Reads the first N elements of an array member of integers, each at least `least`. False (the table
// untouched, logged) when the member is of another kind, shorter than N or holds a value out of range.
template <size_t N>
bool readTable(const rapidjson::Value& data, const char* key, int least, std::array<int, N>& table) {
    auto member = data.FindMember(key);
    // A missing member counts as success and leaves the table as the caller filled it, so the
    // caller passes in the values in force.
    if (member == data.MemberEnd()) return true;
    const rapidjson::Value& value = member->value;
    if (!value.IsArray() || value.Size() < N) {
        SmartLogger::log("%s - \"%s\" is not an array of %d numbers, the values in force are kept", kWhere, key,
                         static_cast<int>(N));
        return false;
    }
    // Filled apart from the table, so a bad fourth element cannot leave three new values beside
    // old ones. Elements after the Nth are not looked at.
    std::array<int, N> read = {};
    for (rapidjson::SizeType i = 0; i < N; ++i) {
        if (!ReplyReader::readWhole(value[i], least, INT_MAX, read[i])) {
            SmartLogger::log(
                "%s - \"%s\" holds a value that is not a whole number of at least %d, the values in "
                "force are kept",
                kWhere, key, least);
            return false;
        }
    }
    table = read;
    return true;
}

// A balance multiplier: a whole number, or a text read by its leading decimal digits. False when absent, of
// another kind or below 1 (logged unless absent).
bool readMultiplier(const rapidjson::Value& data, const char* key, int& out) {
    auto member = data.FindMember(key);
    if (member == data.MemberEnd()) return false;
    const rapidjson::Value& value = member->value;
    long long number = 0;
    int64_t whole = 0;
    double decimal = 0.0;
    if (ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, whole)) {
        number = whole;
    } else if (ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, decimal)) {
        // Clamped before the cast, since converting a double beyond the integer's range is
        // undefined. 5.9 becomes 5, 1e300 becomes 2147483647, and 0.5 becomes 0, which is refused
        // below.
        number = static_cast<long long>(std::clamp(decimal, -1.0, 2147483647.0));
    } else if (value.IsString()) {
        // Text without leading digits, such as "abc", yields 0 and falls to the check below; "6x"
        // yields 6.
        number = std::strtoll(value.GetString(), nullptr, 10);
    } else {
        SmartLogger::log("%s - \"%s\" is neither a number nor a text", kWhere, key);
        return false;
    }
    if (number < 1) {
        SmartLogger::log("%s - \"%s\" is %lld, below 1: ignored", kWhere, key, number);
        return false;
    }
    out = static_cast<int>(std::min<long long>(number, std::numeric_limits<int>::max()));
    return true;
}

}  // namespace

HauntedHouseOddsService* HauntedHouseOddsService::create() {
    auto* service = new (std::nothrow) HauntedHouseOddsService();
    if (!service) return nullptr;
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(service, notification_selector(HauntedHouseOddsService::pollServerSuccess),
                        kSuccessNotification);
    center->addObserver(service, notification_selector(HauntedHouseOddsService::pollServerFailure),
                        kFailureNotification);
    // Done before the caller gets the pointer, so the getters have usable values while no reply
    // has arrived.
    service->loadDefaults();
    return service;
}

HauntedHouseOddsService::~HauntedHouseOddsService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void HauntedHouseOddsService::loadDefaults() {
    m_nGhostWeights = kDefaultWeights;
    m_nMinGhostOdds = kDefaultMinOdds;
    m_nMaxGhostOdds = kDefaultMaxOdds;
    m_nMinBalanceGhostWin = kDefaultMinBalanceGhostWin;
    m_nMaxBalanceGhostWin = kDefaultMaxBalanceGhostWin;
}

void HauntedHouseOddsService::pollServer() {
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["deviceid"] = Tools::getIMEI();
    TaskManager* hub = TaskManager::getTaskManager();
    // The hub, not this service, is the callback's target; the service hears of the answer through
    // the notifications it observes.
    hub->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(parameters), "HAUNTED_HOUSE_SERVICE", hub,
                 callfuncO_selector(TaskManager::responseHauntedHouseService));
}

void HauntedHouseOddsService::pollServerSuccess(Ref* body) {
    auto* text = dynamic_cast<String*>(body);
    if (!text) {
        SmartLogger::log("%s - the reply carries no body", kWhere);
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(text->getString(), document, kWhere)) return;
    auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsObject()) {
        SmartLogger::log("%s - no \"data\" object, the values in force are kept", kWhere);
        return;
    }
    const rapidjson::Value& values = data->value;

    // A copy, because the sum can be judged only after the whole table is read; the member changes
    // once that check has passed.
    std::array<int, kGhostTypeCount> weights = m_nGhostWeights;
    if (readTable(values, "odds", 0, weights)) {
        // The server steers the sack, bonus and balance ghosts only.
        weights[NO_GHOST] = 0;
        weights[PLAIN_GHOST] = 0;
        // Summed in 64 bits, as three weights of 1,000,000,000 already pass the 32-bit limit of
        // 2,147,483,647 and would overflow an int.
        int64_t total = 0;
        for (int weight : weights) total += weight;
        // The draw takes a remainder below the total, which must fit the random source's 32 bits.
        if (total > std::numeric_limits<int32_t>::max()) {
            SmartLogger::log("%s - the weights sum to %lld, beyond a draw: the values in force are kept", kWhere,
                             static_cast<long long>(total));
        } else {
            m_nGhostWeights = weights;
        }
    }
    readTable(values, "minProbabilityForGhost", 1, m_nMinGhostOdds);
    readTable(values, "maxProbabilityForGhost", 1, m_nMaxGhostOdds);

    // Both start from the pair in force, so a reply with one multiplier is checked against the
    // other's current value: with 4 to 6 in force, a lone maximum of 3 is refused because 4 is
    // above it.
    int maxWin = m_nMaxBalanceGhostWin;
    int minWin = m_nMinBalanceGhostWin;
    readMultiplier(values, "maxBalanceGhostWin", maxWin);
    readMultiplier(values, "minBalanceGhostWin", minWin);
    if (minWin > maxWin) {
        SmartLogger::log("%s - a balance ghost range of %d to %d is refused, %d to %d kept", kWhere, minWin, maxWin,
                         m_nMinBalanceGhostWin, m_nMaxBalanceGhostWin);
        // Weights and odds taken earlier from the same reply stay; only the multiplier pair is
        // dropped.
        return;
    }
    m_nMinBalanceGhostWin = minWin;
    m_nMaxBalanceGhostWin = maxWin;
}

// Values from an earlier successful reply are lost here too, not just those of the failed request.
void HauntedHouseOddsService::pollServerFailure(Ref*) {
    SmartLogger::log("HauntedHouseOddsService::pollServerFailure - the defaults are in force");
    loadDefaults();
}

int HauntedHouseOddsService::getMinGhostForXSpins(int count) const {
    return m_nMinGhostOdds[entryForCount(count)];
}

int HauntedHouseOddsService::getMaxGhostForXSpins(int count) const {
    return m_nMaxGhostOdds[entryForCount(count)];
}

int HauntedHouseOddsService::getGhostWeight(int type) const {
    if (type < 0 || type >= kGhostTypeCount) return 0;
    return m_nGhostWeights[static_cast<size_t>(type)];
}

// Works on a copy of the weights. With the defaults and the plain and sack ghosts withheld, 10 and
// 40 remain, so the bonus ghost comes one time in five.
int HauntedHouseOddsService::getRandomGhost(bool allowBonusGhost, bool allowPlainGhost, bool allowSackGhost) {
    // A withheld ghost is out of this draw only: the next blow-out may allow it again.
    std::array<int, kGhostTypeCount> weights = m_nGhostWeights;
    if (!allowBonusGhost) weights[BONUS_GHOST] = 0;
    if (!allowPlainGhost) weights[PLAIN_GHOST] = 0;
    if (!allowSackGhost) weights[FLYING_SACK_GHOST] = 0;
    // Nothing to draw from (every weight 0) answers "none" and takes no value from the source.
    const int type = RandomSource::weightedIndex(weights.data(), weights.size());
    return type < 0 ? NO_GHOST : type;
}
