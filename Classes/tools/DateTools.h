#pragma once
// Calendar dates and the device's local date and time, on the Boost date-time library. Static only.

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <string>

class DateTools {
public:
    DateTools() = delete;

    // "YYYY-MM-DD hh:mm:ss", local time, no time zone; sent with every server request.
    static std::string getDateWithTime();
    // Against today's local date.
    static bool isNowBeforeDate(const boost::gregorian::date& date);
    static bool isNowAfterDate(const boost::gregorian::date& date);
    // start <= today < end.
    static bool isNowBetweenDates(const boost::gregorian::date& start, const boost::gregorian::date& end);
};
