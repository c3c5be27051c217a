// Date strings: "00", day, month from 00, year minus 1900 in four digits, hour, minutes, seconds.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/WallClock.h"
#include "data/Rewards.h"
#include "platform/KeyValueStore.h"
#include "support/GameTest.h"
#include "support/ScopedTimeZone.h"

namespace {

class RewardsTest : public qxtest::GameTest {};

// Runs the test in a zone with daylight saving, whatever the machine's zone.
class RewardsDaylightSavingTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        _zone.emplace("Europe/Berlin");
    }
    void TearDown() override {
        _zone.reset();
        RewardsTest::TearDown();
    }

private:
    std::optional<qxtest::ScopedTimeZone> _zone;
};

TEST_F(RewardsTest, DateStringsHaveTheirFixedFields) {
    std::tm time{};
    time.tm_mday = 5;
    time.tm_mon = 2;
    time.tm_year = 124;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    EXPECT_EQ(Rewards::tmToString(time), "0005020124140709");
    EXPECT_EQ(Rewards::dateToString(time), "0005020124000000");
    EXPECT_EQ(Rewards::makeStringDateWith(124, 2, 5), "0005020124000000");

    const std::tm parsed = Rewards::stringToTm("0005020124140709");
    EXPECT_EQ(parsed.tm_mday, 5);
    EXPECT_EQ(parsed.tm_mon, 2);
    EXPECT_EQ(parsed.tm_year, 124);
    EXPECT_EQ(parsed.tm_hour, 14);
    EXPECT_EQ(parsed.tm_min, 7);
    EXPECT_EQ(parsed.tm_sec, 9);
    EXPECT_EQ(Rewards::getDateYear("0005020124140709"), 124);
    EXPECT_EQ(Rewards::getDateMonth("0005020124140709"), 2);

    const std::string now = Rewards::currentDateStr();
    EXPECT_EQ(now.size(), 16u);
    EXPECT_EQ(now.substr(0, 2), "00");
    EXPECT_EQ(Rewards::getDateToReport().size(), 19u);
}

