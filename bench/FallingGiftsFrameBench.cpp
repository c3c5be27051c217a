// One frame of Falling Gifts with 150 gifts in the air, headless, beside a bare Box2D step of the same bodies.
//
// BM_FallingGiftsFrameAgainstBareStep times, frame by frame in the same run, the game's own frame (the world
// step of 1/60 s with 8 velocity and 1 position iterations, the walk over the bodies with each picture
// following its body, the labels) and a bare b2World::Step of a copy of the same bodies (same kinds, places,
// speeds and fixtures, no user data). The iteration time is the game's frame; the counters report both,
// "frame_us" and "bare_us", and their ratio. Goal: the frame within 1.3x of the bare step.
//
// The field: 150 gifts (orange, green, purple, gold and parachutes in turn) in 15 columns of 10 over the
// screen. Every 15 frames (untimed) a new game is laid out and copied again, so no gift has fallen out.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <optional>

#include "BareWorld.h"
#include "BenchGame.h"
#include "ScaledLayout.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "events/christmas/FallingGifts.h"
#include "nodes/Scene.h"
#include "tools/Tools.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kColumns = 15;
constexpr int kRows = 10;
constexpr int kGifts = kColumns * kRows;
constexpr int kFramesPerField = 15;
constexpr int kKinds[] = {0, 1, 2, 5, 3};

class FallingGiftsField {
public:
    FallingGiftsField() {
        if (!_game.ready()) return;
        _layout.emplace(2.f);
        g_sCurrentTheme = "christmas";
        _scene = qx::Scene::create();
        qx::Director::getInstance()->runWithScene(_scene);
        qx::Director::getInstance()->mainLoop(kFrame);
        newField();
    }
    ~FallingGiftsField() {
        if (_gifts) _gifts->removeFromParentAndCleanup(true);
        qx::AutoreleasePool::getInstance()->clear();
    }

    FallingGifts* gifts() const { return _gifts; }
    BareWorld* bare() const { return _bare.get(); }

    void newField() {
        _bare.reset();
        if (_gifts) _gifts->removeFromParentAndCleanup(true);
        _gifts = FallingGifts::create();
        if (!_gifts) return;
        _scene->addChild(_gifts);
        _gifts->onStart();
        // Its own clock and frame stay off: the benchmark runs the frame itself.
        _gifts->unscheduleAllSelectors();
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        const float dx = window.width / (kColumns + 1);
        const float dy = (window.height - 120.f) / kRows;
        int n = 0;
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < kRows; ++row, ++n) {
                const qx::Vec2 at(dx * static_cast<float>(column + 1), 120.f + dy * static_cast<float>(row));
                _gifts->createGiftBodyWithPosition(at, kKinds[n % 5]);
            }
        }
        _bare = std::make_unique<BareWorld>(_gifts->getWorld());
        qx::AutoreleasePool::getInstance()->clear();
    }

private:
    BenchGame _game;
    std::optional<ScaledLayout> _layout;
    qx::Scene* _scene = nullptr;
    FallingGifts* _gifts = nullptr;
    std::unique_ptr<BareWorld> _bare;
};

void BM_FallingGiftsFrameAgainstBareStep(benchmark::State& state) {
    FallingGiftsField field;
    if (!field.gifts() || static_cast<int>(field.gifts()->getGifts().size()) != kGifts) {
        state.SkipWithError("Falling Gifts does not open with its field of gifts");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0.0;
    double bareSeconds = 0.0;
    int frames = 0;
    for (auto _ : state) {
        if (++frames % kFramesPerField == 0) field.newField();
        const auto start = Clock::now();
        field.gifts()->update(kFrame);
        const auto middle = Clock::now();
        field.bare()->step(kFrame, 8, 1);
        const auto end = Clock::now();
        const double frame = std::chrono::duration<double>(middle - start).count();
        frameSeconds += frame;
        bareSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(frame);
    }
    if (frames > 0 && bareSeconds > 0.0) {
        state.counters["frame_us"] = frameSeconds / frames * 1e6;
        state.counters["bare_us"] = bareSeconds / frames * 1e6;
        state.counters["ratio"] = frameSeconds / bareSeconds;
    }
    state.counters["gifts"] = kGifts;
}

}  // namespace

BENCHMARK(BM_FallingGiftsFrameAgainstBareStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
