/*
 * Checks the lookups that sort machines by their tag: the currency a machine bets in, the kinds of
 * bar, free spins and cascade it has, and the side experiences that appear on it. Every check is a
 * static call on a tag string, so the tests need no stage or fixture and share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "side_experiences/CascadeCountBarSideExperience.h"
#include "side_experiences/ChallengeSideExperience.h"
#include "side_experiences/DxballSideExperience.h"
#include "side_experiences/RedemptionGameSideExperience.h"
#include "side_experiences/RotatingWheelSideExperience.h"
#include "side_experiences/TrailSideExperience.h"

namespace {

struct CurrencyCase {
    const char* tag;
    int currency;
};

TEST(OddsNeighboursTest, BetCurrencyByTag) {
    // Case matters: "aztec" gives 1, while "Aztec" gives 0, the same as an empty tag.
    const std::vector<CurrencyCase> cases = {
        {"casino", 0},           {"", 0},         {"Aztec", 0},  {"aztec", 1},  {"wonderland", 1}, {"arcade", 1},
        {"gears_of_fortune", 2}, {"wolfpack", 2}, {"dxball", 2}, {"winner", 2},
    };
    for (const CurrencyCase& c : cases) EXPECT_EQ(AppSettings::getCurrencyBetForTheme(c.tag), c.currency) << c.tag;
}

TEST(OddsNeighboursTest, MachineKindListsMatchWholeTags) {
    EXPECT_TRUE(AppSettings::isAutoRaiseMinimumBetGemBarMachine("ultras_fantastic"));
    EXPECT_FALSE(AppSettings::isAutoRaiseMinimumBetGemBarMachine("cats"));
    EXPECT_TRUE(AppSettings::isAutoRaiseMinimumBetCoinBarMachine("spooky_treats"));
    EXPECT_TRUE(AppSettings::isBetDependentBarMachine("jolly_easter"));
    // The kinds are separate lists: "spooky_treats" has a coin bar that raises the minimum bet,
    // yet is not bet-dependent.
    EXPECT_FALSE(AppSettings::isBetDependentBarMachine("spooky_treats"));
    EXPECT_TRUE(AppSettings::isMegaFreeSpinsMachine("frozen_christmas"));
    // One trailing space is enough to miss, so tags are not trimmed.
    EXPECT_FALSE(AppSettings::isMegaFreeSpinsMachine("frozen_christmas "));
    EXPECT_TRUE(AppSettings::isCascadingWithPurchaseDependentBarMultiplier("fishbowl"));
    EXPECT_TRUE(AppSettings::isCascadingWithPurchaseDependentBarFreeSpins("hidden_forest"));
    EXPECT_FALSE(AppSettings::isCascadingWithPurchaseDependentBarFreeSpins("dogs"));

    EXPECT_TRUE(CascadeCountBarSideExperience::doesSideExperienceAppearsOnTheme("jungle_fever"));
    // The start of a listed tag, here of "jungle_fever", does not match.
    EXPECT_FALSE(CascadeCountBarSideExperience::doesSideExperienceAppearsOnTheme("jungle"));
    EXPECT_TRUE(ChallengeSideExperience::doesSideExperienceAppearsOnTheme("mermaids_tale"));
    EXPECT_TRUE(RotatingWheelSideExperience::doesSideExperienceAppearsOnTheme("spin_of_fortune"));
    EXPECT_TRUE(TrailSideExperience::doesSideExperienceAppearsOnTheme("medusa"));
    EXPECT_TRUE(DxballSideExperience::doesSideExperienceAppearsOnTheme("dxball"));
    EXPECT_TRUE(RedemptionGameSideExperience::doesSideExperienceAppearsOnTheme("lady_claus"));
    // An empty tag, as when no machine is open, must not match.
    EXPECT_FALSE(RedemptionGameSideExperience::doesSideExperienceAppearsOnTheme(""));
}

}  // namespace
