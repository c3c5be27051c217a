/*
 * Compares calendar days and formats times, with the local clock read in one place, localNow. The
 * day checks go through today and so ignore the time of day. The text functions come in pairs: one
 * uses the current moment, the other takes the moment as an argument, which gives repeatable
 * results.
 */
#include "tools/DateTools.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <cstdio>
#include <ctime>

#include "base/WallClock.h"

namespace {

const char* const kChristmas2014 = "2014-12-25 00:00:00.000";
const char* const kChristmas2014End = "2014-12-30 00:00:00.000";

boost::posix_time::ptime localNow() {
    const std::time_t now = qx::WallClock::now();
    // The result is a plain local time without a zone, so it can be compared directly with the
    // constants above.
    std::tm local{};
    localtime_r(&now, &local);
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
    const boost::posix_time::time_duration time = moment.time_of_day();
    char clock[32];
    std::snprintf(clock, sizeof(clock), " %02d:%02d:%02d", static_cast<int>(time.hours()),
                  static_cast<int>(time.minutes()), static_cast<int>(time.seconds()));
    return boost::gregorian::to_iso_extended_string(moment.date()) + clock;
}

bool DateTools::isNowBeforeDate(const boost::gregorian::date& date) {
    return today() < date;
}

bool DateTools::isNowAfterDate(const boost::gregorian::date& date) {
    // The given day itself counts as after, so for an ordinary date exactly one of isNowBeforeDate
    // and isNowAfterDate is true.
    return today() >= date;
}

bool DateTools::isNowBetweenDates(const boost::gregorian::date& start, const boost::gregorian::date& end) {
    const boost::gregorian::date now = today();
    // From 25 to 30 December, the 25th to the 29th are inside and the 30th is outside.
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
    // Each part is what the larger units leave over. At 2014-12-23 22:58:57 there are 90063
    // seconds left: 1 day, 1 hour, 1 minute and 3 seconds, written "01:01:01:03".
    const long long hours = seconds % 86400 / 3600;
    const long long minutes = seconds % 3600 / 60;
    const long long rest = seconds % 60;
    char text[64];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d:%02d", static_cast<int>(days), static_cast<int>(hours),
                  static_cast<int>(minutes), static_cast<int>(rest));
    return text;
}
