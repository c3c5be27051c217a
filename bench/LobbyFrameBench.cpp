// The lobby's frames at 60 fps: the real lobby scene, reached the way a returning player reaches it (the
// launch, the loading scene and its fade, headless and offline), then one frame of it idle, and one frame
// while the player drags the machine scroller to and fro (each drag half a second, as the host's default
// session drags). The idle frame is the reference beside the scrolling one. Headless, with no picture
// target bound (as the host runs between its snapshots): the frames' logic and their visit, without drawing.
// And the idle lobby's frame drawn, through GL ES 2 into the headless EGL context's screen (as quorvex_host --gl
// draws every frame) beside the software renderer drawing the same frame into a picture of the same size.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>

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
#include "renderer/GLBackend.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "support/HeadlessGLDrawing.h"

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

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The idle lobby's frame with its drawing, through GL and in software, in runs of kRun frames each, which of the
// two goes first drawn from a fixed seed; the pixels are the window's size (1136x640). GL: the scene drawn into
// the context's screen and glFinish, so that the frame's time holds the driver's drawing threads' work, not only
// its queueing. Software: the scene drawn into a picture by Cairo. Counters: gl_ms, software_ms and their ratio,
// and GL's draw calls and texture uploads a frame (uploads stay near none while the lobby stands still).
void BM_FrameOfLobbyDrawnWithGLBesideSoftware(benchmark::State& state) {
#if defined(__SANITIZE_THREAD__)
    state.SkipWithError("GL is not measured under ThreadSanitizer");
    return;
#endif
    qxtest::HeadlessGLDrawing gl;
    if (!gl.backend()) {
        state.SkipWithError(("no EGL context: " + gl.whyNot()).c_str());
        return;
    }
    LobbyBench bench;
    if (!bench.lobby()) {
        state.SkipWithError("the lobby does not open");
        return;
    }
    qx::Director* director = qx::Director::getInstance();
    qx::Renderer* renderer = qx::Renderer::getInstance();
    const qx::Size win = director->getWinSize();
    const float pixelsPerPoint = director->getFrameSize().width / win.width;
    qx::Image* picture = new qx::Image();
    if (!picture->initWithSize(static_cast<int>(std::lround(win.width * pixelsPerPoint)),
                               static_cast<int>(std::lround(win.height * pixelsPerPoint)))) {
        picture->release();
        state.SkipWithError("no picture of the window");
        return;
    }
    auto frameWithGL = [&]() {
        director->mainLoop(kFrame);
        renderer->useGL(gl.backend());
        renderer->beginScreen(win, pixelsPerPoint);
        renderer->clear(qx::ScreenCapture::kBackground);
        if (qx::Scene* scene = director->getRunningScene()) scene->visit();
        renderer->endTarget();
        glFinish();
        renderer->useGL(nullptr);
    };
    auto frameInSoftware = [&]() {
        director->mainLoop(kFrame);
        renderer->beginTarget(picture, pixelsPerPoint, win);
        renderer->clear(qx::ScreenCapture::kBackground);
        if (qx::Scene* scene = director->getRunningScene()) scene->visit();
        renderer->endTarget();
    };
    // The first frames upload every picture and build the programs' pictures: not what a frame costs.
    for (int i = 0; i < 3; ++i) {
        frameWithGL();
        frameInSoftware();
    }
    const uint64_t drawsBefore = gl.backend()->drawCalls(), uploadsBefore = gl.backend()->uploads();
    constexpr int kRun = 5;
    std::minstd_rand order(20261231);
    double withGL = 0, inSoftware = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const bool glFirst = (order() & 1u) != 0;
        for (int half = 0; half < 2; ++half) {
            const bool useGL = (half == 0) == glFirst;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kRun; ++i) useGL ? frameWithGL() : frameInSoftware();
            (useGL ? withGL : inSoftware) += millisecondsSince(start);
        }
        frames += kRun;
    }
    picture->release();
    if (frames == 0 || inSoftware <= 0) return;
    const double n = static_cast<double>(frames);
    state.counters["gl_ms"] = withGL / n;
    state.counters["software_ms"] = inSoftware / n;
    state.counters["ratio"] = withGL / inSoftware;
    state.counters["gl_draws"] = static_cast<double>(gl.backend()->drawCalls() - drawsBefore) / n;
    state.counters["gl_uploads"] = static_cast<double>(gl.backend()->uploads() - uploadsBefore) / n;
}
BENCHMARK(BM_FrameOfLobbyDrawnWithGLBesideSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
