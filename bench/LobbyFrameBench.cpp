// The lobby's frames at 60 fps: the real lobby scene, reached the way a returning player reaches it (the
// launch, the loading scene and its fade, headless and offline), then one frame of it idle, and one frame
// while the player drags the machine scroller to and fro (each drag half a second, as the host's default
// session drags). The idle frame is the reference beside the scrolling one. Headless, with no picture
// target bound (as the host runs between its snapshots): the frames' logic and their visit, without drawing.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "BenchGame.h"
#include "app/GameApplication.h"
#include "app/LoadingLayer.h"
#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/StageSelectLayer.h"
#include "net/TaskManager.h"
#include "nodes/TransitionScene.h"
#include "platform/EngineEntries.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// The loading scene waits 1.0 s offline, then fades for 0.25 s.
constexpr int kMaxFramesToLobby = 60 * 10;
constexpr int kDragFrames = 30;
constexpr float kDragStep = 12.f;

// The game launched twice on one store, so the second launch is a returning player's (no first-run
// guidance over the lobby), and run until the lobby is the running scene.
class LobbyBench {
public:
    LobbyBench() {
        if (!_game.ready()) return;
        BenchGame::registerDesktopAnswers();
        if (!launchToLobby()) return;
        tearDown();
        _lobby = launchToLobby();
    }

    ~LobbyBench() {
        if (_app) tearDown();
    }

    StageSelectLayer* lobby() const { return _lobby; }

private:
    StageSelectLayer* launchToLobby() {
        qx::Director* director = qx::Director::getInstance();
        director->setFrameSize(1136.f, 640.f);
        _app = new GameApplication();
        if (!_app->applicationDidFinishLaunching()) return nullptr;
        for (int frames = 0; frames < kMaxFramesToLobby; ++frames) {
            director->mainLoop(kFrame);
            StageSelectLayer* lobby = StageSelectLayer::Instance();
            if (lobby && lobby->isRunning() && !dynamic_cast<qx::TransitionScene*>(director->getRunningScene())) {
                return lobby;
            }
        }
        return nullptr;
    }

    void tearDown() {
        delete _app;
        _app = nullptr;
        TaskManager::purgeTaskManager();
        qx::Director::getInstance()->reset();
        qx::engine::resetEntries();
        // The loading scene hands over to the lobby once a process: the next launch is another process's.
        LoadingLayer::didLaunchFirstExperience = false;
    }

    BenchGame _game;
    GameApplication* _app = nullptr;
    StageSelectLayer* _lobby = nullptr;
};

void BM_FrameOfLobby(benchmark::State& state) {
    LobbyBench bench;
    if (!bench.lobby()) {
        state.SkipWithError("the lobby does not open");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    for (auto _ : state) director->mainLoop(kFrame);
}
BENCHMARK(BM_FrameOfLobby)->Unit(benchmark::kMicrosecond);

void BM_FrameOfLobbyScrolling(benchmark::State& state) {
    LobbyBench bench;
    PanZoomScrollLayer* scroller = bench.lobby() ? bench.lobby()->getScroller() : nullptr;
    if (!scroller) {
        state.SkipWithError("the lobby or its scroller does not open");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    qx::TouchDispatcher* touches = director->getTouchDispatcher();
    // The middle of the scroller's view, inside the window.
    const qx::Size win = director->getWinSize();
    const qx::Vec2 origin = scroller->convertToWorldSpace(qx::Vec2::ZERO);
    const float left = std::max(0.f, origin.x);
    const float right = std::min(win.width, origin.x + scroller->viewSize.width);
    const float bottom = std::max(0.f, origin.y);
    const float top = std::min(win.height, origin.y + scroller->viewSize.height);
    const qx::Vec2 start((left + right) * 0.5f, (bottom + top) * 0.5f);
    const float startOffset = scroller->getContentOffset().x;

    int frame = 0, touch = 0;
    bool moved = false;
    float direction = -1.f;
    qx::Vec2 at = start;
    for (auto _ : state) {
        // A drag: down, kDragFrames moves, up; the next one goes the other way.
        const int step = frame++ % (kDragFrames + 2);
        if (step == 0) {
            at = start;
            touches->touchBegan(++touch, director->convertToUI(at));
        } else if (step <= kDragFrames) {
            at.x += direction * kDragStep;
            touches->touchMoved(touch, director->convertToUI(at));
        } else {
            touches->touchEnded(touch, director->convertToUI(at));
            direction = -direction;
        }
        director->mainLoop(kFrame);
        moved = moved || scroller->getContentOffset().x != startOffset;
    }
    if (frame > kDragFrames && !moved) {
        state.SkipWithError("the drags do not move the scroller");
    }
}
BENCHMARK(BM_FrameOfLobbyScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
