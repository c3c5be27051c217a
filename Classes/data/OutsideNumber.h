#pragma once
// Amounts and counts that come from outside the game (the server, the Java half, a stored file) on their way
// into what the game keeps: an amount credited from outside never takes anything away, and a count the game
// keeps stays within [0, kMaxCount] however much is added to it. A value that is cut is logged with its
// source.

#include <cstdint>
#include <limits>

class OutsideNumber {
public:
    OutsideNumber() = delete;

    static constexpr int kMaxCount = std::numeric_limits<int>::max();

    // The amount, or 0 for an amount below 0.
    static int64_t creditAmount(int64_t amount, const char* source);
    // count + amount, held within [0, kMaxCount]: a sum past either end stays at that end.
    static int boundedCount(int64_t count, int64_t amount, const char* source);
    // a + b, or the int64 end it passes.
    static int64_t saturatingSum(int64_t a, int64_t b);
};
