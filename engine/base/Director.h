#pragma once
// The director: the view (frame size, design resolution), the running scene and the frame loop.
//
// One frame (mainLoop) does, in this order:
//  1. queued platform input and functions queued for the game thread (Scheduler::runOnGameThread);
//  2. the scheduler tick: the action manager first, then per-frame updates by priority, then timers;
//  3. a pending scene switch;
//  4. the visit of the running scene (drawing and captures happen inside it);
//  5. the drain of the autorelease pool.
// While paused, step 2 is skipped (frames are still visited). The first frame after resume() or
// startAnimation() has dt 0, so nothing catches up after the app was in the background.
//
// The window size is the design size exactly (1136x640 or 1664x640 for the game). Touches arrive in
// view coordinates (design units, origin top-left); convertToGL flips y.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class ActionManager;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy {
    EXACT_FIT,
    NO_BORDER,
    SHOW_ALL,      // letterboxed: the whole design fits in the frame
    FIXED_HEIGHT,  // the design height fills the frame; the design is centred horizontally
    FIXED_WIDTH,
};

class Director : public Ref {
public:
    static Director* getInstance();

    // ---- view -------------------------------------------------------------------------------------
    // Frame (surface) size in pixels.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The design size.
    const Size& getWinSize() const { return _winSize; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getViewScaleX() const { return _scaleX; }
    float getViewScaleY() const { return _scaleY; }
    // Where the design rectangle lands in the frame, in pixels.
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // Points (design units) to window pixels, for scissor rects.
    Rect pointsToPixels(const Rect& rectInPoints) const;
    // View coordinates (design units, origin top-left) to design coordinates and back.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;
    // Frame pixels (as the platform reports touches) to view coordinates.
    Vec2 frameToView(const Vec2& framePixels) const;

    void setContentScaleFactor(float scale) { _contentScaleFactor = scale; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setAnimationInterval(double interval) { _animationInterval = interval; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // ---- scenes -----------------------------------------------------------------------------------
    // The first scene: entered at once.
    void runWithScene(Scene* scene);
    // Switches at the switch point of the next frame. A transition is a scene too.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // The running scene; during a transition, the transition object.
    Scene* getRunningScene() const { return _runningScene; }
    // True between replaceScene and the switch.
    bool isSceneSwitchPending() const { return _nextScene != nullptr; }

    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !_invalid; }
    // Ends the director: the running scene exits and is released at the next frame.
    void end();
    bool hasEnded() const { return _ended; }
    void purgeCachedData();

    // ---- frame loop -------------------------------------------------------------------------------
    // Runs exactly one frame with dt seconds since the previous one (the deterministic clock).
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }
    // Sum of the dt of every frame so far.
    double getTotalTime() const { return _totalTime; }
    float getDeltaTime() const { return _deltaTime; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return _touchDispatcher; }
    KeypadDispatcher* getKeypadDispatcher() const { return _keypadDispatcher; }

    // Called inside every frame right after the running scene was visited (captures, snapshots).
    using FrameHook = std::function<void()>;
    int addAfterVisitHook(FrameHook hook);
    void removeAfterVisitHook(int id);

    // Tears everything down to a fresh state: exits and releases the scenes, clears the scheduler,
    // the actions, the touch and keypad handlers, the view. Tests and a restart of the host use it.
    void reset();

private:
    Director();
    ~Director() override;

    void setNextScene();
    void updateViewport();
    // Exits, cleans up and releases every scene the director holds.
    void releaseScenes();
    void runAfterVisitHooks();

    Size _frameSize{0.f, 0.f};
    Size _designSize{0.f, 0.f};
    Size _winSize{0.f, 0.f};
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    Rect _viewPortRect;
    float _contentScaleFactor = 1.f;
    double _animationInterval = 1.0 / 60.0;
    bool _displayStats = false;

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    std::vector<Scene*> _sceneStack;
    bool _sendCleanupToScene = false;

    bool _paused = false;
    bool _invalid = false;
    bool _ended = false;
    bool _endRequested = false;
    bool _nextDeltaTimeZero = false;
    uint64_t _totalFrames = 0;
    double _totalTime = 0.0;
    float _deltaTime = 0.f;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    TouchDispatcher* _touchDispatcher = nullptr;
    KeypadDispatcher* _keypadDispatcher = nullptr;

    int _nextHookId = 1;
    std::vector<std::pair<int, FrameHook>> _afterVisitHooks;
};

}  // namespace qx
