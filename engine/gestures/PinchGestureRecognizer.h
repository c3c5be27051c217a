#pragma once
// The pinch half of the gesture kit, in its least form: a node that carries a pinch's state, scale and
// focus for a handler to read and set. Nothing in the game feeds it from touches yet; a user that wants
// pinching drives it (setState, setScale, setLocationInView) and calls its handler itself.
//
// States are the pan recogniser's: 1 began, 2 changed, 0 ended. The focus is kept in view coordinates
// (origin top-left), as the platform reports touches; handlers convert it to drawing coordinates.

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {

class PinchGestureRecognizer : public Node {
public:
    static PinchGestureRecognizer* create();

    int getState() const { return _state; }
    void setState(int state) { _state = state; }
    float getPinchScale() const { return _pinchScale; }
    void setPinchScale(float scale) { _pinchScale = scale; }
    const Vec2& getLocationInView() const { return _locationInView; }
    void setLocationInView(const Vec2& location) { _locationInView = location; }

protected:
    PinchGestureRecognizer() = default;

private:
    int _state = 0;
    float _pinchScale = 1.f;
    Vec2 _locationInView;
};

}  // namespace qx
