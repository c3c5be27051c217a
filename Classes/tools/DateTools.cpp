#include "tools/DateTools.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

boost::gregorian::date today() {
    return boost::gregorian::day_clock::local_day();
}

}  // namespace

std::string DateTools::getDateWithTime() {
    const boost::posix_time::ptime now = boost::posix_time::second_clock::local_time();
    return boost::gregorian::to_iso_extended_string(now.date()) + " " +
           boost::posix_time::to_simple_string(now.time_of_day());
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
