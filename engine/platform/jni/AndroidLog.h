#pragma once
// The Android log (logcat), at priority INFO with a tag: liblog's __android_log_print on the device; on the
// desktop the engine's log, as the line "<tag> <message>". Thread-safe.

namespace qx {

void androidLogInfo(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace qx
