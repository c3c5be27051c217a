#include "social/Appirater.h"

#include "data/SmartLogger.h"
#include "platform/jni/JniHelper.h"

namespace {
int s_significantEvents = 0;
}  // namespace

void Appirater::userDidSignificantEvent(bool canPromptForRating) {
    ++s_significantEvents;
    // Looked up at every call: a build without the library finds nothing and does nothing.
    qx::JniHelper::callStaticVoidMethod(kJavaClass, kJavaMethod, kJavaSignature);
    SmartLogger::log("Appirater::userDidSignificantEvent - %d significant events%s%s", s_significantEvents,
                     canPromptForRating ? " (prompt allowed)" : "",
                     qx::JniHelper::lastCallFailed() ? ", no rating library" : "");
}

int Appirater::getSignificantEventCount() {
    return s_significantEvents;
}

void Appirater::resetSignificantEventCount() {
    s_significantEvents = 0;
}
