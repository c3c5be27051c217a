// The replies that put amounts into the wallet or the collections: the data restore, the collection update
// (met by a lobby, which applies the grant it carries) and the player-info restore after a cheat. Each may
// change the wallet, so the environment checks that it stays sound and that a body which is no JSON leaves it
// as it was.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/BackupService.h"
#include "fuzz/FuzzEnvironment.h"
#include "lobby/StageSelectLayer.h"
#include "net/HttpResponse.h"
#include "net/TaskManager.h"

namespace {

// One lobby on the scene for the whole run, made on first use (it observes the collection updates).
StageSelectLayer* lobby() {
    static StageSelectLayer* instance =
        qxfuzz::FuzzEnvironment::get().resident(StageSelectLayer::createWithParameters(nullptr));
    return instance;
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    using qxfuzz::WalletRule;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"BackupService::responseForDataRestore", "restoreUserData",
         [](HttpResponse* reply) { BackupService::Instance()->responseForDataRestore(reply); }, WalletRule::mayGrant},
        {"TaskManager::responseCollectionService", "COLLECTION_UPDATE",
         [](HttpResponse* reply) {
             lobby();
             TaskManager::getTaskManager()->responseCollectionService(reply);
             TaskManager::getTaskManager()->responseCollectionService(reply);
         },
         WalletRule::mayGrant},
        {"TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat", "getPlayerInfo",
         [](HttpResponse* reply) {
             TaskManager::getTaskManager()->responseCheckIfToRestorePlayerInfoAfterCheat(reply);
         },
         WalletRule::mayGrant},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
