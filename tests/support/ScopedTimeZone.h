#pragma once
// Runs the C library's local time in one zone while it lives, whatever the machine's zone; the previous zone
// comes back afterwards so later tests see what they expect.

#include <cstdlib>
#include <ctime>
#include <string>

namespace qxtest {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        const char* previous = std::getenv("TZ");
        _hadZone = previous != nullptr;
        if (previous) _previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (_hadZone) {
            setenv("TZ", _previous.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool _hadZone = false;
    std::string _previous;
};

}  // namespace qxtest
