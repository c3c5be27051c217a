/*
 * Keeps the spin counts and percents of the workshop machine, starting from compiled-in defaults
 * and replacing them when a server poll is answered. pollServer just sends the request; the answer
 * arrives later through the two notifications that init subscribes to, and the getters return
 * whatever is in force at that moment. The spin counts decide whether a reply is taken: they are
 * checked as a whole first, and the two percents are read after them, each on its own.
 */
#include "events/christmas/ChristmasWorkShopOddsService.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// A percent of the reply: a number as it is, a text read as a decimal number (the whole text); false for
// anything else.
bool readPercent(const rapidjson::Value& value, double& out) {
    if (value.IsNumber()) return ReplyReader::readNumber(value, 0.0, 1.0, out);
    if (!value.IsString()) return false;
    const char* text = value.GetString();
    char* end = nullptr;
    // strtod sets errno when a number is out of range but does not clear it on success, so a
    // leftover ERANGE would refuse a good text.
    errno = 0;
    const double parsed = std::strtod(text, &end);
    // The number must fill the text: "0.02" passes, "0.02%" stops at the percent sign and is
    // refused. The text "nan" passes here and is caught by the range test in pollServerSuccess.
    if (end == text || *end != '\0' || errno == ERANGE) return false;
    out = parsed;
    return true;
}

}  // namespace

ChristmasWorkShopOddsService* ChristmasWorkShopOddsService::create() {
    auto* service = new (std::nothrow) ChristmasWorkShopOddsService();
    if (!service) return nullptr;
    if (!service->init()) {
        delete service;
        return nullptr;
    }
    service->autorelease();
    return service;
}

bool ChristmasWorkShopOddsService::init() {
    loadDefaults();
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(ChristmasWorkShopOddsService::pollServerSuccess), kSuccessEvent);
    center->addObserver(this, notification_selector(ChristmasWorkShopOddsService::pollServerFailure), kFailureEvent);
    return true;
}

ChristmasWorkShopOddsService::~ChristmasWorkShopOddsService() {
    // Both subscriptions go together, so no later reply is delivered to a destroyed service.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

// Sets the counts and the percents together. With these values a gift takes 0 + 6 * 5 = 30 spins
// through the seven stages.
void ChristmasWorkShopOddsService::loadDefaults() {
    spinsPerStage.fill(kDefaultSpinsPerStage);
    // The new box comes on the spin after the gift was sent.
    spinsPerStage[0] = 0;
    giftWinPercent = kDefaultGiftPercent;
    giftSavePercent = kDefaultGiftSavePercent;
}

void ChristmasWorkShopOddsService::pollServer() {
    TaskManager* tasks = TaskManager::getTaskManager();
    if (!tasks) return;
    tasks->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyTag, tasks,
                   callfuncO_selector(TaskManager::responseChristmasWorkShopService));
}

void ChristmasWorkShopOddsService::pollServerSuccess(Ref* reply) {
    auto* body = dynamic_cast<String*>(reply);
    rapidjson::Document document;
    if (!ReplyReader::readBody(body ? body->getString() : std::string(), document,
                               "ChristmasWorkShopOddsService::pollServerSuccess"))
        return;

    auto refuse = [this](const char* why) {
        SmartLogger::log("ChristmasWorkShopOddsService::pollServerSuccess - %s, the defaults are in force", why);
        loadDefaults();
    };
    auto data = document.FindMember("data");
    if (data == document.MemberEnd() || !data->value.IsObject()) return refuse("no \"data\" object");
    auto spins = data->value.FindMember("spinsperstage");
    if (spins == data->value.MemberEnd() || !spins->value.IsArray()) return refuse("no \"spinsperstage\" array");
    if (spins->value.Size() < static_cast<rapidjson::SizeType>(kStageCount)) {
        return refuse("fewer than seven spin counts");
    }
    // The counts are gathered here first, so a bad entry in the middle cannot leave half a reply
    // in spinsPerStage. Entries after the seventh are ignored.
    std::array<int, kStageCount> read{};
    for (int stage = 0; stage < kStageCount; ++stage) {
        const rapidjson::Value& entry = spins->value[static_cast<rapidjson::SizeType>(stage)];
        int count = 0;
        // The full int range lets a negative number through to the next test, which refuses it
        // with its own message.
        if (!ReplyReader::readWhole(entry, INT_MIN, INT_MAX, count)) return refuse("a spin count is no integer");
        // A count below 0 would never count down to 0: the gift would never reach its next station.
        if (count < 0) return refuse("a spin count is below 0");
        read[static_cast<size_t>(stage)] = count;
    }
    spinsPerStage = read;

    auto percent = [&](const char* key, double& into) {
        auto member = data->value.FindMember(key);
        // An absent or null percent is passed over without a log line; the default or the value of
        // an earlier reply stays.
        if (member == data->value.MemberEnd() || member->value.IsNull()) return;
        double value = 0.0;
        // The test is written as a negation so that NaN, which fails every comparison, is refused
        // along with 0 and 1.
        if (!readPercent(member->value, value) || !(value > 0.0 && value < 1.0)) {
            SmartLogger::log(
                "ChristmasWorkShopOddsService::pollServerSuccess - \"%s\" is no share between 0 and 1, "
                "%f kept",
                key, into);
            return;
        }
        into = value;
    };
    percent("giftwinpercent", giftWinPercent);
    percent("giftsavepercent", giftSavePercent);
}

// Values taken from an earlier good reply are dropped here too.
void ChristmasWorkShopOddsService::pollServerFailure(Ref*) {
    SmartLogger::log("ChristmasWorkShopOddsService::pollServerFailure - the defaults are in force");
    loadDefaults();
}

int ChristmasWorkShopOddsService::getNumberOfSpinsForStage(int stage) const {
    if (stage < 0 || stage >= kStageCount) return 0;
    return spinsPerStage[static_cast<size_t>(stage)];
}

std::string ChristmasWorkShopOddsService::getRandomOrnament() const {
    const std::vector<std::string> items = Collections::getCollectionItemsList(kOrnamentCollection);
    // The draw below is a modulo by the list's size, which must not be 0.
    if (items.empty()) return std::string();
    return items[RandomSource::nextModulo(static_cast<uint32_t>(items.size()))];
}
