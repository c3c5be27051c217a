// The royal jackpot's tier rules as the open machine's bet gives them: the amounts (the line bet raised to
// a tier's minimum), the minimum total bets in 64 bits, the short form of a number and the one machine the
// jackpot belongs to.

#include <gtest/gtest.h>

#include <string>

#include "bonus/RoyalStage.h"
#include "bonus/common/RoyalJackpotBonusTools.h"

namespace {

using bonustest::RoyalStageTest;
using Tools = RoyalJackpotBonusTools;

TEST_F(RoyalStageTest, AmountsRaiseTheLineBetToEachTiersMinimum) {
    struct Case {
        double lineBet;
        int lines;
        double mini, minor, mega, grand;
    };
    const Case cases[] = {
        // The chest's usual bet: mega and grand shown at their minimum line bet.
        {20000.0, 25, 5000000.0, 7500000.0, 500000000.0, 3750000000.0},
        // Below every minimum: each tier at its own minimum.
        {1.0, 10, 1000000.0, 1500000.0, 200000000.0, 1500000000.0},
        // Above every minimum: the bet itself.
        {6000000.0, 1, 60000000.0, 90000000.0, 120000000.0, 180000000.0},
    };
    for (const Case& c : cases) {
        bet(c.lineBet, c.lines);
        SCOPED_TRACE(c.lineBet);
        EXPECT_DOUBLE_EQ(Tools::getCurrentTotalBet(), c.lineBet * c.lines);
        EXPECT_DOUBLE_EQ(Tools::getMiniPrizeForRoyalJackpotBonus(), c.mini);
        EXPECT_DOUBLE_EQ(Tools::getMinorPrizeForRoyalJackpotBonus(), c.minor);
        EXPECT_DOUBLE_EQ(Tools::getMegaPrizeForRoyalJackpotBonus(), c.mega);
        EXPECT_DOUBLE_EQ(Tools::getGrandPrizeForRoyalJackpotBonus(), c.grand);
    }
}

TEST_F(RoyalStageTest, MinimumTotalBetsAreLinesTimesTheMinimumWithoutWrapping) {
    bet(20000.0, 25);
    EXPECT_DOUBLE_EQ(Tools::getMiniPrizeMinimumTotalBetForRoyalJackpotBonus(), 250000.0);
    EXPECT_DOUBLE_EQ(Tools::getMinorPrizeMinimumTotalBetForRoyalJackpotBonus(), 250000.0);
    EXPECT_EQ(Tools::getValueAsShortString(Tools::getMegaPrizeMinimumTotalBetForRoyalJackpotBonus()), "25M");
    EXPECT_EQ(Tools::getValueAsShortString(Tools::getGrandPrizeMinimumTotalBetForRoyalJackpotBonus()), "125M");
    // 430 lines x 5,000,000 passes 2^31: a 32-bit product would come out negative.
    bet(20000.0, 430);
    EXPECT_DOUBLE_EQ(Tools::getGrandPrizeMinimumTotalBetForRoyalJackpotBonus(), 2150000000.0);
    EXPECT_EQ(Tools::getValueAsShortString(Tools::getGrandPrizeMinimumTotalBetForRoyalJackpotBonus()), "2B");
}

TEST(RoyalJackpotBonusToolsTest, ShortFormCutsEachQuotientTowardsZero) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},         {999.9, "999"},       {1000.0, "1K"},        {1500.0, "1K"},
        {999999.0, "999K"}, {1000000.0, "1M"},    {100000000.0, "100M"}, {999999999.0, "999M"},
        {1e9, "1B"},        {3750000000.0, "3B"}, {5e12, "5000B"},       {-5.0, "-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Tools::getValueAsShortString(c.first), c.second) << c.first;
}

TEST(RoyalJackpotBonusToolsTest, TheTableAndTheOneMachine) {
    const double minimums[] = {10000.0, 10000.0, 1000000.0, 5000000.0};
    const int multipliers[] = {10, 15, 20, 30};
    for (int tier = 0; tier < 4; ++tier) {
        EXPECT_DOUBLE_EQ(Tools::getMinimumBetForTier(tier), minimums[tier]) << tier;
        EXPECT_EQ(Tools::getMultiplierForTier(tier), multipliers[tier]) << tier;
    }
    EXPECT_DOUBLE_EQ(Tools::getMiniPrizeMinimumBetForRoyalJackpotBonus(), 10000.0);
    EXPECT_DOUBLE_EQ(Tools::getGrandPrizeMinimumBetForRoyalJackpotBonus(), 5000000.0);
    EXPECT_EQ(Tools::getPrizeForTier(4), 0.0);
    EXPECT_EQ(Tools::getPrizeForTier(-1), 0.0);
    EXPECT_TRUE(Tools::isRoyalJackpotBonusRelevantToTheme("electric"));
    for (const char* other : {"Electric", "electric ", "casino", ""})
        EXPECT_FALSE(Tools::isRoyalJackpotBonusRelevantToTheme(other)) << other;
}

}  // namespace
