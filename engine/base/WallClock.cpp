/*
 * Answers what time it is, either from the system clock or from a pinned value held in file-wide
 * state. pin() starts the pinned mode, advance() moves the held value on, and unpin() sends
 * readers back to system time. One mutex covers both the flag and the value, so a reader sees the
 * two in step.
 */
#include "base/WallClock.h"

#include <cmath>
#include <mutex>

#include "base/Log.h"

namespace qx {

namespace {

std::mutex g_mutex;
bool g_pinned = false;
double g_pinnedTime = 0.0;

}  // namespace

std::time_t WallClock::now() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pinned ? static_cast<std::time_t>(g_pinnedTime) : std::time(nullptr);
}

double WallClock::nowPrecise() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pinned ? g_pinnedTime : static_cast<double>(std::time(nullptr));
}

void WallClock::pin(double secondsSince1970) {
    if (std::isnan(secondsSince1970)) {
        log("WallClock::pin - not a time (NaN); the clock is unchanged");
        return;
    }
    // NaN has to be turned away before this line: fmin drops a NaN operand, so the result would be
    // kPinnedLimit. An infinity clamps to the limit of its sign.
    const double held = std::fmax(-kPinnedLimit, std::fmin(kPinnedLimit, secondsSince1970));
    if (held != secondsSince1970) {
        log("WallClock::pin - %g s is beyond the calendar; held at %.0f s", secondsSince1970, held);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pinned = true;
    g_pinnedTime = held;
}

void WallClock::unpin() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pinned = false;
}

bool WallClock::isPinned() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_pinned;
}

void WallClock::advance(double seconds) {
    // Written as a negation so that NaN, which fails the comparison, returns here too.
    if (!(seconds > 0.0)) return;
    bool reachedLimit = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_pinned) return;
        // Logged once, when the clock first reaches the end: every later frame would step into it again.
        reachedLimit = g_pinnedTime < kPinnedLimit && g_pinnedTime + seconds > kPinnedLimit;
        g_pinnedTime = std::fmin(kPinnedLimit, g_pinnedTime + seconds);
    }
    if (reachedLimit) log("WallClock::advance - the calendar ends at %.0f s; the clock stops there", kPinnedLimit);
}

}  // namespace qx
