/*
 * Builds events whose type is fixed to EVENT_TYPE_LEVEL_UP_BONUS, so callers choose the other
 * values but not the type; the event is autoreleased, and its spread stays 1 until the setter
 * changes it.
 */
#include "events/SpecialTimedEventLevelup.h"

#include <new>

SpecialTimedEventLevelup* SpecialTimedEventLevelup::create(const std::string& name, const std::string& iconImage,
                                                           std::time_t endTime,
                                                           const std::vector<int>& indicationPlaces,
                                                           double multiplier) {
    auto* event = new (std::nothrow) SpecialTimedEventLevelup();
    if (!event) return nullptr;
    event->initWithEventType(name, iconImage, endTime, indicationPlaces, EVENT_TYPE_LEVEL_UP_BONUS, multiplier);
    event->autorelease();
    return event;
}
