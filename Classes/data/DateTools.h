#pragma once
// Calendar dates and the device's local date and time, on the Boost date-time library, and the fixed
// dates of the 2014 Christmas event. Static only.

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <string>

class DateTools {
public:
    DateTools() = delete;

    // "YYYY-MM-DD hh:mm:ss", local time, no time zone; sent with every server request.
    static std::string getDateWithTime();
    // The same text of a given moment (whole seconds).
    static std::string getDateWithTime(const boost::posix_time::ptime& moment);
    // Against today's local date.
    static bool isNowBeforeDate(const boost::gregorian::date& date);
    static bool isNowAfterDate(const boost::gregorian::date& date);
    // start <= today < end.
    static bool isNowBetweenDates(const boost::gregorian::date& start, const boost::gregorian::date& end);

    // The 2014 Christmas event: from the 25th to (not including) the 30th of December 2014.
    static boost::gregorian::date getChristmas2014Day();
    static boost::gregorian::date getChristmas2014EndDay();
    // "dd:hh:mm:ss" from now (local, whole seconds) to the 25th of December 2014 at midnight: whole days,
    // then the hours, minutes and seconds left over, each cut toward zero, so every part is negative
    // once that moment has passed.
    static std::string getTimeUntilChristmasString();
    static std::string getTimeUntilChristmasString(const boost::posix_time::ptime& now);
};
