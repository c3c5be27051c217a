/*
 * Formats the message once, up front, so that both platforms print the same text; a null tag is
 * shown as an empty one.
 */
#include "platform/jni/AndroidLog.h"

#include <cstdarg>
#include <string>

#include "base/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace qx {

void androidLogInfo(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = formatString(format, args);
    va_end(args);
    const char* shownTag = tag ? tag : "";
#ifdef __ANDROID__
    // Passed through "%s" so that a percent sign in the finished message is not read as a format.
    __android_log_print(ANDROID_LOG_INFO, shownTag, "%s", message.c_str());
#else
    logLine(std::string(shownTag) + " " + message);
#endif
}

}  // namespace qx
