#pragma once
// One pointer of a touch screen, as the dispatcher hands it to handlers. The same object is passed to
// began, moved and ended of one pointer, so handlers may remember it to recognise their own touch.
//
// Locations are kept in view coordinates (design units, origin top-left); getLocation converts to
// design (GL) coordinates, origin bottom-left, which is what nodes use.

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return _id; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // Current minus previous location, in design coordinates.
    Vec2 getDelta() const;

    const Vec2& getLocationInView() const { return _point; }
    const Vec2& getPreviousLocationInView() const { return _prevPoint; }
    const Vec2& getStartLocationInView() const { return _startPoint; }

    // The first call fixes the start point; later calls move the current point and keep the one
    // before as the previous point.
    void setTouchInfo(int id, float viewX, float viewY);

private:
    int _id = 0;
    bool _startCaptured = false;
    Vec2 _startPoint;
    Vec2 _prevPoint;
    Vec2 _point;
};

// The event argument of the touch handlers. Carries nothing: everything is in the Touch.
class Event {
public:
    Event() = default;
};

}  // namespace qx
