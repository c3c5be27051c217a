/*
 * Owns the scenes, maps the design area onto the frame, and runs each frame in a fixed order.
 * After the first scene, which is entered at once, a scene request just changes the stack and
 * stores the target in _nextScene; mainLoop carries it out through setNextScene once the scheduler
 * has ticked. Scenes are reference counted by hand: one reference for a place on _sceneStack and
 * another for _runningScene or _nextScene. The view setters feed updateViewport, and the
 * conversion functions read the scale and rectangle it leaves behind.
 */
#include "base/Director.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/KeypadDispatcher.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "base/TouchDispatcher.h"
#include "base/WallClock.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "renderer/TextureCache.h"
#include "sprites/SpriteFrameCache.h"

namespace qx {

Director* Director::getInstance() {
    // Never destroyed: nodes reach the director from their destructors until the process ends.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    // No node may be created here: Node's constructor asks the director for its scheduler.
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    ActionManager* am = _actionManager;
    // The lambda holds a raw pointer to the manager, so this callback has to be unscheduled before
    // the manager is released. It is registered here and nowhere else in the class.
    _scheduler->scheduleUpdate([am](float dt) { am->update(dt); }, am, Scheduler::PRIORITY_SYSTEM, false);
    _touchDispatcher = new TouchDispatcher();
    _keypadDispatcher = new KeypadDispatcher();
}

Director::~Director() {
    // Scenes go first because their exit and cleanup may still call the dispatchers, the scheduler
    // and the action manager.
    releaseScenes();
    QX_SAFE_RELEASE(_keypadDispatcher);
    QX_SAFE_RELEASE(_touchDispatcher);
    // Drops the callback that captured the action manager before that manager is released on the
    // next line.
    if (_scheduler) _scheduler->unscheduleAll(true);
    QX_SAFE_RELEASE(_actionManager);
    QX_SAFE_RELEASE(_scheduler);
}

// ---- view -----------------------------------------------------------------------------------------

void Director::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A refused size leaves the earlier design size, policy and viewport as they were, and keeps
    // zero out of the divisions in updateViewport.
    if (width <= 0.f || height <= 0.f) {
        log("Director::setDesignResolutionSize - invalid size %.1f x %.1f", width, height);
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateViewport();
}

// Derives the scale and the centred rectangle from both sizes, so it has to run after either
// changes. With a 1920x1080 frame, an 1136x640 design and FIXED_HEIGHT, both scales are 1080 / 640
// = 1.6875, the view is 1917x1080 and its origin is (1.5, 0).
void Director::updateViewport() {
    const float fw = _frameSize.width, fh = _frameSize.height;
    if (_designSize.width <= 0.f || _designSize.height <= 0.f) {
        // No design resolution yet: one unit per pixel.
        _winSize = _frameSize;
        _scaleX = _scaleY = 1.f;
        _viewPortRect = Rect(0.f, 0.f, fw, fh);
        return;
    }
    _winSize = _designSize;
    // Without a frame there is nothing to fit into; a scale of 1 keeps the later divisions by
    // _scaleX and _scaleY valid.
    if (fw <= 0.f || fh <= 0.f) {
        _scaleX = _scaleY = 1.f;
        _viewPortRect = Rect(0.f, 0.f, _designSize.width, _designSize.height);
        return;
    }
    float sx = fw / _designSize.width;
    float sy = fh / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            // The larger scale covers the whole frame and lets the design overflow on one axis.
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            break;
    }
    _scaleX = sx;
    _scaleY = sy;
    const float vw = _designSize.width * sx;
    const float vh = _designSize.height * sy;
    // The origin turns negative where the view is larger than the frame. An 800x600 frame with a
    // 400x400 design under NO_BORDER gets scale 2, a view of 800x800 and an origin of (0, -100).
    _viewPortRect = Rect((fw - vw) / 2.f, (fh - vh) / 2.f, vw, vh);
}

Size Director::getWinSizeInPixels() const {
    // Uses the content scale factor, which is independent of the view scale computed from the
    // frame.
    return _winSize * _contentScaleFactor;
}

