// The seasonal machines' server tuning: the Valentine collection's odds and win factor
// ("valentine/getvalentineoddsandwinfactor.php") read directly and through the notification the task manager
// posts, then a draw for every item and the reward at a few levels; and the World Cup machine's level wins
// and difficulty ("worldcup/getworldcupdifficultyandwins.php"), every level's win and spins checked, then
// the reply again as a failed request.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "events/ValentineStageManagerService.h"
#include "events/WorldCupService.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// The factor never falls below 0, and the reward stays a sum the wallet can take.
void walkValentine(ValentineStageManagerService* service) {
    if (service->getWinFactor() < 0 || !service->getOddsDictionary()) __builtin_trap();
    for (int n = 0; n <= ValentineStageManagerService::kItemCount + 1; ++n)
        service->shouldWinItem(ValentineStageManagerService::itemName(n));
    const int level = g_nLevel;
    for (int at : {1, 250, INT_MAX}) {
        g_nLevel = at;
        if (service->getWin() < 0) __builtin_trap();
    }
    g_nLevel = level;
}

// Every level has at least one spin (the machine divides by it) and a win from 0 up to the cap.
void walkWorldCup(const WorldCupService* service) {
    for (int level = -1; level <= 13; ++level) {
        const int spins = service->getNumberOfSpinsForLevel(level);
        const float win = service->getWinForCupLevel(level);
        if (spins < 1 || spins > WorldCupService::kMaxSpins) __builtin_trap();
        if (!(win >= 0.f) || win > static_cast<float>(WorldCupService::kMaxWin)) __builtin_trap();
    }
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"ValentineStageManagerService::responsePollServer", ValentineStageManagerService::kReplyTag,
         [](HttpResponse* reply) {
             ValentineStageManagerService* service = ValentineStageManagerService::create();
             if (!service) return;
             service->responsePollServer(reply);
             service->responsePollServer(reply);
             walkValentine(service);
         }},
        {"ValentineStageManagerService::responsePollServer (notification)", ValentineStageManagerService::kReplyTag,
         [](HttpResponse* reply) {
             ValentineStageManagerService* service = ValentineStageManagerService::create();
             if (!service) return;
             qx::NotificationCenter::getInstance()->postNotification(ValentineStageManagerService::kReplyTag, reply);
             walkValentine(service);
         }},
        {"WorldCupService::responseServer", WorldCupService::kRequestTag,
         [](HttpResponse* reply) {
             WorldCupService* service = WorldCupService::create();
             if (!service) return;
             service->responseServer(reply);
             service->responseServer(reply);
             walkWorldCup(service);
             reply->setStatus(500);
             service->responseServer(reply);
             walkWorldCup(service);
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
