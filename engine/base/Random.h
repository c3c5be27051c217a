#pragma once
// The engine's own random numbers (particle spread and anything else random inside the engine).
// It is a separate, seedable stream so that nothing the engine does draws from the game's generator:
// the game's odds stay reproducible whatever is on screen, and tests can fix the seed to replay an
// emitter exactly. Game-thread only.

#include <cstdint>
#include <random>

namespace qx {

class Random {
public:
    static constexpr uint32_t kDefaultSeed = 5489u;

    static Random* getInstance();

    // Restarts the stream; the same seed gives the same sequence.
    void setSeed(uint32_t seed);
    uint32_t getSeed() const { return _seed; }

    // Uniform in [0, 1). Inline: an emitter's particle takes about fifteen draws.
    float nextFloat() {
        // 24 random bits map exactly onto the float mantissa, so the result never rounds up to 1.
        return static_cast<float>(_engine() >> 8) * (1.f / 16777216.f);
    }
    // Uniform in [-1, 1): the spread factor of every "value +/- variance" property.
    float nextMinus1To1() { return nextFloat() * 2.f - 1.f; }
    // Uniform in [low, high] (both included); low when high < low.
    int nextInt(int low, int high);

private:
    Random() { setSeed(kDefaultSeed); }

    std::mt19937 _engine;
    uint32_t _seed = kDefaultSeed;
};

}  // namespace qx
