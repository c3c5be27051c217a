#include "tools/TimeMonitoredEventsManager.h"

#include <new>

#include "base/Director.h"
#include "base/Scheduler.h"

using namespace qx;

bool TimeMonitoredEventsManager::isWorking = false;

namespace {

TimeMonitoredEventsManager* s_sharedManager = nullptr;

bool isMonitored(int event) {
    return event == TIMER_MONITORED_VIP_COLLECT || event == TIMER_MONITORED_VIP_REGISTRATION_PROMPT;
}

}  // namespace

TimeMonitoredEventsManager* TimeMonitoredEventsManager::sharedManager() {
    if (!s_sharedManager) {
        s_sharedManager = create();
        QX_SAFE_RETAIN(s_sharedManager);
    }
    return s_sharedManager;
}

TimeMonitoredEventsManager* TimeMonitoredEventsManager::create() {
    auto* manager = new (std::nothrow) TimeMonitoredEventsManager();
    if (!manager) return nullptr;
    manager->updateTimeOnInit();
    manager->autorelease();
    return manager;
}

TimeMonitoredEventsManager::~TimeMonitoredEventsManager() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void TimeMonitoredEventsManager::startTimer() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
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
    for (int& remaining : _remaining) remaining = remaining > 0 ? remaining - 1 : 0;
}

int TimeMonitoredEventsManager::getRemainingTimeFor(int event) const {
    return event == TIMER_MONITORED_VIP_COLLECT ? _remaining[0] : _remaining[1];
}

int TimeMonitoredEventsManager::getRemainingHoursFor(int event) const {
    return isMonitored(event) ? getRemainingTimeFor(event) / 3600 : 0;
}

int TimeMonitoredEventsManager::getRemainingMinutesFor(int event) const {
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

void TimeMonitoredEventsManager::updateRemainingTimeFor(int event) {
    if (!isMonitored(event)) return;
    // The VIP lounge that saves the events' dates is not in the game yet: without dates an event is
    // available at once.
    _remaining[event] = 0;
}
