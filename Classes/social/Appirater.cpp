#include "social/Appirater.h"

#include "net/SmartLogger.h"

namespace {
int s_significantEvents = 0;
}  // namespace

void Appirater::userDidSignificantEvent(bool canPromptForRating) {
    ++s_significantEvents;
    SmartLogger::log("Appirater::userDidSignificantEvent - %d significant events%s", s_significantEvents,
                     canPromptForRating ? " (prompt allowed)" : "");
}

int Appirater::getSignificantEventCount() {
    return s_significantEvents;
}

void Appirater::resetSignificantEventCount() {
    s_significantEvents = 0;
}
