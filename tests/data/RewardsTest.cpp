// Date strings: "00", day, month from 00, year minus 1900 in four digits, hour, minutes, seconds.

#include <cstdlib>
#include <ctime>
#include <string>

#include "data/Rewards.h"
#include "support/EngineTest.h"

namespace {

class RewardsTest : public qxtest::EngineTest {};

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

}  // namespace
