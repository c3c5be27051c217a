// One spin's result of "mighty_zeus", headless (no scene, no frames): the constant-reels stage builds the
// base's strips, fills the variable positions of its fixed strips (the two-stage draw on every reel) and lays
// each reel's window from a drawn stop; beside it, spin by spin, the plain stage builds its strips on the same
// machine definition and odds. The ratio of the two is the cost of the fixed strips and their draws.
//
// BM_ConstantReelsStripsWithVariableDraws: the time is the constant-reels stage's (manual), the counter
// "ratio_to_plain" its total over the plain stage's. The plain stage alone is BM_PlainStageStrips.
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder.

#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "machines/ConstantReelsStage.h"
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
Stage* openStage(BenchGame& game, benchmark::State& state, Stage* (*create)()) {
    g_sCurrentTheme = "mighty_zeus";
    Stage* stage = game.ready() ? create() : nullptr;
    if (!stage || !stage->getSymbolInfoArray()) {
        state.SkipWithError("mighty_zeus does not open");
        return nullptr;
    }
    stage->retain();
    return stage;
}

void BM_ConstantReelsStripsWithVariableDraws(benchmark::State& state) {
    BenchGame game;
    BaseStage* plain = openStage<BaseStage>(game, state, &BaseStage::create);
    if (!plain) return;
    ConstantReelsStage* stage = openStage<ConstantReelsStage>(game, state, &ConstantReelsStage::create);
    if (!stage) {
        plain->release();
        return;
    }
    using Clock = std::chrono::steady_clock;
    double constantSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buildStrips(stage);
        {
            SymbolSprite::PictureBatch pictures;
            if (!stage->layStripsOfSpin()) {
                state.SkipWithError("no strips");
                break;
            }
        }
        const Clock::time_point middle = Clock::now();
        buildStrips(plain);
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(stage->getSymbolsForReel(4));
        benchmark::DoNotOptimize(plain->getSymbolsForReel(4));
        const double seconds = std::chrono::duration<double>(middle - start).count();
        constantSeconds += seconds;
        plainSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio_to_plain"] = plainSeconds > 0 ? constantSeconds / plainSeconds : 0.0;
    stage->release();
    plain->release();
    qx::AutoreleasePool::getInstance()->clear();
}

}  // namespace

BENCHMARK(BM_ConstantReelsStripsWithVariableDraws)->UseManualTime()->Unit(benchmark::kMicrosecond);
