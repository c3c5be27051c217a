// The lobby's polls: popular machines, locked bonuses, fake friends, the collect timer, featured
// machines, the push-message segment and paying-user status, the timed open and locked machines, the
// banner and package links, a downloaded banner picture, and the two event machines' odds (the workshop's
// read by its service).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/GameApplication.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "events/christmas/ChristmasWorkShopOddsService.h"
#include "fuzz/FuzzEnvironment.h"
#include "net/BannerDownloadManager.h"
#include "net/OneSignalManager.h"
#include "net/TaskManager.h"
#include "tools/PayingUserStatusService.h"

namespace {

// A machine of the lobby list: the link replies look its tag up.
constexpr const char* kTheme = "casino";

TaskManager* hub() {
    return TaskManager::getTaskManager();
}

GameApplication* application() {
    return qxfuzz::FuzzEnvironment::get().application();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"GameApplication::responseStagesForLobby", "getStagesForLobby",
         [](HttpResponse* reply) { application()->responseStagesForLobby(reply); }},
        {"GameApplication::responseLockedBonuses", "getBonusesLockedState",
         [](HttpResponse* reply) { application()->responseLockedBonuses(reply); }},
        {"GameApplication::responseFakeFriendsData", "getFakeFriendsParams",
         [](HttpResponse* reply) { application()->responseFakeFriendsData(reply); }},
        // Its parse errors are logged as "GameConstants::pollServerResponse".
        {"GameConstants::responsePollServerForCollectInfo", "POLL_SERVER_FOR_COLLECT_INFO",
         [](HttpResponse* reply) { GameConstants::sharedGameConstants()->responsePollServerForCollectInfo(reply); }},
        {"GameConstants::responsePollServerForFeaturedMachines", "POLL_SERVER_FOR_FEATURED_MACHINES",
         [](HttpResponse* reply) {
             GameConstants::sharedGameConstants()->responsePollServerForFeaturedMachines(reply);
         }},
        {"OneSignalManager::responseForOneSignalSegment", "OneSignalSegmentRequest",
         [](HttpResponse* reply) { OneSignalManager::responseForOneSignalSegment(reply); }},
        {"PayingUserStatusService::fetchIsPayingUserResponse", "Paying user status service",
         [](HttpResponse* reply) {
             PayingUserStatusService::sharedPayingUserStatusService()->fetchIsPayingUserResponse(reply);
         }},
        {"TaskManager::openMachinesResponse", "OpenMachines",
         [](HttpResponse* reply) { hub()->openMachinesResponse(reply); }},
        {"TaskManager::responseLockedMachinesRequest", "LockedMachines",
         [](HttpResponse* reply) { hub()->responseLockedMachinesRequest(reply); }},
        {"BannerDownloadManager::responseDownloadSingleBanner", kTheme,
         [](HttpResponse* reply) {
             BannerDownloadManager::sharedDownloadManager()->responseDownloadSingleBanner(reply);
         }},
        {"TaskManager::getZipUrl", kTheme, [](HttpResponse* reply) { hub()->getZipUrl(reply); }},
        {"TaskManager::responseDownloadBanner", kTheme,
         [](HttpResponse* reply) {
             reply->setFilePath(qxfuzz::FuzzEnvironment::get().writablePath() + "banners/casino.png");
             hub()->responseDownloadBanner(reply);
         }},
        {"TaskManager::responseHauntedHouseService", "hauntedHouse",
         [](HttpResponse* reply) { hub()->responseHauntedHouseService(reply); }},
        {"TaskManager::responseChristmasWorkShopService", "christmasWorkshop",
         [](HttpResponse* reply) { hub()->responseChristmasWorkShopService(reply); }},
        // The workshop's service reads what the hub hands on (a new service per input).
        {"ChristmasWorkShopOddsService::pollServerSuccess", "christmasWorkshop",
         [](HttpResponse* reply) {
             ChristmasWorkShopOddsService* service = ChristmasWorkShopOddsService::create();
             if (!service) return;
             service->retain();
             hub()->responseChristmasWorkShopService(reply);
             service->getRandomOrnament();
             service->release();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
