// Today's rotating events: the reply of "getrotatingeventsbythemetags.php", twice, so the second meets the
// machines and the jackpot share the first may have set.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "stage/RotatingEventsService.h"

namespace {

RotatingEventsService* service() {
    return RotatingEventsService::sharedRotatingEventsService();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const bool prepared = [] {
        qxfuzz::FuzzEnvironment::get().onReset([] { service()->loadDefaultValues(); });
        return true;
    }();
    (void)prepared;
    static const std::vector<qxfuzz::ReplyHandler> table = {
        // The same reply twice: the second must find the first's state sound.
        {"RotatingEventsService::responseFetchRotatingEventsData", RotatingEventsService::kReplyTag,
         [](HttpResponse* reply) {
             service()->responseFetchRotatingEventsData(reply);
             service()->responseFetchRotatingEventsData(reply);
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
