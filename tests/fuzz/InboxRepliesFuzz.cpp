// The inbox's replies: the verification of a message before its action, the report of what the player did
// with it, and the list of the machines that inbox messages open (replaced only by a readable list).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzEnvironment.h"
#include "net/HttpResponse.h"
#include "store/inbox/InboxService.h"

namespace {

InboxService* service() {
    return InboxService::sharedService();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"InboxService::responseVerifyInboxMessage", "fuzz-promo",
         [](HttpResponse* reply) { service()->responseVerifyInboxMessage(reply); }},
        {"InboxService::responseReportInboxMessageAction", "fuzz-promo",
         [](HttpResponse* reply) { service()->responseReportInboxMessageAction(reply); }},
        {"InboxService::responsePollCurrentOpenMachines", "INBOX_POLL_OPEN_MACHNIES",
         [](HttpResponse* reply) { service()->responsePollCurrentOpenMachines(reply); }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
