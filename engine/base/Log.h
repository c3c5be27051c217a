#pragma once
// The engine's log. It shares one sink with the game's logger: standard error by default, and a
// test or the host can capture it. Thread-safe.

#include <cstdarg>
#include <functional>
#include <string>

namespace qx {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf formatting into a string (the log and the engine's text objects share it).
std::string formatString(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);
// Replaces the sink; an empty function restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);
// Headless stand-in of the platform message box: goes to the log.
void messageBox(const char* message, const char* title);

}  // namespace qx
