/*
 * Seeds one shared Mersenne Twister and draws bounded integers from it.
 */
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

int Random::nextInt(int low, int high) {
    // Returning here consumes no draw from the stream.
    if (high <= low) return low;
    std::uniform_int_distribution<int> dist(low, high);
    return dist(_engine);
}

}  // namespace qx
