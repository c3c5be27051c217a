#pragma once
// The math report of the grid machines (the match-any machines and the diagonal machine): rounds, each a paid
// spin with the free spins it wins, played headless through the machine's own deal, search, pays and end of
// spin, at bet index 7 in the theme's currency on a wallet that never runs out, the player's level high enough
// for that bet. A bonus scores as the machines' simulated spins draw it; jackpots count, and so does the
// Christmas match machine's gift (3 % of the stakes since its collection began, paid as the spin completes
// the collection); level-up bonuses do not (they are not the machine's return).
//
// The figures: the return of the rounds (what they won over the round's total bet) with its 95% interval, the
// hit rate, and each feature's rate and share of what was won. The diagonal machine charges a black-diamond spin
// its bet alone while it shows the total bet (the bet times its 35 lines): the report gives the return over
// both.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MathReportTally.h"

namespace qx {
class Ref;
}

namespace host {

// One round: its total bet, the bet in coins, what it won and the features it had with what each won.
struct GridRound {
    double totalBet = 0.0;
    double betInCoins = 0.0;
    double won = 0.0;
    std::vector<std::pair<std::string, double>> features;
};

// The rounds of one grid machine, played one at a time on the game the caller set up.
class GridRoundPlayer {
public:
    // The machine headless at the report's bet; none for a machine that does not open or is no grid machine.
    static std::unique_ptr<GridRoundPlayer> open(const std::string& tag, const std::string& kind);
    ~GridRoundPlayer();
    GridRound playRound() { return _play(); }
    // The bet, and for a machine not betting coins the return over the stake the wallet was charged.
    std::string footer(const MathReportTally& tally) const { return _footer(tally); }
    // A tally for the machine's rounds: counted as rounds, the machine's celebration tiers in bets.
    MathReportTally newTally() const;
    // What the wallet was charged over the rounds so far, for a machine not betting coins; 0 for one that is
    // charged the total bet it shows.
    double stakeCharged() const { return _charged ? _charged() : 0.0; }

private:
    GridRoundPlayer() = default;
    // Retained while the player lives.
    qx::Ref* _machine = nullptr;
    std::function<GridRound()> _play;
    std::function<std::string(const MathReportTally&)> _footer;
    std::function<double()> _charged;
    double _tiers[3] = {};
};

// The round counted into the tally.
void tallyRound(const GridRound& round, MathReportTally& tally);

// True when the class is a grid machine this report serves.
bool isGridMachineKind(const std::string& kind);

// Plays the rounds of the grid machine `tag` (of the class `kind`) and fills the tally and the text. False, with
// the reason, for a machine that does not open.
// With `played`, each round is kept there as well. addOthers, when given, adds the other workers' tallies before
// the text is written.
bool playGridMathReport(const std::string& tag, const std::string& kind, long long rounds, MathReportTally& tally,
                        std::string& text, std::string& reason, std::vector<GridRound>* played = nullptr,
                        const std::function<void(MathReportTally&)>& addOthers = nullptr);

}  // namespace host
