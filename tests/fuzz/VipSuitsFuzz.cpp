// The VIP suits' odds: the reply of "getvipsuitsoddsandwinfactor.php" to a new service, twice (the second
// meets what the first left), then every draw the suits make from what the replies left.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "vip/VIPSuitsStageManagerService.h"

namespace {

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"VIPSuitsStageManagerService::responseServer", VIPSuitsStageManagerService::kReplyTag,
         [](HttpResponse* reply) {
             VIPSuitsStageManagerService* service = VIPSuitsStageManagerService::create();
             if (!service) return;
             service->responseServer(reply);
             service->responseServer(reply);
             for (int suit = VIP_SUIT_HEART; suit <= VIP_SUIT_CLUB; ++suit)
                 service->shouldWinSuit(static_cast<VIPSuitType>(suit));
             service->getRandomPrize();
             service->getFreeSpins();
             service->getWin();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
