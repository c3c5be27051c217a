#pragma once
// A reusable countdown: counts a number of seconds down on the engine's scheduler and calls its responder
// on every tick that leaves time and once when the time is up.
//
//   TimedEvent* timer = TimedEvent::createWithResponder(this, callfunc_selector(Owner::onTick),
//                                                       callfunc_selector(Owner::onTimeUp));
//   addChild(timer);              // timers run only while the node is running
//   timer->setDurationAndFrequency(30.f, 1.f);
//   timer->startTimer();
//
// Ownership: createWithResponder hands out a reference the creator owns (not autoreleased). The responder
// is not retained, because it normally owns the timer: it must stop or release the timer before it goes.
// The remaining duration is not clamped; after the end it holds the last tick's overshoot (0 or slightly
// below). Game thread only.

#include "base/Selectors.h"
#include "nodes/Node.h"

class TimedEvent : public qx::Node {
public:
    // Nothing when there is no responder.
    static TimedEvent* createWithResponder(qx::Node* responder, qx::SEL_CallFunc updateSelector,
                                           qx::SEL_CallFunc completeSelector);
    ~TimedEvent() override;

    // An interval not above 0 becomes 1 s. A negative duration ends the countdown at once: the remaining
    // duration becomes 0 and the complete selector is called before this returns.
    void setDurationAndFrequency(float duration, float interval);
    void startTimer();
    // Stops ticking; the remaining duration stays.
    void pauseTimer();
    // Ticks again at the current interval, counting from now.
    void continueTimer();
    float getRemainingDuration() const { return _remainingDuration; }
    float getInterval() const { return _interval; }

    void notifyOnUpdate();
    void notifyOnComplete();

private:
    TimedEvent(qx::Node* responder, qx::SEL_CallFunc updateSelector, qx::SEL_CallFunc completeSelector);

    void tick(float dt);

    float _interval = 0.f;
    float _remainingDuration = 0.f;
    qx::Node* _responder = nullptr;
    qx::SEL_CallFunc _updateSelector = nullptr;
    qx::SEL_CallFunc _completeSelector = nullptr;
};
