#include "data/EventReports.h"

#include <utility>

#include "data/SmartLogger.h"

namespace {

EventReports::Senders& senders() {
    static EventReports::Senders installed;
    return installed;
}

void dropped(const std::string& eventTag) {
    SmartLogger::log("EventReports - no analytics installed, %s not sent", eventTag.c_str());
}

}  // namespace

void EventReports::install(Senders given) {
    senders() = std::move(given);
}

void EventReports::reportQXEvent(const std::string& eventTag) {
    reportQXEvent(eventTag, std::string("parameters={}"));
}

void EventReports::reportQXEvent(const std::string& eventTag, const std::string& parametersText) {
    if (!senders().text) return dropped(eventTag);
    senders().text(eventTag, parametersText);
}

void EventReports::reportQXEvent(const std::string& eventTag, qx::Dictionary* parameters) {
    reportQXEvent(eventTag, std::string("parameters"), parameters);
}

void EventReports::reportQXEvent(const std::string& eventTag, const std::string& name, qx::Dictionary* parameters) {
    if (!senders().dictionary) return dropped(eventTag);
    senders().dictionary(eventTag, name, parameters);
}

void EventReports::reportError(const std::string& message) {
    if (!senders().error) return dropped("ERROR");
    senders().error(message);
}
