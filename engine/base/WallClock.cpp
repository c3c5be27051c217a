#include "base/WallClock.h"

#include <mutex>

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
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pinned = true;
    g_pinnedTime = secondsSince1970;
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
    if (!(seconds > 0.0)) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_pinned) g_pinnedTime += seconds;
}

}  // namespace qx
