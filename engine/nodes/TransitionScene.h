#pragma once
// A scene that shows the way from the running scene to a new one. While it runs it is the director's
// running scene, so callers detect a transition by its type.
//
// Hook order:
//  - start (the director's switch point): touch dispatch off, the old scene's onExitTransitionDidStart,
//    the new scene's onEnter;
//  - end (the switch point of the frame in which the transition's time is up): the old scene's onExit
//    and cleanup, the new scene becomes the director's running scene, its onEnterTransitionDidFinish,
//    touch dispatch on. No frame is spent on the hand-over.
// A transition replaced before its end exits and cleans up both of its scenes.
//
// Timing follows the deterministic clock: the transition's time advances with the frames after the one
// in which it started, and it ends in the first frame whose clock reaches its duration.
//
// The old and the new scene are not children of the transition; it visits them itself.

#include "nodes/Scene.h"

namespace qx {

class Director;

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // Seconds since the start, as credited by the frames.
    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit() override;
    void update(float dt) override;

protected:
    TransitionScene() = default;

    // Progress in [0, 1]; called every frame the transition advances.
    virtual void updateProgress(float progress) { (void)progress; }
    // Which scenes visit() draws, below the transition's own draw().
    bool _showOutScene = true;
    bool _showInScene = true;
    bool _inSceneOnTop = true;

private:
    friend class Director;

    // The director hands over the scene that was running when the transition started.
    void setOutScene(Scene* scene);
    // The director's part of the end: the old scene leaves; the new one now belongs to the director.
    void releaseScenesAtEnd();
    void finish();

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.f;
    double _elapsed = 0.0;
    bool _finished = false;
};

// The old scene is covered by a colour over the first half of the duration; then the new scene is
// shown and the colour clears over the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;

    const Color3B& getFadeColor() const { return _color; }
    // Opacity of the colour cover right now (0 = clear, 255 = only the colour is seen).
    GLubyte getFadeOpacity() const { return _opacity; }

    // The colour cover, over whichever scene is shown.
    void draw() override;

protected:
    TransitionFade() = default;
    void updateProgress(float progress) override;

private:
    Color3B _color = Color3B::BLACK;
    GLubyte _opacity = 0;
};

}  // namespace qx
