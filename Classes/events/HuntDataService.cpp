/*
 * Polls the server for a hunt's state and items, checks the reply and keeps each usable item as a
 * retained dictionary. HuntManager reads the flag, schedule id and items straight from the public
 * fields once the data event is posted. Collected items go the other way, as a form post whose
 * answer is looked at just for logging. The endpoints, keys and tags come from the Hunt given by
 * the subclass, so the same code serves several hunts.
 */
#include "events/HuntDataService.h"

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
#include "events/HuntItem.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// An item has to carry all of these keys, even direction, which HuntItem does not read.
constexpr const char* kItemKeys[] = {"placement", "type", "direction", "reward_type", "reward_value", "is_claimed"};

}  // namespace

HuntDataService::~HuntDataService() {
    // Balances the retain made for each entry when the reply was read.
    for (Dictionary* item : m_itemsData) item->release();
    m_itemsData.clear();
}

bool HuntDataService::init() {
    m_isEnabled = false;
    return true;
}

std::string HuntDataService::pollBody() {
    return Tools::mapToPOST(AppSettings::getDefaultServerParams());
}

// The item must not be null here; reportCollected checks that first. The hunt's own keys are
// written after the defaults and so replace a default of the same name.
std::string HuntDataService::reportBodyFor(const Hunt& hunt, const HuntItem* item, const std::string& scheduleId) {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params[hunt.scheduleKey] = scheduleId;
    params[hunt.typeKey] = std::to_string(item->m_type);
    params["placement"] = item->getPlacementAsString();
    params["reward_type"] = item->getRewardCurrencyAsString();
    // "%f" writes six decimals, so 2500 becomes "2500.000000". Even the largest double needs 309
    // digits before the point, which fits the buffer.
    char value[512];
    std::snprintf(value, sizeof value, "%f", item->m_rewardValue);
    params["reward_value"] = value;
    return Tools::mapToPOST(params);
}

void HuntDataService::pollServerForData() {
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + m_hunt.pollEndpoint, pollBody(), m_hunt.pollTag, this,
                                           callfuncO_selector(HuntDataService::responsePollServerForData), 0);
}

