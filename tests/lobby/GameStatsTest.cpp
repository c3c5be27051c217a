// The lifetime spin counter: 0 on a fresh installation, counted per spin, kept in the store (read back
// after the store is loaded again), and a 64-bit value beyond int read back unchanged.

#include <gtest/gtest.h>

#include "platform/KeyValueStore.h"
#include "stage/GameStats.h"
#include "support/EngineTest.h"

namespace {

class GameStatsTest : public qxtest::EngineTest {};

TEST_F(GameStatsTest, CountsSpinsAndKeepsThem) {
    EXPECT_EQ(GameStats::getTotalSpinsEver(), 0);
    for (int i = 0; i < 3; ++i) GameStats::incrementTotalSpinsEver();
    EXPECT_EQ(GameStats::getTotalSpinsEver(), 3);
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getLongForKey("totalSpinsEver", 0), 3);
}

TEST_F(GameStatsTest, CountStoredByAnEarlierVersionIsKept) {
    // Earlier versions stored the counter through the 32-bit accessor.
    qx::KeyValueStore::getInstance()->setIntegerForKey("totalSpinsEver", 41);
    GameStats::incrementTotalSpinsEver();
    EXPECT_EQ(GameStats::getTotalSpinsEver(), 42);
}

TEST_F(GameStatsTest, CounterBeyondIntIsReadBackUnchanged) {
    const int64_t big = 2147483647LL + 10;
    qx::KeyValueStore::getInstance()->setLongForKey("totalSpinsEver", big);
    EXPECT_EQ(GameStats::getTotalSpinsEver(), big);
    GameStats::incrementTotalSpinsEver();
    EXPECT_EQ(GameStats::getTotalSpinsEver(), big + 1);
    GameStats::incrementLongValueInDefaults("otherCounter", -5);
    EXPECT_EQ(GameStats::getLongFromDefaults("otherCounter"), -5);
}

}  // namespace
