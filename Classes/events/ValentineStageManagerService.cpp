/*
 * Holds the odds of each item and a win factor, starting from built-in values and taking new ones
 * from a server reply. pollServer sends the request under kReplyTag, and the observer set up in
 * the constructor under the same tag hands the reply to responsePollServer. That method writes
 * _odds and _winFactor, the state that shouldWinItem and getWin read. Since create() loads the
 * built-in values first, both can be asked before a reply arrives.
 */
#include "events/ValentineStageManagerService.h"

#include <rapidjson/document.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <map>
#include <new>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "ValentineStageManagerService::responsePollFriendData";
// Indexed by item number minus 1, so item 1 has 40 and item 5 has 150.
constexpr int kDefaultOdds[ValentineStageManagerService::kItemCount] = {40, 50, 100, 100, 150, 200, 200, 200, 200, 100};

// The caller passes its own __LINE__; taken in here, it would name this helper's line for each
// error.
void logValueError(int line) {
    SmartLogger::log("JSON Value Exception in: ");
    SmartLogger::log("%s(%i)", __FILE__, line);
}

// Leading white space, an optional sign, then the leading decimal digits; 0 without digits. A number past
// the int range is held at its end.
int decimalPrefix(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // One sign at most is consumed: "-12abc" gives -12, while "+-5" stops at the second sign and
    // gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // The cast matters because isdigit is undefined for a negative char, which a byte above 127
    // can be.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the long long from overflowing on a long run of digits:
        // "99999999999" leaves at 9999999999 and is then cut to 2147483647. The + 1 lets
        // 2147483648 through, so that "-2147483648" is read exactly.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// An integer that fits an int, or a text read for its decimal prefix; false for any other value.
bool readWhole(const rapidjson::Value& value, int& out) {
    if (value.IsNumber()) return ReplyReader::readWhole(value, INT_MIN, INT_MAX, out);
    if (value.IsString()) {
        out = decimalPrefix(std::string(value.GetString(), value.GetStringLength()));
        return true;
    }
    return false;
}

}  // namespace

ValentineStageManagerService::ValentineStageManagerService() {
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(ValentineStageManagerService::responsePollServer), kReplyTag);
}

ValentineStageManagerService* ValentineStageManagerService::create() {
    auto* service = new (std::nothrow) ValentineStageManagerService();
    if (!service) return nullptr;
    service->loadDefaults();
    service->autorelease();
    return service;
}

// The observer goes first, so that a reply arriving late is not delivered to a destroyed service.
// The release gives back the reference taken in replaceOdds.
ValentineStageManagerService::~ValentineStageManagerService() {
    NotificationCenter::getInstance()->removeObserver(this, kReplyTag);
    if (_odds) _odds->release();
}

// Numbers are padded to two digits: 1 gives "valentineCollectionItem01" and 10 gives
// "valentineCollectionItem10". The table is keyed by these names, so a caller must use the same
// form. Even the longest int fits the buffer.
std::string ValentineStageManagerService::itemName(int number) {
    char name[48];
    std::snprintf(name, sizeof name, "valentineCollectionItem%02d", number);
    return name;
}

int ValentineStageManagerService::defaultOddsForItem(int number) {
    return number >= 1 && number <= kItemCount ? kDefaultOdds[number - 1] : 0;
}

// The new table is retained before the old one is released, so passing the table already held does
// not destroy it. Null leaves no table, and then no item has odds.
void ValentineStageManagerService::replaceOdds(Dictionary* odds) {
    if (odds) odds->retain();
    if (_odds) _odds->release();
    _odds = odds;
}

// Resets the odds and the factor together. If no dictionary can be made, the odds end up null and
// no item can be won until a later table arrives.
void ValentineStageManagerService::loadDefaults() {
    Dictionary* odds = Dictionary::create();
    if (odds) {
        for (int number = 1; number <= kItemCount; ++number)
            odds->setObject(Integer::create(defaultOddsForItem(number)), itemName(number));
    }
    replaceOdds(odds);
    _winFactor = kDefaultWinFactor;
}

std::string ValentineStageManagerService::requestBody() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["deviceid"] = Tools::getIMEI();
    return Tools::mapToPOST(params);
}

