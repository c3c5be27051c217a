#pragma once
// The bet and wallet rules the two grid machines (MatchAnyMachine, DiagonalReelSquareMachine) share: the bet
// tables by currency (CURRENCY_TYPE), the highest index a level opens, the total bet, the steps and the
// enabled state of the bet buttons, the bet-changed notification's dictionary, the lock on bet plus, the
// per-frame counting of the shown balances and the label scales chosen by value. Each machine keeps its own
// bet state and calls these; what differs between them stays in the machines.
//
// A currency outside 0 to 2 changes nothing: no table entry, a cap of 0, nothing stored.

#include <cstdint>
#include <initializer_list>

namespace qx {
class Dictionary;
class LabelBMFont;
class MenuItem;
class Node;
}  // namespace qx

class GridMachineBets {
public:
    GridMachineBets() = delete;

    // A gem staked is worth this many coins.
    static constexpr double kGemCoinValue = 10000.0;

    // The last index of the currency's table: coins 19, gems 13, black diamonds 10; 0 for another currency.
    static int currencyCap(int currency);
    // The highest index the player's level opens (coins: the highest index whose level entry is at most the
    // level, index 0 always), the table's top for gems and black diamonds. False for another currency.
    static bool maxBetIndexForLevel(int currency, int level, int& index);
    // The table entry (a 32-bit float widened); false outside the table or for another currency.
    static bool betAt(int currency, int index, double& bet);
    // The index of the entry equal to the bet; -1 when none is.
    static int indexOfBet(int currency, double bet);
    // Gems: bet x 10000 (their coin value); coins and black diamonds: bet x lines.
    static double totalBetFor(int currency, double bet, int lines);
    // The bet wins are measured in: the bet itself, or for gems floor(bet x 10000 / lines) (0 without lines).
    static double betInCoins(int currency, double bet, int lines);
    // One press of bet plus (minus): one up (down), or onto the bound when at or past it.
    static int raisedIndex(int index, int top) { return index < top ? index + 1 : top; }
    static int loweredIndex(int index, int bottom) { return index > bottom ? index - 1 : bottom; }
    // "is_bet_with_gems", "is_bet_with_black_diamonds", "bet" and "total_bet"; with withBet false only the
    // first and the last (the max bet's notification).
    static qx::Dictionary* betChangeInfo(bool gems, bool blackDiamonds, double bet, double totalBet,
                                         bool withBet = true);
    // Bet minus on above the bottom, bet plus below the top, both off without touches (a button not built is
    // passed over).
    static void setBetButtons(qx::MenuItem* minus, qx::MenuItem* plus, bool touch, int index, int bottom, int top);
    // The lock on bet plus: the level, not the table, stops the coin bet.
    static bool isBetPlusLockShown(int currency, bool betPlusEnabled, int index, int maxIndex);
    // Whether the balance of the currency cannot pay the bet: the bet labels turn red.
    static bool isBetUnaffordable(int currency, double bet, double totalBet);
    // The stake the wallet pays, cut to a whole number: the total bet for coins and black diamonds, the bet for
    // gems (-1 for another currency).
    static int64_t betByCurrency(int currency, double bet, double totalBet);

    // The gems become the whole part of gems + amount, through the wallet's step; a non-finite amount is
    // logged and changes nothing.
    static void addGemsAndSave(double amount, const char* source);
    // The balance less the amount, or 0 when that is not positive, through the wallet's step; the new balance.
    static double takeFromBalance(double amount, const char* source);

    // One frame of the shown balance counting towards the balance: a thirtieth of the gap, snapped to the
    // balance once the step is below 0.01 (with floatSnap the step is compared as a 32-bit float).
    static double nextDisplayedBalance(double displayed, double balance, bool floatSnap);
    // One frame of a shown whole count towards the real one: a thirtieth of the gap, at least 1 its way.
    static int64_t nextShownCount(int64_t shown, int64_t real);
    // The scale of a label chosen by the value it shows: the scale of the first step whose limit the value
    // is below, `otherwise` past them all.
    struct ScaleStep {
        double below;
        float scale;
    };
    static float scaleByValue(double value, std::initializer_list<ScaleStep> steps, float otherwise);
    // The scale that fits the label into the fractions of the bar's size (the label left as it is without a
    // label or a bar).
    static void fitLabel(qx::LabelBMFont* label, const qx::Node* bar, float widthShare, float heightShare,
                         bool allowGrowth);
    // Red (255, 0, 0) or white.
    static void colourBetLabel(qx::LabelBMFont* label, bool red);
    // The jackpot's multiple of the shared jackpot for the total bet: 1 at the smallest coin bet, rising
    // linearly to 50000 at 100 times the largest; never below 1.
    static double jackpotFactor(double totalBet);
};
