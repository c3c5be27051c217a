/*
 * Moves, hops, curves, scales, rotates, skews, blinks or mock-orbits a node as progress t runs
 * from 0 to 1. The create() functions pass a new object and its settings through make(), and
 * init() stores those settings once initWithDuration() has accepted the duration.
 * startWithTarget() then captures the node's current state, and update() computes the value for t
 * from that captured state rather than from the previous step, so errors do not build up and steps
 * may be skipped. startWithTarget() therefore has to run before update(). clone() and reverse()
 * rebuild from the settings alone and carry over no captured state.
 */
#include "actions/ActionsInterval.h"

#include <cmath>

#include "actions/ActionSupport.h"
#include "base/Log.h"
#include "nodes/Node.h"

namespace qx {

using actiontiming::keepTag;

namespace {

// T is named by the caller and the argument types are deduced. The arguments are taken by value
// and follow the order of T::init's parameters. The nothrow new yields nullptr when memory runs
// out, and that pointer goes to createWith() as it is.
template <typename T, typename... Args>
T* make(Args... args) {
    return createWith(new (std::nothrow) T(), args...);
}

// At t = 1 the float result of a + (b - a) can differ from b in the last bits, so the "To" actions
// assign their end value directly instead of relying on this.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return a + (b - a) * t;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A count of 0 is valid and gives a plain straight move, because hopHeight() then returns 0 for
// every t. A count of -3 is logged under the name in who and becomes that same straight move.
int sanitizeJumps(int jumps, const char* who) {
    if (jumps >= 0) return jumps;
    log("%s - negative jump count %d, using 0", who, jumps);
    return 0;
}

// Height of the hops above the straight path at progress t: `jumps` parabolas of the given height.
float hopHeight(float height, int jumps, float t) {
    // The fraction is the position inside the current hop. With height 40 and 2 jumps, t = 0.25
    // gives 0.5 and a height of 40 * 4 * 0.5 * 0.5 = 40, the peak, while t = 0.5 gives 0, the
    // landing between the hops.
    float frac = std::fmod(t * static_cast<float>(jumps), 1.f);
    // fmod keeps the sign of its first argument, so a t below 0 gives a negative fraction. Adding
    // 1 brings it back into the range of a hop; without it the parabola would dip below the path.
    if (frac < 0.f) frac += 1.f;
    return height * 4.f * frac * (1.f - frac);
}

// Bernstein form of the curve. The four weights sum to 1, so the result is a weighted mean of the
// points: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve touches p0 and p3 but is in general
// only pulled towards c1 and c2.
Vec2 cubicBezier(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p3, float t) {
    float u = 1.f - t;
    return p0 * (u * u * u) + c1 * (3.f * u * u * t) + c2 * (3.f * u * t * t) + p3 * (t * t * t);
}

// Exact at multiples of 90 degrees, so that a quarter turn leaves a node exactly edge-on and a full turn
// exactly facing.
float cosDegrees(float degrees) {
    // Reducing to [0, 360) first lets a few equality tests cover all turns and both signs: -90
    // becomes 270 and 450 becomes 90, and both return 0.
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    if (d < 0) d += 360.0;
    if (d == 0.0) return 1.f;
    if (d == 90.0 || d == 270.0) return 0.f;
    if (d == 180.0) return -1.f;
    // M_PI is rounded, so std::cos would return a tiny non-zero value for 90 degrees. That is why
    // the quarter turns are answered before this line.
    return static_cast<float>(std::cos(d * M_PI / 180.0));
}

}  // namespace

// ---- MoveBy / MoveTo ------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return make<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    if (!initWithDuration(duration)) return false;
    _delta = delta;
    return true;
}

// The copy gets the settings but not _start, so it has to be started on a node of its own before
// it is updated.
MoveBy* MoveBy::clone() const {
    return keepTag(MoveBy::create(_duration, _delta), this);
}

// The opposite offset is applied to wherever the node stands when the reversed action starts, so
// it leads back to the origin only if the node has not been moved in between. Unlike clone(), it
// does not pass through keepTag().
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2::ZERO;
}

