#pragma once
// The arithmetic of the host's math report, kept apart from the spins so that a test can feed it a counted
// sequence: per-spin returns, their mean, sigma and 95% intervals, the hit rate, the largest win, the
// celebration tiers and the retro machine's statistics counters, and the printed figures.

#include <array>
#include <string>
#include <vector>

#include "machines/reels/RetroStyleSlotMachine.h"

namespace host {

class MathReportTally {
public:
    // The celebration tiers start at 200, 400 and 800 line bets times the factor.
    explicit MathReportTally(double bigWinFactor = 1.0)
        : _tiers{200.0 * bigWinFactor, 400.0 * bigWinFactor, 800.0 * bigWinFactor} {}
    // A machine of tiers of its own: big, mega and the top tier from these many line bets.
    void setTiers(double big, double mega, double top) { _tiers = {big, mega, top}; }
    // What one played unit is called in the text ("spins" unless set: a grid machine's report counts rounds).
    void setUnitName(const std::string& name) { _unit = name; }
    // What the figures leave out, noted at the end of the one-line form ("" unless set).
    void setNote(const std::string& note) { _note = note; }
    // What the wallet was charged over all the spins, for a machine whose charge is not the total bet it shows
    // (0 unless set: then the total bet is the stake).
    void setStakeCharged(double coins) { _stakeCharged = coins; }
    double stakeCharged() const { return _stakeCharged; }

    // One spin: its total bet and line bet and what it won, in coins.
    void addSpin(double totalBet, double lineBet, double won);
    // One more spin (or round) that had the feature, and what the feature won in it (part of the spin's win).
    void addFeature(const std::string& name, double won);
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
    // A feature's share of the spins (with its 95% interval) and of what was won; 0 for one never added.
    double featureRate(const std::string& name) const;
    double featureShare(const std::string& name) const;

    // The printed figures; with the retro lines (blank stops per reel and the breakdown) when asked, whose
    // payout shares need the machine's unit pays (patterns 0 to 3, then symbols 1 to 6) and its line bet.
    std::string text(const std::string& tag, bool retro, double lineBet, const double unitPays[10]) const;
    // Adds another tally of the same machine (the spins of another worker): counts and sums add, the largest
    // win is the larger, features add by name (new ones after this tally's). The tiers, unit and note stay.
    void merge(const MathReportTally& other);
    // The counts and sums as bytes for another process of the same program, and back; false (the tally as it
    // was) for bytes that are not a whole tally.
    std::string toBytes() const;
    bool fromBytes(const std::string& bytes);

    // The key figures on one line (no newline), columns aligned with the other machines' lines: the machine,
    // the spins, the return with the half width of its interval, the hit rate, the volatility, the largest win,
    // the return over the stake charged when one is set, and the note.
    std::string line(const std::string& tag) const;

private:
    double halfWidth(double sigma) const;
    struct Feature {
        std::string name;
        long long spins = 0;
        double won = 0.0;
    };
    const Feature* feature(const std::string& name) const;

    std::array<double, 3> _tiers;
    std::string _unit = "spins";
    std::string _note;
    double _stakeCharged = 0.0;
    // In the order first added.
    std::vector<Feature> _features;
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
