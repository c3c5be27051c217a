// The player's VIP standing: the reply of "getvipstatus.php", twice, so the second meets the flag the first
// may have set; the reply of "getisvipunlocked.php".

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "net/VipStatusService.h"

namespace {

VipStatusService* service() {
    return VipStatusService::sharedVipStatusService();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset([] { service()->reset(); });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"VipStatusService::responseFetchVipStatus", VipStatusService::kStatusReplyTag,
         [](HttpResponse* reply) {
             service()->responseFetchVipStatus(reply);
             service()->responseFetchVipStatus(reply);
         }},
        {"VipStatusService::responseFetchIsVipUnlockedByServer", VipStatusService::kReplyTag,
         [](HttpResponse* reply) { service()->responseFetchIsVipUnlockedByServer(reply); }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
