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

#include <chrono>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "machines/ReSpinMachine.h"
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

template <typename Stage>
Stage* openStage(BenchGame& game, benchmark::State& state) {
    g_sCurrentTheme = "street_racer";
    Stage* stage = game.ready() ? Stage::create() : nullptr;
    if (!stage || !stage->getSymbolInfoArray()) {
        state.SkipWithError("street_racer does not open");
        return nullptr;
    }
    stage->retain();
    return stage;
}

void BM_PlainStageStrips(benchmark::State& state) {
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
// re-spin machine's (manual), the counter "ratio_to_plain" its total over the plain stage's.
void BM_ReSpinStripsWithStacks(benchmark::State& state) {
    BenchGame game;
    BaseStage* plain = openStage<BaseStage>(game, state);
    if (!plain) return;
    ReSpinMachine* machine = openStage<ReSpinMachine>(game, state);
    if (!machine) {
        plain->release();
        return;
    }
    using Clock = std::chrono::steady_clock;
    double reSpinSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buildStrips(machine);
        machine->handleStackedSymbolAddition();
        const Clock::time_point middle = Clock::now();
        buildStrips(plain);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(machine->getSymbolsForReel(4));
        benchmark::DoNotOptimize(plain->getSymbolsForReel(4));
        const double seconds = std::chrono::duration<double>(middle - start).count();
        reSpinSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? reSpinSeconds / plainSeconds : 0.0;
    machine->release();
    plain->release();
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_PlainStageStrips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReSpinStripsWithStacks)->UseManualTime()->Unit(benchmark::kMicrosecond);
