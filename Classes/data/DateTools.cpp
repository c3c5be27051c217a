#include "data/DateTools.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdio>
#include <ctime>

#include "base/WallClock.h"
#include "data/SmartLogger.h"

namespace {

const char* const kChristmas2014 = "2014-12-25 00:00:00.000";
const char* const kChristmas2014End = "2014-12-30 00:00:00.000";

// The date library's calendar runs from 1400 to 9999; ptime_from_tm throws outside it, and a time the C
// library cannot convert leaves the record unset (day 0, which it also throws on). Such a moment is logged
// and held at that calendar's nearer end, so the frame loop never meets the exception.
const int kFirstYear = 1400;
const int kLastYear = 9999;

boost::posix_time::ptime calendarEnd(bool late) {
    using namespace boost::posix_time;
    return late ? ptime(boost::gregorian::date(kLastYear, 12, 31), hours(23) + minutes(59) + seconds(59))
                : ptime(boost::gregorian::date(kFirstYear, 1, 1));
}

boost::posix_time::ptime localNow() {
    const std::time_t now = qx::WallClock::now();
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        SmartLogger::log("DateTools::localNow - no local date for %lld s; using the calendar's %s",
                         static_cast<long long>(now), now < 0 ? "start" : "end");
        return calendarEnd(now >= 0);
    }
    const long long year = 1900LL + local.tm_year;
    if (year < kFirstYear || year > kLastYear) {
        SmartLogger::log("DateTools::localNow - year %lld is outside %d-%d; using the calendar's %s", year, kFirstYear,
                         kLastYear, year < kFirstYear ? "start" : "end");
        return calendarEnd(year > kLastYear);
    }
    return boost::posix_time::ptime_from_tm(local);
}

boost::gregorian::date today() {
    return localNow().date();
}

}  // namespace

std::string DateTools::getDateWithTime() {
    return getDateWithTime(localNow());
}

std::string DateTools::getDateWithTime(const boost::posix_time::ptime& moment) {
    // Every request carries it: written with one format call, not through the date library's streams.
    if (moment.is_special()) return boost::posix_time::to_simple_string(moment);
    const boost::gregorian::date::ymd_type day = moment.date().year_month_day();
    const boost::posix_time::time_duration time = moment.time_of_day();
    char text[48];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(day.year),
                  static_cast<int>(day.month), static_cast<int>(day.day), static_cast<int>(time.hours()),
                  static_cast<int>(time.minutes()), static_cast<int>(time.seconds()));
    return text;
}

bool DateTools::isNowBeforeDate(const boost::gregorian::date& date) {
    return today() < date;
}

bool DateTools::isNowAfterDate(const boost::gregorian::date& date) {
    return today() >= date;
}

bool DateTools::isNowBetweenDates(const boost::gregorian::date& start, const boost::gregorian::date& end) {
    const boost::gregorian::date now = today();
    return start <= now && now < end;
}

boost::gregorian::date DateTools::getChristmas2014Day() {
    return boost::posix_time::time_from_string(kChristmas2014).date();
}

boost::gregorian::date DateTools::getChristmas2014EndDay() {
    return boost::posix_time::time_from_string(kChristmas2014End).date();
}

std::string DateTools::getTimeUntilChristmasString() {
    return getTimeUntilChristmasString(localNow());
}

std::string DateTools::getTimeUntilChristmasString(const boost::posix_time::ptime& now) {
    const long long seconds = (boost::posix_time::time_from_string(kChristmas2014) - now).total_seconds();
    // Integer division cuts toward zero, so after the moment every part comes out negative.
    const long long days = seconds / 86400;
    const long long hours = seconds % 86400 / 3600;
    const long long minutes = seconds % 3600 / 60;
    const long long rest = seconds % 60;
    char text[64];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d:%02d", static_cast<int>(days), static_cast<int>(hours),
                  static_cast<int>(minutes), static_cast<int>(rest));
    return text;
}