void HuntDataService::responsePollServerForData(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, m_hunt.where)) return;

    // FindMember is used because an absent key has a meaning of its own here, and rapidjson's
    // operator[] asserts on a missing member.
    auto enabled = document.FindMember("is_enabled");
    if (enabled == document.MemberEnd())
        m_isEnabled = false;
    else if (!ParseUtils::tryDocumentBool(enabled->value, m_isEnabled))
        SmartLogger::log("%s - is_enabled is no flag, it stays %d", m_hunt.where, m_isEnabled);
    auto schedule = document.FindMember(m_hunt.scheduleKey);
    if (schedule == document.MemberEnd())
        m_scheduleId.clear();
    else if (!ParseUtils::tryDocumentString(schedule->value, m_scheduleId))
        SmartLogger::log("%s - %s is no text, it stays \"%s\"", m_hunt.where, m_hunt.scheduleKey, m_scheduleId.c_str());

    auto list = document.FindMember(m_hunt.itemsKey);
    // An absent list is accepted and falls through to the event at the end; just a present value
    // of the wrong kind stops here. The flag and schedule id written above are kept in that case.
    if (list != document.MemberEnd() && !list->value.IsArray()) {
        SmartLogger::log("%s - %s is no array, the items stay", m_hunt.where, m_hunt.itemsKey);
        return;
    }
    if (list != document.MemberEnd()) {
        const rapidjson::Value& items = list->value;
        for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
            const rapidjson::Value& item = items[i];
            if (!item.IsObject()) {
                SmartLogger::log("%s - item %u is no object, the hunt is off", m_hunt.where, i);
                // No event is needed to announce this: the manager checks the flag itself each
                // time a screen opens.
                m_isEnabled = false;
                return;
            }
            // Checking every key up front is what allows the plain item["..."] reads below.
            for (const char* key : kItemKeys) {
                if (!item.HasMember(key)) {
                    SmartLogger::log("%s - item %u lacks %s, the hunt is off", m_hunt.where, i, key);
                    m_isEnabled = false;
                    return;
                }
            }
            // Each value gets a fresh variable per item, so a failed read falls back to its
            // default and not to the previous item's value.
            std::string placement;
            if (!ParseUtils::tryDocumentString(item["placement"], placement))
                SmartLogger::log("%s - item %u: placement is no text, it hides nowhere", m_hunt.where, i);
            int type = 0;
            if (!ParseUtils::tryDocumentInt(item["type"], type))
                SmartLogger::log("%s - item %u: type is no number, it is 0", m_hunt.where, i);
            std::string direction;
            if (!ParseUtils::tryDocumentString(item["direction"], direction)) direction.clear();
            std::string rewardType;
            if (!ParseUtils::tryDocumentString(item["reward_type"], rewardType))
                SmartLogger::log("%s - item %u: reward_type is no text, it pays coins", m_hunt.where, i);
            double rewardValue = 0.0;
            // The result is remembered because a failed read leaves 0.0, which would pass the
            // range check below as a valid reward.
            const bool numberRead = ParseUtils::tryDocumentDouble(item["reward_value"], rewardValue);
            bool claimed = false;
            if (!ParseUtils::tryDocumentBool(item["is_claimed"], claimed))
                SmartLogger::log("%s - item %u: is_claimed is no flag, it counts as not collected", m_hunt.where, i);
            if (!numberRead ||
                !OutsideNumber::inRange(rewardValue, 0.0, static_cast<double>(ReplyReader::kMaxAmount))) {
                SmartLogger::log(
                    "%s - item %u: reward_value is no finite amount from 0 up to a wallet's limit, left out",
                    m_hunt.where, i);
                continue;
            }
            // The tag itself is dropped; the call just tests that this type can be given a node
            // tag later. An item refused here does not stop the walk.
            int tag = 0;
            if (!HuntItem::nodeTagForType(m_hunt.nodeTagBase, type, tag)) {
                SmartLogger::log("%s - item %u: type %d has no node tag, left out", m_hunt.where, i, type);
                continue;
            }
            Dictionary* entry = Dictionary::create();
            if (!entry) continue;
            // The keys and value types have to match what HuntItem::setItemData reads from this
            // dictionary.
            entry->setObject(String::create(placement), "placement");
            entry->setObject(Integer::create(type), "type");
            entry->setObject(String::create(direction), "direction");
            entry->setObject(String::create(rewardType), "reward_type");
            entry->setObject(Double::create(rewardValue), "reward_value");
            entry->setObject(Bool::create(claimed), "is_claimed");
            // The service takes its own reference, since the entry must outlast this call; the
            // destructor gives it back.
            entry->retain();
            m_itemsData.push_back(entry);
        }
    }
    // This is reached with the hunt switched off too, so a listener has to check m_isEnabled
    // itself, as HuntManager::onServerDataReceived does.
    NotificationCenter::getInstance()->postNotification(m_hunt.dataEvent);
}

void HuntDataService::reportCollected(HuntItem* item, const std::string& scheduleId) {
    if (!item) return;
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + m_hunt.reportEndpoint,
                                           reportBodyFor(m_hunt, item, scheduleId), m_hunt.reportTag, this,
                                           callfuncO_selector(HuntDataService::responseReportCollected), 0);
}

void HuntDataService::responseReportCollected(Ref* reply) {
    // A good answer needs no work. A failed report is logged and not sent again from here.
    if (ReplyReader::answered(reply)) return;
    // A reply of another type, or none, is logged with an empty body.
    auto* any = dynamic_cast<HttpResponse*>(reply);
    const std::string body = any ? any->getBody() : std::string();
    SmartLogger::log(m_hunt.reportError, body.c_str());
}