void MoveBy::update(float t) {
    if (_target) _target->setPosition(_start + _delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return make<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    if (!initWithDuration(duration)) return false;
    _end = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return keepTag(MoveTo::create(_duration, _end), this);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2::ZERO;
}

void MoveTo::update(float t) {
    if (!_target) return;
    // The comparison is exact on purpose: only a t of precisely 1 snaps to _end, and any other
    // value, above 1 included, is interpolated or extrapolated.
    _target->setPosition(t == 1.f ? _end : lerp(_start, _end, t));
}

// ---- JumpBy / JumpTo ------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return make<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (!initWithDuration(duration)) return false;
    _delta = delta;
    _height = height;
    _jumps = sanitizeJumps(jumps, "JumpBy::create");
    return true;
}

JumpBy* JumpBy::clone() const {
    return keepTag(JumpBy::create(_duration, _delta, _height, _jumps), this);
}

// Only the offset changes sign. The height keeps its own, so a jump that arcs upwards still arcs
// upwards on the way back.
JumpBy* JumpBy::reverse() const {
    return JumpBy::create(_duration, -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2::ZERO;
}

void JumpBy::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        _target->setPosition(_start + _delta);
        return;
    }
    Vec2 offset = _delta * t;
    // The hop is added on top of the straight-line offset, so y carries both. With a delta of
    // (100, 20), height 40 and one jump, t = 0.5 gives (50, 10 + 40) = (50, 50).
    offset.y += hopHeight(_height, _jumps, t);
    _target->setPosition(_start + offset);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return make<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    if (!initWithDuration(duration)) return false;
    _end = position;
    _height = height;
    _jumps = sanitizeJumps(jumps, "JumpTo::create");
    return true;
}

JumpTo* JumpTo::clone() const {
    return keepTag(JumpTo::create(_duration, _end, _height, _jumps), this);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2::ZERO;
}

void JumpTo::update(float t) {
    if (!_target) return;
    // Landing is assigned rather than computed, which keeps rounding in lerp() from leaving the
    // node slightly off _end.
    if (t == 1.f) {
        _target->setPosition(_end);
        return;
    }
    Vec2 p = lerp(_start, _end, t);
    p.y += hopHeight(_height, _jumps, t);
    _target->setPosition(p);
}

// ---- BezierBy / BezierTo --------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return make<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    if (!initWithDuration(duration)) return false;
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return keepTag(BezierBy::create(_duration, _config), this);
}

// The same curve walked backwards, expressed relative to its end point.
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    // The control points swap places because the reversed curve meets them in the opposite order,
    // and subtracting the end makes them relative to the new start. Points (10, 50) and (90, 50)
    // with end (100, 0) become (-10, 50) and (-90, 50) with end (-100, 0).
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    r.endPosition = -_config.endPosition;
    return BezierBy::create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2::ZERO;
}

void BezierBy::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        _target->setPosition(_start + _config.endPosition);
        return;
    }
    // The curve is evaluated from the origin and then shifted by _start, so one config draws the
    // same shape wherever the node begins.
    _target->setPosition(
        _start + cubicBezier(Vec2::ZERO, _config.controlPoint_1, _config.controlPoint_2, _config.endPosition, t));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return make<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    if (!initWithDuration(duration)) return false;
    _config = config;
    return true;
}

BezierTo* BezierTo::clone() const {
    return keepTag(BezierTo::create(_duration, _config), this);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2::ZERO;
}

void BezierTo::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        _target->setPosition(_config.endPosition);
        return;
    }
    // Here the node's captured position is itself the first curve point and nothing is added
    // afterwards. The same control points therefore give a differently shaped curve for each
    // starting position.
    _target->setPosition(cubicBezier(_start, _config.controlPoint_1, _config.controlPoint_2, _config.endPosition, t));
}

// ---- ScaleTo / ScaleBy ----------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return make<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return make<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    if (!initWithDuration(duration)) return false;
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return keepTag(ScaleTo::create(_duration, _endX, _endY), this);
}

// Both axes are captured separately, so a node with unequal scales reaches _endX and _endY
// together, each from its own start.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        _target->setScaleX(_endX);
        _target->setScaleY(_endY);
        return;
    }
    _target->setScaleX(lerp(_startX, _endX, t));
    _target->setScaleY(lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return make<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return make<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    if (!initWithDuration(duration)) return false;
    _factorX = scaleX;
    _factorY = scaleY;
    return true;
}

ScaleBy* ScaleBy::clone() const {
    return keepTag(ScaleBy::create(_duration, _factorX, _factorY), this);
}

