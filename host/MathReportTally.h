#pragma once
// The arithmetic of the host's math report, kept apart from the spins so that a test can feed it a counted
// sequence: per-spin returns, their mean, sigma and 95% intervals, the hit rate, the largest win, the
// celebration tiers and the retro machine's statistics counters, and the printed figures.

#include <string>
#include <vector>

#include "machines/RetroStyleSlotMachine.h"

namespace host {

class MathReportTally {
public:
    // The celebration tiers start at 200, 400 and 800 line bets times the factor.
    explicit MathReportTally(double bigWinFactor = 1.0) : _bigWinFactor(bigWinFactor) {}

    // One spin: its total bet and line bet and what it won, in coins.
    void addSpin(double totalBet, double lineBet, double won);
    // The retro machine's spin details: the reels that stopped on a blank and the wins found (counted once
    // each, as the machine's statistics count them).
    void addRetroDetails(const bool blanks[RetroStyleSlotMachine::kRetroReels], const std::vector<RetroLineWin>& wins);

    long long spins() const { return _spins; }
    double totalBet() const { return _totalBet; }
    double totalWon() const { return _totalWon; }
    // The mean of the per-spin return (won / total bet), its 95% interval (mean +- 1.96 sigma / sqrt(N)) and
    // sigma, the volatility in total bets. All 0 without spins.
    double returnToPlayer() const;
    double returnLow() const;
    double returnHigh() const;
    double volatility() const;
    // The share of spins that won anything, with its 95% interval.
    double hitRate() const;
    double hitRateLow() const;
    double hitRateHigh() const;
    double largestWin() const { return _largestWin; }
    int bigWins() const { return _big; }
    int megaWins() const { return _mega; }
    int velloraWins() const { return _vellora; }
    const RetroSessionCounters& retroCounters() const { return _retro; }

    // The printed figures; with the retro lines (blank stops per reel and the breakdown) when asked, whose
    // payout shares need the machine's unit pays (patterns 0 to 3, then symbols 1 to 6) and its line bet.
    std::string text(const std::string& tag, bool retro, double lineBet, const double unitPays[10]) const;

private:
    double halfWidth(double sigma) const;

    double _bigWinFactor;
    long long _spins = 0;
    long long _hits = 0;
    double _totalBet = 0.0;
    double _totalWon = 0.0;
    double _sum = 0.0;
    double _squares = 0.0;
    double _largestWin = 0.0;
    int _big = 0;
    int _mega = 0;
    int _vellora = 0;
    RetroSessionCounters _retro;
};

}  // namespace host
