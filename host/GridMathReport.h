#pragma once
// The math report of the grid machines (the match-any machines and the diagonal machine): rounds, each a paid
// spin with the free spins it wins, played headless through the machine's own deal, search, pays and end of
// spin, at bet index 7 in the theme's currency on a wallet that never runs out, the player's level high enough
// for that bet. A bonus scores as the machines' simulated spins draw it; jackpots count; level-up bonuses do
// not (they are not the machine's return).
//
// The figures: the return of the rounds (what they won over the round's total bet) with its 95% interval, the
// hit rate, and each feature's rate and share of what was won. The diagonal machine charges a black-diamond spin
// its bet alone while it shows the total bet (the bet times its 35 lines): the report gives the return over
// both.

#include <string>

#include "MathReportTally.h"

namespace host {

// True when the class is a grid machine this report serves.
bool isGridMachineKind(const std::string& kind);

// Plays the rounds of the grid machine `tag` (of the class `kind`) and fills the tally and the text. False, with
// the reason, for a machine that does not open.
bool playGridMathReport(const std::string& tag, const std::string& kind, long long rounds, MathReportTally& tally,
                        std::string& text, std::string& reason);

}  // namespace host
