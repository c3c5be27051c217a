// The date texts of DateTools (the request's device time, the Christmas 2014 countdown) and the VIP timers
// of TimeMonitoredEventsManager computed from their persisted dates.
//
// The timers read the wall clock through the game's date texts, so the expected counts allow the one
// second that may pass between saving a date and reading it back.

#include <boost/date_time/posix_time/posix_time.hpp>
#include <ctime>
#include <string>

#include "base/Director.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "data/DateTools.h"
#include "data/Rewards.h"
#include "support/GameTest.h"
#include "support/ScopedTimeZone.h"
#include "tools/TimeMonitoredEventsManager.h"

namespace {

using boost::gregorian::date;
using boost::posix_time::hours;
using boost::posix_time::minutes;
using boost::posix_time::ptime;
using boost::posix_time::seconds;

// Checks date texts at the edges of their range and follows the VIP countdowns from saved dates to
// counters and back. The timer tests write dates into AppSettings, build a new manager that
// computes its counters from them, and then compare both the counters and the dates that the
// manager saved in turn. Settings must therefore be in place before the manager is created.
// Counters set straight from an interval are compared exactly, while values that pass through a
// date text are allowed one second.
constexpr int kCollect = TIMER_MONITORED_VIP_COLLECT;
constexpr int kPrompt = TIMER_MONITORED_VIP_REGISTRATION_PROMPT;

class DatesTest : public qxtest::GameTest {
protected:
    void TearDown() override {
        // The flag is static and outlives the manager that set it. Clearing it here keeps a test
        // that stopped between startTimer() and stopTimer() from leaving it on for the next one.
        TimeMonitoredEventsManager::isWorking = false;
        GameTest::TearDown();
    }

    // The game's date text of now moved by the signed seconds.
    static std::string dateIn(int secondsFromNow) {
        // A negative offset gives a past moment, so -600 is ten minutes ago. The text is in local
        // time and carries no zone, so it can be compared only with other local texts such as
        // Rewards::currentDateStr().
        const std::time_t moment = qx::WallClock::now() + secondsFromNow;
        std::tm local{};
        localtime_r(&moment, &local);
        return Rewards::tmToString(local);
    }

    // Seconds from now to a saved date text.
    static int secondsUntil(const std::string& date) {
        // Positive while the date lies ahead and negative once it has passed. The current time is
        // read again at each call, so a date made with dateIn(3600) may already measure 3599.
        return Rewards::differenceBetweenDates(Rewards::currentDateStr(), date);
    }

