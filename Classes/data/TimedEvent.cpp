/*
 * Counts a duration down with a repeating scheduler callback: tick subtracts the elapsed time it
 * is handed, then calls either the update or the complete selector, never both in one tick.
 * setDurationAndFrequency has to come before startTimer, because until then the remaining time is
 * 0 and the first tick would end the countdown. Pausing only removes the callback, so the
 * remaining time is still there for continueTimer.
 */
#include "data/TimedEvent.h"

#include <new>

#include "base/Log.h"

using namespace qx;

TimedEvent::TimedEvent(Node* responder, SEL_CallFunc updateSelector, SEL_CallFunc completeSelector)
    : _responder(responder), _updateSelector(updateSelector), _completeSelector(completeSelector) {}

TimedEvent::~TimedEvent() = default;

TimedEvent* TimedEvent::createWithResponder(Node* responder, SEL_CallFunc updateSelector,
                                            SEL_CallFunc completeSelector) {
    if (!responder) {
        log("TimedEvent::createWithResponder - no responder");
        return nullptr;
    }
    auto* timer = new (std::nothrow) TimedEvent(responder, updateSelector, completeSelector);
    if (timer && !timer->init()) {
        delete timer;
        return nullptr;
    }
    return timer;
}

void TimedEvent::setDurationAndFrequency(float duration, float interval) {
    // NaN fails the comparison as well and becomes 1 s.
    _interval = interval > 0.f ? interval : 1.f;
    if (duration >= 0.f) {
        _remainingDuration = duration;
        return;
    }
    _remainingDuration = 0.f;
    notifyOnComplete();
}

void TimedEvent::startTimer() {
    schedule(schedule_selector(TimedEvent::tick), _interval);
}

void TimedEvent::pauseTimer() {
    unschedule(schedule_selector(TimedEvent::tick));
}

void TimedEvent::continueTimer() {
    // Unscheduling first drops the time already run towards the next tick, so the next one is a full
    // interval away.
    unschedule(schedule_selector(TimedEvent::tick));
    schedule(schedule_selector(TimedEvent::tick), _interval);
}

void TimedEvent::notifyOnUpdate() {
    if (_responder && _updateSelector) (_responder->*_updateSelector)();
}

void TimedEvent::notifyOnComplete() {
    if (_responder && _completeSelector) (_responder->*_completeSelector)();
}

void TimedEvent::tick(float dt) {
    // With 2 s left and two ticks of 1.01 s, the first leaves 0.99 and updates, the second leaves
    // -0.02 and completes.
    _remainingDuration -= dt;
    if (_remainingDuration <= 0.f) {
        // Unscheduled before the call: the responder may restart or release the timer from its callback.
        unschedule(schedule_selector(TimedEvent::tick));
        notifyOnComplete();
        return;
    }
    notifyOnUpdate();
}
