#pragma once
// The record of one spin's outcome, as the spin report sends it.

#include <string>
#include <vector>

#include "base/Ref.h"

class LastSpinResultData : public qx::Ref {
public:
    static LastSpinResultData* create();
    bool init() { return true; }

    double getWinAmount() const { return _winAmount; }
    void setWinAmount(double amount) { _winAmount = amount; }
    double getTotalBet() const { return _totalBet; }
    void setTotalBet(double bet) { _totalBet = bet; }
    // The total bet the spin was started with (a free spin keeps the bet it was won at).
    double getOriginalTotal() const { return _originalTotal; }
    void setOriginalTotal(double bet) { _originalTotal = bet; }
    int getLines() const { return _lines; }
    void setLines(int lines) { _lines = lines; }
    int getMultiplier() const { return _multiplier; }
    void setMultiplier(int multiplier) { _multiplier = multiplier; }
    int getBetIndex() const { return _betIndex; }
    void setBetIndex(int index) { _betIndex = index; }
    // The bet index counted from the machine's minimum bet index, the minimum being 1.
    int getRelativeBetIndex() const { return _relativeBetIndex; }
    void setRelativeBetIndex(int index) { _relativeBetIndex = index; }
    const std::string& getOddsID() const { return _oddsId; }
    void setOddsID(const std::string& id) { _oddsId = id; }
    // The symbol types of the stopped reels, in reel order.
    const std::vector<int>& getResultSymbols() const { return _resultSymbols; }
    void setResultSymbols(const std::vector<int>& symbols) { _resultSymbols = symbols; }

private:
    LastSpinResultData() = default;

    double _winAmount = 0.0;
    double _totalBet = 0.0;
    double _originalTotal = 0.0;
    int _lines = 0;
    int _multiplier = 1;
    int _betIndex = 0;
    int _relativeBetIndex = 1;
    std::string _oddsId;
    std::vector<int> _resultSymbols;
};
