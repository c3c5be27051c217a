/*
 * Runs the change between two scenes as a scene of its own, with a colour fade as one effect. Each
 * update adds the frame's time and calls updateProgress, which can set the flags that visit reads;
 * at full progress finish asks the director to switch to the new scene. setOutScene has to come
 * before onEnter, or the old scene misses its start hook. The transition holds a reference to both
 * scenes until releaseScenesAtEnd or its destructor drops them.
 */
#include "nodes/TransitionScene.h"

#include <algorithm>
#include <cmath>

#include "base/Director.h"
#include "base/Log.h"
#include "base/TouchDispatcher.h"
#include "renderer/Renderer.h"

namespace qx {
namespace {
// Same tolerance as the scheduler's due times: a duration summed from frame dts ends on time.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

namespace {
// The arguments select the initWithDuration overload. A failed init deletes the object, so callers
// get either an autoreleased transition or null.
template <typename T, typename... Args>
T* createTransition(T* transition, Args&&... args) {
    if (transition && transition->initWithDuration(static_cast<Args&&>(args)...)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return createTransition(new (std::nothrow) TransitionScene(), duration, scene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    // The checks run before anything is retained, so a rejected transition is destroyed with both
    // scene pointers still null.
    if (!scene) {
        log("TransitionScene::initWithDuration - scene is null");
        return false;
    }
    if (scene == Director::getInstance()->getRunningScene()) {
        log("TransitionScene::initWithDuration - the scene is already running");
        return false;
    }
    if (dynamic_cast<TransitionScene*>(scene)) {
        log("TransitionScene::initWithDuration - a transition cannot lead to another transition");
        return false;
    }
    if (!Scene::init()) return false;
    // A negative duration becomes 0, which makes the first update finish the transition.
    _duration = std::max(0.f, duration);
    _inScene = scene;
    _inScene->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    QX_SAFE_RELEASE(_inScene);
    QX_SAFE_RELEASE(_outScene);
}

void TransitionScene::setOutScene(Scene* scene) {
    if (scene == _outScene) return;
    QX_SAFE_RETAIN(scene);
    QX_SAFE_RELEASE(_outScene);
    _outScene = scene;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(false);
    if (_outScene) _outScene->onExitTransitionDidStart();
    if (_inScene) _inScene->onEnter();
    _elapsed = 0.0;
    _finished = false;
    // Sets the flags and the cover for the start, so a frame drawn before the first update does
    // not show leftover defaults.
    updateProgress(0.f);
    // Steps from the next frame on, with the rest of the frame's timers.
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    float progress = 1.f;
    // With a duration of 1, a sum of 0.9999995 already counts as complete instead of costing one
    // more frame. The test on _duration also keeps the division below away from zero.
    if (_duration > 0.f && _elapsed + kTimeEpsilon < _duration) {
        progress = std::min(1.f, static_cast<float>(_elapsed / _duration));
    }
    updateProgress(progress);
    if (progress >= 1.f) finish();
}

void TransitionScene::finish() {
    _finished = true;
    unscheduleUpdate();
    Director* director = Director::getInstance();
    // The hand-over happens at this frame's switch point. A scene switch the game requested meanwhile
    // wins, and a transition that is no longer the running scene (replaced itself) hands over nothing.
    if (director->getRunningScene() == this && !director->isSceneSwitchPending()) {
        director->replaceScene(_inScene);
    }
}

void TransitionScene::releaseScenesAtEnd() {
    if (_outScene) {
        // The member is cleared before the hooks run, so the transition's own onExit and cleanup
        // can no longer reach the old scene; the local pointer keeps the reference until release.
        Scene* out = _outScene;
        _outScene = nullptr;
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out->release();
    }
    // Only the reference is dropped: the new scene goes on running, so it gets neither onExit nor
    // cleanup.
    QX_SAFE_RELEASE_NULL(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Only reached with scenes still attached when the transition is replaced before its end.
    if (_outScene && _outScene->isRunning()) _outScene->onExit();
    if (_inScene && _inScene->isRunning()) _inScene->onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEvents(true);
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_outScene) _outScene->cleanup();
    if (_inScene) _inScene->cleanup();
}

void TransitionScene::visit() {
    if (!isVisible()) return;
    // The flags stay tied to their scenes while the drawing order swaps. Scene::visit comes last
    // so that the transition's own draw lands over both.
    Scene* below = _inSceneOnTop ? _outScene : _inScene;
    Scene* above = _inSceneOnTop ? _inScene : _outScene;
    bool showBelow = _inSceneOnTop ? _showOutScene : _showInScene;
    bool showAbove = _inSceneOnTop ? _showInScene : _showOutScene;
    if (below && showBelow) below->visit();
    if (above && showAbove) above->visit();
    Scene::visit();
}

// ---- fade -----------------------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createTransition(new (std::nothrow) TransitionFade(), duration, scene, color);
}

// Overrides the base version, so a two-argument init also sets the colour, to black.
bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _color = color;
    return true;
}

void TransitionFade::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive() || _opacity == 0) return;
    const Size& size = getContentSize();
    // The colour is passed without being multiplied by the opacity, hence the non-premultiplied
    // blend.
    renderer->fillRect(Rect(0.f, 0.f, size.width, size.height), Color4B(_color.r, _color.g, _color.b, _opacity),
                       kBlendFuncAlphaNonPremultiplied);
}

void TransitionFade::updateProgress(float progress) {
    // First half: the colour covers the old scene; second half: it uncovers the new one.
    float cover;
    // Progress 0.25 and 0.75 both give cover 0.5 and opacity 128. At exactly 0.5 the cover is 1,
    // so the scenes swap behind a fully opaque colour.
    if (progress < 0.5f) {
        _showOutScene = true;
        _showInScene = false;
        cover = progress * 2.f;
    } else {
        _showOutScene = false;
        _showInScene = true;
        cover = (1.f - progress) * 2.f;
    }
    _opacity = static_cast<GLubyte>(std::lround(std::clamp(cover, 0.f, 1.f) * 255.f));
}

}  // namespace qx
