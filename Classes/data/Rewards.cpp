#include "data/Rewards.h"

#include <cstdio>

#include "base/Log.h"
#include "base/WallClock.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

namespace {

// The date texts hold the year minus 1900 in four digits.
constexpr int kLastTextYear = 9999;

// The first or the last moment a date text can hold.
std::tm textEnd(bool late) {
    std::tm end{};
    end.tm_year = late ? kLastTextYear : 0;
    end.tm_mon = late ? 11 : 0;
    end.tm_mday = late ? 31 : 1;
    end.tm_hour = late ? 23 : 0;
    end.tm_min = late ? 59 : 0;
    end.tm_sec = late ? 59 : 0;
    end.tm_isdst = -1;
    return end;
}

// A moment the C library cannot convert, or one outside the years a date text holds (it would be written
// with more digits than the text has and read back as other fields), is logged and held at the nearer end.
std::tm localNow() {
    const std::time_t now = qx::WallClock::now();
    std::tm result{};
    if (!localtime_r(&now, &result)) {
        SmartLogger::log("Rewards::localNow - no local date for %lld s; using the %s date a text holds",
                         static_cast<long long>(now), now < 0 ? "first" : "last");
        return textEnd(now >= 0);
    }
    if (result.tm_year < 0 || result.tm_year > kLastTextYear) {
        SmartLogger::log("Rewards::localNow - year %lld is outside the date texts' 1900-%d; using their %s",
                         1900LL + result.tm_year, 1900 + kLastTextYear, result.tm_year < 0 ? "first" : "last");
        return textEnd(result.tm_year > kLastTextYear);
    }
    return result;
}

// Normalises out-of-range fields the way the C library does (hour 24 is the next day); false when the C
// library cannot convert the record.
bool localToTime(std::tm time, std::time_t& out) {
    // mktime's -1 is also a real moment; an untouched weekday tells its failure apart.
    time.tm_wday = -1;
    const std::time_t converted = std::mktime(&time);
    if (converted == static_cast<std::time_t>(-1) && time.tm_wday == -1) return false;
    out = converted;
    return true;
}

// Now as the date texts hold it, so that seconds to now agree with the text of now (which always converts).
std::time_t textNow() {
    std::time_t now = 0;
    localToTime(localNow(), now);
    return now;
}

// A date the C library cannot convert is logged and counts as now, so no time seems to have passed since it.
std::time_t toTime(const std::string& date) {
    std::time_t converted = 0;
    if (localToTime(Rewards::stringToTm(date), converted)) return converted;
    SmartLogger::log("Rewards::toTime - the date %s has no local time; counted as now", date.c_str());
    return textNow();
}

// Moments as time_t are whole seconds: their difference is exact in 64 bits, where a double through int
// would overflow past 68 years.
int64_t secondsBetween(std::time_t from, std::time_t to) {
    return static_cast<int64_t>(to) - static_cast<int64_t>(from);
}

std::string format(int day, int month, int year, int hour, int minute, int second) {
    char text[64];
    std::snprintf(text, sizeof(text), "00%02d%02d%04d%02d%02d%02d", day, month, year, hour, minute, second);
    return text;
}

}  // namespace

Rewards::Rewards() : _awardReady(qx::KeyValueStore::getInstance()->getBoolForKey("AWARD_READY", false)) {}

std::string Rewards::tmToString(const std::tm& time) {
    return format(time.tm_mday, time.tm_mon, time.tm_year, time.tm_hour, time.tm_min, time.tm_sec);
}

std::string Rewards::dateToString(const std::tm& time) {
    return format(time.tm_mday, time.tm_mon, time.tm_year, 0, 0, 0);
}

std::tm Rewards::stringToTm(const std::string& date) {
    std::tm time = localNow();
    int fields[6] = {time.tm_mday, time.tm_mon, time.tm_year, time.tm_hour, time.tm_min, time.tm_sec};
    // sscanf stops at the first field that does not parse; the fields after it keep the current time.
    std::sscanf(date.c_str(), "00%02d%02d%04d%02d%02d%02d", &fields[0], &fields[1], &fields[2], &fields[3], &fields[4],
                &fields[5]);
    time.tm_mday = fields[0];
    time.tm_mon = fields[1];
    time.tm_year = fields[2];
    time.tm_hour = fields[3];
    time.tm_min = fields[4];
    time.tm_sec = fields[5];
    return time;
}

