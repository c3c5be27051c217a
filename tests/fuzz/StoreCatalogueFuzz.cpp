// The store's replies: the coin and VIP coin catalogues, the purchase verdict (with and without the
// purchase's record) and the seven sale pictures. Before every input the daily sale keeps one picture
// name, the one the picture replies are saved under, so that their write and delete paths are reached.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DailySale.h"
#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "net/TaskManager.h"
#include "net/VerifyParams.h"

namespace {

constexpr const char* kSaleImage = "fuzz_sale.png";

void keepSaleImageNames() {
    DailySale* sale = DailySale::getInstance();
    sale->setCoinStoreSaleImageName(kSaleImage);
    sale->setGemStoreSaleImageName(kSaleImage);
    sale->setBlackDiamondsStoreSaleImageName(kSaleImage);
    sale->setVipCoinStoreSaleImageName(kSaleImage);
    sale->setVipGemStoreSaleImageName(kSaleImage);
    sale->setSalePromoImageName(kSaleImage);
    sale->setVipSalePromoImageName(kSaleImage);
}

// A picture reply as a download task delivers it: with the path it was fetched to.
qxfuzz::ReplyHandler picture(const char* name, void (TaskManager::*handler)(qx::Ref*)) {
    return {name, "SaleBackgroundImage", [handler](HttpResponse* reply) {
                reply->setFilePath(qxfuzz::FuzzEnvironment::get().writablePath() + kSaleImage);
                (TaskManager::getTaskManager()->*handler)(reply);
            }};
}

VerifyParams* purchaseRecord() {
    VerifyParams* record = VerifyParams::create();
    record->retain();
    record->setCoins(180000);
    record->setGems(0);
    record->setBlackDiamonds(0);
    record->setPurchaseSource("coin_store");
    record->setItemId("com.kestrova.quorvex.coinpack3");
    record->setPurchaseValue("4.99");
    record->setSaleId("test-daily-sale");
    record->setPlacement("store");
    return record;
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset(keepSaleImageNames);
        return true;
    }();
    (void)prepared;
    static VerifyParams* record = purchaseRecord();
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"TaskManager::responseCoinStore", "GET_COIN_STORE",
         [](HttpResponse* reply) { TaskManager::getTaskManager()->responseCoinStore(reply); }},
        {"TaskManager::responseVipCoinStore", "GET_VIP_COIN_STORE",
         [](HttpResponse* reply) { TaskManager::getTaskManager()->responseVipCoinStore(reply); }},
        {"TaskManager::responseVerify", "verifyPurchase",
         [](HttpResponse* reply) { TaskManager::getTaskManager()->responseVerify(reply); }},
        {"TaskManager::responseVerify (with its record)", "verifyPurchase",
         [](HttpResponse* reply) { TaskManager::getTaskManager()->responseVerify(reply, record); }},
        picture("TaskManager::responseCoinStoreImage", &TaskManager::responseCoinStoreImage),
        picture("TaskManager::responseGemStoreImage", &TaskManager::responseGemStoreImage),
        picture("TaskManager::responseBlackDiamondStoreImage", &TaskManager::responseBlackDiamondStoreImage),
        picture("TaskManager::responseSalePromoImage", &TaskManager::responseSalePromoImage),
        picture("TaskManager::responseVipCoinStoreImage", &TaskManager::responseVipCoinStoreImage),
        picture("TaskManager::responseVipGemStoreImage", &TaskManager::responseVipGemStoreImage),
        picture("TaskManager::responseVipSalePromoImage", &TaskManager::responseVipSalePromoImage),
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
