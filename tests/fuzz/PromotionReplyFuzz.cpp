// The offers of a placement: the reply's chain of groups, every kind of offer it files (single pack, VIP sliding,
// gift, e-mail, social connect, informational, open machine, open link, lobby featured, scratch-off card,
// conversion, rewarded video) and the two-pack offer or the inbox messages after it (the inbox and scratch-off
// packages are on the device), read into records and popups, the bundle boosts they announce, and the duplicate
// test (the reply is handled twice, so the second meets the held popups). The placement is pending before each
// handling; the held popups and the pending placements are dropped before every input.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "platform/FileUtils.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        for (const char* feature : {"inbox", "scratch_off_card"})
            qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature(feature));
        qxfuzz::FuzzEnvironment::get().onReset([] {
            PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
            promotions->resetAllPromotions();
            promotions->resetPendingPlacements();
        });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"PromotionsManager::responseGetPromo", PromotionsManager::kPromotionsRequestTag,
         [](HttpResponse* reply) {
             PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
             for (int pass = 0; pass < 2; ++pass) {
                 promotions->addPendingPlacement(reply->getTag());
                 promotions->responseGetPromo(reply);
             }
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
