// One spin's result of the bar machine "german", headless (no scene, no frames): the bar stage builds the five
// strips as the plain stage does and then takes the tank's part of the result (the bar symbols of the result
// rows, their addition at the bet and whether it reaches the goal), beside the plain stage's strips of the same
// machine definition and odds, so their ratio is the cost of the tank's step.
//
// BM_BarStageSpinResult: the bar stage's result, each spin followed by the plain stage's strips, with the
// ratio of the two as the counter "ratio_to_plain".
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder.

#include <benchmark/benchmark.h>

#include "StripBench.h"
#include "machines/reels/BarStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"

namespace {

// The tank's share of the result the strips stop on.
bool tankStep(BarStage* stage) {
    int bars = 0;
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < 5; ++reel) {
            SymbolSprite* symbol = stage->getNextResultSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (info && info->getNType() == BarStage::kBarSymbolType) ++bars;
        }
    }
    const int addition = stage->getBarSymbolsWonPerBarSymbol() * bars;
    return stage->getBarSymbolsCollected() + addition >= stage->getBarSymbolsGoal();
}

void BM_BarStageSpinResult(benchmark::State& state) {
    stripbench::runBesidePlain<BarStage>(state, "german", stripbench::kShortFirstReel, [](BarStage* bar) {
        benchmark::DoNotOptimize(tankStep(bar));
        return true;
    });
}

}  // namespace

BENCHMARK(BM_BarStageSpinResult)->UseManualTime()->Unit(benchmark::kMicrosecond);
