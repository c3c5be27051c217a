#include "tools/RandomSource.h"

#include <stdlib.h>

#include <random>

#if defined(__linux__) && !defined(__ANDROID__)
#include <bsd/stdlib.h>
#endif

namespace {

bool s_seeded = false;
std::mt19937 s_seededGenerator;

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
    if (s_seeded) return static_cast<uint32_t>(s_seededGenerator());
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
            const uint32_t r = static_cast<uint32_t>(s_seededGenerator());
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
    s_seededGenerator.seed(seed);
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
