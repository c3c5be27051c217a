// The account's replies: the data restore and the player-info check after a cheat, the account sync
// (its reply, the collected items it carries, the connected account's details and the connect check),
// collection updates, the special and deep-link gifts, and the social-network login service. A sync reply is always met
// as it is in the game, with the sync under way. A collection update is met by a lobby, which applies the grant it
// carries, and the lobby answers its own connect check.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/BackupService.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "lobby/StageSelectLayer.h"
#include "net/TaskManager.h"
#include "social/FacebookLoginService.h"
#include "social/FacebookManager.h"

namespace {

TaskManager* hub() {
    return TaskManager::getTaskManager();
}

// One lobby on the scene for the whole run, made on first use (it observes the collection updates).
StageSelectLayer* lobby() {
    static StageSelectLayer* instance =
        qxfuzz::FuzzEnvironment::get().resident(StageSelectLayer::createWithParameters(nullptr));
    return instance;
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"BackupService::responseForDataRestore", "restoreUserData",
         [](HttpResponse* reply) { BackupService::Instance()->responseForDataRestore(reply); },
         qxfuzz::WalletRule::mayGrant},
        {"TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat", "getPlayerInfo",
         [](HttpResponse* reply) { hub()->responseCheckIfToRestorePlayerInfoAfterCheat(reply); },
         qxfuzz::WalletRule::mayGrant},
        {"TaskManager::responseSyncInformation", "GET_SYNC_INFORMATION",
         [](HttpResponse* reply) {
             g_bIsDuringFacebookSync = true;
             hub()->responseSyncInformation(reply);
         },
         qxfuzz::WalletRule::mayGrant},
        {"TaskManager::SyncCollectedItems", "GET_SYNC_INFORMATION",
         [](HttpResponse* reply) {
             g_bIsDuringFacebookSync = true;
             hub()->SyncCollectedItems(reply->getBody());
         }},
        {"TaskManager::responseParamettersFromFacebook", "getFacebookParams",
         [](HttpResponse* reply) { hub()->responseParamettersFromFacebook(reply); }},
        {"TaskManager::facebookConnect", "facebookConnect", [](HttpResponse* reply) { hub()->facebookConnect(reply); }},
        {"TaskManager::responseCollectionService", "COLLECTION_UPDATE",
         [](HttpResponse* reply) {
             lobby();
             hub()->responseCollectionService(reply);
         },
         qxfuzz::WalletRule::mayGrant},
        {"StageSelectLayer::facebookConnect", "facebookConnect",
         [](HttpResponse* reply) {
             if (StageSelectLayer* layer = lobby()) layer->facebookConnect(reply);
         }},
        {"TaskManager::responseSpecialGift", "specialGift",
         [](HttpResponse* reply) { hub()->responseSpecialGift(reply); }, qxfuzz::WalletRule::mayGrant},
        {"TaskManager::validateDeepLinkGiftResponse", "deepLinkGift",
         [](HttpResponse* reply) { hub()->validateDeepLinkGiftResponse(reply); }, qxfuzz::WalletRule::mayGrant},
        {"FacebookLoginService::responsePollServer", FacebookLoginService::kReplyTag,
         [](HttpResponse* reply) { FacebookManager::getInstance()->getLoginService()->responsePollServer(reply); }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
