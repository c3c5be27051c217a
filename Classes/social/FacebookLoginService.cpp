/*
 * Asks the game server about the login splash and the first-connection gift, and passes the result
 * to one waiting callback. The owner sets the callback and then calls pollServer; the reply
 * reaches responsePollServer, which checks it, stores the prize and updates the fields. Both the
 * good and the failed path end in callbackResponse, which uses the callback up, so it has to be
 * set again for each poll.
 */
#include "social/FacebookLoginService.h"

#include <rapidjson/document.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <new>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "FacebookLoginService::responsePollServer";

// A member counts when it is there and holds something: null, [] and {} count as absent.
const rapidjson::Value* countingMember(const rapidjson::Value& reply, const char* key) {
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd()) return nullptr;
    const rapidjson::Value& value = member->value;
    // Only these empty forms count as absent. A value of 0, false or an empty string is returned
    // and faces the caller's type check, so "prize": 0 is a real prize of zero while "prize": []
    // is no prize.
    if (value.IsNull() || (value.IsArray() && value.Empty()) || (value.IsObject() && value.ObjectEmpty())) {
        return nullptr;
    }
    return &value;
}

// The prize as whole coins, a fraction cut toward zero. A gift cannot take coins away, and a number
// beyond 64 bits has no meaning: both are refused.
bool readPrize(const rapidjson::Value& value, int64_t& prize) {
    // Whole numbers take this path to stay exact, as a double cannot hold every integer above
    // 2^53.
    if (value.IsInt64()) return ReplyReader::readWhole(value, int64_t{0}, INT64_MAX, prize);
    double read = 0.0;
    // A whole number between 2^63 and 2^64 - 1 is neither an int64 nor a double to rapidjson, so
    // it is refused here.
    if (!value.IsDouble() || !ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, read)) return false;
    // Cutting comes before the range check: 250.9 gives 250, -0.5 gives zero and passes, and -1.5
    // gives -1 and is refused.
    const double number = std::trunc(read);
    // 2^63: the first whole number int64_t cannot hold.
    if (!(number >= 0.0 && number < 9223372036854775808.0)) return false;
    prize = static_cast<int64_t>(number);
    return true;
}

}  // namespace

// The returned service is autoreleased, so an owner that keeps it must retain it, as
// FacebookManager does.
FacebookLoginService* FacebookLoginService::create() {
    auto* service = new (std::nothrow) FacebookLoginService();
    if (service && service->init()) {
        service->autorelease();
        return service;
    }
    delete service;
    return nullptr;
}

bool FacebookLoginService::init() {
    loadDefaults();
    return true;
}

// Resets only the splash flag; the past connection and the prize keep what they hold.
void FacebookLoginService::loadDefaults() {
    m_displayLogin = false;
}

// Selector and target are set or cleared together, and a new pair replaces one still waiting
// without calling it.
void FacebookLoginService::setOnResponseCallback(SEL_CallFuncO selector, Ref* target) {
    if (!selector || !target) {
        m_responseSelector = nullptr;
        m_responseTarget = nullptr;
        return;
    }
    m_responseSelector = selector;
    m_responseTarget = target;
}

void FacebookLoginService::pollServer() {
    SmartLogger::log("FacebookLoginService::pollServer");
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "facebookloginservice.php",
                                           Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyTag, this,
                                           callfuncO_selector(FacebookLoginService::responsePollServer));
}

void FacebookLoginService::responsePollServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) {
        failed();
        return;
    }
    bool display = false;
    bool connectedInThePast = false;
    const rapidjson::Value* displayValue = countingMember(document, "display_facebook_login");
    const rapidjson::Value* connectedValue = countingMember(document, "user_connected_in_the_past");
    // Both flags are checked before the prize is looked at, so a reply with a malformed flag
    // stores nothing.
    if ((displayValue && !displayValue->IsBool()) || (connectedValue && !connectedValue->IsBool())) {
        SmartLogger::log("%s - Parse Error: a flag is not a boolean", kWhere);
        failed();
        return;
    }
    if (displayValue) display = displayValue->GetBool();
    if (connectedValue) connectedInThePast = connectedValue->GetBool();

    if (const rapidjson::Value* prizeValue = countingMember(document, "prize")) {
        int64_t prize = 0;
        if (!readPrize(*prizeValue, prize)) {
            SmartLogger::log("%s - Parse Error: the prize is not a number of coins", kWhere);
            failed();
            return;
        }
        // The store is written as soon as the prize is valid. If a flag is absent, the members,
        // and with them the answer, keep their earlier values.
        KeyValueStore* store = KeyValueStore::getInstance();
        store->setLongForKey(kPrizeKey, prize);
        store->flush();
        // The flags are taken only together with a prize, and only when the reply gave both.
        if (displayValue && connectedValue) {
            m_displayLogin = display;
            m_connectedInThePast = connectedInThePast;
            m_prize = prize;
        }
    }
    SmartLogger::log("FacebookLoginService::responsePollServer - display %d, connected in the past %d, prize %lld",
                     m_displayLogin, m_connectedInThePast, static_cast<long long>(m_prize));
    // A readable reply without a prize still gets an answer, made from the values held so far, not
    // nullptr.
    callbackResponse(answer());
}

// Leaves the stored prize and the other two fields alone; the nullptr is what tells the callback
// that the poll failed.
void FacebookLoginService::failed() {
    m_displayLogin = false;
    callbackResponse(nullptr);
}

Dictionary* FacebookLoginService::answer() const {
    Dictionary* answer = Dictionary::create();
    answer->setObject(Bool::create(m_displayLogin), "display_facebook_login");
    answer->setObject(Bool::create(m_connectedInThePast), "user_connected_in_the_past");
    answer->setObject(Number::createWithLong(m_prize), "prize");
    return answer;
}

void FacebookLoginService::callbackResponse(Ref* object) {
    if (!m_responseSelector || !m_responseTarget) {
        SmartLogger::log("FacebookLoginService::callbackResponse - nobody is waiting");
        return;
    }
    Ref* target = m_responseTarget;
    SEL_CallFuncO selector = m_responseSelector;
    // Clearing before the call lets the callback set a new one and poll again; clearing afterwards
    // would wipe it.
    setOnResponseCallback(nullptr, nullptr);
    // The callback may drop the last reference to its target, or to the object.
    target->retain();
    if (object) object->retain();
    (target->*selector)(object);
    if (object) object->release();
    target->release();
}