// Returns without waiting for the reply. The tag must be the one the constructor observes, or the
// answer would not reach responsePollServer.
void ValentineStageManagerService::pollServer() {
    TaskManager* tasks = TaskManager::getTaskManager();
    tasks->postURL(g_baseApiUrl + kEndpoint, requestBody(), kReplyTag, tasks,
                   callfuncO_selector(TaskManager::postNotificationResponse));
}

// The factor is stored before the odds are read, and each failure in the odds calls loadDefaults,
// which resets both. A reply with winFactor 500 and an oddsDictionary of 7 therefore ends with the
// factor at 10000, not 500.
void ValentineStageManagerService::responsePollServer(Ref* response) {
    auto* any = dynamic_cast<HttpResponse*>(response);
    const std::string body = any ? any->getBody() : std::string();
    SmartLogger::log("ValentineStageManagerService::responsePollServer - %s", body.c_str());
    if (!ReplyReader::answered(response)) {
        loadDefaults();
        SmartLogger::log("%s - Error", kWhere);
        SmartLogger::log("%s - %s: %li", kWhere, body.c_str(), any ? static_cast<long>(any->getStatus()) : 0L);
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(body, document, kWhere)) {
        SmartLogger::log("%s - the body is no JSON object, the values stay", kWhere);
        return;
    }

    auto factor = document.FindMember("winFactor");
    if (factor != document.MemberEnd() && !factor->value.IsNull()) {
        int value = 0;
        if (!readWhole(factor->value, value)) {
            SmartLogger::log("%s - winFactor is no whole number, it stays %d", kWhere, _winFactor);
        } else if (value < 0) {
            // A negative factor would take coins for completing the collection.
            SmartLogger::log("%s - winFactor %d is below 0, it stays %d", kWhere, value, _winFactor);
        } else {
            _winFactor = value;
        }
    }

    auto odds = document.FindMember("oddsDictionary");
    // Leaving here keeps the current odds together with a factor just taken from this same reply.
    if (odds == document.MemberEnd() || odds->value.IsNull()) return;
    if (!odds->value.IsObject()) {
        loadDefaults();
        logValueError(__LINE__);
        return;
    }
    // The new odds are gathered apart and swapped in only after the last entry was read, so a bad
    // entry halfway never leaves a mix of old and new. An item the reply does not name has no odds
    // afterwards.
    Dictionary* fresh = Dictionary::create();
    if (!fresh) {
        loadDefaults();
        logValueError(__LINE__);
        return;
    }
    for (auto member = odds->value.MemberBegin(); member != odds->value.MemberEnd(); ++member) {
        int value = 0;
        if (!readWhole(member->value, value)) {
            loadDefaults();
            logValueError(__LINE__);
            return;
        }
        fresh->setObject(Integer::create(value), std::string(member->name.GetString(), member->name.GetStringLength()));
    }
    replaceOdds(fresh);
}

// On false, the caller's odds variable is left untouched.
bool ValentineStageManagerService::getOddsForItem(const std::string& name, int& odds) const {
    auto* entry = _odds ? dynamic_cast<Integer*>(_odds->objectForKey(name)) : nullptr;
    if (!entry) return false;
    odds = entry->getValue();
    return true;
}

bool ValentineStageManagerService::shouldWinItem(const std::string& name) {
    int odds = 0;
    if (!getOddsForItem(name, odds)) return false;
    const uint32_t n = static_cast<uint32_t>(odds);
    const uint32_t draw = RandomSource::next();
    // With N = 40 a draw of 120 wins and 121 does not; N = 1 wins on each draw. Zero has its own
    // branch because a modulo by zero is undefined.
    return n == 0 ? draw == 0 : draw % n == 0;
}

int ValentineStageManagerService::getWin() const {
    // Both factors are widened before multiplying, since the product can pass the int range:
    // factor 10000 at level 300000 makes 3000000000, which is returned as 2147483647.
    const int64_t win = static_cast<int64_t>(_winFactor) * static_cast<int64_t>(g_nLevel);
    if (win > INT_MAX) return INT_MAX;
    if (win < INT_MIN) return INT_MIN;
    return static_cast<int>(win);
}
