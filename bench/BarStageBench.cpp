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

#include <chrono>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "machines/BarStage.h"
#include "stage/BaseStage.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/Tools.h"

namespace {

void buildStrips(BaseStage* stage) {
    SymbolSprite::PictureBatch pictures;
    for (int reel = 0; reel < 5; ++reel) {
        stage->setSymbolsCountOnColumn(reel, 4 + 3 * reel);
        stage->fillReel(reel);
    }
}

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

template <typename Stage>
Stage* openStage(BenchGame& game, benchmark::State& state) {
    g_sCurrentTheme = "german";
    Stage* stage = game.ready() ? Stage::create() : nullptr;
    if (!stage || !stage->getSymbolInfoArray()) {
        state.SkipWithError("german does not open");
        return nullptr;
    }
    stage->retain();
    return stage;
}

// Interleaved spin by spin, so that both see the same load: the time is the bar stage's (manual).
void BM_BarStageSpinResult(benchmark::State& state) {
    BenchGame game;
    BaseStage* plain = openStage<BaseStage>(game, state);
    if (!plain) return;
    BarStage* bar = openStage<BarStage>(game, state);
    if (!bar) {
        plain->release();
        return;
    }
    using Clock = std::chrono::steady_clock;
    double barSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buildStrips(bar);
        benchmark::DoNotOptimize(tankStep(bar));
        const Clock::time_point middle = Clock::now();
        buildStrips(plain);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(bar->getSymbolsForReel(4));
        benchmark::DoNotOptimize(plain->getSymbolsForReel(4));
        const double seconds = std::chrono::duration<double>(middle - start).count();
        barSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? barSeconds / plainSeconds : 0.0;
    bar->release();
    plain->release();
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_BarStageSpinResult)->UseManualTime()->Unit(benchmark::kMicrosecond);