Size Director::getVisibleSize() const {
    if (_frameSize.width <= 0.f || _frameSize.height <= 0.f) return _winSize;
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER:
        case ResolutionPolicy::FIXED_HEIGHT:
        case ResolutionPolicy::FIXED_WIDTH:
            // The frame seen through the design scale: narrower or wider than the design on one axis.
            return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::SHOW_ALL:
            break;
    }
    return _winSize;
}

Vec2 Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    // Half of what the frame cuts off, in design units. For a 400x400 design in an 800x600 frame
    // under NO_BORDER, the visible size is 400x300 and the origin is (0, 50). It goes negative
    // when the frame shows more than the design.
    return Vec2((_winSize.width - visible.width) / 2.f, (_winSize.height - visible.height) / 2.f);
}

Rect Director::pointsToPixels(const Rect& r) const {
    // The position takes both scale and viewport offset, while the size takes the scale alone.
    return Rect(r.origin.x * _scaleX + _viewPortRect.origin.x, r.origin.y * _scaleY + _viewPortRect.origin.y,
                r.size.width * _scaleX, r.size.height * _scaleY);
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    return Vec2(viewPoint.x, _winSize.height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, _winSize.height - glPoint.y);
}

Vec2 Director::frameToView(const Vec2& framePixels) const {
    if (_frameSize.width <= 0.f || _frameSize.height <= 0.f) return framePixels;
    // Frame pixels have their origin top-left, the viewport rect bottom-left.
    const float top = _frameSize.height - _viewPortRect.origin.y - _viewPortRect.size.height;
    // With an 800x600 frame and a 400x400 design under SHOW_ALL, the scale is 1.5 and the view
    // starts at x 100, so frame pixel (400, 300) becomes (200, 200). Nothing is clamped: a touch
    // in the left bar gives a negative x.
    return Vec2((framePixels.x - _viewPortRect.origin.x) / _scaleX, (framePixels.y - top) / _scaleY);
}

// ---- scenes ---------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene - scene is null");
        return;
    }
    if (_runningScene || _nextScene) {
        log("Director::runWithScene - a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    // Clearing both flags lets mainLoop run full frames again after an earlier end().
    _ended = false;
    _endRequested = false;
    // This reference belongs to the stack entry; the second retain below belongs to _runningScene.
    scene->retain();
    _sceneStack.push_back(scene);
    scene->retain();
    _runningScene = scene;
    scene->onEnter();
    if (!dynamic_cast<TransitionScene*>(scene)) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene - scene is null");
        return;
    }
    if (!_runningScene && !_nextScene) {
        runWithScene(scene);
        return;
    }
    // Refused only while no switch is pending; with one pending, the call goes on and overrides
    // that request.
    if (scene == _runningScene && !_nextScene) {
        log("Director::replaceScene - the scene is already running");
        return;
    }
    // Retained before the stack top is released, so that a scene which already is the top survives
    // the exchange.
    scene->retain();
    if (_sceneStack.empty()) {
        _sceneStack.push_back(scene);
    } else {
        _sceneStack.back()->release();
        _sceneStack.back() = scene;
    }
    scene->retain();
    // Drops a request that has not been carried out yet: the last call before the switch point
    // wins.
    QX_SAFE_RELEASE(_nextScene);
    _nextScene = scene;
    // The outgoing scene loses its stack place, so setNextScene also cleans it up. pushScene
    // clears this flag because the covered scene stays on the stack and may come back.
    _sendCleanupToScene = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene - scene is null");
        return;
    }
    if (!_runningScene && !_nextScene) {
        runWithScene(scene);
        return;
    }
    scene->retain();
    _sceneStack.push_back(scene);
    scene->retain();
    QX_SAFE_RELEASE(_nextScene);
    _nextScene = scene;
    _sendCleanupToScene = false;
}

