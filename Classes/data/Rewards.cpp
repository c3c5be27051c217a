#include "data/Rewards.h"

#include <cstdio>

#include "base/Log.h"
#include "base/WallClock.h"
#include "platform/KeyValueStore.h"

namespace {

std::tm localNow() {
    std::time_t now = qx::WallClock::now();
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

// Normalises out-of-range fields the way the C library does (hour 24 is the next day).
std::time_t toTime(const std::string& date) {
    std::tm time = Rewards::stringToTm(date);
    return std::mktime(&time);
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

int Rewards::differenceBetweenDates(const std::string& a, const std::string& b) {
    return static_cast<int>(std::difftime(toTime(b), toTime(a)));
}

int Rewards::differenceWithCurrentDate(const std::string& a) {
    return static_cast<int>(std::difftime(qx::WallClock::now(), toTime(a)));
}

int Rewards::daysBetween(const std::string& a, const std::string& b) {
    return static_cast<int>(std::difftime(toTime(a), toTime(b))) / 86400;
}

int Rewards::timeIntervalSince1970(const std::string& date) {
    std::tm epoch = localNow();
    epoch.tm_year = 70;
    epoch.tm_mon = 0;
    epoch.tm_mday = 1;
    epoch.tm_hour = 0;
    epoch.tm_min = 0;
    epoch.tm_sec = 0;
    return static_cast<int>(std::difftime(toTime(date), std::mktime(&epoch))) / 86400;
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
