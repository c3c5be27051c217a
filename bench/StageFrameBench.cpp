// The spins of a machine at 60 fps: "casino" open on a running scene, each spin tapped on the spin button as
// a player would, then frames until the end-of-spin notification. One iteration is one whole spin, press to
// end. Popups that wait for the player are closed with their first button, as the host's sessions close
// them: one left after a spin's end (the level-up popup) untimed, a celebration that holds the end back
// within the spin. Frames are timed in the thread's processor time. Headless, with no picture target
// bound (as the host runs between its snapshots): the frames' logic and their visit, without drawing.
//
// Counters: the frames of a spin, the press frame and the end frame (the frames a player feels as a
// stutter), and the worst frame of the spin, in microseconds (mean over the spins; the worst press and end
// frame as *_max_us). BM_FrameOfIdleMachine, the reference, is one frame of the same machine waiting
// between spins; BM_FrameOfIdleMachineFireWall sets that frame with a fire wall beside the one without.
//
// The app package comes from $QX_PACKAGE_DIR, else the repository's "data" folder; the store lives in a
// temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>

#include "MachineBench.h"
#include "SceneQuery.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "stage/BaseStage.h"
#include "stage/FireWall.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

using namespace machinebench;

void BM_SpinOfMachine(benchmark::State& state) {
    MachineBench bench;
    BaseStage* stage = bench.stage();
    if (!stage) {
        state.SkipWithError("casino does not open");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    double frames = 0, press = 0, end = 0, worst = 0, pressMax = 0, endMax = 0;
    int spins = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool idle = bench.waitUntilIdle();
        bench.resetPlayer();
        qx::MenuItem* button = stage->getSpinButton();
        const int spinsBefore = stage->getSessionSpins();
        const int endsBefore = bench.ends();
        state.ResumeTiming();
        if (!idle || !button) {
            state.SkipWithError("the machine does not become idle");
            break;
        }
        const double pressUs = bench.timedTap(stage->getGlobalPositionForNode(button));
        if (stage->getSessionSpins() == spinsBefore) {
            state.SkipWithError("the machine refused the spin");
            break;
        }
        double spinWorst = pressUs, endUs = 0;
        int spinFrames = 1;
        while (bench.ends() == endsBefore && spinFrames < kMaxFramesPerSpin) {
            // A celebration or a bonus that waits for the player is closed as the player would (looked for
            // only once the spin runs longer than its reels, the walk over the scene costing time itself).
            if (spinFrames > kReelFrames && spinFrames % 30 == 29 && bench.closeWaitingPopup()) {
                spinFrames += 2;
                continue;
            }
            const Clock::time_point start = Clock::now();
            director->mainLoop(kFrame);
            endUs = microsecondsSince(start);
            spinWorst = std::max(spinWorst, endUs);
            ++spinFrames;
        }
        if (bench.ends() == endsBefore) {
            state.SkipWithError("a spin does not end");
            break;
        }
        ++spins;
        frames += spinFrames;
        press += pressUs;
        end += endUs;
        worst += spinWorst;
        pressMax = std::max(pressMax, pressUs);
        endMax = std::max(endMax, endUs);
    }
    if (spins == 0) return;
    state.counters["frames"] = frames / spins;
    state.counters["press_us"] = press / spins;
    state.counters["press_max_us"] = pressMax;
    state.counters["end_us"] = end / spins;
    state.counters["end_max_us"] = endMax;
    state.counters["worst_us"] = worst / spins;
}
BENCHMARK(BM_SpinOfMachine)->Unit(benchmark::kMillisecond);

void BM_FrameOfIdleMachine(benchmark::State& state) {
    MachineBench bench;
    if (!bench.stage() || !bench.waitUntilIdle()) {
        state.SkipWithError("casino does not open or stays busy");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
}
BENCHMARK(BM_FrameOfIdleMachine)->Unit(benchmark::kMicrosecond);

// The same idle frame with a fire wall burning over the third column and without it, one after the other in
// each iteration (7 frames each), so both halves see the same machine load. Counters: the mean frame of each
// half in microseconds and their ratio (fire over plain). Argument 1 binds a picture of the window for the
// frames, as a device draws every frame: the fire wall makes and draws a sprite in each; 0 is headless, as the
// other benchmarks, where its draws only count.
void BM_FrameOfIdleMachineFireWall(benchmark::State& state) {
    MachineBench bench;
    if (!bench.stage() || !bench.waitUntilIdle()) {
        state.SkipWithError("casino does not open or stays busy");
        return;
    }
    FireWall* wall = FireWall::create();
    if (!wall) {
        state.SkipWithError("no fire wall");
        return;
    }
    wall->setColumn(3);
    bench.stage()->addChild(wall, 14);
    qx::Director* director = qx::Director::getInstance();
    qx::Image* picture = nullptr;
    if (state.range(0) == 1) {
        const qx::Size win = director->getWinSize();
        picture = qx::Image::create();
        if (!picture || !picture->initWithSize(static_cast<int>(win.width), static_cast<int>(win.height))) {
            state.SkipWithError("no picture");
            return;
        }
        picture->retain();
        qx::Renderer::getInstance()->beginTarget(picture, 1.f, win);
    }
    double plain = 0, fire = 0;
    int64_t pairs = 0;
    // Each half is a run of frames, and which half goes first is drawn (from a fixed seed), so neither takes what
    // the other leaves for the next frame, nor always gets the work the machine does every so many frames.
    constexpr int kRun = 7;
    std::minstd_rand order(20261228);
    for (auto _ : state) {
        const bool fireFirst = (order() & 1u) != 0;
        for (int half = 0; half < 2; ++half) {
            const bool on = (half == 0) == fireFirst;
            wall->setOn(on);
            const double start = Clock::now();
            for (int i = 0; i < kRun; ++i) director->mainLoop(kFrame);
            (on ? fire : plain) += microsecondsSince(start);
        }
        pairs += kRun;
    }
    if (picture) {
        qx::Renderer::getInstance()->endTarget();
        picture->release();
    }
    if (wall->getDrawCount() != pairs) state.SkipWithError("the fire wall was not drawn once per frame");
    wall->removeFromParent();
    if (pairs == 0 || plain <= 0) return;
    state.counters["plain_us"] = plain / static_cast<double>(pairs);
    state.counters["fire_us"] = fire / static_cast<double>(pairs);
    state.counters["ratio"] = fire / plain;
}
BENCHMARK(BM_FrameOfIdleMachineFireWall)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
