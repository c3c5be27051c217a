#pragma once
// Lifetime counters of the player, kept in the engine's key-value store.

class GameStats {
public:
    GameStats() = delete;

    // The integer "totalSpinsEver", 0 before the first spin.
    static int getTotalSpinsEver();
    // Adds one spin and flushes the store.
    static void incrementTotalSpinsEver();
};