void Director::popScene() {
    // The last scene is not popped here; end() leaves it in place until the next mainLoop releases
    // it.
    if (_sceneStack.size() <= 1) {
        end();
        return;
    }
    // Gives up the stack's reference only. A popped scene that is running lives on through
    // _runningScene until the switch.
    _sceneStack.back()->release();
    _sceneStack.pop_back();
    Scene* scene = _sceneStack.back();
    scene->retain();
    QX_SAFE_RELEASE(_nextScene);
    _nextScene = scene;
    _sendCleanupToScene = true;
}

void Director::setNextScene() {
    // Both references move: _nextScene's to _runningScene; the previous scene's is released here.
    Scene* next = _nextScene;
    // Cleared before any scene callback runs, so a replaceScene made from onEnter or onExit is
    // stored as a new request for the next frame.
    _nextScene = nullptr;
    Scene* previous = _runningScene;
    auto* runningTransition = dynamic_cast<TransitionScene*>(previous);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);

    if (runningTransition && next == runningTransition->getInScene()) {
        // End of a transition: the new scene has already entered.
        runningTransition->releaseScenesAtEnd();
        // Set before the callbacks, so getRunningScene() already answers the new scene while the
        // transition exits and is cleaned up.
        _runningScene = next;
        next->onEnterTransitionDidFinish();
        _touchDispatcher->setDispatchEvents(true);
        runningTransition->onExit();
        runningTransition->cleanup();
        runningTransition->release();
        return;
    }

    // A transition keeps showing the old scene and makes it leave at its end.
    if (previous && !nextTransition) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (_sendCleanupToScene) previous->cleanup();
    }
    _runningScene = next;
    // The old scene is handed over while the director still holds its reference, and before the
    // transition enters.
    if (nextTransition) nextTransition->setOutScene(previous);
    QX_SAFE_RELEASE(previous);
    next->onEnter();
    if (!nextTransition) next->onEnterTransitionDidFinish();
}

