#pragma once
// Interval actions on a node's transform and visibility.
//
// "To" actions read the node's value when they start and reach the given value exactly at the end;
// "By" actions add their delta to the value the node had when they started (start + delta * t).
// Every create() returns an autoreleased action; a negative duration is logged and taken as 0 (the
// action completes at its first step). clone() is a fresh copy that keeps the tag.

#include "actions/Action.h"
#include "base/Types.h"

namespace qx {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta;
    Vec2 _start;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _end;
    Vec2 _start;
};

// Parabolic hops: each of `jumps` arcs rises `height` above the straight path from start to end.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 0;
    Vec2 _start;
};

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _end;
    float _height = 0.f;
    int _jumps = 0;
    Vec2 _start;
};

// A cubic Bezier curve from the node's position at start through two control points to an end point.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

// Control points and end relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig _config;
    Vec2 _start;
};

// Control points and end in the parent's space.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig _config;
    Vec2 _start;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 1.f, _endY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

// Multiplies the scale the node had at start by the factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleBy* clone() const override;
    // ScaleBy(1/sx, 1/sy); nullptr for a factor of 0, which cannot be undone.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _factorX = 1.f, _factorY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

// Turns the short way: the start angle is reduced modulo 360 keeping its sign, the turn is
// target - start wrapped once into [-180, 180] by one +-360, and the node ends at start + turn (the
// target's angle modulo 360). A sequence of RotateTo therefore never unwinds the turns of earlier ones.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _angle = 0.f;
    float _start = 0.f;
    float _delta = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _angle = 0.f;
    float _start = 0.f;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    bool init(float duration, float skewX, float skewY);

    SkewTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _endX = 0.f, _endY = 0.f;
    float _startX = 0.f, _startY = 0.f;
};

class SkewBy : public ActionInterval {
public:
    static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);
    bool init(float duration, float deltaSkewX, float deltaSkewY);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _deltaX = 0.f, _deltaY = 0.f;
    float _startX = 0.f, _startY = 0.f;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float t) override;
};

// Toggles visibility `times` times over the duration (each blink: hidden for the first half of its
// slice, shown for the second). The visibility the node had at start is restored when the blink ends
// or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    int _times = 0;
    bool _originalVisible = true;
};

// The 2D stand-in of a camera orbiting the node: turning about the vertical axis by the z-angle shows
// the node with a horizontal scale of cos(angle) times its facing scale (negative = mirrored, seen from
// behind), and the x-angle likewise gives a vertical scale; no perspective, the radius is kept only for
// reverse(). The facing scale is read at start as |scale / cos(start angle)|, so a turn goes on with the
// width an earlier one left; a node that starts edge-on takes its other axis' scale. Mirroring comes
// from the angle only: a node's own negative scale is not kept.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    bool init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
              float deltaAngleX);

    OrbitCamera* clone() const override;
    OrbitCamera* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _radius = 0.f, _deltaRadius = 0.f;
    float _angleZ = 0.f, _deltaAngleZ = 0.f;
    float _angleX = 0.f, _deltaAngleX = 0.f;
    float _faceScaleX = 1.f, _faceScaleY = 1.f;
    bool _turnsX = false;
};

}  // namespace qx