TEST_F(RewardsTest, ClockOutsideTheYearsATextHoldsIsHeldAtTheNearerEndAndLogged) {
    const qxtest::ScopedTimeZone utc("UTC");
    struct Case {
        double clock;
        const char* text;
        bool logged;
    };
    const Case cases[] = {
        {0.0, "0001000070000000", false},
        {313360531199.0, "0031119999235959", false},  // 31 December 11899, 23:59:59
        {313360531200.0, "0031119999235959", true},
        {1e308, "0031119999235959", true},
        {-2208988800.0, "0001000000000000", false},  // 1 January 1900
        {-2208988801.0, "0001000000000000", true},
        {-1e308, "0001000000000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        qx::WallClock::pin(c.clock);
        const size_t before = logCount("Rewards::localNow - ");
        EXPECT_EQ(Rewards::currentDateStr(), c.text);
        EXPECT_EQ(logCount("Rewards::localNow - ") > before, c.logged);
        EXPECT_EQ(Rewards::differenceWithCurrentDate(c.text), 0);
    }
    EXPECT_EQ(Rewards::getDateToReport(), "1900-01-01 00:00:00");
}

TEST_F(RewardsTest, SecondsBetweenFarDatesAreExactBeyond32Bits) {
    const qxtest::ScopedTimeZone utc("UTC");
    const std::string first = "0001000000000000";  // 1 January 1900
    const std::string last = "0031119999235959";   // 31 December 11899, 23:59:59
    EXPECT_EQ(Rewards::differenceBetweenDates(first, last), 315569519999LL);
    EXPECT_EQ(Rewards::differenceBetweenDates(last, first), -315569519999LL);
    EXPECT_EQ(Rewards::daysBetween(last, first), 3652424);
    // 70 years: past what an int of seconds holds.
    EXPECT_EQ(Rewards::differenceBetweenDates("0001000070000000", "0001000140000000"), 2208988800LL);
    qx::WallClock::pin(313360531199.0);
    EXPECT_EQ(Rewards::differenceWithCurrentDate(first), 315569519999LL);
    // Past the last date a text holds nothing moves on: the date is held there.
    EXPECT_EQ(Rewards::addIntervalToDate("0031119999230000", 3599), "0031119999235959");
    EXPECT_FALSE(logged("Rewards::addIntervalToDate - "));
    EXPECT_EQ(Rewards::addIntervalToDate("0031119999230000", 3600), last);
    EXPECT_TRUE(logged("Rewards::addIntervalToDate - 0031119999230000 and 3600 s is past the last date"));
}

TEST_F(RewardsTest, AddingAnIntervalCarriesThroughMonthsAndYears) {
    struct AddCase {
        const char* date;
        int seconds;
        const char* expected;
    };
    const AddCase cases[] = {
        {"0031000124233000", 7200, "0001010124013000"},   // 31 Jan 23:30 + 2 h
        {"0028010124120000", 86400, "0029010124120000"},  // leap year
        {"0028010123120000", 86400, "0001020123120000"},  // not a leap year
        {"0031110124120000", 86400, "0001000125120000"},  // new year
        {"0005020124140709", 0, "0005020124140709"},     {"0001000124000000", 40 * 86400 + 61, "0010010124000101"},
    };
    for (const AddCase& c : cases) EXPECT_EQ(Rewards::addIntervalToDate(c.date, c.seconds), c.expected) << c.date;
}

TEST_F(RewardsTest, DifferencesAreSignedWholeSeconds) {
    // Mid-January: no daylight-saving change in between in any zone.
    EXPECT_EQ(Rewards::differenceBetweenDates("0015000124100000", "0015000124110000"), 3600);
    EXPECT_EQ(Rewards::differenceBetweenDates("0015000124110000", "0015000124100000"), -3600);
    EXPECT_EQ(Rewards::daysBetween("0015000124100000", "0015000124110000"), 0);
    EXPECT_EQ(Rewards::daysBetween("0013000124100000", "0015000124100000"), -2);
    // A later month sorts after an earlier one whatever the day digits say.
    EXPECT_GT(Rewards::differenceBetweenDates("0030000124000000", "0002010124000000"), 0);
    EXPECT_EQ(Rewards::timeIntervalSince1970("0002000070000000"), 1);
    EXPECT_GE(Rewards::differenceWithCurrentDate("0001000100000000"), 0);
}

TEST_F(RewardsTest, MonthLengths) {
    EXPECT_EQ(Rewards::daysInMonth(1, 123), 28);
    EXPECT_EQ(Rewards::daysInMonth(1, 124), 29);
    EXPECT_EQ(Rewards::daysInMonth(3, 124), 30);
    EXPECT_EQ(Rewards::daysInMonth(11, 124), 31);
    EXPECT_EQ(Rewards::daysInMonth(12, 124), 0);
    EXPECT_TRUE(logged("Error in month value Rewards::daysInMonth 12"));
}

TEST_F(RewardsTest, ReportDateUsesTheCalendarYearAndMonthFromOne) {
    std::tm time{};
    time.tm_mday = 5;
    time.tm_mon = 2;
    time.tm_year = 124;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    EXPECT_EQ(Rewards::reportDate(time), "2024-03-05 14:07:09");
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_year = 99;
    time.tm_hour = 0;
    EXPECT_EQ(Rewards::reportDate(time), "1999-12-31 00:07:09");

    // Now, in both forms: the report's year and month are the date string's plus 1900 and 1 (the two reads
    // fall in the same month unless the test runs across a month's last second).
    const std::string report = Rewards::getDateToReport();
    ASSERT_EQ(report.size(), 19u);
    EXPECT_EQ(report[4], '-');
    EXPECT_EQ(report[13], ':');
    EXPECT_EQ(std::atoi(report.substr(0, 4).c_str()), Rewards::getCurrentYear() + 1900);
    EXPECT_EQ(std::atoi(report.substr(5, 2).c_str()), Rewards::getCurrentMonth() + 1);
}

TEST_F(RewardsTest, ParsingKeepsTheCurrentValueOfFieldsThatDoNotParse) {
    // Only the day parses: the month and the year stay those of now.
    const std::string dayOnly = "0007";
    EXPECT_EQ(Rewards::getDateDay(dayOnly), 7);
    EXPECT_EQ(Rewards::getDateMonth(dayOnly), Rewards::getCurrentMonth());
    EXPECT_EQ(Rewards::getDateYear(dayOnly), Rewards::getCurrentYear());
    // Without the leading "00" nothing parses.
    EXPECT_EQ(Rewards::getDateYear("2024-03-05"), Rewards::getCurrentYear());
    EXPECT_EQ(Rewards::getDateYear(""), Rewards::getCurrentYear());

    const std::string today = Rewards::currentDateWithoutTime();
    EXPECT_EQ(today.substr(10), "000000");
    EXPECT_EQ(today, Rewards::makeStringDateWith(Rewards::getCurrentYear(), Rewards::getCurrentMonth(),
                                                 Rewards::getCurrentDay()));
    EXPECT_EQ(Rewards::getDateSeconds("0005020124140709"), 9);
    EXPECT_EQ(Rewards::getDateMinutes("0005020124140709"), 7);
    EXPECT_EQ(Rewards::getDateHour("0005020124140709"), 14);
    EXPECT_EQ(Rewards::getDateDay("0005020124140709"), 5);
}

TEST_F(RewardsTest, MonthEndsAndLeapYears) {
    // Month from 0; the year field is year minus 1900 and a leap year is any field divisible by 4.
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 0; month < 12; ++month) {
        EXPECT_EQ(Rewards::daysInMonth(month, 123), lengths[month]) << month;
        EXPECT_EQ(Rewards::daysInMonth(month, 124), month == 1 ? 29 : lengths[month]) << month;
    }
    struct LeapCase {
        int year;
        bool leap;
    };
    for (const LeapCase& c :
         {LeapCase{124, true}, LeapCase{123, false}, LeapCase{100, true}, LeapCase{70, false}, LeapCase{72, true}}) {
        EXPECT_EQ(Rewards::isLeapYear(c.year), c.leap) << c.year;
    }
    EXPECT_EQ(Rewards::daysInMonth(-1, 124), 0);
    EXPECT_TRUE(logged("Error in month value Rewards::daysInMonth -1"));

    // The last second of every month of a leap and a common year rolls into the next month's first day.
    struct EndCase {
        const char* date;
        const char* expected;
    };
    const EndCase ends[] = {
        {"0031000124235959", "0001010124000000"}, {"0029010124235959", "0001020124000000"},
        {"0028010123235959", "0001020123000000"}, {"0031020124235959", "0001030124000000"},
        {"0030030124235959", "0001040124000000"}, {"0031040124235959", "0001050124000000"},
        {"0030050124235959", "0001060124000000"}, {"0031060124235959", "0001070124000000"},
        {"0031070124235959", "0001080124000000"}, {"0030080124235959", "0001090124000000"},
        {"0031090124235959", "0001100124000000"}, {"0030100124235959", "0001110124000000"},
        {"0031110124235959", "0001000125000000"},
    };
    for (const EndCase& c : ends) EXPECT_EQ(Rewards::addIntervalToDate(c.date, 1), c.expected) << c.date;

    // A 30-day month is not given a 31st, and a long interval crosses several month ends and a new year.
    EXPECT_EQ(Rewards::addIntervalToDate("0030030124120000", 86400), "0001040124120000");
    EXPECT_EQ(Rewards::addIntervalToDate("0015100124000000", 60 * 86400), "0014000125000000");
    EXPECT_EQ(Rewards::addIntervalToDate("0001000124000000", 366 * 86400), "0001000125000000");
}

