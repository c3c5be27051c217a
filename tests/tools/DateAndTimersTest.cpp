// The device's date-time text sent with every request, the day comparisons, and the monitored-timers
// manager the launch starts.

#include <boost/date_time/gregorian/gregorian.hpp>
#include <regex>
#include <string>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "base/WallClock.h"
#include "data/DateTools.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "tools/TimeMonitoredEventsManager.h"

namespace {

// Checks the shape of the date-time text, where the day comparisons include or exclude their
// bounds, and the start and stop of the shared timers manager. Expected days are derived from the
// same pinned clock that the game reads, so the results do not depend on the day of the run.
class DateAndTimersTest : public qxtest::GameTest {};

// The day of the game's calendar (the fixture pins it).
boost::gregorian::date calendarDay() {
    // The clock is read through qx::WallClock and split in the local zone; the date library's own
    // clock would ignore the pinned time.
    const std::time_t now = qx::WallClock::now();
    std::tm local{};
    localtime_r(&now, &local);
    return boost::gregorian::date_from_tm(local);
}

TEST_F(DateAndTimersTest, DateWithTimeIsIsoDateBlankAndTwoDigitTime) {
    const std::string text = DateTools::getDateWithTime();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << text;
    const boost::gregorian::date today = calendarDay();
    EXPECT_EQ(text.substr(0, 10), boost::gregorian::to_iso_extended_string(today));
}

TEST_F(DateAndTimersTest, DayComparisons) {
    const boost::gregorian::date today = calendarDay();
    const boost::gregorian::days day(1);
    // Today already counts as after today, so the start day is included. With the end day left
    // out, a range of today to tomorrow holds today only.
    EXPECT_TRUE(DateTools::isNowAfterDate(today));
    EXPECT_FALSE(DateTools::isNowBeforeDate(today));
    EXPECT_TRUE(DateTools::isNowBeforeDate(today + day));
    EXPECT_TRUE(DateTools::isNowBetweenDates(today, today + day));
    EXPECT_FALSE(DateTools::isNowBetweenDates(today - day, today)) << "the end day is outside";
}

TEST_F(DateAndTimersTest, MonitoredTimersTickEverySecondAndNeverGoBelowZero) {
    TimeMonitoredEventsManager* manager = TimeMonitoredEventsManager::sharedManager();
    ASSERT_EQ(manager, TimeMonitoredEventsManager::sharedManager());
    EXPECT_EQ(manager->getRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT), 0) << "no dates: available at once";
    EXPECT_EQ(manager->getRemainingTimeFor(TIMER_MONITORED_VIP_REGISTRATION_PROMPT), 0);

    manager->startTimer();
    // If the second start added a schedule instead of replacing the first, the single stopTimer()
    // below could leave one running.
    manager->startTimer();  // replaces the running schedule
    EXPECT_TRUE(TimeMonitoredEventsManager::isWorking);
    qx::Scheduler* scheduler = qx::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled(schedule_selector(TimeMonitoredEventsManager::onTimer), manager));
    // The counter is already at 0, so the ticks of these three seconds must leave it there.
    advanceSeconds(3.0);
    EXPECT_EQ(manager->getRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT), 0);
    EXPECT_EQ(manager->getRemainingHoursFor(7), 0);

    manager->stopTimer();
    EXPECT_FALSE(TimeMonitoredEventsManager::isWorking);
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(TimeMonitoredEventsManager::onTimer), manager));
}

}  // namespace
