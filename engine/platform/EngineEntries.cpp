#include "platform/EngineEntries.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "base/KeypadDispatcher.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "base/TouchDispatcher.h"
#include "platform/Application.h"
#include "platform/BackgroundFileWriter.h"
#include "renderer/ShaderCache.h"
#include "renderer/TextureCache.h"

namespace qx {
namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct EntryState {
    std::mutex mutex;  // guards the hooks; input goes through the scheduler's locked queue
    std::function<Application*()> factory;
    std::function<void()> closeHook;
    bool started = false;
    bool haveLastFrame = false;
    Clock::time_point lastFrame;
};

EntryState& state() {
    static EntryState s;
    return s;
}

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// Copies the pointers now (the caller's arrays are gone by the time the frame starts) and delivers them
// in view coordinates at the start of the next frame.
void queueTouches(TouchPhase phase, int count, const int* ids, const float* xs, const float* ys) {
    if (count <= 0 || !ids || !xs || !ys) return;
    std::vector<int> idList(ids, ids + count);
    std::vector<float> xList(xs, xs + count);
    std::vector<float> yList(ys, ys + count);
    Director::getInstance()->getScheduler()->runOnGameThread(
        [phase, idList = std::move(idList), xList = std::move(xList), yList = std::move(yList)]() {
            Director* director = Director::getInstance();
            TouchDispatcher* dispatcher = director->getTouchDispatcher();
            for (size_t i = 0; i < idList.size(); ++i) {
                Vec2 view = director->frameToView(Vec2(xList[i], yList[i]));
                switch (phase) {
                    case TouchPhase::BEGAN:
                        dispatcher->touchBegan(idList[i], view);
                        break;
                    case TouchPhase::MOVED:
                        dispatcher->touchMoved(idList[i], view);
                        break;
                    case TouchPhase::ENDED:
                        dispatcher->touchEnded(idList[i], view);
                        break;
                    case TouchPhase::CANCELLED:
                        dispatcher->touchCancelled(idList[i], view);
                        break;
                }
            }
        });
}

void queueKey(KeypadDispatcher::Key key) {
    Director::getInstance()->getScheduler()->runOnGameThread(
        [key]() { Director::getInstance()->getKeypadDispatcher()->dispatchKey(key); });
}

}  // namespace

void setApplicationFactory(std::function<Application*()> factory) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().factory = std::move(factory);
}

bool isStarted() {
    return state().started && Director::getInstance()->getFrameSize().width > 0.f;
}

void rendererStart(int width, int height) {
    Director* director = Director::getInstance();
    if (isStarted()) {
        // The rendering context was lost and re-created while the process lived: the game goes on.
        state().haveLastFrame = false;
        TextureCache::getInstance()->reloadAllTextures();
        ShaderCache::getInstance()->reloadDefaultShaders();
        NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
        return;
    }
    if (width <= 0 || height <= 0) {
        log("rendererStart - invalid surface size %d x %d", width, height);
        return;
    }
    state().started = true;
    state().haveLastFrame = false;
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));

    Application* app = Application::getInstance();
    if (!app) {
        std::function<Application*()> factory;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            factory = state().factory;
        }
        if (factory) app = factory();
    }
    if (!app) {
        log("rendererStart - no application to run");
        return;
    }
    app->run();
}

void renderFrame() {
    Clock::time_point now = Clock::now();
    float dt = 0.f;
    if (state().haveLastFrame) dt = std::chrono::duration<float>(now - state().lastFrame).count();
    state().lastFrame = now;
    state().haveLastFrame = true;
    Director::getInstance()->mainLoop(dt);
}

void touchBegan(int id, float x, float y) {
    queueTouches(TouchPhase::BEGAN, 1, &id, &x, &y);
}

void touchesMoved(int count, const int* ids, const float* xs, const float* ys) {
    queueTouches(TouchPhase::MOVED, count, ids, xs, ys);
}

void touchEnded(int id, float x, float y) {
    queueTouches(TouchPhase::ENDED, 1, &id, &x, &y);
}

void touchesCancelled(int count, const int* ids, const float* xs, const float* ys) {
    queueTouches(TouchPhase::CANCELLED, count, ids, xs, ys);
}

bool keyDown(int keyCode) {
    switch (keyCode) {
        case KEYCODE_BACK:
            queueKey(KeypadDispatcher::Key::BACK);
            return true;
        case KEYCODE_MENU:
            queueKey(KeypadDispatcher::Key::MENU);
            return true;
        default:
            return false;
    }
}

void backKey() {
    queueKey(KeypadDispatcher::Key::BACK);
}

void pause() {
    Application* app = Application::getInstance();
    if (!app) {
        log("pause - no application");
        return;
    }
    app->applicationDidEnterBackground();
    // The system may end a process in the background without warning: what the background file writer
    // still holds reaches the disk before the pause returns.
    BackgroundFileWriter::getInstance()->waitUntilIdle();
}

void resume() {
    // Time spent in the background is not a frame's dt.
    state().haveLastFrame = false;
    Application* app = Application::getInstance();
    if (!app) {
        log("resume - no application");
        return;
    }
    app->applicationWillEnterForeground();
}

void setCloseHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().closeHook = std::move(hook);
}

void close() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        hook = state().closeHook;
    }
    if (hook) hook();
    Director::getInstance()->end();
    stopWorkers();
}

void stopWorkers() {
    // A worker still running when the process ends would reach a mutex or a condition variable that a static
    // destructor has already destroyed. The decoder goes first: nothing it does writes a file.
    TextureCache::getInstance()->shutdownWorkers();
    BackgroundFileWriter::getInstance()->shutdown();
}

void resetEntries() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().closeHook = nullptr;
    state().started = false;
    state().haveLastFrame = false;
}

}  // namespace engine
}  // namespace qx
