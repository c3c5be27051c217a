/*
 * Works out the four tiers' minimum bets and jackpots from two constant tables and the open
 * machine's line bet and line count. Amounts flow one way: the stage is read first, a tier's
 * minimum and multiplier are applied next, and the result is returned without being kept, so calls
 * can come in any order. The operations named after a tier only forward to the ones that take a
 * tier number, which hold the range check and the arithmetic.
 */
#include "bonus/common/RoyalJackpotBonusTools.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "stage/BaseStage.h"

namespace {

// Whole coins, so the 64-bit products below are exact.
constexpr int64_t kMinimumLineBet[RoyalJackpotBonusTools::kTierCount] = {10000, 10000, 1000000, 5000000};
// Indexed by Tier like the minimums above, so the two tables must keep the same order.
constexpr int kMultiplier[RoyalJackpotBonusTools::kTierCount] = {10, 15, 20, 30};

// Guards the table lookups, since an index outside 0..3 would read past the arrays.
bool isTier(int tier) {
    return tier >= 0 && tier < RoyalJackpotBonusTools::kTierCount;
}

}  // namespace

double RoyalJackpotBonusTools::getCurrentBet() {
    BaseStage* stage = BaseStage::Instance();
    return stage ? stage->getLineBetInCurrentCurrency() : 0.0;
}

int RoyalJackpotBonusTools::getNumberOfLines() {
    BaseStage* stage = BaseStage::Instance();
    return stage ? stage->getNumberOfBetLines() : 1;
}

double RoyalJackpotBonusTools::getCurrentTotalBet() {
    return getCurrentBet() * getNumberOfLines();
}

double RoyalJackpotBonusTools::getMinimumBetForTier(int tier) {
    return isTier(tier) ? static_cast<double>(kMinimumLineBet[tier]) : 0.0;
}

int RoyalJackpotBonusTools::getMultiplierForTier(int tier) {
    return isTier(tier) ? kMultiplier[tier] : 0;
}

double RoyalJackpotBonusTools::getMinimumTotalBetForTier(int tier) {
    if (!isTier(tier)) return 0.0;
    return static_cast<double>(static_cast<int64_t>(getNumberOfLines()) * kMinimumLineBet[tier]);
}

// Does not test whether the bet qualifies; that is left to the caller. At a line bet of 2,000,000
// on 20 lines, grand is raised to its minimum: 5,000,000 x 20 x 30 = 3,000,000,000. Mini is
// already above its own: 2,000,000 x 20 x 10 = 400,000,000.
double RoyalJackpotBonusTools::getPrizeForTier(int tier) {
    if (!isTier(tier)) return 0.0;
    const double minimum = getMinimumBetForTier(tier);
    const double lineBet = getCurrentBet();
    const double bet = lineBet >= minimum ? lineBet : minimum;
    return bet * getNumberOfLines() * kMultiplier[tier];
}

double RoyalJackpotBonusTools::getMiniPrizeMinimumBetForRoyalJackpotBonus() {
    return getMinimumBetForTier(kMini);
}
double RoyalJackpotBonusTools::getMinorPrizeMinimumBetForRoyalJackpotBonus() {
    return getMinimumBetForTier(kMinor);
}
double RoyalJackpotBonusTools::getMegaPrizeMinimumBetForRoyalJackpotBonus() {
    return getMinimumBetForTier(kMega);
}
double RoyalJackpotBonusTools::getGrandPrizeMinimumBetForRoyalJackpotBonus() {
    return getMinimumBetForTier(kGrand);
}

double RoyalJackpotBonusTools::getMiniPrizeForRoyalJackpotBonus() {
    return getPrizeForTier(kMini);
}
double RoyalJackpotBonusTools::getMinorPrizeForRoyalJackpotBonus() {
    return getPrizeForTier(kMinor);
}
double RoyalJackpotBonusTools::getMegaPrizeForRoyalJackpotBonus() {
    return getPrizeForTier(kMega);
}
double RoyalJackpotBonusTools::getGrandPrizeForRoyalJackpotBonus() {
    return getPrizeForTier(kGrand);
}

double RoyalJackpotBonusTools::getMiniPrizeMinimumTotalBetForRoyalJackpotBonus() {
    return getMinimumTotalBetForTier(kMini);
}
double RoyalJackpotBonusTools::getMinorPrizeMinimumTotalBetForRoyalJackpotBonus() {
    return getMinimumTotalBetForTier(kMinor);
}
double RoyalJackpotBonusTools::getMegaPrizeMinimumTotalBetForRoyalJackpotBonus() {
    return getMinimumTotalBetForTier(kMega);
}
double RoyalJackpotBonusTools::getGrandPrizeMinimumTotalBetForRoyalJackpotBonus() {
    return getMinimumTotalBetForTier(kGrand);
}

std::string RoyalJackpotBonusTools::getValueAsShortString(double value) {
    struct Step {
        double size;
        const char* suffix;
    };
    // Largest first, because the loop takes the first step that fits: 2,500,000 gives "2M", where
    // K in front would give "2500K". Negative values match no step and are written whole.
    static const Step kSteps[] = {{1e9, "B"}, {1e6, "M"}, {1e3, "K"}};
    // 64-bit quotients: a grand minimum on many lines passes 2^31 coins, and "%d" of it would wrap.
    char text[48];
    // Casting a double beyond the 64-bit range is undefined, so such values, NaN and infinity
    // become "0" before any cast. The limit 9e18 lies just under 2^63.
    if (!std::isfinite(value) || std::fabs(value) >= 9e18) return "0";
    for (const Step& step : kSteps) {
        if (value >= step.size) {
            std::snprintf(text, sizeof text, "%" PRId64 "%s", static_cast<int64_t>(std::trunc(value / step.size)),
                          step.suffix);
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%" PRId64, static_cast<int64_t>(std::trunc(value)));
    return text;
}

bool RoyalJackpotBonusTools::isRoyalJackpotBonusRelevantToTheme(std::string themeTag) {
    return themeTag == "electric";
}
