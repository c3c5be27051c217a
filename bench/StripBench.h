#pragma once
// What the strip benchmarks share: a machine opened headless by its tag, the plain stage's strip building
// (the five reels' symbol counts and fills, pictures made in one batch), the plain stage timed alone, and a
// machine's own step timed beside the plain stage's strips on the same machine definition and odds.
//
// Beside the plain stage the two run interleaved, spin by spin, so that both see the same load: the time is
// the machine's (manual, so register those benchmarks with UseManualTime()), the counter "ratio_to_plain"
// its total over the plain stage's.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

namespace stripbench {

// The first reel's cells when only the result and a short run-up are drawn, three more on each next reel.
constexpr int kShortFirstReel = 4;
// The lengths of a spin at normal speed: eight cells of run-up and result on the first reel.
constexpr int kNormalSpeedFirstReel = 8;

void buildStrips(BaseStage* stage, int firstReelCells);

// The stage retained, or nullptr (and the benchmark skipped) when it was not made or has no symbols.
BaseStage* keepOpened(BaseStage* stage, benchmark::State& state, const char* tag);

template <typename Stage>
Stage* openStage(BenchGame& game, benchmark::State& state, const char* tag) {
    g_sCurrentTheme = tag;
    Stage* stage = game.ready() ? Stage::create() : nullptr;
    return keepOpened(stage, state, tag) ? stage : nullptr;
}

// The plain stage's strips alone, on the machine `tag`.
void runPlainStrips(benchmark::State& state, const char* tag, int firstReelCells);

// Whether the pictures a spin autoreleases are freed spin by spin (as frames free them in the game, outside
// the timed part) or only when the benchmark ends.
enum class SpinPictures { KeptToTheEnd, FreedEachSpin };

// The machine's strips followed by `ownStep(machine)`, timed, then the plain stage's strips. `ownStep`
// returns false when the spin could not be made; the benchmark is then skipped with `failure`.
template <typename Stage, typename Step>
void runBesidePlain(benchmark::State& state, const char* tag, int firstReelCells, Step ownStep,
                    SpinPictures pictures = SpinPictures::KeptToTheEnd, const char* failure = "") {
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
        buildStrips(machine, firstReelCells);
        if (!ownStep(machine)) {
            state.SkipWithError(failure);
            break;
        }
        const Clock::time_point middle = Clock::now();
        buildStrips(plain, firstReelCells);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(machine->getSymbolsForReel(4));
        benchmark::DoNotOptimize(plain->getSymbolsForReel(4));
        const double seconds = std::chrono::duration<double>(middle - start).count();
        machineSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
        if (pictures == SpinPictures::FreedEachSpin) qx::AutoreleasePool::getInstance()->clear();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? machineSeconds / plainSeconds : 0.0;
    machine->release();
    plain->release();
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace stripbench
