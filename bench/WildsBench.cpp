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

#include <chrono>
#include <functional>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "machines/GuaranteedWildColumnStage.h"
#include "machines/TallWildsStage.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"
#include "tools/Tools.h"

namespace {

// The lengths of a spin at normal speed: eight cells of run-up and result on the first reel, three more on
// each next one.
void buildStrips(BaseStage* stage) {
    SymbolSprite::PictureBatch pictures;
    for (int reel = 0; reel < 5; ++reel) {
        stage->setSymbolsCountOnColumn(reel, 8 + 3 * reel);
        stage->fillReel(reel);
    }
}

template <typename Stage>
Stage* openStage(BenchGame& game, benchmark::State& state, const char* tag) {
    g_sCurrentTheme = tag;
    Stage* stage = game.ready() ? Stage::create() : nullptr;
    if (!stage || !stage->getSymbolInfoArray()) {
        state.SkipWithError("the machine does not open");
        return nullptr;
    }
    stage->retain();
    return stage;
}

void BM_PlainWildMachineStrips(benchmark::State& state) {
    BenchGame game;
    BaseStage* stage = openStage<BaseStage>(game, state, "circus");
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
// machine's (manual), the counter its total over the plain stage's.
template <typename Stage>
void runBesidePlain(benchmark::State& state, const char* tag, const std::function<void(Stage*)>& ownStep) {
    BenchGame game;
    BaseStage* plain = openStage<BaseStage>(game, state, tag);
    if (!plain) return;
    Stage* machine = openStage<Stage>(game, state, tag);
    if (!machine) {
        plain->release();
        return;
    }
    using Clock = std::chrono::steady_clock;
    double machineSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buildStrips(machine);
        ownStep(machine);
        const Clock::time_point middle = Clock::now();
        buildStrips(plain);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(machine->getSymbolsForReel(4));
        benchmark::DoNotOptimize(plain->getSymbolsForReel(4));
        const double seconds = std::chrono::duration<double>(middle - start).count();
        machineSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
        // The pictures the steps make are autoreleased: freed spin by spin, as frames free them in the game.
        qx::AutoreleasePool::getInstance()->clear();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? machineSeconds / plainSeconds : 0.0;
    machine->release();
    plain->release();
    qx::AutoreleasePool::getInstance()->clear();
}

void BM_GuaranteedWildColumnStrips(benchmark::State& state) {
    runBesidePlain<GuaranteedWildColumnStage>(state, "circus", [](GuaranteedWildColumnStage* machine) {
        machine->chooseWildColumn();
        machine->changeColumnToWilds();
    });
}

void BM_TallWildStrips(benchmark::State& state) {
    runBesidePlain<TallWildsStage>(state, "dragon", [](TallWildsStage* machine) { machine->layTallWilds(); });
}

}  // namespace

BENCHMARK(BM_PlainWildMachineStrips)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GuaranteedWildColumnStrips)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TallWildStrips)->UseManualTime()->Unit(benchmark::kMicrosecond);
