// The gift in the store: the reply of "getgiftinstoredata.php" alone, and with a coin store open, whose gift
// (of whatever currency the reply names) is then collected, so the amounts reach the credit and the report.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "nodes/Scene.h"
#include "store/GiftInStoreService.h"
#include "store/SimpleCoinStoreLayer.h"

namespace {

GiftInStoreService* service() {
    return GiftInStoreService::Instance();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset([] { service()->forgetAll(); });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"GiftInStoreService::responseGiftInStoreData", GiftInStoreService::kDataTag,
         [](HttpResponse* reply) { service()->responseGiftInStoreData(reply); }},
        {"GiftInStoreService::responseGiftInStoreData (a coin store open, the gift collected)",
         GiftInStoreService::kDataTag,
         [](HttpResponse* reply) {
             SimpleCoinStoreLayer* store = SimpleCoinStoreLayer::createWithResponder(nullptr, nullptr, nullptr);
             if (!store) return;
             qxfuzz::FuzzEnvironment::get().scene()->addChild(store);
             qx::NotificationCenter::getInstance()->postNotification(GiftInStoreService::kStoreOpenedEvent, store);
             service()->responseGiftInStoreData(reply);
             qx::NotificationCenter::getInstance()->postNotification(GiftInStoreService::kStoreOpenedEvent, store);
             service()->onGiftCollect(nullptr);
             service()->onGiftCollect(nullptr);
         },
         qxfuzz::WalletRule::mayGrant},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
