#pragma once
// Date strings: the fixed-width texts of local wall-clock fields in which the game stores moments (collect
// dates, favourites, entry history, offer and event times):
//
//   "00" DD MM YYYY hh mm ss   day 01-31, month counted from 00 (January), year minus 1900 in four digits
//                              (0124 for 2024), hour 00-23; 16 digits in all
//
// All arithmetic is on the device's local time. Parsing keeps the daylight-saving flag of the moment of the
// call, so two dates compared together differ by their wall-clock distance, even across a clock change.
// A clock outside the years a text holds (1900 to 11899), or one the C library has no local date for, is
// logged and read as the nearer end of that range; a date the C library cannot convert is logged and counts
// as now.
// The functions are class-level; the instance form only carries the stored "AWARD_READY" flag.

#include <cstdint>
#include <ctime>
#include <string>

class Rewards {
public:
    // Reads "AWARD_READY" (false when absent).
    Rewards();
    bool isAwardReady() const { return _awardReady; }
    float getRate() const { return _rate; }

    static std::string tmToString(const std::tm& time);
    // The record's day at 00:00:00.
    static std::string dateToString(const std::tm& time);
    // Starts from the current local time; each parsed field replaces its member, a field that does not parse
    // keeps the current value (the daylight-saving flag stays that of now).
    static std::tm stringToTm(const std::string& date);
    static std::string currentDateStr();
    static std::string currentDateWithoutTime();
    // Arguments in the string's own units (year minus 1900, month from 0).
    static std::string makeStringDateWith(int year, int month, int day);

    static int getCurrentYear();
    static int getCurrentMonth();
    static int getCurrentDay();
    static int getDateSeconds(const std::string& date);
    static int getDateMinutes(const std::string& date);
    static int getDateHour(const std::string& date);
    static int getDateYear(const std::string& date);
    static int getDateMonth(const std::string& date);
    static int getDateDay(const std::string& date);

    // Month counted from 0; 0 (and an engine log line) for a month outside 0..11.
    static int daysInMonth(int month, int year);
    static bool isLeapYear(int year);

    // Whole seconds from date a to date b (b minus a), both read as local time; 64-bit, as dates a text
    // holds can lie thousands of years apart.
    static int64_t differenceBetweenDates(const std::string& a, const std::string& b);
    // Whole seconds from date a to now (positive for a past date), now as currentDateStr reads it.
    static int64_t differenceWithCurrentDate(const std::string& a);
    // Whole days from b to a (a minus b), truncated toward zero.
    static int daysBetween(const std::string& a, const std::string& b);
    // Whole days from the first of January 1970, local midnight, to the date.
    static int timeIntervalSince1970(const std::string& date);
    // The date moved on by a non-negative number of seconds, on the wall-clock fields alone (no time-zone
    // or daylight-saving adjustment). A negative interval is logged and gives the date back unchanged; a date
    // past the last one a text holds is logged and gives that last one.
    static std::string addIntervalToDate(const std::string& date, int seconds);
    // "YYYY-MM-DD hh:mm:ss" of now, calendar year and month from 01.
    static std::string getDateToReport();
    // The same text of a calendar record.
    static std::string reportDate(const std::tm& time);

private:
    bool _awardReady = false;
    float _rate = 0.01f;
};
