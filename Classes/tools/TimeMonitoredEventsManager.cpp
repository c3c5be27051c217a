/*
 * Keeps two counters of seconds, indexed by event number, and derives them from dates stored in
 * AppSettings. Creation and updateTime recompute them from the clock; in between, onTimer takes
 * one off per tick, so startTimer has to run for them to move. onEventPerformedFor writes both
 * dates and refills the counter, and the next recompute continues the same countdown from those
 * dates. Moves by a signed number of seconds work on the collect counter alone.
 */
#include "tools/TimeMonitoredEventsManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Rewards.h"

using namespace qx;

bool TimeMonitoredEventsManager::isWorking = false;

namespace {

TimeMonitoredEventsManager* s_sharedManager = nullptr;

constexpr int kRegisteredCollectInterval = 3600;
constexpr int kCollectInterval = 7200;
constexpr int kRegistrationPromptInterval = 86400;

// The event number is also the index into the two-element _remaining, so methods that index with
// it check it first.
bool isMonitored(int event) {
    return event == TIMER_MONITORED_VIP_COLLECT || event == TIMER_MONITORED_VIP_REGISTRATION_PROMPT;
}

// Read afresh at each call: a player who registers with 7000 s left is cut to 3600 s at the next
// recompute.
int collectInterval() {
    return AppSettings::getIsVIPRegistered() ? kRegisteredCollectInterval : kCollectInterval;
}

std::string lastDateOf(int event) {
    return event == TIMER_MONITORED_VIP_COLLECT ? AppSettings::getLastVIPCollectDate()
                                                : AppSettings::getLastVIPRegistrationPromptDate();
}

std::string nextDateOf(int event) {
    return event == TIMER_MONITORED_VIP_COLLECT ? AppSettings::getNextVIPCollectDate()
                                                : AppSettings::getNextVIPRegistrationPromptDate();
}

void saveLastDate(int event, const std::string& date) {
    if (event == TIMER_MONITORED_VIP_COLLECT) {
        AppSettings::setLastVIPCollectDate(date);
    } else {
        AppSettings::setLastVIPRegistrationPromptDate(date);
    }
}

void saveNextDate(int event, const std::string& date) {
    if (event == TIMER_MONITORED_VIP_COLLECT) {
        AppSettings::setNextVIPCollectDate(date);
    } else {
        AppSettings::setNextVIPRegistrationPromptDate(date);
    }
}

}  // namespace

TimeMonitoredEventsManager* TimeMonitoredEventsManager::sharedManager() {
    if (!s_sharedManager) {
        s_sharedManager = create();
        // create() returns an autoreleased object; this retain keeps it alive after the pool
        // drains. If creation failed, the pointer stays null and the next call tries again.
        QX_SAFE_RETAIN(s_sharedManager);
    }
    return s_sharedManager;
}

TimeMonitoredEventsManager* TimeMonitoredEventsManager::create() {
    auto* manager = new (std::nothrow) TimeMonitoredEventsManager();
    if (!manager) return nullptr;
    // The counters are right from the stored dates at once, but they stand still until startTimer
    // is called.
    manager->updateTimeOnInit();
    manager->autorelease();
    return manager;
}

TimeMonitoredEventsManager::~TimeMonitoredEventsManager() {
    // The scheduler must not call onTimer on a freed object.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void TimeMonitoredEventsManager::startTimer() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Removing the old schedule first keeps a second call from counting two seconds per tick.
    scheduler->unscheduleSelector(schedule_selector(TimeMonitoredEventsManager::onTimer), this);
    scheduler->scheduleSelector(schedule_selector(TimeMonitoredEventsManager::onTimer), this, 1.0f,
                                Scheduler::REPEAT_FOREVER, 0.f, false);
    isWorking = true;
}

void TimeMonitoredEventsManager::stopTimer() {
    if (!isWorking) return;
    Director::getInstance()->getScheduler()->unscheduleSelector(schedule_selector(TimeMonitoredEventsManager::onTimer),
                                                                this);
    isWorking = false;
}

void TimeMonitoredEventsManager::onTimer(float dt) {
    (void)dt;
    // Counts ticks and ignores dt, so time away is only made up by updateTime. A counter that a
    // move took below 0 comes back to 0 here.
    for (int& remaining : _remaining) remaining = remaining > 0 ? remaining - 1 : 0;
}

int TimeMonitoredEventsManager::getRemainingTimeFor(int event) const {
    return event == TIMER_MONITORED_VIP_COLLECT ? _remaining[0] : _remaining[1];
}

int TimeMonitoredEventsManager::getRemainingHoursFor(int event) const {
    return isMonitored(event) ? getRemainingTimeFor(event) / 3600 : 0;
}

