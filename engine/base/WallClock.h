#pragma once
// The calendar time the game reads (dates, countdowns, collect times). It is the system's time, unless a
// driver pins it: the test fixture and the desktop host pin it at start, and the director then moves it on
// by each frame's time, so a day of play can pass in a test without a second of waiting and every run sees
// the same moments. On a device nothing pins it.
//
// Any thread may read it.

#include <ctime>

namespace qx {

class WallClock {
public:
    WallClock() = delete;

    // Whole seconds since 1970 (time(nullptr) unless pinned).
    static std::time_t now();
    // The same with the fraction of the second a pinned clock carries.
    static double nowPrecise();

    static void pin(double secondsSince1970);
    static void unpin();
    static bool isPinned();
    // Moves a pinned clock on (a negative step is ignored); nothing when not pinned.
    static void advance(double seconds);
};

}  // namespace qx
