/*
 * Supplies four numbers that start as compiled-in values and may be replaced by a server reply.
 * init fills the fields before pollServer hands the request and its callback to the task manager,
 * so readers find usable values while the reply is pending. The callback parses the reply, checks
 * the values through helpers that log the reason for a refusal, and changes the fields only when
 * all four pass.
 */
#include "side_experiences/DxballSideExperienceRatesService.h"

#include <rapidjson/document.h>

#include <cmath>
#include <new>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "DxballSideExperienceRatesService::responsePollServer";

// Writes out only on success, so the caller's local keeps its 0 after a refusal. Counts of zero or
// less are refused like missing ones: a time limit of 0 fails here and 1 passes.
bool readCount(const rapidjson::Value& reply, const char* key, int& out) {
    int value = 0;
    if (!ReplyReader::readInt(reply, key, value)) {
        SmartLogger::log("%s - %s is missing or not a 32-bit integer: the rates are kept", kWhere, key);
        return false;
    }
    if (value <= 0) {
        SmartLogger::log("%s - %s is %d, not above 0: the rates are kept", kWhere, key, value);
        return false;
    }
    out = value;
    return true;
}

// rapidjson keeps a number written with a fraction or an exponent as a double, so a plain 1 is refused here.
bool readFactor(const rapidjson::Value& reply, const char* key, float& out) {
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd() || !member->value.IsDouble()) {
        SmartLogger::log("%s - %s is missing or not a fractional number: the rates are kept", kWhere, key);
        return false;
    }
    // An infinite factor would make the prize's conversion to an integer undefined.
    double read = 0.0;
    // The sign is tested after narrowing to float, because a tiny positive double can become zero
    // there: 1e-60 is above 0 as a double but 0 as a float, and is refused.
    if (!ReplyReader::readFactor(reply, key, read) || !(static_cast<float>(read) > 0.f)) {
        SmartLogger::log("%s - %s is no factor above 0 and up to %g: the rates are kept", kWhere, key,
                         ReplyReader::kMaxFactor);
        return false;
    }
    const float value = static_cast<float>(read);
    out = value;
    return true;
}

}  // namespace

DxballSideExperienceRatesService* DxballSideExperienceRatesService::create() {
    return createWith(new (std::nothrow) DxballSideExperienceRatesService());
}

DxballSideExperienceRatesService::~DxballSideExperienceRatesService() {
    blockHitPoints = 0;
    finishAllBlocksPoints = 0;
    gameLimitSeconds = 0;
    gamePrizeFactor = 0.f;
}

bool DxballSideExperienceRatesService::init() {
    blockHitPoints = kDefaultBlockHitPoints;
    finishAllBlocksPoints = kDefaultFinishAllBlocksPoints;
    gameLimitSeconds = kDefaultGameLimitSeconds;
    gamePrizeFactor = kDefaultGamePrizeFactor;
    pollServer();
    return true;
}

void DxballSideExperienceRatesService::pollServer() {
    TaskManager* tasks = TaskManager::getTaskManager();
    if (!tasks) return;
    tasks->requestServerConstants(g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()),
                                  g_sCurrentTheme, this,
                                  callfuncO_selector(DxballSideExperienceRatesService::responsePollServer));
}

void DxballSideExperienceRatesService::responsePollServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "DxballSideExperienceRatesService::responsePollServer")) return;
    int hitPoints = 0;
    int finishPoints = 0;
    int limitSeconds = 0;
    float factor = 0.f;
    // The checks stop at the first failure, while the fields are still untouched. A reply with
    // good counts of 2, 30 and 60 but a factor written as 1 changes nothing, so old and new
    // numbers never mix.
    if (!readCount(document, kBlockHitPointsKey, hitPoints) ||
        !readCount(document, kFinishAllBlocksPointsKey, finishPoints) ||
        !readCount(document, kGameLimitSecondsKey, limitSeconds) ||
        !readFactor(document, kGamePrizeFactorKey, factor)) {
        return;
    }
    blockHitPoints = hitPoints;
    finishAllBlocksPoints = finishPoints;
    gameLimitSeconds = limitSeconds;
    gamePrizeFactor = factor;
}
