/*
 * Asks the game server for the season's switches and tree gifts, and reports opened gifts back to
 * it. The poll's reply is read straight into the public fields, and a reply read to its end is
 * announced through the notification centre, so that listeners can then take the data from those
 * fields. The fields are written while the reading goes on, so a reply that breaks off midway
 * leaves behind what was stored by then. A gift report stands apart from this: it changes no
 * field, and its reply matters just for the log.
 */
#include "events/christmas/Christmas2018Service.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <new>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "events/christmas/Christmas2018Gift.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "Christmas2018Service::responsePollServerForData";
constexpr const char* kTreeKey = "christmas_tree_gifts_feature";
// One key for both directions: it is read from the poll reply and sent again in the report body.
constexpr const char* kScheduleKey = "christmas_tree_gifts_schedule_id";
constexpr const char* kGiftKeys[] = {"type", "reward_type", "reward_value", "is_claimed"};

// A top-level switch: false when absent, kept (logged) when present but no flag.
void readSwitch(const rapidjson::Value& document, const char* key, bool& field) {
    // The caller's field is written at once, before the tree part is looked at. A reply of just
    // {"is_enabled": true} therefore turns the season on and sets the two other switches to false.
    auto found = document.FindMember(key);
    if (found == document.MemberEnd()) {
        field = false;
        return;
    }
    if (!ParseUtils::tryDocumentBool(found->value, field))
        SmartLogger::log("%s - %s is no flag, it stays %d", kWhere, key, field);
}

}  // namespace

Christmas2018Service* Christmas2018Service::create() {
    return createWith(new (std::nothrow) Christmas2018Service());
}

Christmas2018Service::~Christmas2018Service() {
    // Gives back the one reference per gift that the poll reply took when it stored the
    // dictionary; the vector itself holds plain pointers.
    for (Dictionary* gift : m_giftsData) gift->release();
    m_giftsData.clear();
}

bool Christmas2018Service::init() {
    m_isEnabled = false;
    m_isTreeGiftsEnabled = false;
    m_isSnowInLobbyEnabled = false;
    m_isFlyingSantaEnabled = false;
    return true;
}

std::string Christmas2018Service::pollBody() {
    return Tools::mapToPOST(AppSettings::getDefaultServerParams());
}

std::string Christmas2018Service::reportBody(const Christmas2018Gift* gift, const std::string& scheduleId) {
    // Works on its own copy of the common parameters, so the report's keys do not leak into later
    // requests. The gift is read without a null check; reportGiftCollected makes that check first.
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params[kScheduleKey] = scheduleId;
    params["gift_type"] = std::to_string(gift->m_type);
    params["reward_type"] = gift->getRewardCurrencyAsString();
    char value[64];
    // "%f" writes six decimals, so an amount of 2500 goes out as "2500.000000". Text longer than
    // the buffer would be cut, not written past its end.
    std::snprintf(value, sizeof value, "%f", gift->m_rewardValue);
    params["reward_value"] = value;
    return Tools::mapToPOST(params);
}

void Christmas2018Service::pollServerForData() {
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kPollEndpoint, pollBody(), kPollTag, this,
                                           callfuncO_selector(Christmas2018Service::responsePollServerForData), 0);
}