// Callers have to be ready for nullptr. A zero on either axis is enough to refuse, even if the
// other could be inverted. Otherwise factors of 2 and 4 give 0.5 and 0.25.
ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0.f || _factorY == 0.f) {
        log("ScaleBy::reverse - a scale by 0 cannot be reversed");
        return nullptr;
    }
    return ScaleBy::create(_duration, 1.f / _factorX, 1.f / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!_target) return;
    // The end is the start times the factor, but the way there is linear: a start of 3 with factor
    // 2 ends at 6 and stands at 4.5 for t = 0.5. A start scale of 0 stays 0 whatever the factor.
    float endX = _startX * _factorX;
    float endY = _startY * _factorY;
    if (t == 1.f) {
        _target->setScaleX(endX);
        _target->setScaleY(endY);
        return;
    }
    _target->setScaleX(lerp(_startX, endX, t));
    _target->setScaleY(lerp(_startY, endY, t));
}

// ---- RotateTo / RotateBy --------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return make<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    _angle = degrees;
    return true;
}

RotateTo* RotateTo::clone() const {
    return keepTag(RotateTo::create(_duration, _angle), this);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // From a rotation of 730 the start becomes 10, which looks the same on screen. With a target
    // of 350 the difference is 340, which the wrap below turns into -20, so the node ends at -10
    // instead of turning 340 degrees forwards.
    _start = std::fmod(target ? target->getRotation() : 0.f, 360.f);
    _delta = _angle - _start;
    // Both comparisons are strict, so a difference of exactly 180 or -180 is left alone and the
    // half turn keeps the direction given by its sign.
    if (_delta > 180.f) {
        _delta -= 360.f;
    } else if (_delta < -180.f) {
        _delta += 360.f;
    }
}

void RotateTo::update(float t) {
    if (!_target) return;
    _target->setRotation(t == 1.f ? _start + _delta : _start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return make<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    if (!initWithDuration(duration)) return false;
    _angle = degrees;
    return true;
}

RotateBy* RotateBy::clone() const {
    return keepTag(RotateBy::create(_duration, _angle), this);
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(_duration, -_angle);
}

// Unlike RotateTo, the start is not reduced modulo 360 and the angle is not wrapped, so 720 makes
// two full turns and the node's rotation goes on counting from its old value.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getRotation() : 0.f;
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _angle * t);
}

// ---- SkewTo / SkewBy ------------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return make<SkewTo>(duration, skewX, skewY);
}

bool SkewTo::init(float duration, float skewX, float skewY) {
    if (!initWithDuration(duration)) return false;
    _endX = skewX;
    _endY = skewY;
    return true;
}

SkewTo* SkewTo::clone() const {
    return keepTag(SkewTo::create(_duration, _endX, _endY), this);
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startX = target->getSkewX();
    _startY = target->getSkewY();
}

// Skew is interpolated per axis with no wrapping, so the node passes through all values between
// start and end, however far apart they are.
void SkewTo::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        _target->setSkewX(_endX);
        _target->setSkewY(_endY);
        return;
    }
    _target->setSkewX(lerp(_startX, _endX, t));
    _target->setSkewY(lerp(_startY, _endY, t));
}

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
    return make<SkewBy>(duration, deltaSkewX, deltaSkewY);
}

bool SkewBy::init(float duration, float deltaSkewX, float deltaSkewY) {
    if (!initWithDuration(duration)) return false;
    _deltaX = deltaSkewX;
    _deltaY = deltaSkewY;
    return true;
}

SkewBy* SkewBy::clone() const {
    return keepTag(SkewBy::create(_duration, _deltaX, _deltaY), this);
}

// Negating both deltas is enough, as SkewBy adds to the start value. ScaleBy multiplies and has to
// invert its factors instead.
SkewBy* SkewBy::reverse() const {
    return SkewBy::create(_duration, -_deltaX, -_deltaY);
}

void SkewBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startX = target->getSkewX();
    _startY = target->getSkewY();
}

void SkewBy::update(float t) {
    if (!_target) return;
    _target->setSkewX(_startX + _deltaX * t);
    _target->setSkewY(_startY + _deltaY * t);
}

// ---- DelayTime ------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return make<DelayTime>(duration);
}

bool DelayTime::init(float duration) {
    return initWithDuration(duration);
}

DelayTime* DelayTime::clone() const {
    return keepTag(DelayTime::create(_duration), this);
}

// Waiting has no direction, so the reverse is another delay of the same length.
DelayTime* DelayTime::reverse() const {
    return DelayTime::create(_duration);
}

