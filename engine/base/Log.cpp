#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace qx {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string formatString(const char* format, va_list args) {
    // One pass into the stack for the usual short text (a number, a log line); a second pass only for a
    // longer one. The value formats of a spin's end and its report run through here many times a frame.
    char shortText[256];
    va_list first;
    va_copy(first, args);
    const int n = std::vsnprintf(shortText, sizeof shortText, format, first);
    va_end(first);
    if (n <= 0) return std::string();
    if (static_cast<size_t>(n) < sizeof shortText) return std::string(shortText, static_cast<size_t>(n));
    std::string text(static_cast<size_t>(n), '\0');
    // Writes the terminator over the string's own, which is already '\0'.
    std::vsnprintf(&text[0], text.size() + 1, format, args);
    return text;
}

std::string stringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatString(format, args);
    va_end(args);
    return text;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatString(format, args);
    va_end(args);
    logLine(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void messageBox(const char* message, const char* title) {
    log("MessageBox: %s - %s", title ? title : "", message ? message : "");
}

}  // namespace qx
