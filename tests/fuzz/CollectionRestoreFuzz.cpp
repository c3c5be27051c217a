// The replies that put amounts into the wallet or the collections: the data restore, the collection update
// (met by a lobby, which applies the grant it carries) and the player-info restore after a cheat. Each may
// change the wallet, so the environment checks that it stays sound and that a body which is no JSON leaves it
// as it was. The data restore keeps its wallet for the restart that puts it in place: what it kept must be a
// playable account (a level from 1, amounts within the wallet's range); its service is made afresh before
// every input.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/AppSettings.h"
#include "data/BackupService.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "lobby/StageSelectLayer.h"
#include "net/TaskManager.h"

namespace {

// One lobby on the scene for the whole run, made on first use (it observes the collection updates).
StageSelectLayer* lobby() {
    static StageSelectLayer* instance =
        qxfuzz::FuzzEnvironment::get().resident(StageSelectLayer::createWithParameters(nullptr));
    return instance;
}

void requirePlayableRestore(const BackupService& service) {
    if (!service.didGetDataFromServer()) return;
    const double balance = service.getBalanceFromServer();
    if (service.getLevelFromServer() >= 1 && std::isfinite(balance) && balance >= 0.0 &&
        balance <= static_cast<double>(AppSettings::kMaxWalletAmount) &&
        AppSettings::isSoundWalletAmount(service.getGemsFromServer()) &&
        AppSettings::isSoundWalletAmount(service.getBlackDiamondsFromServer())) {
        return;
    }
    std::fprintf(stderr,
                 "CollectionRestoreFuzz: a restore kept level %d, balance %.2f, gems %lld, black diamonds %lld\n",
                 service.getLevelFromServer(), balance, static_cast<long long>(service.getGemsFromServer()),
                 static_cast<long long>(service.getBlackDiamondsFromServer()));
    std::abort();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    using qxfuzz::WalletRule;
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset([] { BackupService::purgeInstance(); });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"BackupService::responseForDataRestore", "restoreUserData",
         [](HttpResponse* reply) {
             BackupService::Instance()->responseForDataRestore(reply);
             requirePlayableRestore(*BackupService::Instance());
         },
         WalletRule::mayGrant},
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
