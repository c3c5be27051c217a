#include "data/EventReports.h"

#include "data/SmartLogger.h"

namespace {

EventReports* s_installed = nullptr;

void dropped(const std::string& eventTag) {
    SmartLogger::log("EventReports - no analytics installed, %s not sent", eventTag.c_str());
}

}  // namespace

EventReports& EventReports::get() {
    static NullEventReports none;
    return s_installed ? *s_installed : none;
}

void EventReports::install(EventReports* reports) {
    s_installed = reports;
}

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
