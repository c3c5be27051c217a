// The adventure mode's server replies: the odds (twice, so the second meets the values and changes the
// first left), the support completions (on every map of the package, the player left on the world map) and
// the progress upload's reply. The sync-information reply's challenge records are the account_sync target's.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeChallengeSupportService.h"
#include "adventure/AdventureModeSyncUpdateService.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

AdventureModeChallengeManager* manager() {
    return AdventureModeChallengeManager::sharedManager();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset([] {
            manager()->getOddsService()->loadDefaults();
            manager()->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
        });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"AdventureModeChallengeOddsService::responsePollServer", AdventureModeChallengeOddsService::kReplyTag,
         [](HttpResponse* reply) {
             AdventureModeChallengeOddsService* odds = manager()->getOddsService();
             odds->responsePollServer(reply);
             odds->responsePollServer(reply);
             // The changes as the manager applies them, and a reward on the values read.
             manager()->applyChangesFromServer();
             odds->calculateRewardForStageAndChallengeIndex(8, 2);
         }},
        {"AdventureModeChallengeSupportService::pollServerResponse", AdventureModeChallengeSupportService::kReplyTag,
         [](HttpResponse* reply) { AdventureModeChallengeSupportService::Instance()->pollServerResponse(reply); }},
        {"AdventureModeSyncUpdateService::responseUpdateServerSyncData", AdventureModeSyncUpdateService::kReplyTag,
         [](HttpResponse* reply) { AdventureModeSyncUpdateService::create()->responseUpdateServerSyncData(reply); }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
