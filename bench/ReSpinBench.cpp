// The strips of one spin of "street_racer", headless (no scene, no frames): the plain stage's strip building
// (the five reels' symbol counts and fills, pictures made in one batch) beside the re-spin machine's, which
// writes its stacks into the same strips at the compiled-in odds (a stack on every reel). The two run on
// the same machine definition and odds, so their ratio is the cost of the stacks.
//
// BM_PlainStageStrips: the plain stage alone. BM_ReSpinStripsWithStacks: the re-spin machine's strips,
// each spin followed by the plain stage's, with the ratio of the two as a counter.
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder.

#include <benchmark/benchmark.h>

#include "StripBench.h"
#include "machines/reels/ReSpinMachine.h"

namespace {

void BM_PlainStageStrips(benchmark::State& state) {
    stripbench::runPlainStrips(state, "street_racer", stripbench::kShortFirstReel);
}

void BM_ReSpinStripsWithStacks(benchmark::State& state) {
    stripbench::runBesidePlain<ReSpinMachine>(state, "street_racer", stripbench::kShortFirstReel,
                                              [](ReSpinMachine* machine) {
                                                  machine->handleStackedSymbolAddition();
                                                  return true;
                                              });
}

}  // namespace

BENCHMARK(BM_PlainStageStrips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReSpinStripsWithStacks)->UseManualTime()->Unit(benchmark::kMicrosecond);
