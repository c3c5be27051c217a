// The special timed events' reply ("getspecialtimedevents.php") twice through the manager of the run, so the
// second meets the events the first left loading; every event it made must have a usable multiplier, a
// spread from 1 up and no running timer before its pictures are in. The events are dropped after every input.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/HttpResponse.h"
#include "fuzz/FuzzEnvironment.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventLevelup.h"
#include "tools/SpecialTimedEventManager.h"

namespace {

void walkEvents(const std::vector<SpecialTimedEvent*>& events) {
    for (SpecialTimedEvent* event : events) {
        const double multiplier = event->getSpecialMultiplier();
        if (!std::isfinite(multiplier) || multiplier <= 0.0) __builtin_trap();
        if (event->getEventType() == EVENT_TYPE_UNKNOWN) __builtin_trap();
        if (event->getEventType() == EVENT_TYPE_GENERIC && !event->getIconImageUrl().empty()) __builtin_trap();
        if (event->getRemainingDuration() < 0) __builtin_trap();
        if (auto* levelup = dynamic_cast<SpecialTimedEventLevelup*>(event)) {
            if (levelup->getModuloForLevelupBonusLevelSpread() < 1) __builtin_trap();
        }
    }
}

const std::vector<qxfuzz::ReplyHandler>& handlers() {
    static const std::vector<qxfuzz::ReplyHandler> table = {
        {"SpecialTimedEventManager::onPollReply", SpecialTimedEventManager::kPollTag,
         [](HttpResponse* reply) {
             SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
             manager->onPollReply(reply);
             manager->onPollReply(reply);
             if (manager->isPolling()) __builtin_trap();
             walkEvents(manager->getLoadingEvents());
             walkEvents(manager->getActiveSpecialEvents());
             manager->removeAllEvents();
         }},
    };
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return qxfuzz::FuzzEnvironment::runReplyHandlers(handlers(), data, size);
}
