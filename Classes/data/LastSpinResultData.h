#pragma once
// The record of one spin's outcome, as the spin report sends it. The stage keeps one and replaces it by a
// fresh record at each spin.

#include <string>
#include <vector>

#include "base/Ref.h"

class LastSpinResultData : public qx::Ref {
public:
    static LastSpinResultData* create();
    bool init();

    double getWinAmount() const { return winAmount; }
    void setWinAmount(double amount) { winAmount = amount; }
    // The total bet charged for the spin (0 for a free spin).
    double getTotalBet() const { return totalBet; }
    void setTotalBet(double bet) { totalBet = bet; }
    // The stage's total bet at the spin (a free spin keeps the bet it was won at).
    double getOriginalTotal() const { return originalTotalBet; }
    void setOriginalTotalBet(double bet) { originalTotalBet = bet; }
    void setOriginalTotal(double bet) { originalTotalBet = bet; }
    int getLines() const { return lines; }
    void setLines(int count) { lines = count; }
    // No code of the stage sets it: the report sends 0.
    int getMultiplier() const { return multiplier; }
    void setMultiplier(int value) { multiplier = value; }
    int getBetIndex() const { return betIndex; }
    void setBetIndex(int index) { betIndex = index; }
    int getMinBetIndex() const { return minBetIndex; }
    void setMinBetIndex(int index) { minBetIndex = index; }
    // The bet index counted from the machine's minimum bet index, the minimum being 1.
    int getRelativeBetIndex() const { return betIndex - minBetIndex + 1; }
    // For a caller that knows the relative index only: sets the minimum index that gives it with the bet
    // index already set.
    void setRelativeBetIndex(int index) { minBetIndex = betIndex - index + 1; }
    std::string getOddsID() const { return oddsID; }
    void setOddsID(const std::string& id) { oddsID = id; }
    // The symbol types of the result grid. Only the first call on a record stores them, so the symbols the
    // spin stopped on cannot be overwritten by a later step of the same spin.
    std::vector<int> getResultSymbols() const { return resultSymbols; }
    void setResultSymbols(const std::vector<int>& symbols);
    bool areResultSymbolsSet() const { return resultSymbolsSet; }

private:
    LastSpinResultData() = default;

    std::string oddsID;
    double totalBet = 0.0;
    double originalTotalBet = 0.0;
    double winAmount = 0.0;
    int lines = 0;
    int multiplier = 0;
    bool resultSymbolsSet = false;
    int minBetIndex = 0;
    int betIndex = 0;
    std::vector<int> resultSymbols;
};