void Christmas2018Service::responsePollServerForData(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;
    // The switches come before the tree, so a reply without a tree part still updates them
    // although it ends without the notification.
    readSwitch(document, "is_enabled", m_isEnabled);
    readSwitch(document, "is_snow_in_lobby_enabled", m_isSnowInLobbyEnabled);
    readSwitch(document, "is_flying_santa_enabled", m_isFlyingSantaEnabled);

    auto tree = document.FindMember(kTreeKey);
    if (tree == document.MemberEnd()) return;
    if (!tree->value.IsObject()) {
        SmartLogger::log("%s - %s is no object, the gifts stay", kWhere, kTreeKey);
        return;
    }
    const rapidjson::Value& feature = tree->value;
    // All three keys are checked before the first is used: RapidJSON's operator[] expects the
    // member to exist, and a refusal here leaves the flag, the schedule id and the list untouched
    // together.
    for (const char* key : {"is_enabled", kScheduleKey, "gifts"}) {
        if (!feature.HasMember(key)) {
            SmartLogger::log("%s - %s lacks %s, the gifts stay", kWhere, kTreeKey, key);
            return;
        }
    }
    if (!feature["gifts"].IsArray()) {
        SmartLogger::log("%s - gifts is no array, the gifts stay", kWhere);
        return;
    }
    if (!ParseUtils::tryDocumentBool(feature["is_enabled"], m_isTreeGiftsEnabled))
        SmartLogger::log("%s - the tree's is_enabled is no flag, it stays %d", kWhere, m_isTreeGiftsEnabled);
    if (!ParseUtils::tryDocumentString(feature[kScheduleKey], m_scheduleId))
        SmartLogger::log("%s - %s is no text, it stays \"%s\"", kWhere, kScheduleKey, m_scheduleId.c_str());

    const rapidjson::Value& gifts = feature["gifts"];
    // A broken structure ends the method, while an unusable value just skips its gift. With a type
    // 3 gift, then one of type 0, then one without "is_claimed", the first is stored, the second
    // is skipped and the third ends the walk without the notification.
    for (rapidjson::SizeType i = 0; i < gifts.Size(); ++i) {
        const rapidjson::Value& gift = gifts[i];
        if (!gift.IsObject()) {
            SmartLogger::log("%s - gift %u is no object, the rest is not read", kWhere, i);
            return;
        }
        for (const char* key : kGiftKeys) {
            if (!gift.HasMember(key)) {
                SmartLogger::log("%s - gift %u lacks %s, the rest is not read", kWhere, i, key);
                return;
            }
        }
        int type = 0;
        // An unreadable type becomes 0, which lies below the first slot, so the range check
        // further down leaves the gift out.
        if (!ParseUtils::tryDocumentInt(gift["type"], type)) type = 0;
        std::string rewardType;
        if (!ParseUtils::tryDocumentString(gift["reward_type"], rewardType)) {
            SmartLogger::log("%s - gift %u: reward_type is no text, it pays coins", kWhere, i);
            rewardType.clear();
        }
        double rewardValue = 0.0;
        // The result is kept and judged later together with the range, so that a bad type is
        // logged first and a failed read is not mistaken for an amount of 0.
        const bool numberRead = ParseUtils::tryDocumentDouble(gift["reward_value"], rewardValue);
        bool claimed = false;
        if (!ParseUtils::tryDocumentBool(gift["is_claimed"], claimed)) {
            SmartLogger::log("%s - gift %u: is_claimed is no flag, it counts as not opened", kWhere, i);
            claimed = false;
        }
        // A gift without a slot has no picture and no place; an amount that is not a finite number from 0 up
        // cannot be paid.
        if (type < Christmas2018Gift::kFirstType || type > Christmas2018Gift::kLastType) {
            SmartLogger::log("%s - gift %u: type %d has no slot, left out", kWhere, i, type);
            continue;
        }
        if (!numberRead || !OutsideNumber::inRange(rewardValue, 0.0, static_cast<double>(ReplyReader::kMaxAmount))) {
            SmartLogger::log("%s - gift %u: reward_value is no finite amount from 0 up to a wallet's limit, left out",
                             kWhere, i);
            continue;
        }
        // The count covers the whole list, gifts from earlier replies included, while skipped
        // gifts do not use up a place. With 8 gifts held, a reply with 5 usable ones adds 2 and
        // logs 3.
        if (m_giftsData.size() >= kMaxGifts) {
            SmartLogger::log("%s - gift %u: the tree holds %zu gifts, left out", kWhere, i, kMaxGifts);
            continue;
        }
        Dictionary* entry = Dictionary::create();
        if (!entry) continue;
        entry->setObject(Integer::create(type), "type");
        entry->setObject(String::create(rewardType), "reward_type");
        entry->setObject(Double::create(rewardValue), "reward_value");
        entry->setObject(Bool::create(claimed), "is_claimed");
        // The vector takes no reference of its own, so the dictionary needs this retain to outlive
        // the method; the destructor releases it.
        entry->retain();
        m_giftsData.push_back(entry);
    }
    // An empty gifts array, or one whose gifts were all skipped, also gets here and is announced,
    // so a listener must be ready for an empty list.
    NotificationCenter::getInstance()->postNotification(kDataEvent);
}

void Christmas2018Service::reportGiftCollected(Christmas2018Gift* gift, const std::string& scheduleId) {
    // The schedule id comes from the caller and m_scheduleId is not consulted, so the report
    // carries the id the caller holds for this gift.
    if (!gift) return;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kReportEndpoint, reportBody(gift, scheduleId), kReportTag,
                                           this, callfuncO_selector(Christmas2018Service::responseReportGiftCollected),
                                           0);
}

void Christmas2018Service::responseReportGiftCollected(Ref* reply) {
    HttpResponse* response = ReplyReader::answered(reply);
    // An accepted reply needs no further work. A failed one is logged and not sent again from
    // here; the cast lets a null reply or one of another type through as an empty body.
    if (response) return;
    auto* any = dynamic_cast<HttpResponse*>(reply);
    const std::string body = any ? any->getBody() : std::string();
    SmartLogger::log("Error getting christmas gift report verification: %s", body.c_str());
}
