/*
 * Binds the shared hunt service to the Easter endpoints and reply keys. The same table feeds the
 * constructor and the static report body, so both work from one description.
 */
#include "events/EasterEgg2018Service.h"

#include <new>

#include "events/EasterEgg2018.h"

namespace {

// Filled by position: the order must follow the fields of HuntDataService::Hunt.
const HuntDataService::Hunt kHunt = {
    "EasterEgg2018Service::responsePollServerForData",
    "Error getting easter egg report verification: %s",
    EasterEgg2018Service::kPollEndpoint,
    EasterEgg2018Service::kReportEndpoint,
    EasterEgg2018Service::kPollTag,
    EasterEgg2018Service::kReportTag,
    EasterEgg2018Service::kDataEvent,
    EasterEgg2018Service::kScheduleKey,
    EasterEgg2018Service::kItemsKey,
    EasterEgg2018Service::kTypeKey,
    EasterEgg2018::kNodeTagBase,
};

}  // namespace

EasterEgg2018Service::EasterEgg2018Service() : HuntDataService(kHunt) {}

EasterEgg2018Service* EasterEgg2018Service::create() {
    // The non-throwing new yields null when memory runs out, and createWith receives that null.
    return createWith(new (std::nothrow) EasterEgg2018Service());
}

void EasterEgg2018Service::reportEggCollected(EasterEgg2018* item, const std::string& scheduleId) {
    reportCollected(item, scheduleId);
}

std::string EasterEgg2018Service::reportBody(const EasterEgg2018* item, const std::string& scheduleId) {
    return reportBodyFor(kHunt, item, scheduleId);
}