// Nothing is applied to the node; the action matters only through the time its duration takes up.
void DelayTime::update(float t) {
    (void)t;
}

// ---- Blink ----------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    return make<Blink>(duration, times);
}

bool Blink::init(float duration, int times) {
    if (!initWithDuration(duration)) return false;
    if (times < 0) {
        log("Blink::create - negative blink count %d, using 0", times);
        times = 0;
    }
    _times = times;
    return true;
}

Blink* Blink::clone() const {
    return keepTag(Blink::create(_duration, _times), this);
}

// The reverse is the same blink, not a mirrored one: it again begins each slice hidden.
Blink* Blink::reverse() const {
    return Blink::create(_duration, _times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target ? target->isVisible() : true;
}

// This covers a blink cut off in a hidden half, which would otherwise leave the node invisible.
// The visibility is put back before the base class's stop() runs, while _target can still be used.
void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // With no blinks the visibility is left as it is, and the division by _times below is never
    // reached with 0.
    if (!_target || _times == 0) return;
    // The end is tested before the slices are computed, because at t = 1 the remainder would fall
    // on a slice boundary and could come out as hidden. Restoring the captured state also lets a
    // node that began hidden end hidden.
    if (t >= 1.f) {
        _target->setVisible(_originalVisible);
        return;
    }
    float slice = 1.f / static_cast<float>(_times);
    float m = std::fmod(t, slice);
    if (m < 0.f) m += slice;
    // With 2 blinks a slice is 0.5 long: t = 0.1 is hidden, t = 0.3 exceeds 0.25 and is shown, and
    // t = 0.6 leaves a remainder of 0.1 and is hidden again.
    _target->setVisible(m > slice / 2.f);
}

// ---- OrbitCamera ----------------------------------------------------------------------------------

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return make<OrbitCamera>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}

bool OrbitCamera::init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                       float deltaAngleX) {
    if (!initWithDuration(duration)) return false;
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    // When both x-angles are 0 the vertical scale is never written, so another action may animate
    // it at the same time.
    _turnsX = angleX != 0.f || deltaAngleX != 0.f;
    return true;
}

OrbitCamera* OrbitCamera::clone() const {
    return keepTag(OrbitCamera::create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX),
                   this);
}

// Begins where the forward orbit ends and negates the deltas: a z-angle of 0 with delta 90 becomes
// 90 with delta -90. The radius is carried through in the same way, though update() does not use
// it.
OrbitCamera* OrbitCamera::reverse() const {
    return OrbitCamera::create(_duration, _radius + _deltaRadius, -_deltaRadius, _angleZ + _deltaAngleZ, -_deltaAngleZ,
                               _angleX + _deltaAngleX, -_deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // The scale the node shows when facing the camera; which way it faces (mirrored or not) follows
    // from the angle alone, as for the card that turns 0 -> 65 degrees and goes on from 245 degrees.
    // Edge-on, the scale tells nothing and the other axis' scale stands in.
    const float edgeOn = 1e-3f;
    float sx = target->getScaleX();
    float sy = target->getScaleY();
    float cz = cosDegrees(_angleZ);
    float cx = cosDegrees(_angleX);
    // Y is worked out before X because X may borrow it. Dividing by the cosine undoes the
    // narrowing: a width of 0.4226 left by a turn to 65 degrees gives a facing scale of about 1 at
    // 245 degrees, and update() then shows it mirrored as -0.4226.
    _faceScaleY = (_turnsX && std::fabs(cx) > edgeOn) ? std::fabs(sy / cx) : std::fabs(sy);
    _faceScaleX = std::fabs(cz) > edgeOn ? std::fabs(sx / cz) : _faceScaleY;
    // Replaces the provisional Y value when the x-angle starts edge-on, which is possible only now
    // that X is known. If both axes start edge-on, X has already taken |sy| and Y receives the
    // same value back.
    if (_turnsX && std::fabs(cx) <= edgeOn) _faceScaleY = _faceScaleX;
}

void OrbitCamera::update(float t) {
    if (!_target) return;
    // The sign of the cosine supplies the mirroring, as the facing scales are never negative. At
    // 90 degrees cosDegrees() returns exactly 0, so the node vanishes completely.
    _target->setScaleX(_faceScaleX * cosDegrees(_angleZ + _deltaAngleZ * t));
    if (_turnsX) _target->setScaleY(_faceScaleY * cosDegrees(_angleX + _deltaAngleX * t));
}

}  // namespace qx
