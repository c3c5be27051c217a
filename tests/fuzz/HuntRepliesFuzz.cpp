// The three hunts' replies (Easter eggs, Halloween pumpkins, World Cup balls): each poll twice on one service
// made per input, so the second meets the items the first appended, then a record and a report form made
// from every item it kept; each report's reply as it came and as a status 500; and each poll through the
// hunt's manager, which rebuilds its items on the service's announcement (dropped after every input).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "events/EasterEgg2018.h"
#include "events/EasterEgg2018Manager.h"
#include "events/EasterEgg2018Service.h"
#include "events/Halloween2018Manager.h"
#include "events/Halloween2018Pumpkin.h"
#include "events/Halloween2018Service.h"
#include "events/WorldCup2018Ball.h"
#include "events/WorldCup2018Manager.h"
#include "events/WorldCup2018Service.h"
#include "fuzz/FuzzEnvironment.h"

namespace {

// Every kept item must be payable and taggable, and must write its report.
template <typename Service, typename Record>
void pollTwice(HttpResponse* reply) {
    Service* service = Service::create();
    if (!service) return;
    service->init();
    service->responsePollServerForData(reply);
    service->responsePollServerForData(reply);
    for (qx::Dictionary* data : service->m_itemsData) {
        Record* record = Record::createWithParameters(data);
        int tag = 0;
        if (!record || !(record->m_rewardValue >= 0.0) || !Record::nodeTagForType(record->m_type, tag))
            __builtin_trap();
        if (record->m_placement == 4 && record->getPlacementAsString().compare(0, 6, "stage-") != 0) __builtin_trap();
        Service::reportBody(record, service->m_scheduleId);
    }
}

template <typename Service>
void reportTwice(HttpResponse* reply, void (Service::*handler)(qx::Ref*)) {
    Service* service = Service::create();
    if (!service) return;
    (service->*handler)(reply);
    reply->setStatus(500);
    (service->*handler)(reply);
}

// The manager of the run takes the items over; every item it holds must be one the service kept.
template <typename Manager>
void pollThroughManager(HttpResponse* reply) {
    Manager* manager = Manager::sharedManager();
    if (!manager || !manager->getService()) return;
    manager->getService()->responsePollServerForData(reply);
    if (manager->getService()->m_isEnabled && manager->getItems().size() != manager->getService()->m_itemsData.size())
        __builtin_trap();
    Manager::purgeSharedManager();
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"EasterEgg2018Service::responsePollServerForData", EasterEgg2018Service::kPollTag,
         pollTwice<EasterEgg2018Service, EasterEgg2018>},
        {"EasterEgg2018Service::responseReportEggCollected", EasterEgg2018Service::kReportTag,
         [](HttpResponse* reply) { reportTwice(reply, &EasterEgg2018Service::responseReportEggCollected); }},
        {"Halloween2018Service::responsePollServerForData", Halloween2018Service::kPollTag,
         pollTwice<Halloween2018Service, Halloween2018Pumpkin>},
        {"Halloween2018Service::responseReportPumpkinCollected", Halloween2018Service::kReportTag,
         [](HttpResponse* reply) { reportTwice(reply, &Halloween2018Service::responseReportPumpkinCollected); }},
        {"WorldCup2018Service::responsePollServerForData", WorldCup2018Service::kPollTag,
         pollTwice<WorldCup2018Service, WorldCup2018Ball>},
        {"WorldCup2018Service::responseReportBallCollected", WorldCup2018Service::kReportTag,
         [](HttpResponse* reply) { reportTwice(reply, &WorldCup2018Service::responseReportBallCollected); }},
        {"EasterEgg2018Manager::onServerEggDataReceived", EasterEgg2018Service::kPollTag,
         pollThroughManager<EasterEgg2018Manager>},
        {"Halloween2018Manager::onServerPumpkinDataReceived", Halloween2018Service::kPollTag,
         pollThroughManager<Halloween2018Manager>},
        {"WorldCup2018Manager::onServerBallDataReceived", WorldCup2018Service::kPollTag,
         pollThroughManager<WorldCup2018Manager>},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
