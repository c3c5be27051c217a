#include "base/Random.h"

namespace qx {

Random* Random::getInstance() {
    static Random instance;
    return &instance;
}

void Random::setSeed(uint32_t seed) {
    _seed = seed;
    _engine.seed(seed);
}

float Random::nextFloat() {
    // 24 random bits map exactly onto the float mantissa, so the result never rounds up to 1.
    return static_cast<float>(_engine() >> 8) * (1.f / 16777216.f);
}

int Random::nextInt(int low, int high) {
    if (high <= low) return low;
    std::uniform_int_distribution<int> dist(low, high);
    return dist(_engine);
}

}  // namespace qx
