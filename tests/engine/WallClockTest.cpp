// The calendar the game reads: pinned by the fixture, moved by the frames (also while the director is
// paused), jumped by moveCalendar, and the system's time once unpinned.

#include <ctime>

#include "base/Director.h"
#include "base/WallClock.h"
#include "support/EngineTest.h"

namespace {

class WallClockTest : public qxtest::EngineTest {};

TEST_F(WallClockTest, MovesWithTheFramesAndJumpsOnRequest) {
    const double start = qx::WallClock::nowPrecise();
    EXPECT_EQ(static_cast<std::time_t>(start), qx::WallClock::now());
    EXPECT_DOUBLE_EQ(start, 1781517600.0) << "every test starts on the same moment";

    advanceSeconds(2.5);
    EXPECT_NEAR(qx::WallClock::nowPrecise() - start, 2.5, 1e-3);

    qx::Director::getInstance()->pause();
    advanceSeconds(1.0);
    EXPECT_NEAR(qx::WallClock::nowPrecise() - start, 3.5, 1e-3) << "a paused game still lives in time";
    qx::Director::getInstance()->resume();

    moveCalendar(86400.0);
    EXPECT_NEAR(qx::WallClock::nowPrecise() - start, 86403.5, 1e-3);
    moveCalendar(-50.0);
    EXPECT_NEAR(qx::WallClock::nowPrecise() - start, 86403.5, 1e-3) << "the calendar never goes back";
}

TEST_F(WallClockTest, UnpinnedItIsTheSystemsTime) {
    qx::WallClock::unpin();
    EXPECT_FALSE(qx::WallClock::isPinned());
    const std::time_t before = std::time(nullptr);
    const std::time_t now = qx::WallClock::now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));
    qx::WallClock::advance(1000.0);
    EXPECT_LE(qx::WallClock::now(), std::time(nullptr)) << "only a pinned clock moves on request";
}

}  // namespace
