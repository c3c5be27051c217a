/*
 * Holds one event's data and answers from it: create fills the fields and hands back an
 * autoreleased object, so a caller that keeps it must retain it. Activity is not stored but worked
 * out from the clock on each call.
 */
#include "events/SpecialTimedEvent.h"

#include <algorithm>
#include <new>

#include "base/WallClock.h"
#include "sprites/Sprite.h"

SpecialTimedEvent* SpecialTimedEvent::create(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                             const std::vector<int>& indicationPlaces, int type, double multiplier) {
    SpecialTimedEvent* event = new (std::nothrow) SpecialTimedEvent();
    if (!event) return nullptr;
    event->m_sName = name;
    event->m_sIconImage = iconImage;
    event->m_tEndTime = endTime;
    event->m_vPlaces = indicationPlaces;
    event->m_nType = type;
    event->m_dMultiplier = multiplier;
    event->autorelease();
    return event;
}

long SpecialTimedEvent::getRemainingDuration() const {
    const std::time_t now = qx::WallClock::now();
    // With an end time of 100, a clock of 99 gives 1 and a clock of 100 gives 0.
    return m_tEndTime > now ? static_cast<long>(m_tEndTime - now) : 0;
}

bool SpecialTimedEvent::showsIndicationAt(int place) const {
    return std::find(m_vPlaces.begin(), m_vPlaces.end(), place) != m_vPlaces.end();
}

qx::Sprite* SpecialTimedEvent::getIconCopyAsASprite() const {
    return qx::Sprite::create(m_sIconImage);
}
