#pragma once
// Counts down, second by second, the time until two recurring VIP events may happen again: the VIP lounge's
// collect and the VIP registration prompt. One object for the process; the timer runs from launch. Game
// thread only.

#include "base/Ref.h"

enum TIMER_MONITORED_EVENTS {
    TIMER_MONITORED_VIP_COLLECT = 0,
    TIMER_MONITORED_VIP_REGISTRATION_PROMPT = 1,
};

class TimeMonitoredEventsManager : public qx::Ref {
public:
    // Whether the one-second timer is scheduled.
    static bool isWorking;

    static TimeMonitoredEventsManager* sharedManager();
    static TimeMonitoredEventsManager* create();
    ~TimeMonitoredEventsManager() override;

    // Every 1.0 s, forever, replacing a running schedule.
    void startTimer();
    void stopTimer();
    // Each counter above 0 loses a second; none goes below 0.
    void onTimer(float dt);

    int getRemainingTimeFor(int event) const;
    int getRemainingHoursFor(int event) const;
    int getRemainingMinutesFor(int event) const;
    int getRemainingSecondsFor(int event) const;

    // Recompute both counters after time away.
    void updateTime();
    void updateTimeOnInit();
    void updateRemainingTimeFor(int event);

private:
    TimeMonitoredEventsManager() = default;

    int _remaining[2] = {0, 0};
};
