#pragma once
// Counts down, second by second, the time until two recurring VIP events may happen again: the VIP lounge's
// collect and the VIP registration prompt. One object for the process; the timer runs from launch. Game
// thread only.
//
// The counters live in memory and are recomputed from each event's persisted dates (the game's date texts
// of Rewards, "" for none) at creation and on every return to the foreground:
//   collect              "lastVIPCollectDate", "nextVIPCollectDate"; every 3600 s for a VIP-registered
//                        player, else every 7200 s
//   registration prompt  "lastVIPRegistrationPromptDate", "nextVIPRegistrationPromptDate"; every 86400 s
// A counter never exceeds its full interval: a next date further ahead (or a last date ahead of now, after
// a clock change) is moved back and saved.

#include <string>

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

    // 86400 for the registration prompt, else the collect interval of the moment.
    int getFullCollectIntervalFor(int event) const;
    // Saves now + the full interval as the event's next date.
    void setNextCollect(int event);
    // The counter back to the full interval, now saved as the event's last date.
    void resetTimerFor(int event);
    // The player collected, or was shown the prompt: the countdown starts again and both dates move on.
    void onEventPerformedFor(int event);
    // The two monitored events program no reminder.
    void setLocalNotification(int event);
    // The collect only: moves its counter by the signed seconds and saves the next date that matches it (now +
    // the moved counter, at least now), so the move holds across a restart.
    void addOrReduceTimeOnceForEvent(int event, int seconds);
    // The collect only: moves its counter by the signed seconds in memory, nothing saved.
    void moveRemainingTimeFor(int event, int seconds);
    // The collect only: the next date that keeps a move by the signed seconds across a restart (now + the
    // moved counter, at least now), for a caller that saves it in its own commit; "" for another event.
    std::string nextDateMovedBy(int event, int seconds) const;
    static std::string getNowAsDate();

private:
    TimeMonitoredEventsManager() = default;

    int _remaining[2] = {0, 0};
};
