#pragma once
// The game's one source of random numbers: every odds draw of the game (reel symbols, one-in-N chances,
// positions, the mystery prize) goes through it, so that a test can replace it with a scripted sequence and
// play fixed grids.
//
// The live source is arc4random, read in blocks through arc4random_buf. On Linux it comes from libbsd (a
// user-space generator; glibc's makes a system call for every value), and even libbsd's arc4random makes
// one system call per call to notice a fork, so values are taken a few kilobytes at a time. A forked child
// would repeat the block's rest: the game never forks. The block is read inline: a reel fill draws
// hundreds of values a spin.
//
// Bounded draws are unbiased: a value that would favour the low remainders is drawn again, so every result
// below the bound is exactly equally likely. A scripted value is the draw itself (value mod bound, never
// drawn again), so a test decides each result with one value.
//
// Game-thread only, like everything that draws.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The constants of unbiased draws below one bound, worked out once for a bound drawn from many times.
struct RandomBound {
    RandomBound() = default;
    explicit RandomBound(uint32_t bound);

    uint32_t bound = 0;
    // 2^32 mod bound: the values that would make some results likelier than others and are drawn again.
    uint32_t rejected = 0;
    // A bound whose cube is at most 2^32 draws three results from one live value (a third of the source's
    // output per draw), by successive multiplication (Brackett-Rozinsky and Lemire's batched draw): the value
    // whose leftover falls below lowRejected, 2^32 mod bound^3, is drawn again.
    bool threeFromOne = false;
    uint32_t lowRejected = 0;

    // 2^bits mod bound and 2^bits mod bound^3, for words of `bits` bits (up to 32).
    static uint64_t rejectedFor(unsigned bits, uint64_t bound) { return (uint64_t{1} << bits) % bound; }
    static uint64_t lowRejectedFor(unsigned bits, uint64_t bound);
    // One result below the bound from one word of `Bits` bits, Lemire's multiply-and-reject: the high part
    // of word * bound, unless the low part is one of the `rejected` values that favour some results (false:
    // the word must be drawn again).
    template <unsigned Bits>
    static bool oneFrom(uint64_t word, uint64_t bound, uint64_t rejected, uint32_t& result) {
        constexpr uint64_t kMask = (uint64_t{1} << Bits) - 1;
        const uint64_t product = word * bound;
        result = static_cast<uint32_t>(product >> Bits);
        return (product & kMask) >= rejected;
    }
    // Three results below the bound from one word of `Bits` bits; false when the word must be drawn again.
    // Over all words that are kept, every triple of results comes equally often.
    template <unsigned Bits>
    static bool threeFrom(uint64_t word, uint64_t bound, uint64_t lowRejected, uint32_t* results) {
        constexpr uint64_t kMask = (uint64_t{1} << Bits) - 1;
        uint64_t x = word * bound;
        results[0] = static_cast<uint32_t>(x >> Bits);
        x = (x & kMask) * bound;
        results[1] = static_cast<uint32_t>(x >> Bits);
        x = (x & kMask) * bound;
        results[2] = static_cast<uint32_t>(x >> Bits);
        return (x & kMask) >= lowRejected;
    }
};

class RandomSource {
public:
    RandomSource() = delete;

    // The next 32-bit value: the scripted sequence while one is set, else the next value of the block.
    static uint32_t next() {
        if (s_position <= kBlockBytes - 4) {
            uint32_t value;
            std::memcpy(&value, s_block + s_position, sizeof value);
            s_position += 4;
            return value;
        }
        return nextOutOfBlock();
    }
    // A value below the bound, each equally likely (a scripted value: its remainder). A bound of 0 answers
    // 0 without drawing.
    static uint32_t nextModulo(uint32_t bound) { return nextBelow(RandomBound(bound)); }
    // A weighted draw: one value below the total weight, the weights walked in order until the remainder
    // turns negative (a weight below 0 counts as none). -1, drawing nothing, when the weights total 0 or
    // less, or more than one draw reaches.
    static int weightedIndex(const int* weights, size_t count);
    static int weightedIndex(const std::vector<int>& weights) { return weightedIndex(weights.data(), weights.size()); }
    static uint32_t nextBelow(const RandomBound& bound) {
        if (bound.bound != 0 && s_position <= kBlockBytes - 4) {
            uint32_t word;
            std::memcpy(&word, s_block + s_position, sizeof word);
            s_position += 4;
            uint32_t result;
            if (RandomBound::oneFrom<32>(word, bound.bound, bound.rejected, result)) return result;
        }
        return nextBelowOutOfBlock(bound);
    }
    // Three draws below the bound at once, from one live value when the bound allows: false, drawing
    // nothing, while a scripted sequence or a seed decides the draws (which then come one by one, in order)
    // or for a bound without threeFromOne.
    static bool nextThreeBelow(const RandomBound& bound, uint32_t* results) {
        if (!bound.threeFromOne) return false;
        if (s_position <= kBlockBytes - 4) {
            uint32_t word;
            std::memcpy(&word, s_block + s_position, sizeof word);
            s_position += 4;
            if (RandomBound::threeFrom<32>(word, bound.bound, bound.lowRejected, results)) return true;
        }
        return nextThreeOutOfBlock(bound, results);
    }
    // One chance in n: a draw that is 0 below n; never when n is 0 or negative (no draw then).
    static bool oneChanceIn(int n);

    // Replaces the live source by this sequence, which repeats from its start when used up, so a test
    // decides every draw. An empty sequence goes back to the live source.
    static void setScriptedSequence(const std::vector<uint32_t>& values);
    // Replaces arc4random by a generator started from the seed, so a run of unscripted draws repeats exactly
    // (the test fixture seeds every test): MT19937, the values std::mt19937 gives from that seed.
    // useSystemSource() goes back to arc4random.
    static void seed(uint32_t seed);
    static void useSystemSource();
    static void clearScriptedSequence();
    static bool isScripted();
    // Values drawn from the scripted sequence since it was set.
    static size_t scriptedDrawCount();

private:
    // libbsd makes its values at about 2.3 ns a byte in calls of 4 KB and 1.9 ns in calls of 16 KB (its
    // fork check and new key each call); a spin draws about 20 bytes.
    static constexpr size_t kBlockBytes = 16384;
    // A scripted or seeded source, an exhausted block.
    static uint32_t nextOutOfBlock();
    static uint32_t nextBelowOutOfBlock(const RandomBound& bound);
    static void refillBlock();
    static bool nextThreeOutOfBlock(const RandomBound& bound, uint32_t* results);

    // While a scripted sequence or a seed decides the draws the block counts as used up, so that the inline
    // reads fall through to them.
    alignas(64) static inline uint8_t s_block[kBlockBytes] = {};
    // Not an int: a store through an int pointer (a grid cell) could otherwise be this, and the inline reads
    // would load it again after every such store.
    static inline size_t s_position = kBlockBytes;
};
