// The strips of one spin of a guaranteed-wild machine ("circus") and of a tall-wild machine ("dragon"),
// headless (no scene, no frames), each beside the plain stage's strips of the same machine definition and
// odds: the plain stage's strip building (the five reels' symbol counts and fills, pictures made in one
// batch), then the machine's own step on the same strips: the wild column drawn and laid (the reels right
// of it moved three cells down), or the tall wilds laid over every wild.
//
// BM_PlainWildMachineStrips: the plain stage alone, on "circus". BM_GuaranteedWildColumnStrips and
// BM_TallWildStrips: the machine's strips, each spin followed by the plain stage's, with the ratio of the
// two as the counter "ratio_to_plain".
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder.

#include <benchmark/benchmark.h>

#include "StripBench.h"
#include "machines/reels/GuaranteedWildColumnStage.h"
#include "machines/reels/TallWildsStage.h"

namespace {

void BM_PlainWildMachineStrips(benchmark::State& state) {
    stripbench::runPlainStrips(state, "circus", stripbench::kNormalSpeedFirstReel);
}

// The pictures the steps make are autoreleased: freed spin by spin, as frames free them in the game.
void BM_GuaranteedWildColumnStrips(benchmark::State& state) {
    stripbench::runBesidePlain<GuaranteedWildColumnStage>(
        state, "circus", stripbench::kNormalSpeedFirstReel,
        [](GuaranteedWildColumnStage* machine) {
            machine->chooseWildColumn();
            machine->changeColumnToWilds();
            return true;
        },
        stripbench::SpinPictures::FreedEachSpin);
}

void BM_TallWildStrips(benchmark::State& state) {
    stripbench::runBesidePlain<TallWildsStage>(
        state, "dragon", stripbench::kNormalSpeedFirstReel,
        [](TallWildsStage* machine) {
            machine->layTallWilds();
            return true;
        },
        stripbench::SpinPictures::FreedEachSpin);
}

}  // namespace

BENCHMARK(BM_PlainWildMachineStrips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuaranteedWildColumnStrips)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TallWildStrips)->UseManualTime()->Unit(benchmark::kMicrosecond);