std::string Rewards::currentDateStr() {
    return tmToString(localNow());
}

std::string Rewards::currentDateWithoutTime() {
    return dateToString(localNow());
}

std::string Rewards::makeStringDateWith(int year, int month, int day) {
    return format(day, month, year, 0, 0, 0);
}

int Rewards::getCurrentYear() {
    return localNow().tm_year;
}

int Rewards::getCurrentMonth() {
    return localNow().tm_mon;
}

int Rewards::getCurrentDay() {
    return localNow().tm_mday;
}

int Rewards::getDateSeconds(const std::string& date) {
    return stringToTm(date).tm_sec;
}

int Rewards::getDateMinutes(const std::string& date) {
    return stringToTm(date).tm_min;
}

int Rewards::getDateHour(const std::string& date) {
    return stringToTm(date).tm_hour;
}

int Rewards::getDateYear(const std::string& date) {
    return stringToTm(date).tm_year;
}

int Rewards::getDateMonth(const std::string& date) {
    return stringToTm(date).tm_mon;
}

int Rewards::getDateDay(const std::string& date) {
    return stringToTm(date).tm_mday;
}

int Rewards::daysInMonth(int month, int year) {
    switch (month) {
        case 1:
            return isLeapYear(year) ? 29 : 28;
        case 3:
        case 5:
        case 8:
        case 10:
            return 30;
        case 0:
        case 2:
        case 4:
        case 6:
        case 7:
        case 9:
        case 11:
            return 31;
        default:
            qx::log("Error in month value Rewards::daysInMonth %i", month);
            return 0;
    }
}

bool Rewards::isLeapYear(int year) {
    // The year field is year minus 1900, so divisibility by 4 matches the calendar year's up to 2099.
    return year % 4 == 0;
}

int64_t Rewards::differenceBetweenDates(const std::string& a, const std::string& b) {
    return secondsBetween(toTime(a), toTime(b));
}

int64_t Rewards::differenceWithCurrentDate(const std::string& a) {
    return secondsBetween(toTime(a), textNow());
}

int Rewards::daysBetween(const std::string& a, const std::string& b) {
    // Within the years a date text holds the days fit an int.
    return static_cast<int>(secondsBetween(toTime(b), toTime(a)) / 86400);
}

int Rewards::timeIntervalSince1970(const std::string& date) {
    std::tm epoch = localNow();
    epoch.tm_year = 70;
    epoch.tm_mon = 0;
    epoch.tm_mday = 1;
    epoch.tm_hour = 0;
    epoch.tm_min = 0;
    epoch.tm_sec = 0;
    // Local midnight of the first of January 1970 always converts; the UTC epoch would be the next best.
    std::time_t start = 0;
    localToTime(epoch, start);
    return static_cast<int>(secondsBetween(start, toTime(date)) / 86400);
}

std::string Rewards::addIntervalToDate(const std::string& date, int seconds) {
    const int addHours = seconds / 3600;
    const int addMinutes = (seconds / 60) % 60;
    const int addSeconds = seconds % 60;
    qx::log("%i:%i:%i", addHours, addMinutes, addSeconds);
    // The carry below only moves forward; nothing in the game goes back in time this way.
    if (seconds < 0) {
        qx::log("Rewards::addIntervalToDate - negative interval %i ignored", seconds);
        return date;
    }

    const std::tm start = stringToTm(date);
    int second = start.tm_sec + addSeconds;
    int minute = start.tm_min + addMinutes + second / 60;
    second %= 60;
    int hour = start.tm_hour + addHours + minute / 60;
    minute %= 60;
    int day = start.tm_mday + hour / 24;
    hour %= 24;
    int month = start.tm_mon;
    int year = start.tm_year;
    for (int length = daysInMonth(month, year); length > 0 && day > length; length = daysInMonth(month, year)) {
        day -= length;
        if (++month > 11) {
            month = 0;
            ++year;
        }
    }
    if (year > kLastTextYear) {
        SmartLogger::log("Rewards::addIntervalToDate - %s and %i s is past the last date a text holds; using it",
                         date.c_str(), seconds);
        return tmToString(textEnd(true));
    }
    return format(day, month, year, hour, minute, second);
}

std::string Rewards::getDateToReport() {
    return reportDate(localNow());
}

std::string Rewards::reportDate(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}
