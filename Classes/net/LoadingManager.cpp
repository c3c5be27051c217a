/*
 * Keeps one loading overlay on the running scene and takes it down on request or after a time-out.
 * A request only records what is wanted and posts an event; displayLoadingWithTextAux later reads
 * that record and builds the overlay. The text, the time-out and the wanted flag are shared
 * between threads under the mutex, while the scene and loadingBar are used without it, on the game
 * thread alone.
 */
#include "net/LoadingManager.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "net/NetHooks.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"

namespace {

LoadingManager* s_shared = nullptr;

constexpr const char* kTimeoutKey = "LoadingManager::timeout";

// Removes the overlay of the running scene, its pending time-out with it.
void removeShownOverlay() {
    // The overlay is looked up by tag in the current scene and not through loadingBar, which may
    // point to a node that went away with an earlier scene.
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (qx::Node* shown = scene->getChildByTag(LoadingManager::kOverlayTag)) {
        shown->unschedule(kTimeoutKey);
        shown->removeFromParentAndCleanup(true);
    }
}

}  // namespace

LoadingManager* LoadingManager::create() {
    auto* manager = new (std::nothrow) LoadingManager();
    if (manager && manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

LoadingManager* LoadingManager::sharedLoadingManager() {
    if (!s_shared) {
        s_shared = create();
        if (!s_shared) return nullptr;
        // create returns an autoreleased object, so this reference is what keeps the shared
        // manager alive.
        s_shared->retain();
        qx::NotificationCenter::getInstance()->addObserver(
            s_shared, notification_selector(LoadingManager::displayLoadingWithTextAux), kShowEvent);
    }
    return s_shared;
}

void LoadingManager::releaseLoadingManager() {
    if (!s_shared) return;
    // The observer is removed before the reference is dropped, so that the notification centre is
    // not left calling a deleted manager.
    qx::NotificationCenter::getInstance()->removeObserver(s_shared, kShowEvent);
    s_shared->release();
    s_shared = nullptr;
}

void LoadingManager::displayLoadingWithText(const std::string& text, float seconds) {
    {
        // The lock covers only the three stored values and is released before the event is posted.
        // Two quick requests, "A" then "B", may both be stored before the first event arrives;
        // each event then shows "B".
        std::lock_guard<std::mutex> lock(_mutex);
        loadingText = text;
        timeout = seconds;
        showWanted = true;
    }
    TaskManager* hub = TaskManager::getExistingTaskManager();
    if (!hub) {
        SmartLogger::log("LoadingManager::displayLoadingWithText - the game has not started: nothing shown");
        return;
    }
    hub->postOnUIThreadNotification(kShowEvent, std::string());
}

void LoadingManager::displayLoadingWithTextAux(qx::Ref*) {
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    if (!scene) {
        SmartLogger::log("LoadingManager::displayLoadingWithTextAux - no running scene");
        return;
    }
    removeShownOverlay();
    std::string text;
    float seconds = 0.f;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Stopped before it came up: nothing to show.
        if (!showWanted) return;
        // Copied out so that the overlay is built without holding the lock; stopLoading takes the
        // same non-recursive mutex.
        text = loadingText;
        seconds = timeout;
    }
    qx::Node* bar = NetHooks::get().showLoadingOverlay(scene, kOverlayZOrder, kOverlayTag, text);
    // Stored even when null, so isLoading answers false if no overlay could be made.
    loadingBar = bar;
    if (!bar) return;
    // On the overlay itself: the time-out goes with it, whoever removes it.
    // The timer keeps the manager alive as long as it may fire (an unshared manager could go first).
    qx::RefPtr<LoadingManager> self(this);
    bar->scheduleOnce([self](float) { self->stopLoading(); }, seconds, kTimeoutKey);
}

void LoadingManager::stopLoading() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Cleared first, so a show that is already posted but not yet handled finds it false and
        // builds nothing.
        showWanted = false;
    }
    removeShownOverlay();
    loadingBar = nullptr;
}

void LoadingManager::cleanLoadingBar() {
    stopLoading();
}

std::string LoadingManager::getText() {
    // Returns a copy made under the lock, since another thread may replace the text at any moment.
    std::lock_guard<std::mutex> lock(_mutex);
    return loadingText;
}

float LoadingManager::getTimeout() {
    std::lock_guard<std::mutex> lock(_mutex);
    return timeout;
}
