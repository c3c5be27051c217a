// The ad networks' order per location ("getadnetworkspriority.php"), on an ad manager made per input: the
// reply twice, so the second meets the names the first kept; then, with interstitials allowed, a request
// for every location kept and the fall-backs and the time-out through the whole list and round again.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/HttpResponse.h"
#include "data/String.h"
#include "fuzz/FuzzEnvironment.h"
#include "social/AdManager.h"

namespace {

// Every location kept has at least one name, and no name twice.
void checkTable(const AdManager* manager) {
    for (const auto& entry : manager->getNetworkPriorities()) {
        if (entry.second.empty()) __builtin_trap();
        const std::set<std::string> names(entry.second.begin(), entry.second.end());
        if (names.size() != entry.second.size()) __builtin_trap();
    }
}

AdManager* freshManager() {
    AdManager::purgeSharedManager();
    return AdManager::sharedManager();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"AdManager::responsePollServerForPriorities", AdManager::kPrioritiesTag,
         [](HttpResponse* reply) {
             AdManager* manager = freshManager();
             if (!manager) return;
             manager->responsePollServerForPriorities(reply);
             manager->responsePollServerForPriorities(reply);
             checkTable(manager);
             AdManager::purgeSharedManager();
         }},
        {"AdManager::showInterstitialWithPlacement", AdManager::kPrioritiesTag,
         [](HttpResponse* reply) {
             AdManager* manager = freshManager();
             if (!manager) return;
             manager->responsePollServerForPriorities(reply);
             checkTable(manager);
             g_fShouldDisplayAds = true;
             const auto table = manager->getNetworkPriorities();
             for (const auto& entry : table) {
                 manager->showInterstitialWithPlacement(entry.first);
                 for (size_t i = 0; i <= entry.second.size(); ++i) {
                     qx::String* location = qx::String::create(entry.first);
                     location->retain();
                     manager->onFailInterstitial(location);
                     manager->onTimeOutInterstitial(location);
                     const int index = manager->getInterstitialNetworkIndex();
                     if (index < 0 || static_cast<size_t>(index) >= entry.second.size()) __builtin_trap();
                 }
                 manager->onSuccessInterstitial(nullptr);
                 if (manager->isWaitingForInterstitial()) __builtin_trap();
             }
             AdManager::purgeSharedManager();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