void Director::releaseScenes() {
    // Each scene once: the running one first, then a pending one, then the rest of the stack.
    std::vector<Scene*> scenes;
    if (_runningScene) scenes.push_back(_runningScene);
    if (_nextScene && _nextScene != _runningScene) scenes.push_back(_nextScene);
    for (Scene* scene : _sceneStack) {
        if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
    }
    // Temporary references keep the scenes alive while the director's own are dropped. The members
    // are thus already empty when the exit callbacks below run.
    for (Scene* scene : scenes) scene->retain();
    QX_SAFE_RELEASE_NULL(_runningScene);
    QX_SAFE_RELEASE_NULL(_nextScene);
    for (Scene* scene : _sceneStack) scene->release();
    _sceneStack.clear();

    for (Scene* scene : scenes) {
        // A scene covered by a push has already exited, so it gets cleanup without a second exit.
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    // Without a preceding pause the next frame keeps its real dt.
    if (!_paused) return;
    _paused = false;
    _nextDeltaTimeZero = true;
}

void Director::stopAnimation() {
    _invalid = true;
}

void Director::startAnimation() {
    _invalid = false;
    _nextDeltaTimeZero = true;
}

void Director::end() {
    _endRequested = true;
}

void Director::purgeCachedData() {
    // Frames first: they hold textures.
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
}

// ---- frame loop -----------------------------------------------------------------------------------

int Director::addAfterVisitHook(FrameHook hook) {
    // The counter is not restarted by reset(), so an id from before a reset cannot remove a hook
    // added after it.
    int id = _nextHookId++;
    _afterVisitHooks.emplace_back(id, std::move(hook));
    return id;
}

void Director::removeAfterVisitHook(int id) {
    _afterVisitHooks.erase(std::remove_if(_afterVisitHooks.begin(), _afterVisitHooks.end(),
                                          [id](const std::pair<int, FrameHook>& h) { return h.first == id; }),
                           _afterVisitHooks.end());
}

void Director::runAfterVisitHooks() {
    // A hook may add or remove hooks: each one still registered when its turn comes runs once.
    std::vector<int> ids;
    // Ids are collected instead of iterators because a hook that adds or removes hooks can
    // invalidate iterators into the vector.
    ids.reserve(_afterVisitHooks.size());
    for (const auto& h : _afterVisitHooks) ids.push_back(h.first);
    for (int id : ids) {
        auto it = std::find_if(_afterVisitHooks.begin(), _afterVisitHooks.end(),
                               [id](const std::pair<int, FrameHook>& h) { return h.first == id; });
        if (it == _afterVisitHooks.end()) continue;
        // Runs a copy, so a hook that removes itself does not destroy the function being executed.
        FrameHook hook = it->second;
        if (hook) hook();
    }
}

void Director::mainLoop(float dt) {
    if (_endRequested) {
        _endRequested = false;
        releaseScenes();
        _ended = true;
    }
    // From here on each call just drains the pool, until runWithScene or reset clears the flag.
    if (_ended) {
        AutoreleasePool::getInstance()->clear();
        return;
    }

    // 1. Input and work queued for the game thread.
    _scheduler->drainGameThreadQueue();

    // While animation is stopped the queue above is still served, but no time passes and no frame
    // is counted.
    if (_invalid) {
        AutoreleasePool::getInstance()->clear();
        return;
    }
    // The calendar moves with the frames' time, also while the game is paused.
    WallClock::advance(dt);
    // Placed after the calendar's step, which gets the unmodified dt. If the first frame after
    // resume() arrives with dt 5, WallClock receives 5 while _totalTime grows by 0. Negative
    // values become 0, so _totalTime never runs backwards.
    if (_nextDeltaTimeZero || dt < 0.f) {
        dt = 0.f;
        _nextDeltaTimeZero = false;
    }
    _deltaTime = dt;
    _totalTime += dt;
    ++_totalFrames;

    // 2. Actions, updates, timers.
    if (!_paused) _scheduler->update(dt);

    // 3. The scene switch requested before this point.
    if (_nextScene) setNextScene();

    // 4. Visit (drawing and captures happen inside).
    if (_runningScene) _runningScene->visit();
    // Called even when there is no running scene.
    runAfterVisitHooks();

    // 5. The frame's autoreleased objects, then the pictures a left screen no longer holds past the cache's
    // bound.
    AutoreleasePool::getInstance()->clear();
    TextureCache::getInstance()->trimToByteLimit();
}

void Director::reset() {
    // Work queued for the game thread was meant for the state being torn down: it runs against it now.
    _scheduler->drainGameThreadQueue();
    releaseScenes();
    // Follows the release of the scenes, whose exit callbacks may still unregister delegates
    // themselves.
    _touchDispatcher->removeAllDelegates();
    _touchDispatcher->dropHeldTouches();
    _touchDispatcher->cancelAllTouches();
    _touchDispatcher->setDispatchEvents(true);
    _keypadDispatcher->removeAllDelegates();
    _actionManager->removeAllActions();
    // Passes false, unlike the destructor: the action manager stays in use after a reset, and its
    // update is not registered again here.
    _scheduler->unscheduleAll(false);
    _scheduler->setTimeScale(1.f);

    // These assignments repeat the initial values in the class declaration; a field added there
    // needs its line here too.
    _frameSize = Size::ZERO;
    _designSize = Size::ZERO;
    _winSize = Size::ZERO;
    _policy = ResolutionPolicy::SHOW_ALL;
    _scaleX = _scaleY = 1.f;
    _viewPortRect = Rect::ZERO;
    _contentScaleFactor = 1.f;
    _animationInterval = 1.0 / 60.0;
    _displayStats = false;

    _sendCleanupToScene = false;
    _paused = false;
    _invalid = false;
    _ended = false;
    _endRequested = false;
    _nextDeltaTimeZero = false;
    _totalFrames = 0;
    _totalTime = 0.0;
    _deltaTime = 0.f;
    _afterVisitHooks.clear();

    // Comes last, so that objects autoreleased during the teardown above are freed as well.
    AutoreleasePool::getInstance()->clear();
}

}  // namespace qx
