// The progressive jackpot's costs on the game thread.
//
// BM_ProgressiveJackpotSave: the once-a-second save of the six amounts (one compact JSON text under its key,
// the store flushed, as every setter does) beside the store's plain write of one double and its flush, one
// after the other in each iteration so both see the same store. Counters: the mean of each in microseconds and
// their ratio (the save over the double); the goal is a ratio within 3.
//
// BM_FrameOfProgressiveMachine: one idle frame of "birds" at 60 fps with the manager attached (its toolbar
// with the three refreshed labels, its growth and save timers; argument 1) and without the manager at all
// (argument 0), both at the same line bet (the prize table's Vellora bet), headless (the frame's logic and
// its visit); the goal is the first within 1.1 of the second. The once-a-second save is the larger share of
// the difference: its flush appends to the store's redo log on the game thread (tens of microseconds, once in
// 60 frames); the growth timers and the label refreshes are the rest.
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder; the store lives in a
// temporary folder.

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>

#include "BenchGame.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "features/ProgressiveJackpotManager.h"
#include "menus/MenuItemImage.h"
#include "nodes/Scene.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

double threadMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double wallMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_ProgressiveJackpotSave(benchmark::State& state) {
    BenchGame game;
    if (!game.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    ProgressiveJackpotManager* manager = ProgressiveJackpotManager::sharedManager();
    if (!manager) {
        state.SkipWithError("no manager");
        return;
    }
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    double save = 0, plain = 0;
    int64_t pairs = 0;
    double value = 0;
    // Which one goes first is drawn, so neither always inherits the other's pending write.
    std::minstd_rand order(20261228);
    for (auto _ : state) {
        const bool saveFirst = (order() & 1u) != 0;
        for (int half = 0; half < 2; ++half) {
            const bool amounts = (half == 0) == saveFirst;
            // The amounts grow between two saves, as they do in a second of play.
            manager->onVelloraJackpotHighRollerIncreased(0.1f);
            value += 87.0;
            const double start = wallMicroseconds();
            if (amounts) {
                manager->saveJackpotAmounts();
            } else {
                store->setDoubleForKey("bench_double", value);
                store->flush();
            }
            (amounts ? save : plain) += wallMicroseconds() - start;
        }
        ++pairs;
    }
    ProgressiveJackpotManager::purgeSharedManager();
    if (pairs == 0 || plain <= 0) return;
    state.counters["save_us"] = save / static_cast<double>(pairs);
    state.counters["double_us"] = plain / static_cast<double>(pairs);
    state.counters["ratio"] = save / plain;
}
BENCHMARK(BM_ProgressiveJackpotSave)->Unit(benchmark::kMicrosecond);

void BM_FrameOfProgressiveMachine(benchmark::State& state) {
    BenchGame game;
    if (!game.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const bool withManager = state.range(0) == 1;
    ProgressiveJackpotManager::purgeSharedManager();
    qx::Director* director = qx::Director::getInstance();
    qx::Scene* scene = qx::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kFrame);
    g_sCurrentTheme = "birds";
    g_nLevel = 400;
    Wallet::putBalance(1e15, "bench");
    BaseStage* stage = BaseStage::create();
    if (!stage) {
        state.SkipWithError("birds does not open");
        return;
    }
    scene->addChild(stage);
    // Both play the same bet, the one the manager's run picks on the prize table (the machine's own labels show
    // a big total bet its own way).
    stage->setAllBetsOpenWithMinBetIndex(10);
    stage->setBet(5000000.f);
    if (withManager) {
        ProgressiveJackpotManager* manager = ProgressiveJackpotManager::sharedManager();
        manager->registerStageManager();
        // The prize table's Vellora bet: the toolbar comes, with its labels refreshing.
        if (qx::MenuItemImage* button = manager->getBetButton(6)) button->activate();
        if (!manager->getToolbarLayer()) {
            state.SkipWithError("no toolbar");
            return;
        }
    }
    // The notes' fade and the toolbar's slide are over.
    for (int i = 0; i < 240; ++i) director->mainLoop(kFrame);
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double start = threadMicroseconds();
        director->mainLoop(kFrame);
        total += threadMicroseconds() - start;
        ++frames;
    }
    ProgressiveJackpotManager::purgeSharedManager();
    if (frames > 0) state.counters["frame_us"] = total / static_cast<double>(frames);
}
BENCHMARK(BM_FrameOfProgressiveMachine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
