#include "platform/EngineEntries.h"

#include <EGL/egl.h>

#include <algorithm>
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
#include "labels/LabelTTF.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "platform/Application.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "renderer/GLBackend.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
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
    std::string filesFolder;  // from setDeviceFolders
    std::string startError;   // the message of a refused first start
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

// The key-value store the game keeps the player in: the one in the handed-over files folder, or the one
// the host or a test opened already. "" when it is ready, the message to show otherwise (logged).
std::string openStore() {
    std::string filesFolder;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        filesFolder = state().filesFolder;
    }
    KeyValueStore* store = KeyValueStore::getInstance();
    if (filesFolder.empty()) {
        if (store->isPersistent()) return std::string();
        log("rendererStart - no files folder was handed over (setDeviceFolders) and no store is open: the game "
            "does not start");
        return kNoFilesFolderMessage;
    }
    const std::string path = filesFolder + kStoreFileName;
    if (store->isPersistent() && store->getFilePath() == path) return std::string();
    bool opened = false;
    {
        // Before the first frame: the rebuild of a damaged file, synced before the game runs on it, is the
        // launch's work, not a frame's.
        SyncCounters::LaunchWork launch;
        opened = store->open(path);
    }
    if (opened) return std::string();
    log("rendererStart - the key-value store cannot be kept at %s: the game does not start", path.c_str());
    store->close();
    return kStoreUnusableMessage;
}

// A scene with the message alone, in the middle of the frame.
void showStartError(const std::string& message) {
    Director* director = Director::getInstance();
    const Size size = director->getWinSize();
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255), size.width, size.height));
    LabelTTF* label = LabelTTF::create(message, "Arial", std::max(12.f, size.height / 24.f),
                                       Size(size.width * 0.8f, 0.f), TextHAlignment::CENTER);
    label->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    scene->addChild(label);
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

}  // namespace

void setDeviceFolders(const std::string& filesFolder, const std::string& cacheFolder) {
    if (filesFolder.empty()) {
        log("setDeviceFolders - no files folder given: refused");
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(filesFolder);
    files->setCachePath(cacheFolder);
    std::lock_guard<std::mutex> lock(state().mutex);
    state().filesFolder = files->getWritablePath();
}

bool setPackageArchive(const std::string& archivePath, const std::string& folder) {
    return FileUtils::getInstance()->setPackageArchive(archivePath, folder);
}

std::string startError() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().startError;
}

void setApplicationFactory(std::function<Application*()> factory) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().factory = std::move(factory);
}

bool isStarted() {
    return state().started && Director::getInstance()->getFrameSize().width > 0.f;
}

namespace {
GLBackend* g_glBackend = nullptr;
int g_surfaceWidth = 0;
int g_surfaceHeight = 0;
}  // namespace

bool drawsWithGL() {
    return g_glBackend != nullptr;
}

void surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("surfaceChanged - invalid surface size %d x %d", width, height);
        return;
    }
    g_surfaceWidth = width;
    g_surfaceHeight = height;
}

void drawFrame() {
    // Nothing is drawn while the context is gone (paused, before the new one of the return).
    if (!g_glBackend || eglGetCurrentContext() == EGL_NO_CONTEXT) return;
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    if (win.width <= 0.f || win.height <= 0.f) return;
    const float width = g_surfaceWidth > 0 ? static_cast<float>(g_surfaceWidth) : director->getFrameSize().width;
    Renderer* renderer = Renderer::getInstance();
    renderer->beginScreen(win, width / win.width);
    renderer->clear(ScreenCapture::kBackground);
    if (Scene* scene = director->getRunningScene()) scene->visit();
    renderer->endTarget();
}

void renderingContextRecreated() {
    if (g_glBackend) {
        if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
            log("renderingContextRecreated - GL draws but no GL context is current: nothing is drawn until one is");
        }
        g_glBackend->contextRestored();
    }
    TextureCache::getInstance()->reloadAllTextures();
    ShaderCache::getInstance()->reloadDefaultShaders();
}

void rendererStart(int width, int height) {
    Director* director = Director::getInstance();
    if (isStarted()) {
        // The rendering context was lost and re-created while the process lived: the game goes on.
        state().haveLastFrame = false;
        renderingContextRecreated();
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
    if (!g_glBackend && eglGetCurrentContext() != EGL_NO_CONTEXT) {
        g_glBackend = GLBackend::create();
        if (g_glBackend) Renderer::getInstance()->useGL(g_glBackend);
    }

    const std::string refused = openStore();
    if (!refused.empty()) {
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            state().startError = refused;
        }
        showStartError(refused);
        return;
    }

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
    drawFrame();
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
    state().filesFolder.clear();
    state().startError.clear();
    state().started = false;
    state().haveLastFrame = false;
}

}  // namespace engine
}  // namespace qx
