#pragma once
// A one-finger pan recogniser: a touch-enabled node that turns the touch dispatcher's began, moved and
// ended of one touch into reports to a target.
//
//   auto* pan = PanGestureRecognizer::create();
//   pan->setTarget(this, pan_selector(MyLayer::handlePan));
//   pan->attachTo(container);               // frame := the container's bounding box, now
//
// Frame: a touch is accepted only when it begins inside the frame, compared with the touch location in
// drawing coordinates (origin bottom-left). attachTo takes the frame from the node the recogniser is added
// to, at that moment; it does not follow the node when it moves later. setFrame replaces it.
//
// Dispatch: registered at priority -256 (kTouchPriority), NOT swallowing, so menus below (banners) still
// get the same touch. One touch at a time: while one is tracked, other pointers are not claimed.
//
// Reports, in order, each read from the recogniser inside the target's call:
//   began   (STATE_BEGAN, 1)   location = where the finger went down, delta = (0, 0)
//   moved   (STATE_CHANGED, 2) location = current point, delta = current - previous point
//   ended   (STATE_ENDED, 0)   also for a cancelled touch; the state stays 0 until the next touch
// getTranslation is the distance from the began point; getVelocity the last move's delta divided by
// the time between the last two reports (points per second, on the director's clock; (0, 0) when no
// time passed).
//
// Leaving the scene (onExit) drops a tracked touch without a report. Game-thread only.

#include "base/Types.h"
#include "nodes/Layer.h"

namespace qx {

class PanGestureRecognizer;

typedef void (Ref::*SEL_PanGesture)(PanGestureRecognizer* pan);

}  // namespace qx

#define pan_selector(_SELECTOR) static_cast<qx::SEL_PanGesture>(&_SELECTOR)

namespace qx {

class PanGestureRecognizer : public Layer {
public:
    static constexpr int kTouchPriority = -256;
    static constexpr int STATE_ENDED = 0;
    static constexpr int STATE_BEGAN = 1;
    static constexpr int STATE_CHANGED = 2;

    static PanGestureRecognizer* create();
    bool init() override;

    // Not retained: the target is expected to outlive the recogniser (it usually owns it).
    void setTarget(Ref* target, SEL_PanGesture selector);
    // Adds the recogniser to the node and takes the node's bounding box as the frame.
    void attachTo(Node* node, int zOrder = 0);
    void setFrame(const Rect& frame) { _frame = frame; }
    const Rect& getFrame() const { return _frame; }

    int getState() const { return _state; }
    bool isTracking() const { return _trackedTouch != nullptr; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getDelta() const { return _delta; }
    Vec2 getTranslation() const { return _location - _beganLocation; }
    const Vec2& getVelocity() const { return _velocity; }

    void registerWithTouchDispatcher() override;
    void onExit() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

protected:
    PanGestureRecognizer() = default;

private:
    void report(int state, const Vec2& location);

    Ref* _target = nullptr;
    SEL_PanGesture _selector = nullptr;
    Rect _frame;
    Touch* _trackedTouch = nullptr;  // identity only
    int _state = STATE_ENDED;
    Vec2 _beganLocation;
    Vec2 _location;
    Vec2 _delta;
    Vec2 _velocity;
    double _lastReportTime = 0.0;
};

}  // namespace qx
