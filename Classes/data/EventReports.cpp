/*
 * Forwards the short report forms to the full virtual ones and supplies the fallback
 * implementation, whose reports all end in a single log line.
 */
#include "data/EventReports.h"

#include "data/SmartLogger.h"

namespace {

void dropped(const std::string& eventTag) {
    SmartLogger::log("EventReports - no analytics installed, %s not sent", eventTag.c_str());
}

}  // namespace

// An event without parameters still carries the field, as an empty object.
void EventReports::reportQXEvent(const std::string& eventTag) {
    reportQXEvent(eventTag, std::string("parameters={}"));
}

void EventReports::reportQXEvent(const std::string& eventTag, qx::Dictionary* parameters) {
    reportQXEvent(eventTag, std::string("parameters"), parameters);
}

void NullEventReports::reportQXEvent(const std::string& eventTag, const std::string&) {
    dropped(eventTag);
}

void NullEventReports::reportQXEvent(const std::string& eventTag, const std::string&, qx::Dictionary*) {
    dropped(eventTag);
}

void NullEventReports::reportError(const std::string&) {
    dropped("ERROR");
}
