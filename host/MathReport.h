#pragma once
// The host's math report: what a machine returns, measured over many spins played headless through the
// stage's own generation and evaluation (its reel fill's draws from the game's random source, its line
// evaluation and pays; for the retro machine its blank draws and special patterns), on a scratch store in
// a temporary folder, so the player's data is never touched.
//
//   quorvex_host --math-report red_yellow_blue --spins 200000 --seed 7
//
// The plain five-reel machines are measured on their line wins (free spins, bonus games and jackpots are
// not played); the retro machine on everything it pays; the grid machines by rounds (GridMathReport.h). Any
// other kind of machine says it is not served.
//
// With --threads N the spins are shared among N worker processes forked before anything starts (no thread
// of the game exists yet, and each worker has a game of its own: nothing the machines change is shared). Worker
// k plays its share on its own scratch store, its draws from stream k of the seed (stream 0 is the seed itself,
// so one worker plays exactly the spins of a run without --threads); the first worker adds the others' tallies
// in their order. The same seed and N give the same figures.
//
// The arithmetic is MathReportTally's.

#include <functional>
#include <string>

#include "MathReportTally.h"

namespace host {

// Plays the spins of the machine `tag` and fills the tally. False, with the reason, for a machine the report
// does not serve or that does not open. The caller sets up the game (the package, a store) and the seed;
// runMathReport below does both. addOthers, when given, adds the other workers' tallies before the text is
// written.
bool playMathReport(const std::string& tag, long long spins, MathReportTally& tally, std::string& text,
                    std::string& reason, const std::function<void(MathReportTally&)>& addOthers = nullptr);

// The seed of worker k's stream: the seed itself for worker 0 (and 0, the live source, for every worker).
unsigned mathReportStreamSeed(unsigned seed, int worker);

// The command: a scratch store in a temporary folder, the draws from the seed (0: the live source), the
// report on standard output, whole or (oneLine) as the tally's one line; with threads above 1 the spins shared
// among that many workers (0: one per core). Returns the exit code (0, or 1 for a machine not served or a
// worker that failed).
int runMathReport(const std::string& tag, long long spins, unsigned seed, const std::string& packageDir,
                  bool oneLine = false, int threads = 1);

}  // namespace host
