#pragma once
// The rules of the royal jackpot's four tiers (mini, minor, mega, grand), shared by the royal jackpot game
// and the chest screen's royal box. Nothing is stored: each amount is worked out from the open machine's
// line bet and bet lines at the moment of the call, so the box and the game always agree with the bet.
// The operations that read the machine are called only while one is open (BaseStage::Instance()); with no
// machine open they read a line bet of 0 and one line.
//
// A tier's jackpot = max(line bet, the tier's minimum line bet) x lines x the tier's multiplier: the
// amount shown is what the bet would win once raised to the tier's minimum. A jackpot is an amount in the
// machine's currency already, not a count of line bets.

#include <string>

class RoyalJackpotBonusTools {
public:
    RoyalJackpotBonusTools() = delete;

    enum Tier { kMini = 0, kMinor = 1, kMega = 2, kGrand = 3, kTierCount = 4 };

    static double getCurrentBet();
    static int getNumberOfLines();
    static double getCurrentTotalBet();

    static double getMiniPrizeMinimumBetForRoyalJackpotBonus();
    static double getMinorPrizeMinimumBetForRoyalJackpotBonus();
    static double getMegaPrizeMinimumBetForRoyalJackpotBonus();
    static double getGrandPrizeMinimumBetForRoyalJackpotBonus();

    static double getMiniPrizeForRoyalJackpotBonus();
    static double getMinorPrizeForRoyalJackpotBonus();
    static double getMegaPrizeForRoyalJackpotBonus();
    static double getGrandPrizeForRoyalJackpotBonus();

    // Lines x the tier's minimum line bet. Formed in 64 bits: 5,000,000 x 430 lines already passes 2^31.
    static double getMiniPrizeMinimumTotalBetForRoyalJackpotBonus();
    static double getMinorPrizeMinimumTotalBetForRoyalJackpotBonus();
    static double getMegaPrizeMinimumTotalBetForRoyalJackpotBonus();
    static double getGrandPrizeMinimumTotalBetForRoyalJackpotBonus();

    // The same by tier number (0 mini .. 3 grand); 0 outside 0..3 (the multiplier 0 outside too).
    static double getMinimumBetForTier(int tier);
    static double getMinimumTotalBetForTier(int tier);
    static double getPrizeForTier(int tier);
    static int getMultiplierForTier(int tier);

    // "%dB", "%dM", "%dK" at 1e9, 1e6, 1e3 and above (the quotient cut towards zero), else "%d":
    // 1,500 reads "1K", 100,000,000 "100M".
    static std::string getValueAsShortString(double value);

    // The royal jackpot is made for one machine only.
    static bool isRoyalJackpotBonusRelevantToTheme(std::string themeTag);
};