    // A manager computed from what is saved now, kept for the test.
    qx::RefPtr<TimeMonitoredEventsManager> freshManager() { return TimeMonitoredEventsManager::create(); }
};

TEST_F(DatesTest, DateWithTimePadsEveryField) {
    EXPECT_EQ(DateTools::getDateWithTime(ptime(date(2026, 3, 9), hours(7) + minutes(5) + seconds(3))),
              "2026-03-09 07:05:03");
    EXPECT_EQ(DateTools::getDateWithTime(ptime(date(1999, 12, 31), hours(23) + minutes(59) + seconds(59))),
              "1999-12-31 23:59:59");
    // 1500 milliseconds after midnight is 00:00:01, since the half second is cut off and not
    // rounded up.
    EXPECT_EQ(DateTools::getDateWithTime(ptime(date(2024, 2, 29), boost::posix_time::milliseconds(1500))),
              "2024-02-29 00:00:01")
        << "whole seconds only";
}

TEST_F(DatesTest, ChristmasDatesAndCountdown) {
    EXPECT_EQ(DateTools::getChristmas2014Day(), date(2014, 12, 25));
    EXPECT_EQ(DateTools::getChristmas2014EndDay(), date(2014, 12, 30));
    EXPECT_FALSE(DateTools::isNowBetweenDates(DateTools::getChristmas2014Day(), DateTools::getChristmas2014EndDay()));

    struct Case {
        ptime now;
        const char* text;
    };
    // The parts are days, hours, minutes and seconds left until 25 December 2014 at 00:00. From
    // the 23rd at 21:58:57 that is 1 day, 2 hours, 1 minute and 3 seconds, written 01:02:01:03.
    // Padding applies to parts of 0 or more only, so 30 seconds past the moment gives three 00
    // parts and then -30.
    const Case cases[] = {
        {ptime(date(2014, 12, 23), hours(21) + minutes(58) + seconds(57)), "01:02:01:03"},
        {ptime(date(2014, 11, 15), hours(0)), "40:00:00:00"},
        {ptime(date(2014, 12, 24), hours(23) + minutes(59) + seconds(59)), "00:00:00:01"},
        {ptime(date(2014, 12, 25), hours(0)), "00:00:00:00"},
        // After the moment every part is negative, each cut toward zero.
        {ptime(date(2014, 12, 26), hours(1) + minutes(2) + seconds(3)), "-1:-1:-2:-3"},
        {ptime(date(2014, 12, 25), seconds(30)), "00:00:00:-30"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTools::getTimeUntilChristmasString(c.now), c.text) << c.now;
    EXPECT_EQ(DateTools::getTimeUntilChristmasString().substr(0, 1), "-") << "2014 is over";
}

TEST_F(DatesTest, ClockOutsideTheDateLibrarysYearsIsHeldAtTheNearerEndAndLogged) {
    // The expected texts are local times, so the zone has to be fixed: in another one, clock 0
    // would not read 1970-01-01 00:00:00.
    const qxtest::ScopedTimeZone utc("UTC");
    struct Case {
        double clock;
        const char* text;
        bool logged;
    };
    // The cases come in pairs around each limit. 253402300799 is the last second of the year 9999
    // and -17987443200 the first of 1400; both are valid and log nothing. One second further out
    // gives the same text, and only the log line tells the two apart.
    const Case cases[] = {
        {0.0, "1970-01-01 00:00:00", false},
        {-1.0, "1969-12-31 23:59:59", false},
        {253402300799.0, "9999-12-31 23:59:59", false},
        {253402300800.0, "9999-12-31 23:59:59", true},
        {1e15, "9999-12-31 23:59:59", true},
        {1e308, "9999-12-31 23:59:59", true},
        {-17987443200.0, "1400-01-01 00:00:00", false},
        {-17987443201.0, "1400-01-01 00:00:00", true},
        {-1e308, "1400-01-01 00:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        qx::WallClock::pin(c.clock);
        // Earlier cases may have logged the same message already, so only growth of the count
        // shows that this case logged it.
        const size_t before = logCount("DateTools::localNow - ");
        std::string text;
        EXPECT_NO_THROW(text = DateTools::getDateWithTime());
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(logCount("DateTools::localNow - ") > before, c.logged);
        // Texts that start with the year sort in date order, so comparing with "2000" tells
        // whether the held date lies before that year: true for 1970, false for 9999. The range
        // call has no expected value and only has to return without throwing.
        EXPECT_NO_THROW({
            EXPECT_EQ(DateTools::isNowBeforeDate(date(2000, 1, 1)), c.text < std::string("2000"));
            DateTools::isNowBetweenDates(DateTools::getChristmas2014Day(), DateTools::getChristmas2014EndDay());
            EXPECT_FALSE(DateTools::getTimeUntilChristmasString().empty());
        });
    }
}

TEST_F(DatesTest, WithoutDatesBothEventsAreAvailableAtOnce) {
    // Each manager made this way computes its counters from the saved settings, so a new one
    // stands for a restart of the game.
    auto manager = freshManager();
    EXPECT_EQ(manager->getRemainingTimeFor(kCollect), 0);
    EXPECT_EQ(manager->getRemainingTimeFor(kPrompt), 0);
    EXPECT_EQ(AppSettings::getNextVIPCollectDate(), "") << "nothing is saved for them";
    EXPECT_EQ(AppSettings::getLastVIPCollectDate(), "");
}

TEST_F(DatesTest, NextDateGivesTheRemainingTimeUpToTheFullInterval) {
    struct Case {
        const char* what;
        bool registered;
        int nextIn;     // seconds from now
        int remaining;  // expected counter
        bool moved;     // a new next date (now + full interval) is saved
    };
    // The full collect interval is 7200 seconds, or 3600 once registered. Five hours is 18000,
    // above 7200, so the counter is cut to 7200 and a nearer date is saved. Half an hour is 1800,
    // within the interval, and both counter and date stay as they are. A past date gives 0 and is
    // not rewritten.
    const Case cases[] = {
        {"half an hour ahead", false, 1800, 1800, false},
        {"five hours ahead, not registered", false, 5 * 3600, 7200, true},
        {"two hours ahead, registered", true, 7200, 3600, true},
        {"in the past", false, -600, 0, false},
    };
    for (const Case& c : cases) {
        // Registration decides the interval, so it has to be set before the manager below computes
        // its counters.
        AppSettings::setIsVIPRegistered(c.registered);
        // With the last collect date cleared, the next date alone decides the result.
        AppSettings::setLastVIPCollectDate("");
        const std::string next = dateIn(c.nextIn);
        AppSettings::setNextVIPCollectDate(next);
        auto manager = freshManager();
        EXPECT_NEAR(manager->getRemainingTimeFor(kCollect), c.remaining, 1) << c.what;
        if (c.moved) {
            EXPECT_NEAR(secondsUntil(AppSettings::getNextVIPCollectDate()), c.registered ? 3600 : 7200, 1) << c.what;
        } else {
            EXPECT_EQ(AppSettings::getNextVIPCollectDate(), next) << c.what;
        }
    }
    // The registration prompt has its own dates and a day's interval.
    AppSettings::setNextVIPRegistrationPromptDate(dateIn(3 * 86400));
    // Three days ahead is more than the prompt's interval of 86400 seconds, so it is cut to one
    // day.
    EXPECT_NEAR(freshManager()->getRemainingTimeFor(kPrompt), 86400, 1);
}

TEST_F(DatesTest, LastDateAloneCountsTheIntervalFromIt) {
    AppSettings::setIsVIPRegistered(false);
    AppSettings::setLastVIPCollectDate(dateIn(-20 * 60));
    // Twenty minutes are 1200 seconds already gone from the interval, and 7200 - 1200 leaves 6000.
    EXPECT_NEAR(freshManager()->getRemainingTimeFor(kCollect), 6000, 1);

    AppSettings::setLastVIPCollectDate(dateIn(-3 * 3600));
    // Three hours are 10800 seconds, more than the whole interval, so the result stops at 0
    // instead of going to -3600.
    EXPECT_EQ(freshManager()->getRemainingTimeFor(kCollect), 0);

    // A last date ahead of now (the clock was put back): the full interval, counted from now.
    AppSettings::setLastVIPCollectDate(dateIn(10 * 60));
    // The comparison is exact because the counter takes the interval itself, not a difference
    // between two dates. The last date is also pulled back to now, so the next computation starts
    // from a date that is no longer ahead.
    EXPECT_EQ(freshManager()->getRemainingTimeFor(kCollect), 7200);
    EXPECT_NEAR(secondsUntil(AppSettings::getLastVIPCollectDate()), 0, 1);

    AppSettings::setLastVIPRegistrationPromptDate(dateIn(-86400 + 100));
    // The last prompt was 86300 seconds ago, which leaves 100 of the 86400.
    EXPECT_NEAR(freshManager()->getRemainingTimeFor(kPrompt), 100, 1);
}

TEST_F(DatesTest, PerformingAnEventRestartsItsCountdownAndMovesItsDates) {
    AppSettings::setIsVIPRegistered(true);
    auto manager = freshManager();
    manager->onEventPerformedFor(kCollect);
    // Performing the event puts the full interval straight into the counter and saves two dates:
    // now as the last collect and now plus 3600 as the next.
    EXPECT_EQ(manager->getRemainingTimeFor(kCollect), 3600);
    EXPECT_NEAR(secondsUntil(AppSettings::getNextVIPCollectDate()), 3600, 1);
    EXPECT_NEAR(secondsUntil(AppSettings::getLastVIPCollectDate()), 0, 1);
    EXPECT_EQ(manager->getFullCollectIntervalFor(kCollect), 3600);

    manager->onEventPerformedFor(kPrompt);
    EXPECT_EQ(manager->getRemainingTimeFor(kPrompt), 86400);
    EXPECT_NEAR(secondsUntil(AppSettings::getNextVIPRegistrationPromptDate()), 86400, 1);
    EXPECT_EQ(manager->getFullCollectIntervalFor(kPrompt), 86400);

    // Back from the background: recomputed from the dates just saved.
    manager->updateTime();
    // These counters now come from the saved texts and no longer from memory, hence the one second
    // of tolerance.
    EXPECT_NEAR(manager->getRemainingTimeFor(kCollect), 3600, 1);
    EXPECT_NEAR(manager->getRemainingTimeFor(kPrompt), 86400, 1);
}

TEST_F(DatesTest, ACollectBroughtNearerStaysNearerAfterARestart) {
    AppSettings::setIsVIPRegistered(false);
    auto manager = freshManager();
    manager->onEventPerformedFor(kCollect);
    ASSERT_EQ(manager->getRemainingTimeFor(kCollect), 7200);

    struct Case {
        int move;
        int remaining;  // on the counter at once
        int saved;      // seconds from now to the saved next date
        int restarted;  // on the counter after a restart
    };
    // From 7200: nearer, further (a restart cuts it to the full interval), to 0, below 0 (due now, the next
    // tick shows 0).
    const Case cases[] = {{-3600, 3600, 3600, 3600}, {600, 7800, 7800, 7200}, {-7200, 0, 0, 0}, {-9000, -1800, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        // Performing the event again puts the counter and dates back to 7200, so the moves of
        // earlier cases do not add up.
        manager->onEventPerformedFor(kCollect);
        manager->addOrReduceTimeOnceForEvent(kCollect, c.move);
        // The live counter and the saved date may differ. A move of -9000 leaves 7200 - 9000 =
        // -1800 on the counter, while the saved date goes no earlier than now.
        EXPECT_EQ(manager->getRemainingTimeFor(kCollect), c.remaining);
        EXPECT_NEAR(secondsUntil(AppSettings::getNextVIPCollectDate()), c.saved, 1);
        EXPECT_NEAR(freshManager()->getRemainingTimeFor(kCollect), c.restarted, 1) << "the move holds after a restart";
    }
    // The last case left -1800 on the counter. One tick has to bring it to 0, not to -1801.
    manager->onTimer(1.f);
    EXPECT_EQ(manager->getRemainingTimeFor(kCollect), 0);

    const std::string prompt = AppSettings::getNextVIPRegistrationPromptDate();
    // For the prompt the call changes neither counter nor date. The saved text is compared whole,
    // so even a rewrite with another time would show.
    manager->addOrReduceTimeOnceForEvent(kPrompt, -100);
    EXPECT_EQ(manager->getRemainingTimeFor(kPrompt), 0) << "only the collect moves";
    EXPECT_EQ(AppSettings::getNextVIPRegistrationPromptDate(), prompt);

    // From 0 the first reduction still fits an int. The second would reach -4294967294, below the
    // smallest int, so the sum has to be held at the limit rather than wrap round to a positive
    // count.
    manager->addOrReduceTimeOnceForEvent(kCollect, -2147483647);
    manager->addOrReduceTimeOnceForEvent(kCollect, -2147483647);
    EXPECT_NEAR(secondsUntil(AppSettings::getNextVIPCollectDate()), 0, 1);
    manager->onTimer(1.f);
    EXPECT_EQ(manager->getRemainingTimeFor(kCollect), 0) << "a huge reduction stops at the counter's range";
}

TEST_F(DatesTest, TimerTicksEverySecondAndSplitsTheCount) {
    AppSettings::setIsVIPRegistered(false);
    auto manager = freshManager();
    manager->onEventPerformedFor(kCollect);
    // The move is -3475, which takes the counter from 7200 to 3725. That is 3600 + 120 + 5, so 1
    // hour, 2 minutes and 5 seconds.
    manager->addOrReduceTimeOnceForEvent(kCollect, 3725 - 7200);
    ASSERT_EQ(manager->getRemainingTimeFor(kCollect), 3725);
    EXPECT_EQ(manager->getRemainingHoursFor(kCollect), 1);
    EXPECT_EQ(manager->getRemainingMinutesFor(kCollect), 2);
    EXPECT_EQ(manager->getRemainingSecondsFor(kCollect), 5);
    EXPECT_EQ(manager->getRemainingHoursFor(2), 0) << "not a monitored event";
    EXPECT_EQ(manager->getRemainingTimeFor(2), manager->getRemainingTimeFor(kPrompt));

    manager->startTimer();
    EXPECT_TRUE(TimeMonitoredEventsManager::isWorking);
    // Three ticks take 3725 to 3722, while the prompt, which has no dates and starts at 0, stays
    // there.
    advanceSeconds(3.0);
    EXPECT_EQ(manager->getRemainingTimeFor(kCollect), 3722);
    EXPECT_EQ(manager->getRemainingTimeFor(kPrompt), 0) << "never below 0";
    manager->stopTimer();
    // Time goes on after the stop, so an unchanged 3722 shows that no tick reaches the manager any
    // more.
    advanceSeconds(2.0);
    EXPECT_EQ(manager->getRemainingTimeFor(kCollect), 3722);
    EXPECT_FALSE(qx::Director::getInstance()->getScheduler()->isScheduled(
        schedule_selector(TimeMonitoredEventsManager::onTimer), manager.get()));
}

}  // namespace