int TimeMonitoredEventsManager::getRemainingMinutesFor(int event) const {
    // The three parts split one counter: 5025 s gives 1 hour, 5025 % 3600 / 60 = 23 minutes and
    // 5025 % 60 = 45 seconds.
    return isMonitored(event) ? getRemainingTimeFor(event) % 3600 / 60 : 0;
}

int TimeMonitoredEventsManager::getRemainingSecondsFor(int event) const {
    return isMonitored(event) ? getRemainingTimeFor(event) % 60 : 0;
}

void TimeMonitoredEventsManager::updateTime() {
    updateRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT);
    updateRemainingTimeFor(TIMER_MONITORED_VIP_REGISTRATION_PROMPT);
}

void TimeMonitoredEventsManager::updateTimeOnInit() {
    updateTime();
}

// The next date decides when there is one; the last date is read only without it. A next date in
// the past gives 0, so the event is due.
void TimeMonitoredEventsManager::updateRemainingTimeFor(int event) {
    if (!isMonitored(event)) return;
    const int full = getFullCollectIntervalFor(event);
    const std::string now = getNowAsDate();
    const std::string next = nextDateOf(event);
    const std::string last = lastDateOf(event);
    // 64-bit until cut to the full interval: a far date is more seconds away than an int holds.
    int64_t remaining = 0;
    if (!next.empty()) {
        remaining = std::max<int64_t>(0, Rewards::differenceBetweenDates(now, next));
        // With a full interval of 7200 s, a next date 10000 s ahead is replaced by now + 7200 s
        // and the counter starts at 7200.
        if (remaining > full) {
            setNextCollect(event);
            remaining = full;
        }
    } else if (!last.empty()) {
        // A last date 3000 s ago leaves 7200 - 3000 = 4200 s. One lying 500 s ahead would give
        // 7700, so it is saved as now and the counter is cut to 7200.
        remaining = std::max<int64_t>(0, full - Rewards::differenceBetweenDates(last, now));
        if (remaining > full) {
            saveLastDate(event, now);
            remaining = full;
        }
    } else {
        // Never performed: available at once.
        setLocalNotification(event);
        remaining = 0;
    }
    _remaining[event] = static_cast<int>(remaining);
}

int TimeMonitoredEventsManager::getFullCollectIntervalFor(int event) const {
    return event == TIMER_MONITORED_VIP_REGISTRATION_PROMPT ? kRegistrationPromptInterval : collectInterval();
}

void TimeMonitoredEventsManager::setNextCollect(int event) {
    if (!isMonitored(event)) return;
    saveNextDate(event, Rewards::addIntervalToDate(getNowAsDate(), getFullCollectIntervalFor(event)));
}

// Leaves the next date alone, and a recompute prefers that one; a full restart therefore needs
// setNextCollect too, as in onEventPerformedFor.
void TimeMonitoredEventsManager::resetTimerFor(int event) {
    if (!isMonitored(event)) return;
    _remaining[event] = getFullCollectIntervalFor(event);
    saveLastDate(event, getNowAsDate());
}

void TimeMonitoredEventsManager::onEventPerformedFor(int event) {
    setLocalNotification(event);
    setNextCollect(event);
    resetTimerFor(event);
}

void TimeMonitoredEventsManager::setLocalNotification(int event) {
    // The game programs no reminder for its monitored events; other event numbers are not used.
    (void)event;
}

void TimeMonitoredEventsManager::moveRemainingTimeFor(int event, int seconds) {
    if (event != TIMER_MONITORED_VIP_COLLECT) return;
    // Added in 64 bits and then clamped, because the int sum could overflow. The result may be
    // negative until the next tick.
    const long long moved = static_cast<long long>(_remaining[event]) + seconds;
    _remaining[event] = static_cast<int>(std::clamp<long long>(moved, INT_MIN, INT_MAX));
}

std::string TimeMonitoredEventsManager::nextDateMovedBy(int event, int seconds) const {
    if (event != TIMER_MONITORED_VIP_COLLECT) return std::string();
    const long long moved = static_cast<long long>(_remaining[event]) + seconds;
    // Works from the counter without changing it. The lower bound is 0 here: a counter of 100
    // moved by -300 gives now, not a date in the past.
    return Rewards::addIntervalToDate(getNowAsDate(), static_cast<int>(std::clamp<long long>(moved, 0, INT_MAX)));
}

void TimeMonitoredEventsManager::addOrReduceTimeOnceForEvent(int event, int seconds) {
    if (event != TIMER_MONITORED_VIP_COLLECT) return;
    moveRemainingTimeFor(event, seconds);
    // The saved date follows the counter, so the move holds across a restart; a counter at 0 or below saves
    // now (the collect is due) and the next tick shows 0.
    AppSettings::setNextVIPCollectDate(nextDateMovedBy(event, 0));
}

std::string TimeMonitoredEventsManager::getNowAsDate() {
    return Rewards::currentDateStr();
}
