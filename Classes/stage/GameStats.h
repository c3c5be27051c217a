#pragma once
// Counters that live as long as the installation, one 64-bit integer per key in the engine's key-value store
// (an absent key counts as 0). The named one is the number of spins ever started, "totalSpinsEver": the
// machines add one at every spin they start, and the features that fire after a number of spins read it.
// Game thread only: an increment is a read followed by a write.

#include <cstdint>
#include <string>

class GameStats {
public:
    GameStats() = delete;

    static int64_t getTotalSpinsEver();
    // Adds one spin, stores it and flushes the store.
    static void incrementTotalSpinsEver();

    static int64_t getLongFromDefaults(const std::string& key);
    // Adds delta to the counter under key, stores it and flushes the store.
    static void incrementLongValueInDefaults(const std::string& key, int64_t delta);
};