TEST_F(RewardsTest, IntervalIsLoggedAndANegativeOneChangesNothing) {
    EXPECT_EQ(Rewards::addIntervalToDate("0005020124140709", 3 * 3600 + 25 * 60 + 7), "0005020124173216");
    EXPECT_TRUE(logged("3:25:7"));
    EXPECT_EQ(Rewards::addIntervalToDate("0005020124140709", -60), "0005020124140709");
    EXPECT_TRUE(logged("negative interval -60"));
}

TEST_F(RewardsTest, ConversionNormalisesFieldsOutOfRange) {
    // Hour 24 is the next day's midnight; the 32nd of January is the 1st of February.
    EXPECT_EQ(Rewards::differenceBetweenDates("0031000124240000", "0001010124000000"), 0);
    EXPECT_EQ(Rewards::differenceBetweenDates("0032000124000000", "0001010124000000"), 0);
    EXPECT_EQ(Rewards::daysBetween("0001020124000000", "0001010124000000"), 29);
    EXPECT_EQ(Rewards::daysBetween("0001020123000000", "0001010123000000"), 28);
    // Truncated toward zero both ways.
    EXPECT_EQ(Rewards::daysBetween("0002000124230000", "0001000124000000"), 1);
    EXPECT_EQ(Rewards::daysBetween("0001000124000000", "0002000124230000"), -1);
    EXPECT_EQ(Rewards::timeIntervalSince1970("0001000070235959"), 0);
    EXPECT_EQ(Rewards::timeIntervalSince1970("0001000071000000"), 365);
}

TEST_F(RewardsDaylightSavingTest, WallClockArithmeticAcrossTheClockChanges) {
    // In this zone the clocks go forward in the night to the 31st of March 2024 and back in the night to
    // the 27th of October 2024.
    struct Case {
        const char* before;
        const char* after;
    };
    const Case changes[] = {
        {"0030020124120000", "0031020124120000"},  // spring: 23 h passed between the two noons
        {"0026090124120000", "0027090124120000"},  // autumn: 25 h passed
    };
    for (const Case& c : changes) {
        // Adding a day keeps the wall-clock time: no daylight-saving adjustment.
        EXPECT_EQ(Rewards::addIntervalToDate(c.before, 86400), c.after) << c.before;
        // Both dates are read with the daylight-saving flag of now, so they are a wall-clock day apart and
        // a whole day in days, whichever side of the change the test runs on.
        EXPECT_EQ(Rewards::differenceBetweenDates(c.before, c.after), 86400) << c.before;
        EXPECT_EQ(Rewards::daysBetween(c.after, c.before), 1) << c.before;
    }
    // The flag of a parsed date is that of the moment of the call, not that of the date.
    const std::time_t now = qx::WallClock::now();
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(Rewards::stringToTm("0015000124120000").tm_isdst, local.tm_isdst);
    EXPECT_EQ(Rewards::stringToTm("0015060124120000").tm_isdst, local.tm_isdst);
    // The wall-clock hour that does not exist on the spring night is still a valid date string.
    EXPECT_EQ(Rewards::addIntervalToDate("0031020124013000", 3600), "0031020124023000");
}

TEST_F(RewardsTest, InstanceFormReadsTheStoredFlag) {
    EXPECT_FALSE(Rewards().isAwardReady());
    EXPECT_FLOAT_EQ(Rewards().getRate(), 0.01f);
    qx::KeyValueStore::getInstance()->setBoolForKey("AWARD_READY", true);
    EXPECT_TRUE(Rewards().isAwardReady());
}

}  // namespace
