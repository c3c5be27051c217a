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

    // A pinned time stays within kPinnedLimit seconds either side of 1970 (a pin or a step beyond it stops
    // there, logged; a NaN pin is logged and ignored): every whole second there is exact in the double and
    // the C library still has a calendar date for it.
    static constexpr double kPinnedLimit = 9007199254740992.0;  // 2^53 s, some 285 million years
    static void pin(double secondsSince1970);
    static void unpin();
    static bool isPinned();
    // Moves a pinned clock on (a negative or NaN step is ignored); nothing when not pinned.
    static void advance(double seconds);
};

}  // namespace qx
