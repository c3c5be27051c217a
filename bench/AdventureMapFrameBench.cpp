// The world adventure map's frames at 60 fps, headless (the frames' logic and their visit, without drawing),
// beside the plain machine's spinning frame (BM_FrameOfPlainMachineSpinning, CascadeBench.cpp), to be run in
// the same run with
//   --benchmark_filter='BM_FrameOfPlainMachineSpinning|BM_FrameOfAdventureMapCoasting|BM_LoadAdventureMapChapter'
// Goals: a coasting frame at most 1.5x the machine's frame; building one chapter under 4x (the wheel builds
// a chapter in one frame when the view passes a chapter's middle: no hitch there).
//
// BM_FrameOfAdventureMapCoasting: the map of "adventure_world" from the app package, with four chapters
// built (their stages, markers, gates, decorations and particles); the player flicks the wheel (a short drag
// and a release) and it coasts until it rests, then the next flick goes the other way, so most frames are
// the coasting wheel's. BM_LoadAdventureMapChapter: the fourth chapter built again (its picture, gate,
// stages and decorations), after it was taken down outside the timing.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "nodes/Scene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr const char* kMap = "adventure_world";
constexpr int kSettleFrames = 60 * 3;
constexpr int kFlickFrames = 6;
constexpr float kFlickStep = 30.f;
constexpr int kBuiltChapters = 4;

// The map on its own scene, idle after its entry, then turned forward until four chapters are built.
class MapBench {
public:
    MapBench() {
        if (!_game.ready()) return;
        BenchGame::registerDesktopAnswers();
        qx::Director* director = qx::Director::getInstance();
        director->setFrameSize(1136.f, 640.f);
        // A player who met the map before: no tutorial over it.
        AppSettings::setDidEnterAdventureMap(true);
        AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
        AdventureModeChallengeManager::sharedManager()->setCurrentActiveMap(kMap);
        qx::Scene* scene = AdventureMapLayer::sceneWithTag(kMap);
        if (!scene) return;
        director->runWithScene(scene);
        _map = AdventureMapLayer::instance();
        run(kSettleFrames);
        // Forward, a flick at a time, until the view passes chapter 1's middle and chapter 3 is built.
        for (int flicks = 0; _map && flicks < 40 && _map->getLoadedChapterCount() < kBuiltChapters; ++flicks) {
            flick(true);
            run(60);
        }
    }

    AdventureMapLayer* map() const { return _map; }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) qx::Director::getInstance()->mainLoop(kFrame);
    }

    // A short drag from the middle of the window, then the release: the wheel coasts on.
    void flick(bool forward) {
        qx::Director* director = qx::Director::getInstance();
        qx::TouchDispatcher* touches = director->getTouchDispatcher();
        const qx::Size win = director->getWinSize();
        qx::Vec2 at(win.width * 0.5f, win.height * 0.5f);
        touches->touchBegan(++_touch, director->convertToUI(at));
        for (int i = 0; i < kFlickFrames; ++i) {
            at.x += forward ? -kFlickStep : kFlickStep;
            touches->touchMoved(_touch, director->convertToUI(at));
            director->mainLoop(kFrame);
        }
        touches->touchEnded(_touch, director->convertToUI(at));
    }

private:
    BenchGame _game;
    AdventureMapLayer* _map = nullptr;
    int _touch = 0;
};

void BM_FrameOfAdventureMapCoasting(benchmark::State& state) {
    MapBench bench;
    AdventureMapLayer* map = bench.map();
    if (!map || map->getLoadedChapterCount() < kBuiltChapters) {
        state.SkipWithError("the map does not open with four chapters built");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    bool forward = false;
    int coasting = 0, frames = 0;
    for (auto _ : state) {
        if (map->getRotationSpeed() <= 5.f) {
            state.PauseTiming();
            bench.flick(forward);
            forward = !forward;
            state.ResumeTiming();
        }
        director->mainLoop(kFrame);
        ++frames;
        if (map->getRotationSpeed() > 5.f) ++coasting;
    }
    state.counters["coasting_share"] = frames ? static_cast<double>(coasting) / frames : 0.0;
    state.counters["chapters_built"] = map->getLoadedChapterCount();
}
BENCHMARK(BM_FrameOfAdventureMapCoasting)->Unit(benchmark::kMicrosecond);

void BM_LoadAdventureMapChapter(benchmark::State& state) {
    MapBench bench;
    AdventureMapLayer* map = bench.map();
    if (!map || map->getLoadedChapterCount() < kBuiltChapters) {
        state.SkipWithError("the map does not open with four chapters built");
        return;
    }
    const int chapter = map->getLastLoadedChapter();
    for (auto _ : state) {
        state.PauseTiming();
        map->removeChapterFromMemory(chapter);
        qx::AutoreleasePool::getInstance()->clear();
        state.ResumeTiming();
        map->loadChapter(chapter);
    }
    if (!map->getChapterBg(chapter)) state.SkipWithError("the chapter was not built again");
}
BENCHMARK(BM_LoadAdventureMapChapter)->Unit(benchmark::kMicrosecond);

}  // namespace
