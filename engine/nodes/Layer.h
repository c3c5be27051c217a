#pragma once
// A window-sized node that can receive touches and the back key.
//
// Touches: with touch enabled, the layer registers in its onEnter before its children enter (so its
// children and popups added later are asked first at equal priority) and unregisters in onExit;
// setTouchEnabled on a running layer registers or unregisters at once. The default registration
// (registerWithTouchDispatcher, which subclasses override to choose their own) is targeted, at the
// layer's touch priority (0 unless set), swallowing unless setSwallowsTouches(false).
// Changing the priority or the swallowing of a registered layer registers it again, which makes it the
// newest handler of its priority.
//
// Back key: with keypad enabled, keyBackClicked is called while the layer is running.
// The accelerometer switch is accepted and does nothing.
//
// Geometry: content size = window size, anchor (0.5, 0.5), position = lower-left corner.

#include "base/KeypadDispatcher.h"
#include "base/TouchDispatcher.h"
#include "nodes/Node.h"

namespace qx {

enum class TouchMode {
    ALL_AT_ONCE,  // not supported: treated as one-by-one
    ONE_BY_ONE,
};

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    // Registers this layer with the touch dispatcher; called on entry when touch is enabled.
    virtual void registerWithTouchDispatcher();

    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchMode(TouchMode mode);
    virtual TouchMode getTouchMode() const { return TouchMode::ONE_BY_ONE; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() const { return _touchPriority; }
    virtual void setSwallowsTouches(bool swallows);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }

    virtual void setKeypadEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return _keypadEnabled; }

    virtual void setAccelerometerEnabled(bool enabled) { _accelerometerEnabled = enabled; }
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }

protected:
    Layer() = default;

private:
    void unregisterTouch();
    void reregisterTouch();

    bool _touchEnabled = false;
    int _touchPriority = 0;
    bool _swallowsTouches = true;
    bool _keypadEnabled = false;
    bool _accelerometerEnabled = false;
};

}  // namespace qx
