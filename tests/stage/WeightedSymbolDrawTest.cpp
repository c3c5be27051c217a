#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/SymbolType.h"
#include "stage/SymbolRatesService.h"
#include "stage/WeightedSymbolDraw.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class WeightedSymbolDrawTest : public qxtest::GameTest {};

TEST_F(WeightedSymbolDrawTest, ScriptedSequenceDecidesEveryDrawAndRepeats) {
    RandomSource::setScriptedSequence({7, 100, 3});
    EXPECT_TRUE(RandomSource::isScripted());
    EXPECT_EQ(RandomSource::next(), 7u);
    EXPECT_EQ(RandomSource::nextModulo(30), 10u);
    EXPECT_EQ(RandomSource::next(), 3u);
    EXPECT_EQ(RandomSource::next(), 7u);
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 4u);

    // No bound, no draw: the sequence does not move.
    EXPECT_EQ(RandomSource::nextModulo(0), 0u);
    EXPECT_FALSE(RandomSource::oneChanceIn(0));
    EXPECT_FALSE(RandomSource::oneChanceIn(-4));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 4u);
    // 100 mod 50 is 0: the one chance comes; 3 mod 50 is not.
    EXPECT_TRUE(RandomSource::oneChanceIn(50));
    EXPECT_FALSE(RandomSource::oneChanceIn(50));

    RandomSource::clearScriptedSequence();
    EXPECT_FALSE(RandomSource::isScripted());
}

TEST_F(WeightedSymbolDrawTest, LiveSourceIsTheBufferedArc4random) {
    std::set<uint32_t> seen;
    for (int i = 0; i < 16; ++i) seen.insert(RandomSource::next());
    EXPECT_GT(seen.size(), 8u);
#if defined(__linux__) && !defined(__ANDROID__)
    // glibc has its own arc4random family too; the game must resolve to libbsd's.
    Dl_info info{};
    void* symbol = dlsym(RTLD_DEFAULT, "arc4random_buf");
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(dladdr(symbol, &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("libbsd"), std::string::npos) << info.dli_fname;
#endif
}

// A seed's draws are those of std::mt19937 from that seed, plain values and bounded draws alike (a bounded
// draw takes the remainder, drawing again a value above the last whole multiple of the bound), across
// several twists of the generator's state; a new seed starts its sequence over.
TEST_F(WeightedSymbolDrawTest, SeededDrawsAreThoseOfTheStandardMersenneTwister) {
    const uint32_t bounds[] = {1, 3, 100, 454, 1000003, 0x80000001u};
    for (uint32_t seed : {0u, 1u, 5489u, 20261226u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        RandomSource::seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 2000; ++i) {
            if (i % 3 != 0) {
                ASSERT_EQ(RandomSource::next(), reference()) << i;
                continue;
            }
            const uint32_t bound = bounds[(i / 3) % (sizeof bounds / sizeof bounds[0])];
            const uint32_t rejected = static_cast<uint32_t>((uint64_t{1} << 32) % bound);
            uint32_t value = reference();
            while (value > UINT32_MAX - rejected) value = reference();
            ASSERT_EQ(RandomSource::nextModulo(bound), value % bound) << i;
        }
        uint32_t three[3];
        EXPECT_FALSE(RandomSource::nextThreeBelow(RandomBound(100), three)) << "a seed draws one value at a time";
        RandomSource::seed(seed);
        EXPECT_EQ(RandomSource::next(), std::mt19937(seed)()) << "seeded again, the sequence starts over";
    }
}

struct DrawCase {
    uint32_t random;
    int expected;
};

TEST_F(WeightedSymbolDrawTest, NetworkModeWalksTheRunningSum) {
    const std::vector<int> weights = {25, 25, 0, 50};
    const std::vector<DrawCase> cases = {
        {0, 0},           {24, 0}, {25, 1}, {49, 1}, {50, 3}, {99, 3}, {100, 0},  // wraps: 100 mod 100
        {4294967295u, 3},  // the largest draw, 95 after the unsigned remainder
    };
    for (const DrawCase& c : cases) {
        RandomSource::setScriptedSequence({c.random});
        EXPECT_EQ(WeightedSymbolDraw::drawNetwork(weights, 100), c.expected) << c.random;
    }
    // Weights that add up to less than the total: past their sum the first entry is drawn.
    RandomSource::setScriptedSequence({150});
    EXPECT_EQ(WeightedSymbolDraw::drawNetwork(weights, 200), 0);
}

TEST_F(WeightedSymbolDrawTest, ClassicModeTakesInclusiveBoundsInPercent) {
    const std::vector<int> weights = {50, 30, 20};
    const std::vector<DrawCase> cases = {
        {0, 0},  {50, 0},  // the boundary goes to the earlier entry
        {51, 1}, {80, 1}, {81, 2}, {99, 2}, {150, 0},
    };
    for (const DrawCase& c : cases) {
        RandomSource::setScriptedSequence({c.random});
        EXPECT_EQ(WeightedSymbolDraw::drawClassic(weights, 100), c.expected) << c.random;
    }
    // Shares that cover less than 100 %: the last entry takes the rest.
    RandomSource::setScriptedSequence({90});
    EXPECT_EQ(WeightedSymbolDraw::drawClassic({10, 10, 10}, 100), 2);
}

TEST_F(WeightedSymbolDrawTest, NothingToDrawFromIsLoggedAndDrawsNothing) {
    RandomSource::setScriptedSequence({5});
    EXPECT_EQ(WeightedSymbolDraw::drawNetwork({0, 0}, 0), 0);
    EXPECT_EQ(WeightedSymbolDraw::drawClassic({0, 0}, 0), 0);
    EXPECT_EQ(WeightedSymbolDraw::drawNetwork({}, 10), 0);
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    EXPECT_EQ(logCount("no weights to draw from"), 3u);
}

TEST_F(WeightedSymbolDrawTest, SymbolTableWeightsComeFromTheOddsService) {
    g_sCurrentTheme = "casino";
    SymbolRatesService* rates = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    // Normal symbols by their position in the table, specials by type; 10 and unknown types weigh nothing.
    const std::vector<int> types = {NORMAL_SYMBOL4, NORMAL_SYMBOL1,    SCATTER_SYMBOL, RANDOM_SYMBOL, WILD_SYMBOL, 16,
                                    JACKPOT_SYMBOL, MYSTERYBOX_SYMBOL, BONUS_SYMBOL};
    EXPECT_EQ(WeightedSymbolDraw::weightsForSymbolTypes(rates, types),
              (std::vector<int>{25, 25, 15, 0, 8, 0, 5, 5, 13}));

    // Network mode against the service's total of 454.
    RandomSource::setScriptedSequence({454 + 49, 50});
    EXPECT_EQ(WeightedSymbolDraw::drawForSymbolTypes(rates, types, true), 1);
    EXPECT_EQ(WeightedSymbolDraw::drawForSymbolTypes(rates, types, true), 2);
    // Classic mode: entry 0 covers 0 to 100/454*25 = 5.5 %.
    RandomSource::setScriptedSequence({5, 6});
    EXPECT_EQ(WeightedSymbolDraw::drawForSymbolTypes(rates, types, false), 0);
    EXPECT_EQ(WeightedSymbolDraw::drawForSymbolTypes(rates, types, false), 1);
    rates->release();
}

}  // namespace
