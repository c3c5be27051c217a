// The server's switches and gates: the launch gates (game lock, kill switch), admin free spins, the
// minimum-bet table, the out-of-coins offer, the version update, the logger switch and its upload answer,
// the VIP unlock and the ads switch.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/GameApplication.h"
#include "data/HttpResponse.h"
#include "data/SmartLogger.h"
#include "fuzz/FuzzEnvironment.h"
#include "net/HttpFileResponse.h"
#include "net/TaskManager.h"
#include "net/VersionUpdateManager.h"
#include "net/VipStatusService.h"

namespace {

// Looks the shared manager up at each call, so the table's lambdas need no captured pointer to it.
TaskManager* hub() {
    return TaskManager::getTaskManager();
}

// Builds the table on the first call and returns the same one by reference afterwards. No reset is
// registered here: an entry whose state must be put back before each input has to add one through
// the environment's onReset.
const std::vector<qxfuzz::ReplyHandler>& handlers() {
    // An entry holds the handler's name, the reply's tag and the call to make; the lambdas capture
    // nothing, so no reply outlives its own call.
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"TaskManager::responseCheckIsVelloraGameLock", "gameLocked",
         [](HttpResponse* reply) { hub()->responseCheckIsVelloraGameLock(reply); }},
        {"TaskManager::responseKillSwitch", "killSwitch",
         [](HttpResponse* reply) { hub()->responseKillSwitch(reply); }},
        {"TaskManager::getAdminFreeSpinsResponse", "ADMIN_FREE_SPINS_DATA",
         [](HttpResponse* reply) { hub()->getAdminFreeSpinsResponse(reply); }},
        {"TaskManager::MinimumBetService_responsePollServerForData", "MINIMUM_BET_POLL_DATA",
         [](HttpResponse* reply) { hub()->MinimumBetService_responsePollServerForData(reply); }},
        {"TaskManager::responseDynamicNoMoreCoins", "dynamicNoMoreCoins",
         [](HttpResponse* reply) { hub()->responseDynamicNoMoreCoins(reply); }},
        {"VersionUpdateManager::responseUpdateAvailable", "GET_UPDATES_AVAILABLE",
         [](HttpResponse* reply) { VersionUpdateManager::sharedManager()->responseUpdateAvailable(reply); }},
        {"SmartLogger::getSmartLoggingInformationResponse", "SEND_LOG_BUFFER_TO_SERVER",
         [](HttpResponse* reply) { SmartLogger::sharedLogger()->getSmartLoggingInformationResponse(reply); }},
        {"SmartLogger::uploadLogFileToServerResponse", "uploadLogFile",
         [](HttpResponse* reply) {
             // The upload handler takes a file response, so one is made with the status, body and
             // tag of the plain reply.
             auto* upload = new HttpFileResponse(reply->getStatus(), reply->getBody(), reply->getTag());
             SmartLogger::sharedLogger()->uploadLogFileToServerResponse(upload);
             // Drops the reference that new gave; without it each upload reply would leak one
             // response.
             upload->release();
         }},
        {"VipStatusService::responseFetchIsVipUnlockedByServer", VipStatusService::kReplyTag,
         [](HttpResponse* reply) {
             VipStatusService::sharedVipStatusService()->responseFetchIsVipUnlockedByServer(reply);
         }},
        {"GameApplication::responseShouldDisplayAds", "SHOULD_DISPLAY_ADS",
         [](HttpResponse* reply) { qxfuzz::FuzzEnvironment::get().application()->responseShouldDisplayAds(reply); }},
    };
    return table;
}

}  // namespace

// libFuzzer finds this entry point by its unmangled C name, so it stays outside the unnamed
// namespace.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes go on unchecked, and size may be 0. The result goes back to libFuzzer, where 0 is
    // the normal answer.
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
