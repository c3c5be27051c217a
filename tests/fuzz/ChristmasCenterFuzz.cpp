// The Christmas 2018 centre's replies: the poll ("getchristmascenterdata.php") twice on one service made per
// input, so the second meets the gifts the first appended, then a record, a slot and an award text made from
// every gift it kept; the report's reply; and the poll through the manager of the run, which takes the gifts
// over on the service's announcement (dropped after every input).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "events/christmas/Christmas2018CenterLayer.h"
#include "events/christmas/Christmas2018Gift.h"
#include "events/christmas/Christmas2018Manager.h"
#include "events/christmas/Christmas2018Service.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// Every kept gift must have a slot and an amount that can be paid.
void walkGifts(const std::vector<qx::Dictionary*>& gifts) {
    if (gifts.size() > Christmas2018Service::kMaxGifts) __builtin_trap();
    for (qx::Dictionary* data : gifts) {
        Christmas2018Gift* gift = Christmas2018Gift::createWithParameters(data);
        if (!gift || !Christmas2018CenterLayer::slotForType(gift->m_type) || !(gift->m_rewardValue >= 0.0))
            __builtin_trap();
        Christmas2018CenterLayer::awardText(gift->m_rewardValue);
        gift->getRewardCurrencyAsString();
    }
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"Christmas2018Service::responsePollServerForData", Christmas2018Service::kPollTag,
         [](HttpResponse* reply) {
             Christmas2018Service* service = Christmas2018Service::create();
             if (!service) return;
             service->responsePollServerForData(reply);
             service->responsePollServerForData(reply);
             walkGifts(service->m_giftsData);
         }},
        {"Christmas2018Service::responseReportGiftCollected", Christmas2018Service::kReportTag,
         [](HttpResponse* reply) {
             Christmas2018Service* service = Christmas2018Service::create();
             if (!service) return;
             service->responseReportGiftCollected(reply);
             reply->setStatus(500);
             service->responseReportGiftCollected(reply);
         }},
        {"Christmas2018Manager::onServerChristmasGiftsReceived", Christmas2018Service::kPollTag,
         [](HttpResponse* reply) {
             Christmas2018Manager* manager = Christmas2018Manager::sharedManager();
             if (!manager || !manager->m_service) return;
             manager->m_service->responsePollServerForData(reply);
             walkGifts(manager->m_service->m_giftsData);
             if (manager->getNumOfNonClaimedGifts() < 0) __builtin_trap();
             Christmas2018Manager::purgeSharedManager();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
