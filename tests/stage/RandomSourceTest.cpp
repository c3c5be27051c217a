// The random source's bounded draws: every result equally likely (each rule tried on every 16-bit word,
// where all words can be counted; the live draws run the same rule on 32-bit words), the live block and
// the one-by-one draws of scripted and seeded values.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "support/EngineTest.h"
#include "tools/RandomSource.h"

namespace {

TEST(RandomBoundTest, EveryResultIsEquallyLikely) {
    constexpr uint64_t kWords = 1 << 16;
    for (uint64_t bound : {1, 2, 3, 7, 10, 40}) {
        SCOPED_TRACE(bound);
        std::vector<int> counts(bound, 0);
        const uint64_t rejected = RandomBound::rejectedFor(16, bound);
        for (uint64_t word = 0; word < kWords; ++word) {
            uint32_t result = 0;
            if (RandomBound::oneFrom<16>(word, bound, rejected, result)) ++counts.at(result);
        }
        for (int count : counts) EXPECT_EQ(count, counts[0]);
        EXPECT_LT(kWords - counts[0] * bound, bound) << "no more words drawn again than needed";

        std::map<std::array<uint32_t, 3>, int> triples;
        const uint64_t lowRejected = RandomBound::lowRejectedFor(16, bound);
        uint64_t kept = 0;
        for (uint64_t word = 0; word < kWords; ++word) {
            std::array<uint32_t, 3> results{};
            if (!RandomBound::threeFrom<16>(word, bound, lowRejected, results.data())) continue;
            for (uint32_t r : results) ASSERT_LT(r, bound);
            ++triples[results];
            ++kept;
        }
        ASSERT_EQ(triples.size(), bound * bound * bound);
        for (const auto& [results, count] : triples) EXPECT_EQ(count, triples.begin()->second);
        EXPECT_LT(kWords - kept, bound * bound * bound);
    }
    // The live draws' constants: three results from one value while bound^3 fits in 32 bits.
    const RandomBound reel(454);
    EXPECT_EQ(reel.rejected, 4294967296u % 454u);
    EXPECT_TRUE(reel.threeFromOne);
    EXPECT_EQ(reel.lowRejected, 4294967296u % (454u * 454u * 454u));
    EXPECT_TRUE(RandomBound(1625).threeFromOne);
    EXPECT_FALSE(RandomBound(1626).threeFromOne);
    // Bounds whose cube wraps 64 bits (to nothing for 2^22 and 2^30, the server's odds summed) draw one at a time.
    for (uint32_t huge : {1u << 22, 1u << 30, 3221225472u, 4294967295u}) EXPECT_FALSE(RandomBound(huge).threeFromOne);
}

class RandomSourceTest : public qxtest::EngineTest {};

TEST_F(RandomSourceTest, LiveDrawsStayBelowTheirBoundAcrossBlocks) {
    RandomSource::useSystemSource();
    for (uint32_t bound : {1u, 5u, 454u, 100000u, 1u << 30, 0x80000001u}) {
        SCOPED_TRACE(bound);
        // More values than one block holds.
        for (int i = 0; i < 3000; ++i) ASSERT_LT(RandomSource::nextModulo(bound), bound);
    }
    const RandomBound reel(454);
    uint32_t results[3] = {};
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(RandomSource::nextThreeBelow(reel, results));
        for (uint32_t r : results) ASSERT_LT(r, 454u);
    }
    EXPECT_FALSE(RandomSource::nextThreeBelow(RandomBound(100000), results)) << "a bound too large for three";
}

TEST_F(RandomSourceTest, ScriptedAndSeededValuesComeOneByOne) {
    const RandomBound reel(454);
    uint32_t results[3] = {};
    RandomSource::setScriptedSequence({460, 4294967295u});
    EXPECT_FALSE(RandomSource::nextThreeBelow(reel, results));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
    // A scripted value is its remainder, even one a live draw would draw again.
    EXPECT_EQ(RandomSource::nextBelow(reel), 6u);
    EXPECT_EQ(RandomSource::nextBelow(reel), 4294967295u % 454u);
    RandomSource::clearScriptedSequence();

    RandomSource::seed(7);
    EXPECT_FALSE(RandomSource::nextThreeBelow(reel, results));
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(RandomSource::nextModulo(454));
    RandomSource::seed(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomSource::nextModulo(454), first[i]) << "a seed repeats its draws";
}

}  // namespace
