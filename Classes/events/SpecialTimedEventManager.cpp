#include "events/SpecialTimedEventManager.h"

#include "events/SpecialTimedEvent.h"

SpecialTimedEventManager* SpecialTimedEventManager::sharedManager() {
    static SpecialTimedEventManager* manager = new SpecialTimedEventManager();
    return manager;
}

void SpecialTimedEventManager::addEvent(SpecialTimedEvent* event) {
    if (!event) return;
    event->retain();
    m_vEvents.push_back(event);
}

void SpecialTimedEventManager::removeAllEvents() {
    std::vector<SpecialTimedEvent*> events;
    events.swap(m_vEvents);
    for (SpecialTimedEvent* event : events) event->release();
}

bool SpecialTimedEventManager::areSpecialEventsActive() const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive()) return true;
    }
    return false;
}

bool SpecialTimedEventManager::areSpecialEventsActiveWithIndicationAt(int place) const {
    return getFirstEventInQueueWithIndicationAppearAt(place) != nullptr;
}

SpecialTimedEvent* SpecialTimedEventManager::getFirstEventInQueueWithIndicationAppearAt(int place) const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive() && event->showsIndicationAt(place)) return event;
    }
    return nullptr;
}

SpecialTimedEvent* SpecialTimedEventManager::getFollowingEventInQueueAfterEvent(SpecialTimedEvent* event,
                                                                                int place) const {
    const size_t count = m_vEvents.size();
    size_t start = count;
    for (size_t i = 0; i < count; ++i) {
        if (m_vEvents[i] == event) start = i;
    }
    if (start == count) return getFirstEventInQueueWithIndicationAppearAt(place);
    for (size_t step = 1; step <= count; ++step) {
        SpecialTimedEvent* candidate = m_vEvents[(start + step) % count];
        if (candidate->isActive() && candidate->showsIndicationAt(place)) return candidate;
    }
    return nullptr;
}

bool SpecialTimedEventManager::isEventTypeActive(int type) const {
    return getActiveEventOfType(type) != nullptr;
}

SpecialTimedEvent* SpecialTimedEventManager::getActiveEventOfType(int type) const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive() && event->getType() == type) return event;
    }
    return nullptr;
}
