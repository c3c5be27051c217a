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

#include "BenchGame.h"
#include "app/ModalLayer.h"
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
#include "tools/Tools.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// A spin that has not ended after a minute of frames is stuck: the benchmark reports it and stops.
constexpr int kMaxFramesPerSpin = 60 * 60;
// The reels of a plain spin have stopped by then.
constexpr int kReelFrames = 150;
// A wallet no run of spins uses up.
constexpr double kBenchBalance = 1e15;

// The frames' own work, in the thread's processor time: the other processes of a busy machine do not count.
struct Clock {
    using time_point = double;
    static double now() {
        timespec t;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    }
};

double microsecondsSince(double start) {
    return Clock::now() - start;
}

class EndOfSpinCounter : public qx::Ref {
public:
    int ends = 0;
};

// The machine open in a scene of its own, on a wallet that never runs out.
class MachineBench {
public:
    MachineBench() {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(kFrame);
        g_sCurrentTheme = "casino";
        g_nLevel = 400;
        Wallet::putBalance(kBenchBalance, "bench");
        _stage = BaseStage::create();
        if (!_stage) return;
        scene->addChild(_stage);
        director->mainLoop(kFrame);
        _experience = g_rSumTotalBet;
        _counter = new EndOfSpinCounter();
        EndOfSpinCounter* counter = _counter;
        qx::NotificationCenter::getInstance()->addObserver(counter, "BASESTAGE_END_OF_SPIN_EVENT",
                                                           [counter](qx::Ref*) { ++counter->ends; });
    }

    ~MachineBench() {
        if (!_counter) return;
        qx::NotificationCenter::getInstance()->removeAllObservers(_counter);
        _counter->release();
    }

    BaseStage* stage() const { return _stage; }

    // The wallet and the level as at the start: every spin is a plain one of the same player (a level-up,
    // its popup and its store sync do not pile up over a long run).
    void resetPlayer() const {
        // Put back only once the bets have used a part of it: every put stores the wallet.
        if (g_rMyBalance < 0.5 * kBenchBalance) Wallet::putBalance(kBenchBalance, "bench");
        g_nLevel = 400;
        g_rSumTotalBet = _experience;
    }
    int ends() const { return _counter ? _counter->ends : 0; }

    // Frames until the spin button can be tapped, closing the popups that wait for the player; false when
    // the machine stays busy.
    bool waitUntilIdle() {
        qx::Director* director = qx::Director::getInstance();
        for (int frames = 0; frames < kMaxFramesPerSpin; ++frames) {
            if (_stage->isContinueProcess() && host::SceneQuery::shownPopups(director->getRunningScene()).empty()) {
                return true;
            }
            if (frames % 30 == 29) closeWaitingPopup();
            director->mainLoop(kFrame);
        }
        return false;
    }

    // A touch that begins and ends on the point, ending in the frame it times: the one a button answers in.
    double timedTap(const qx::Vec2& designPoint) {
        qx::Director* director = qx::Director::getInstance();
        const qx::Vec2 view = director->convertToUI(designPoint);
        director->getTouchDispatcher()->touchBegan(_nextTouch, view);
        director->mainLoop(kFrame);
        const Clock::time_point start = Clock::now();
        director->getTouchDispatcher()->touchEnded(_nextTouch++, view);
        director->mainLoop(kFrame);
        return microsecondsSince(start);
    }

    // The popups the default session closes, closed the same way: the level-up popup by its collect button
    // (its tag), the others by their first button or, without one, a tap in the middle. True when one was.
    bool closeWaitingPopup() {
        static const char* const kWaiting[] = {"FreeSpinWonLayer", "BigWinLayer",        "MegaWinLayer",
                                               "VelloraWinLayer",  "BonusSelectLayer",   "BonusWinLayer",
                                               "MysteryBoxLayer",  "MysteryBoxWinLayer", "NoMoneyLayer"};
        qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
        const qx::Size win = qx::Director::getInstance()->getWinSize();
        if (qx::Node* collect = host::SceneQuery::findShownNode(scene, kLevelUpCollectTag, "")) {
            timedTap(host::SceneQuery::worldCentre(collect));
            return true;
        }
        for (const char* name : kWaiting) {
            qx::Node* popup = host::SceneQuery::findShownNode(scene, 0, name);
            if (!popup || !popup->getParent()) continue;
            qx::MenuItem* button = host::SceneQuery::findButton(popup);
            timedTap(button ? host::SceneQuery::worldCentre(button) : qx::Vec2(0.5f * win.width, 0.5f * win.height));
            return true;
        }
        // Any other popup (the machine-unlocked card inside the level-up popup): the topmost, by its first
        // button.
        qx::Node* top = topPopup(scene);
        if (!top) return false;
        qx::MenuItem* button = host::SceneQuery::findButton(top);
        timedTap(button ? host::SceneQuery::worldCentre(button) : qx::Vec2(0.5f * win.width, 0.5f * win.height));
        return true;
    }

private:
    // The last shown popup of a depth-first walk: the one drawn over the others.
    static qx::Node* topPopup(qx::Node* root) {
        if (!root || !root->isVisible()) return nullptr;
        qx::Node* found = dynamic_cast<ModalLayer*>(root) ? root : nullptr;
        for (qx::Node* child : root->getChildren()) {
            if (qx::Node* below = topPopup(child)) found = below;
        }
        return found;
    }

    static constexpr int kLevelUpCollectTag = 1609221540;

    BenchGame _game;
    BaseStage* _stage = nullptr;
    EndOfSpinCounter* _counter = nullptr;
    float _experience = 0.f;
    int _nextTouch = 1;
};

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
