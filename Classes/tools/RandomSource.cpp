#include "tools/RandomSource.h"

#include <stdlib.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <bsd/stdlib.h>
#endif

namespace {

// MT19937 exactly as the standard defines it (the values of std::mt19937 from the same seed), on 32-bit words,
// its state twisted and tempered 624 values at a time. libstdc++'s engine keeps the state in 64-bit words
// and tempers each value when it is asked for; the seeded runs (the host's sessions, the math report) draw
// hundreds of millions.
class SeededTwister {
public:
    explicit SeededTwister(uint32_t seed) { reseed(seed); }
    void reseed(uint32_t seed) {
        _state[0] = seed;
        for (uint32_t i = 1; i < kSize; ++i) _state[i] = 1812433253u * (_state[i - 1] ^ (_state[i - 1] >> 30)) + i;
        _next = kSize;
    }
    uint32_t operator()() {
        if (_next == kSize) twist();
        return _out[_next++];
    }

private:
    static constexpr uint32_t kSize = 624;
    static constexpr uint32_t kShift = 397;
    static uint32_t mixed(uint32_t word, uint32_t following, uint32_t far) {
        const uint32_t y = (word & 0x80000000u) | (following & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((0u - (y & 1u)) & 0x9908b0dfu);
    }
    void twist() {
        uint32_t i = 0;
        for (; i < kSize - kShift; ++i) _state[i] = mixed(_state[i], _state[i + 1], _state[i + kShift]);
        for (; i < kSize - 1; ++i) _state[i] = mixed(_state[i], _state[i + 1], _state[i + kShift - kSize]);
        _state[kSize - 1] = mixed(_state[kSize - 1], _state[0], _state[kShift - 1]);
        for (i = 0; i < kSize; ++i) {
            uint32_t y = _state[i];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9d2c5680u;
            y ^= (y << 15) & 0xefc60000u;
            y ^= y >> 18;
            _out[i] = y;
        }
        _next = 0;
    }

    uint32_t _state[kSize];
    uint32_t _out[kSize];
    uint32_t _next = kSize;
};

bool s_seeded = false;
// The standard's default seed until one is given.
SeededTwister s_seededGenerator(5489u);

std::vector<uint32_t> s_script;
size_t s_scriptPosition = 0;
size_t s_drawn = 0;

uint32_t nextScripted() {
    const uint32_t value = s_script[s_scriptPosition];
    s_scriptPosition = (s_scriptPosition + 1) % s_script.size();
    ++s_drawn;
    return value;
}

}  // namespace

RandomBound::RandomBound(uint32_t b) : bound(b) {
    if (b == 0) return;
    rejected = static_cast<uint32_t>(rejectedFor(32, b));
    // bound^3 is worked out only where it cannot wrap in 64 bits (a bound of 2^22 or more would wrap, and a
    // wrapped cube could pass the test and divide by nothing).
    const uint64_t wide = b;
    threeFromOne = wide < (uint64_t{1} << 11) && wide * wide * wide <= (uint64_t{1} << 32);
    if (threeFromOne) lowRejected = static_cast<uint32_t>(lowRejectedFor(32, b));
}

uint64_t RandomBound::lowRejectedFor(unsigned bits, uint64_t b) {
    return (uint64_t{1} << bits) % (b * b * b);
}

void RandomSource::refillBlock() {
    arc4random_buf(s_block, sizeof(s_block));
    s_position = 0;
}

uint32_t RandomSource::nextOutOfBlock() {
    if (!s_script.empty()) return nextScripted();
    if (s_seeded) return s_seededGenerator();
    refillBlock();
    return next();
}

uint32_t RandomSource::nextBelowOutOfBlock(const RandomBound& bound) {
    if (bound.bound == 0) return 0;
    if (!s_script.empty()) return nextScripted() % bound.bound;
    if (s_seeded) {
        // The remainder, as the game's draws were before they were made unbiased: a seed's draws stay those
        // it always gave (but for the rare values drawn again).
        for (;;) {
            const uint32_t r = s_seededGenerator();
            if (r <= UINT32_MAX - bound.rejected) return r % bound.bound;
        }
    }
    for (;;) {
        if (s_position > kBlockBytes - 4) refillBlock();
        uint32_t word;
        std::memcpy(&word, s_block + s_position, sizeof word);
        s_position += 4;
        uint32_t result;
        if (RandomBound::oneFrom<32>(word, bound.bound, bound.rejected, result)) return result;
    }
}

bool RandomSource::nextThreeOutOfBlock(const RandomBound& bound, uint32_t* results) {
    if (!s_script.empty() || s_seeded) return false;
    for (;;) {
        if (s_position > kBlockBytes - 4) refillBlock();
        uint32_t word;
        std::memcpy(&word, s_block + s_position, sizeof word);
        s_position += 4;
        if (RandomBound::threeFrom<32>(word, bound.bound, bound.lowRejected, results)) return true;
    }
}

bool RandomSource::oneChanceIn(int n) {
    if (n <= 0) return false;
    return nextModulo(static_cast<uint32_t>(n)) == 0;
}

void RandomSource::setScriptedSequence(const std::vector<uint32_t>& values) {
    s_script = values;
    s_scriptPosition = 0;
    s_drawn = 0;
    s_position = kBlockBytes;
}

void RandomSource::clearScriptedSequence() {
    setScriptedSequence({});
}

bool RandomSource::isScripted() {
    return !s_script.empty();
}

size_t RandomSource::scriptedDrawCount() {
    return s_drawn;
}

void RandomSource::seed(uint32_t seed) {
    s_seededGenerator.reseed(seed);
    s_seeded = true;
    s_position = kBlockBytes;
}

void RandomSource::useSystemSource() {
    s_seeded = false;
    s_position = kBlockBytes;
}

int RandomSource::weightedIndex(const int* weights, size_t count) {
    int64_t total = 0;
    for (size_t i = 0; i < count; ++i) total += weights[i] > 0 ? weights[i] : 0;
    if (total <= 0 || total > static_cast<int64_t>(UINT32_MAX)) return -1;
    int64_t remainder = nextModulo(static_cast<uint32_t>(total));
    for (size_t i = 0; i < count; ++i) {
        remainder -= weights[i] > 0 ? weights[i] : 0;
        if (remainder < 0) return static_cast<int>(i);
    }
    return -1;
}
