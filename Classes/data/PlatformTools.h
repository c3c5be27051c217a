#pragma once
// The store platform the Java half runs on ("GOOGLE", "AMAZON", ...), asked at every call.

#include <string>

class PlatformTools {
public:
    PlatformTools() = delete;

    // "" when the Java half answers none or has no such method (logged by the bridge).
    static std::string getPlatform();
};
