#pragma once
// The store platform the Java half runs on ("GOOGLE", "AMAZON", ...). A device's answer never changes
// while the process lives, and every request's common fields carry it, so the first answer
// that is not empty is kept.

#include <string>

class PlatformTools {
public:
    PlatformTools() = delete;

    // "" when the Java half answers none or has no such method (logged by the bridge).
    static std::string getPlatform();
    // The next getPlatform asks the Java half again: for tests that stand in another platform.
    static void forgetPlatform();
};
