// The spin result generator on scripted draws: the weighted index (shares of 100, boundaries, the uncovered
// part, an empty table), result sets with one special of each kind and their redraws (bounded), and the
// sizes that give nothing or empty sets.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "data/Array.h"
#include "machines/reels/SpinResultGenerator.h"
#include "stage/OddsType.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"

namespace {

class SpinResultGeneratorTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        rates = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
        ASSERT_NE(rates, nullptr);
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        if (rates) rates->release();
        qxtest::GameTest::TearDown();
    }

    // Weights by index 0 to 15, the rest 0.
    void setWeights(const std::map<int, int>& weights) {
        std::map<int, int> all;
        for (int i = 0; i < 16; ++i) all[i] = 0;
        for (const auto& weight : weights) all[weight.first] = weight.second;
        rates->overrideSpecificOddsWithOddsDictionary(all);
    }

    SpinResultGenerator* make(const std::vector<int>& types) {
        qx::Array* table = qx::Array::create();
        for (int type : types) {
            SymbolInfo* symbol = SymbolInfo::create();
            symbol->setNType(static_cast<SYMBOL_TYPE>(type));
            table->addObject(symbol);
        }
        SpinResultGenerator* generator = SpinResultGenerator::createWithSymbolInfoArray(table, rates);
        EXPECT_NE(generator, nullptr);
        return generator;
    }

    static std::vector<int> typesOf(const SpinResultGenerator::ResultSet& set) {
        std::vector<int> types;
        for (SymbolInfo* symbol : set) types.push_back(symbol->getNType());
        return types;
    }

    SymbolRatesService* rates = nullptr;
};

TEST_F(SpinResultGeneratorTest, ThePointFallsIntoTheSymbolsSharesInTableOrder) {
    // Normal symbols weigh by their table position, specials by their type.
    const std::vector<int> table = {0, 1, 11, 12};
    struct Case {
        const char* name;
        std::map<int, int> weights;
        std::vector<std::pair<uint32_t, int>> points;
    };
    const Case cases[] = {
        {"the whole range",
         {{0, 20}, {1, 30}, {11, 25}, {12, 25}},
         {{0, 0}, {20, 0}, {21, 1}, {50, 1}, {51, 2}, {75, 2}, {76, 3}, {99, 3}, {120, 0}}},
        // Type 5 is not in the table: half the range goes to no symbol.
        {"half the range",
         {{0, 20}, {1, 30}, {5, 100}, {11, 25}, {12, 25}},
         {{0, 0}, {10, 0}, {11, 1}, {25, 1}, {26, 2}, {38, 3}, {50, 3}, {51, 3}, {99, 3}}},
        {"no weight at all", {}, {{0, 3}, {42, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWeights(c.weights);
        SpinResultGenerator* generator = make(table);
        for (const auto& point : c.points) {
            RandomSource::setScriptedSequence({point.first});
            EXPECT_EQ(generator->generateRandomIdx(), point.second) << point.first;
        }
    }
}

TEST_F(SpinResultGeneratorTest, ASetKeepsOneSpecialOfEachKind) {
    setWeights({{0, 20}, {1, 30}, {11, 25}, {12, 25}});
    SpinResultGenerator* generator = make({0, 1, 11, 12});
    struct Case {
        const char* name;
        std::vector<uint32_t> points;
        int size;
        std::vector<int> types;
    };
    const Case cases[] = {
        // The second scatter is drawn again and becomes a bonus; a later bonus still counts as the first.
        {"a redrawn bonus", {60, 60, 80, 80, 0}, 4, {11, 12, 12, 0}},
        // A second bonus after the first is drawn again until the type is one not seen: a scatter was seen.
        {"a redraw past the seen kinds", {80, 60, 80, 60, 30}, 3, {12, 11, 1}},
        {"no specials", {0, 30, 0}, 3, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSource::setScriptedSequence(c.points);
        const auto sets = generator->generateResultSet(1, c.size);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(typesOf(sets[0]), c.types);
    }
    // Each set starts again with nothing seen.
    RandomSource::setScriptedSequence({60});
    const auto sets = generator->generateResultSet(3, 1);
    ASSERT_EQ(sets.size(), 3u);
    for (const auto& set : sets) EXPECT_EQ(typesOf(set), std::vector<int>{11});
}

TEST_F(SpinResultGeneratorTest, ARedrawThatFindsNothingNewEndsOnTheFirstNormalSymbol) {
    // Every point is a scatter's.
    setWeights({{11, 10}});
    SpinResultGenerator* generator = make({11, 4, 7});
    RandomSource::setScriptedSequence({0});
    const auto sets = generator->generateResultSet(1, 3);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(typesOf(sets[0]), (std::vector<int>{11, 4, 4}));
    EXPECT_EQ(RandomSource::scriptedDrawCount(), static_cast<size_t>(3 + 2 * SpinResultGenerator::kMaxRedraws));
}

TEST_F(SpinResultGeneratorTest, CountsAndSizesOutOfRangeGiveNothingOrEmptySets) {
    setWeights({{0, 10}});
    SpinResultGenerator* generator = make({0, 1});
    EXPECT_TRUE(generator->generateResultSet(0, 5).empty());
    EXPECT_TRUE(generator->generateResultSet(-2, 5).empty());
    const auto empty = generator->generateResultSet(2, 0);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_TRUE(empty[0].empty() && empty[1].empty());

    SpinResultGenerator* none = make({});
    EXPECT_EQ(none->generateRandomIdx(), -1);
    const auto fromNone = none->generateResultSet(3, 4);
    ASSERT_EQ(fromNone.size(), 3u) << "an empty table gives empty sets";
    for (const auto& set : fromNone) EXPECT_TRUE(set.empty());
    EXPECT_EQ(SpinResultGenerator::createWithSymbolInfoArray(nullptr, rates), nullptr);

    EXPECT_TRUE(SpinResultGenerator::isSymbolExistsInResults(12, {11, 12}));
    EXPECT_FALSE(SpinResultGenerator::isSymbolExistsInResults(13, {11, 12}));
    EXPECT_FALSE(SpinResultGenerator::isSymbolExistsInResults(0, {}));
}

}  // namespace
