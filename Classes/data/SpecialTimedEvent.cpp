/*
 * Holds one timed event and works out from the wall clock whether it still runs. The state is set
 * once through create; the remaining time is computed anew at each call, so an event ends without
 * being told.
 */
#include "data/SpecialTimedEvent.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/WallClock.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"

SpecialTimedEvent* SpecialTimedEvent::create(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                             const std::vector<int>& indicationPlaces, int type, double multiplier) {
    SpecialTimedEvent* event = new (std::nothrow) SpecialTimedEvent();
    // The nothrow new returns null instead of throwing, so callers must expect a null event.
    if (!event) return nullptr;
    event->initWithEventType(name, iconImage, endTime, indicationPlaces, type, multiplier);
    // The caller has to retain the event to keep it beyond the autorelease.
    event->autorelease();
    return event;
}

void SpecialTimedEvent::initWithEventType(const std::string& name, const std::string& iconImage, std::time_t endTime,
                                          const std::vector<int>& indicationPlaces, int type, double multiplier) {
    m_sName = name;
    m_sIconImage = iconImage;
    m_tEndTime = endTime;
    m_vPlaces = indicationPlaces;
    m_nType = type;
    m_dMultiplier = multiplier;
}

long SpecialTimedEvent::getRemainingDuration() const {
    const std::time_t now = qx::WallClock::now();
    // With an end time of 1000, a clock at 940 gives 60 and one at 1000 gives 0, which isActive
    // reads as over.
    return m_tEndTime > now ? static_cast<long>(m_tEndTime - now) : 0;
}

bool SpecialTimedEvent::showsIndicationAt(int place) const {
    return std::find(m_vPlaces.begin(), m_vPlaces.end(), place) != m_vPlaces.end();
}

qx::Sprite* SpecialTimedEvent::getIconCopyAsASprite() const {
    return qx::Sprite::create(m_sIconImage);
}

double SpecialTimedEvent::usableMultiplier(const char* where) const {
    // The finite test is needed beside the comparison, since infinity is also greater than 0.
    if (std::isfinite(m_dMultiplier) && m_dMultiplier > 0.0) return m_dMultiplier;
    SmartLogger::log("%s - unusable event multiplier %f: no multiplier", where, m_dMultiplier);
    return 1.0;
}
