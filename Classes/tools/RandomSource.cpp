#include "tools/RandomSource.h"

#include <stdlib.h>

#include <random>

#if defined(__linux__) && !defined(__ANDROID__)
#include <bsd/stdlib.h>
#endif

namespace {

// Values taken from arc4random_buf in blocks: even libbsd's arc4random checks for a fork with a system call
// on every call, so one call per value costs more than the whole draw. One block covers a few spins.
constexpr size_t kBlock = 512;
uint32_t s_block[kBlock];
size_t s_blockPosition = kBlock;

bool s_seeded = false;
std::mt19937 s_seededGenerator;

std::vector<uint32_t> s_script;
size_t s_position = 0;
size_t s_drawn = 0;

}  // namespace

uint32_t RandomSource::next() {
    if (s_script.empty()) {
        if (s_seeded) return static_cast<uint32_t>(s_seededGenerator());
        if (s_blockPosition == kBlock) {
            arc4random_buf(s_block, sizeof(s_block));
            s_blockPosition = 0;
        }
        return s_block[s_blockPosition++];
    }
    uint32_t value = s_script[s_position];
    s_position = (s_position + 1) % s_script.size();
    ++s_drawn;
    return value;
}

uint32_t RandomSource::nextModulo(uint32_t bound) {
    if (bound == 0) return 0;
    return next() % bound;
}

bool RandomSource::oneChanceIn(int n) {
    if (n <= 0) return false;
    return nextModulo(static_cast<uint32_t>(n)) == 0;
}

void RandomSource::setScriptedSequence(const std::vector<uint32_t>& values) {
    s_script = values;
    s_position = 0;
    s_drawn = 0;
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
}

void RandomSource::useSystemSource() {
    s_seeded = false;
    s_blockPosition = kBlock;
}
