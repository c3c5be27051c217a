// One spin's result of "neon_stars", headless (no scene, no frames): the plain stage's strip building beside
// the instant-jackpot machine's, which draws the three result rows of every reel again under its rules (one
// scatter, bonus and mystery symbol per reel, at most nine jackpot symbols and wilds). Both run on the same
// machine definition, so their ratio is the cost of the machine's own rows.
//
// BM_InstantJackpotPlainStrips: the plain stage alone. BM_InstantJackpotRows: the machine's strips and rows,
// each spin followed by the plain stage's strips, with the ratio of the two as the counter "ratio_to_plain".
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder.

#include <benchmark/benchmark.h>

#include "StripBench.h"
#include "machines/reels/InstantJackpotStage.h"
#include "stage/SymbolSprite.h"

namespace {

void BM_InstantJackpotPlainStrips(benchmark::State& state) {
    stripbench::runPlainStrips(state, "neon_stars", stripbench::kShortFirstReel);
}

void BM_InstantJackpotRows(benchmark::State& state) {
    stripbench::runBesidePlain<InstantJackpotStage>(state, "neon_stars", stripbench::kShortFirstReel,
                                                    [](InstantJackpotStage* machine) {
                                                        SymbolSprite::PictureBatch pictures;
                                                        machine->replaceReelSymbolsWithNewOnes();
                                                        return true;
                                                    });
}

}  // namespace

BENCHMARK(BM_InstantJackpotPlainStrips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantJackpotRows)->UseManualTime()->Unit(benchmark::kMicrosecond);
