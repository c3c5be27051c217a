/*
 * Keeps the wheel's prize list and its three multipliers as one retained pair that changes only
 * together. Initialisation fills the pair from the built-in table and then sends one request, so
 * readers have usable values while the reply is on its way. The reply is built up in fresh
 * containers, and the first unsound entry abandons them, leaving the current pair untouched. Only
 * a complete reply reaches the swap, and the notification goes out after it, so a listener that
 * reads the service on that event finds the new values.
 */
#include "side_experiences/RotatingWheelSideExperienceRatesService.h"

#include <rapidjson/document.h>

#include <new>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Not an owning reference: the destructor clears it only when it still points at the dying
// service, so a newer service stays reachable when an older one goes.
RotatingWheelSideExperienceRatesService* s_instance = nullptr;

const char* const kMultiplierKeys[] = {"currency", "freespins", "bonus"};

Dictionary* segmentEntry(int kind, int rate, double value) {
    Dictionary* entry = Dictionary::create();
    entry->setObject(Integer::create(kind), "prize_type");
    entry->setObject(Integer::create(rate), "rate");
    entry->setObject(Double::create(value), "value");
    return entry;
}

}  // namespace

RotatingWheelSideExperienceRatesService* RotatingWheelSideExperienceRatesService::create() {
    auto* service = new (std::nothrow) RotatingWheelSideExperienceRatesService();
    if (!service) return nullptr;
    // The caller must retain the service to keep it beyond the current autorelease cycle.
    service->autorelease();
    service->init();
    return service;
}

RotatingWheelSideExperienceRatesService* RotatingWheelSideExperienceRatesService::Instance() {
    return s_instance;
}

RotatingWheelSideExperienceRatesService::~RotatingWheelSideExperienceRatesService() {
    if (s_instance == this) s_instance = nullptr;
    if (prizesOddsArray) prizesOddsArray->release();
    if (innerWheelMultipliers) innerWheelMultipliers->release();
}

bool RotatingWheelSideExperienceRatesService::init() {
    // The latest service to initialise takes over here, even while an earlier one is still alive.
    s_instance = this;
    Array* prizes = Array::create();
    for (const RotatingWheelSideExperienceRatesService::Segment& segment : compiledTable()) {
        prizes->addObject(segmentEntry(segment.kind, segment.rate, segment.value));
    }
    Dictionary* multipliers = Dictionary::create();
    // With 5.0, a currency segment of value 20 at a total bet of 10 gets a super spin addition of
    // 10 * 5 * 20 = 1000.
    multipliers->setObject(Double::create(5.0), "currency");
    multipliers->setObject(Double::create(1.0), "freespins");
    multipliers->setObject(Double::create(1.0), "bonus");
    replaceValues(prizes, multipliers);
    pollServer();
    return true;
}

void RotatingWheelSideExperienceRatesService::replaceValues(Array* prizes, Dictionary* multipliers) {
    // The new pair is retained before the old one is released, so passing in a container already
    // held here would not destroy it.
    prizes->retain();
    multipliers->retain();
    if (prizesOddsArray) prizesOddsArray->release();
    if (innerWheelMultipliers) innerWheelMultipliers->release();
    prizesOddsArray = prizes;
    innerWheelMultipliers = multipliers;
}

void RotatingWheelSideExperienceRatesService::pollServer() {
    TaskManager::getTaskManager()->requestServerConstants(
        g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), g_sCurrentTheme, this,
        callfuncO_selector(RotatingWheelSideExperienceRatesService::responsePollServer));
}

void RotatingWheelSideExperienceRatesService::responsePollServer(Ref* reply) {
    static const char* const kWhere = "RotatingWheelSideExperienceRatesService::responsePollServer";
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;

    Array* prizes = Array::create();
    auto list = document.FindMember("prizes_odds_array");
    // A missing or null list leaves `prizes` empty, and the count check near the end then drops
    // the reply without a log line.
    if (list != document.MemberEnd() && !list->value.IsNull()) {
        if (!list->value.IsArray()) {
            SmartLogger::log("%s - prizes_odds_array is not a list", kWhere);
            return;
        }
        for (const rapidjson::Value& element : list->value.GetArray()) {
            // Null entries are skipped, not counted: 31 entries with one null still give 30
            // segments, and those after the null move up one index.
            if (element.IsNull()) continue;
            int kind = 0;
            int rate = 0;
            // The order of the tests matters: `element["value"]` may be read only once the element
            // is known to be an object that has that member.
            if (!element.IsObject() || !ReplyReader::readInt(element, "prize_type", kind) ||
                !ReplyReader::readInt(element, "rate", rate) || !ReplyReader::has(element, "value") ||
                !element["value"].IsNumber()) {
                SmartLogger::log("%s - a segment without its kind, rate or value", kWhere);
                return;
            }
            // Must come before the value check, which uses `kind` as an index into `kMaxValue`.
            if (kind < 0 || kind > 2 || rate < 0) {
                SmartLogger::log("%s - a segment of kind %d and rate %d", kWhere, kind, rate);
                return;
            }
            double value = 0.0;
            if (!ReplyReader::readNumber(element, "value", 0.0, kMaxValue[kind], value)) {
                SmartLogger::log("%s - value: a segment of kind %d worth more than %g or less than 0", kWhere, kind,
                                 kMaxValue[kind]);
                return;
            }
            prizes->addObject(segmentEntry(kind, rate, value));
        }
    }

    Dictionary* multipliers = Dictionary::create();
    auto table = document.FindMember("inner_wheel_multipliers");
    if (table != document.MemberEnd() && table->value.IsObject()) {
        for (const char* key : kMultiplierKeys) {
            auto member = table->value.FindMember(key);
            // A missing key is passed over here, but it leaves fewer than three multipliers, so
            // the whole reply is dropped below.
            if (member == table->value.MemberEnd()) continue;
            double multiplier = 0.0;
            if (!ReplyReader::readNumber(table->value, key, 0.0, kMaxMultiplier, multiplier)) {
                SmartLogger::log("%s - inner_wheel_multipliers: %s is not a number from 0 to %g", kWhere, key,
                                 kMaxMultiplier);
                return;
            }
            multipliers->setObject(Double::create(multiplier), key);
        }
    }

    if (multipliers->count() != 3 || prizes->count() == 0) return;
    if (prizes->count() != static_cast<size_t>(kSegments)) {
        SmartLogger::log("%s - %d segments, not %d", kWhere, static_cast<int>(prizes->count()), kSegments);
        return;
    }
    replaceValues(prizes, multipliers);
    NotificationCenter::getInstance()->postNotification(kDoneEvent);
}
