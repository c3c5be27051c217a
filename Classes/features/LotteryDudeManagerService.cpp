#include "features/LotteryDudeManagerService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "stage/GameStats.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "LotteryDudeManagerService::responsePollServer";

// The member as a 32-bit integer into `out`: true when it was one. A missing or null member is no value and
// says nothing; any other type or an integer that does not fit is logged.
bool readMember(const rapidjson::Value& reply, const char* key, int& out) {
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd() || member->value.IsNull()) return false;
    if (!ReplyReader::readInt(reply, key, out)) {
        SmartLogger::log("%s - Parse Error: %s is not a 32-bit integer, kept", kWhere, key);
        return false;
    }
    return true;
}

}  // namespace

LotteryDudeManagerService* LotteryDudeManagerService::create() {
    auto* service = new (std::nothrow) LotteryDudeManagerService();
    if (!service) return nullptr;
    service->init();
    service->autorelease();
    return service;
}

bool LotteryDudeManagerService::init() {
    loadDefaults();
    pollServer();
    return true;
}

void LotteryDudeManagerService::loadDefaults() {
    spinsToWin = kDefaultSpinsToWin;
    prizeMinValue = kDefaultPrizeMinValue;
    prizeMaxValue = kDefaultPrizeMaxValue;
    prizeMaxPossibleCoins = kDefaultPrizeMaxPossibleCoins;
}

void LotteryDudeManagerService::pollServer() {
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kEndpoint,
                                           Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyTag, this,
                                           callfuncO_selector(LotteryDudeManagerService::responsePollServer), 0);
}

void LotteryDudeManagerService::responsePollServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "LotteryDudeManagerService::responsePollServer")) return;
    int value = 0;
    if (readMember(document, "spinsToWin", value)) {
        // A negative count has no meaning as odds; 0 is the server's "the default" (see shouldWinLottery).
        if (value < 0) {
            SmartLogger::log("%s - Parse Error: spinsToWin %d is negative, kept", kWhere, value);
        } else {
            spinsToWin = value;
        }
    }
    if (readMember(document, "prizeMinValue", value)) prizeMinValue = value;
    if (readMember(document, "prizeMaxValue", value)) prizeMaxValue = value;
    if (readMember(document, "prizeMaxPossibleCoins", value)) prizeMaxPossibleCoins = value;
}

bool LotteryDudeManagerService::shouldWinLottery() {
    if (spinsToWin == 0) spinsToWin = kDefaultSpinsToWin;
    return RandomSource::nextModulo(static_cast<uint32_t>(spinsToWin)) == 0;
}

double LotteryDudeManagerService::uniformDraw() {
    return static_cast<double>(RandomSource::next() & 0x7fffffffu) / 2147483647.0;
}

double LotteryDudeManagerService::randomDoubleBetween(double a, double b) {
    return a + std::fabs(b - a) * uniformDraw();
}

double LotteryDudeManagerService::getPrizeSum() {
    double factor = prizeMinValue;
    if (prizeMaxValue < prizeMinValue) {
        // Drawn from the min across the distance, a reversed range would pay up to twice the distance above
        // its own max: such a range pays its min.
        SmartLogger::log("LotteryDudeManagerService::getPrizeSum - reversed range %.0f to %.0f: its min pays",
                         prizeMinValue, prizeMaxValue);
    } else {
        factor = std::fabs(randomDoubleBetween(prizeMinValue, prizeMaxValue));
    }
    BaseStage* stage = BaseStage::Instance();
    const double totalBet = stage ? stage->getCurrentSpinTotalBet() : 0.0;
    return std::min(factor * totalBet, prizeMaxPossibleCoins);
}

int LotteryDudeManagerService::getNumberOfSpinsSinceFirstLotteryWin() {
    const int64_t total = GameStats::getTotalSpinsEver();
    KeyValueStore* store = KeyValueStore::getInstance();
    if (!store->getBoolForKey(kFirstLotteryKey)) return static_cast<int>(total);
    return static_cast<int>(total - store->getIntegerForKey(kFirstLotteryKey));
}
