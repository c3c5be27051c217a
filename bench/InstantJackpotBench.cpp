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

#include <chrono>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "machines/InstantJackpotStage.h"
#include "stage/BaseStage.h"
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

void buildRows(InstantJackpotStage* stage) {
    buildStrips(stage);
    SymbolSprite::PictureBatch pictures;
    stage->replaceReelSymbolsWithNewOnes();
}

template <typename Stage>
Stage* openStage(BenchGame& game, benchmark::State& state) {
    g_sCurrentTheme = "neon_stars";
    Stage* stage = game.ready() ? Stage::create() : nullptr;
    if (!stage || !stage->getSymbolInfoArray()) {
        state.SkipWithError("neon_stars does not open");
        return nullptr;
    }
    stage->retain();
    return stage;
}

void BM_InstantJackpotPlainStrips(benchmark::State& state) {
    BenchGame game;
    BaseStage* stage = openStage<BaseStage>(game, state);
    if (!stage) return;
    for (auto _ : state) {
        buildStrips(stage);
        benchmark::DoNotOptimize(stage->getSymbolsForReel(4));
    }
    state.SetItemsProcessed(state.iterations());
    stage->release();
    qx::AutoreleasePool::getInstance()->clear();
}

// Interleaved with the plain stage's strips, spin by spin, so that both see the same load: the time is the
// machine's (manual), the counter "ratio_to_plain" its total over the plain stage's.
void BM_InstantJackpotRows(benchmark::State& state) {
    BenchGame game;
    BaseStage* plain = openStage<BaseStage>(game, state);
    if (!plain) return;
    InstantJackpotStage* machine = openStage<InstantJackpotStage>(game, state);
    if (!machine) {
        plain->release();
        return;
    }
    using Clock = std::chrono::steady_clock;
    double machineSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buildRows(machine);
        const Clock::time_point middle = Clock::now();
        buildStrips(plain);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(machine->getSymbolsForReel(4));
        benchmark::DoNotOptimize(plain->getSymbolsForReel(4));
        const double seconds = std::chrono::duration<double>(middle - start).count();
        machineSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? machineSeconds / plainSeconds : 0.0;
    machine->release();
    plain->release();
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_InstantJackpotPlainStrips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantJackpotRows)->UseManualTime()->Unit(benchmark::kMicrosecond);
