// One frame of a spinning machine at 60 fps: "casino" open on a running scene, all five reels in their run
// (each with its scheduled step moving every symbol of the reel and switching its visibility), the symbols'
// per-frame push onto their pictures, and the rest of the frame. Headless: the frame is drawn into the
// engine's software target.
//
// Only frames with all five reels still running are timed; starting the next spin and letting the last one
// stop happen with the timer paused. The app package comes from $QX_PACKAGE_DIR, else the repository's
// "data" folder; the store lives in a temporary folder.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

bool allReelsRunning(const BaseStage* stage) {
    for (int reel = 0; reel < kReelCount; ++reel) {
        if (!stage->isReelScheduled(reel)) return false;
    }
    return true;
}

void BM_FrameOfSpinningMachine(benchmark::State& state) {
    BenchGame game;
    if (!game.ready()) {
        state.SkipWithError("cannot make the bench folder");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    qx::Scene* scene = qx::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kFrame);

    g_sCurrentTheme = "casino";
    g_nLevel = 400;
    g_rMyBalance = 1e15;
    BaseStage* stage = BaseStage::create();
    if (!stage) {
        state.SkipWithError("casino does not open");
    } else {
        scene->addChild(stage);
        director->mainLoop(kFrame);
        int frames = 0;
        for (auto _ : state) {
            if (!allReelsRunning(stage)) {
                state.PauseTiming();
                for (int i = 0; i < 60 * 30 && !stage->isContinueProcess(); ++i) director->mainLoop(kFrame);
                g_rMyBalance = 1e15;
                stage->onSpinPressed(nullptr);
                state.ResumeTiming();
            }
            director->mainLoop(kFrame);
            ++frames;
        }
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_FrameOfSpinningMachine)->Unit(benchmark::kMicrosecond);

}  // namespace
