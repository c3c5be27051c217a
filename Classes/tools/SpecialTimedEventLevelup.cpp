/*
 * Builds level-up bonus events in two forms: one from the values of a server reply, one local that
 * ends by the calendar. Both allocate without throwing, run the matching base initialiser and
 * return an autoreleased object, so whoever keeps the event must retain it.
 */
#include "tools/SpecialTimedEventLevelup.h"

#include <new>

SpecialTimedEventLevelup* SpecialTimedEventLevelup::createWithEventType(
    int type, float remainingDuration, float updateFrequency, const std::string& popupImageUrl,
    const std::string& iconImageUrl, const std::string& eventName, const std::string& uniqueId,
    const std::vector<int>& indications) {
    auto* event = new (std::nothrow) SpecialTimedEventLevelup();
    if (!event) return nullptr;
    event->initWithEventType(type, remainingDuration, updateFrequency, popupImageUrl, iconImageUrl, eventName, uniqueId,
                             indications);
    // Every level counts until the caller stores the spread it has read.
    event->m_nModulo = 1;
    event->autorelease();
    return event;
}

SpecialTimedEventLevelup* SpecialTimedEventLevelup::create(const std::string& name, const std::string& iconImage,
                                                           std::time_t endTime,
                                                           const std::vector<int>& indicationPlaces,
                                                           double multiplier) {
    auto* event = new (std::nothrow) SpecialTimedEventLevelup();
    if (!event) return nullptr;
    // The kind is fixed here, so a caller chooses only the multiplier.
    event->initAsCalendarEvent(name, iconImage, endTime, indicationPlaces, EVENT_TYPE_LEVEL_UP_BONUS, multiplier);
    event->autorelease();
    return event;
}
