// The player's VIP status: the reply of "getvipstatus.php", twice, so the second meets the flag the first
// may have set.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEnvironment.h"
#include "net/HttpResponse.h"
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
        {"VipStatusService::responseVipStatus", VipStatusService::kStatusReplyTag,
         [](HttpResponse* reply) {
             service()->responseVipStatus(reply);
             service()->responseVipStatus(reply);
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
