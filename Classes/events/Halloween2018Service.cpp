/*
 * Binds the pumpkin hunt's endpoints, keys and tags to HuntDataService, which does the polling,
 * parsing and reporting.
 */
#include "events/Halloween2018Service.h"

#include <new>

#include "events/Halloween2018Pumpkin.h"

namespace {

// The entries follow the field order of HuntDataService::Hunt. The base class keeps a reference to
// this table, not a copy, so it has to outlive every service; at namespace scope it does.
const HuntDataService::Hunt kHunt = {
    "Halloween2018Service::responsePollServerForData",
    "Error getting halloween pumpkin report verification: %s",
    Halloween2018Service::kPollEndpoint,
    Halloween2018Service::kReportEndpoint,
    Halloween2018Service::kPollTag,
    Halloween2018Service::kReportTag,
    Halloween2018Service::kDataEvent,
    Halloween2018Service::kScheduleKey,
    Halloween2018Service::kItemsKey,
    Halloween2018Service::kTypeKey,
    Halloween2018Pumpkin::kNodeTagBase,
};

}  // namespace

Halloween2018Service::Halloween2018Service() : HuntDataService(kHunt) {}

Halloween2018Service* Halloween2018Service::create() {
    return createWith(new (std::nothrow) Halloween2018Service());
}

void Halloween2018Service::reportPumpkinCollected(Halloween2018Pumpkin* item, const std::string& scheduleId) {
    reportCollected(item, scheduleId);
}

// Static, so the report's form text can be built without a service or a request.
std::string Halloween2018Service::reportBody(const Halloween2018Pumpkin* item, const std::string& scheduleId) {
    return reportBodyFor(kHunt, item, scheduleId);
}
