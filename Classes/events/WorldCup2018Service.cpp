/*
 * Ties the shared HuntDataService to this hunt by giving it one table of endpoints, tags and reply
 * keys; creating, reporting and building the report body are passed on to the base class.
 */
#include "events/WorldCup2018Service.h"

#include <new>

#include "events/WorldCup2018Ball.h"

namespace {

// Filled by position, so the order must follow the fields of Hunt. The table lasts as long as the
// process and so outlives each service built on it.
const HuntDataService::Hunt kHunt = {
    "WorldCup2018Service::responsePollServerForData",
    "Error getting world cup ball report verification: %s",
    WorldCup2018Service::kPollEndpoint,
    WorldCup2018Service::kReportEndpoint,
    WorldCup2018Service::kPollTag,
    WorldCup2018Service::kReportTag,
    WorldCup2018Service::kDataEvent,
    WorldCup2018Service::kScheduleKey,
    WorldCup2018Service::kItemsKey,
    WorldCup2018Service::kTypeKey,
    WorldCup2018Ball::kNodeTagBase,
};

}  // namespace

WorldCup2018Service::WorldCup2018Service() : HuntDataService(kHunt) {}

WorldCup2018Service* WorldCup2018Service::create() {
    return createWith(new (std::nothrow) WorldCup2018Service());
}

void WorldCup2018Service::reportBallCollected(WorldCup2018Ball* item, const std::string& scheduleId) {
    reportCollected(item, scheduleId);
}

std::string WorldCup2018Service::reportBody(const WorldCup2018Ball* item, const std::string& scheduleId) {
    return reportBodyFor(kHunt, item, scheduleId);
}
