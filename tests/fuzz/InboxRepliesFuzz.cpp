// The inbox's replies: the verification of a message before its action, the report of what the player did
// with it, and the list of the machines that inbox messages open (replaced only by a readable list). The
// verification also reaches the manager's press, on a single-pack message (whose purchase cannot start here).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ObjectWrapper.h"
#include "data/String.h"
#include "fuzz/FuzzEnvironment.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/inbox/InboxService.h"

namespace {

InboxService* service() {
    return InboxService::sharedService();
}

// A single-pack message "fuzz-promo" in the inbox, pressed: the verification's answer acts for it.
void pressSinglePack() {
    qx::Dictionary* fields = qx::Dictionary::create();
    fields->setObject(qx::String::create("fuzz-promo"), "promoid");
    fields->setObject(qx::String::create("SINGLE"), "promo_type");
    fields->setObject(qx::String::create("com.kestrova.quorvex.coinpack3"), "coinpack");
    InboxMessageData* record = InboxMessageData::createWithParameters(fields);
    if (!record) return;
    record->retain();  // the receiver's
    InboxManager* manager = InboxManager::sharedManager();
    manager->onMessagesReceivedFromService(ObjectWrapper::createWithObjects({record}));
    manager->onMessageClicked(fields);
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"InboxService::responseVerifyInboxMessage", "fuzz-promo",
         [](HttpResponse* reply) { service()->responseVerifyInboxMessage(reply); }},
        {"InboxService::responseReportInboxMessageAction", "fuzz-promo",
         [](HttpResponse* reply) { service()->responseReportInboxMessageAction(reply); }},
        {"InboxService::responsePollCurrentOpenMachines", "INBOX_POLL_OPEN_MACHNIES",
         [](HttpResponse* reply) { service()->responsePollCurrentOpenMachines(reply); }},
        {"InboxManager::onVerificationResponse", "fuzz-promo",
         [](HttpResponse* reply) {
             pressSinglePack();
             service()->responseVerifyInboxMessage(reply);
             InboxManager::sharedManager()->onMessagesClearedByService();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
