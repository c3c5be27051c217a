/*
 * Wraps an interval action and changes the progress it sees: update(t) passes t through the
 * virtual easedTime() and hands the result to the inner action's update(). The curves are pure
 * functions in the tween namespace that hold no state, and each concrete class binds one of them
 * to the action interface, adding a rate or period where its curve takes one. The base classes own
 * the inner action, forward start and stop to it, and replace unusable rates and periods before a
 * curve can divide by them. clone() and reverse() first derive a new inner action, then wrap it in
 * the same curve or its counterpart.
 */
#include "actions/ActionEase.h"

#include <cmath>

#include "actions/ActionSupport.h"
#include "base/Log.h"

namespace qx {

using actiontiming::keepTag;

// ---- curves ---------------------------------------------------------------------------------------

namespace tween {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;
// Each half of an in-out curve is scaled by 0.5, which would also halve the pull-back. With s =
// 1.70158 the in curve dips to about -0.10; with this larger s it dips to about -0.20, so after
// halving the in-out form again dips about 0.10.
constexpr double kBackInOutOvershoot = 1.70158 * 1.525;

// A cubic that is 0 at t = 0 and 1 at t = 1. It is negative while t < s / (s + 1), which is up to
// about 0.63 for s = 1.70158, with its lowest point at t = 2s / (3(s + 1)), about 0.42.
double backInWith(double t, double s) {
    return t * t * ((s + 1.0) * t - s);
}

// Equal to 1 - backInWith(1 - t, s), written out with u = t - 1. It therefore overshoots above 1
// by as much as the in curve dips below 0.
double backOutWith(double t, double s) {
    double u = t - 1.0;
    return u * u * ((s + 1.0) * u + s) + 1.0;
}

// The two halves of every in-out curve: the in curve squeezed into [0, 0.5], the out curve into [0.5, 1].
template <typename In, typename Out>
float inOut(float t, In in, Out out) {
    // Both curves receive their own progress from 0 to 1: t = 0.25 gives 0.5 * in(0.5), t = 0.75
    // gives 0.5 + 0.5 * out(0.5). At t = 0.5 the out branch is taken, so out(0) must be 0 and in
    // must approach 1 for the halves to join at 0.5.
    if (t < 0.5f) return 0.5f * in(2.f * t);
    return 0.5f + 0.5f * out(2.f * t - 1.f);
}

}  // namespace

// Below 0 (an ease driven by an overshooting one) the power is mirrored, so it stays defined.
static double signedPow(double t, double exponent) {
    // std::pow returns NaN for a negative base with a fractional exponent. Mirrored, t = -0.25
    // with exponent 0.5 gives -0.5.
    return t < 0.0 ? -std::pow(-t, exponent) : std::pow(t, exponent);
}

// A rate above 1 starts slowly (rate 2 maps 0.5 to 0.25), a rate below 1 starts fast, and 1 leaves
// t unchanged.
float easeIn(float t, float rate) {
    return static_cast<float>(signedPow(t, rate));
}

// The inverse function of easeIn at the same rate: rate 2 maps 0.5 to about 0.707, and easeIn maps
// that back to 0.5. The rate must not be 0; the actions ensure this in setRate, direct callers
// have to do it themselves.
float easeOut(float t, float rate) {
    return static_cast<float>(signedPow(t, 1.0 / static_cast<double>(rate)));
}

// The second half is the point mirror 1 - easeIn(1 - u) and not easeOut, which is the inverse and
// has another shape: at rate 2 and u = 0.5 the mirror gives 0.75, easeOut about 0.707. The mirror
// makes the whole curve symmetric about its midpoint.
float easeInOut(float t, float rate) {
    return inOut(
        t, [rate](float u) { return easeIn(u, rate); }, [rate](float u) { return 1.f - easeIn(1.f - u, rate); });
}

float exponentialIn(float t) {
    // The formula alone gives 2^-10, about 0.001, at t = 0, so the wrapped action would start
    // slightly off its start value. At t = 1 the exponent is 0 and the result is exactly 1.
    if (t == 0.f) return 0.f;
    return static_cast<float>(std::exp2(10.0 * (static_cast<double>(t) - 1.0)));
}

float exponentialOut(float t) {
    // Without this the curve would end at 1 - 2^-10, about 0.999, and the wrapped action would
    // stop short of its end value.
    if (t == 1.f) return 1.f;
    return static_cast<float>(1.0 - std::exp2(-10.0 * static_cast<double>(t)));
}

float exponentialInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return inOut(t, exponentialIn, exponentialOut);
}

float sineIn(float t) {
    // The end points are returned directly, here and in the curves below, so that exact 0 and 1 do
    // not depend on how the formula rounds.
    if (t == 0.f || t == 1.f) return t;
    return static_cast<float>(1.0 - std::cos(static_cast<double>(t) * kPi / 2.0));
}

float sineOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return static_cast<float>(std::sin(static_cast<double>(t) * kPi / 2.0));
}

// One cosine covers the whole range: it equals sineIn and sineOut joined by inOut, so no split at
// 0.5 is needed.
float sineInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return static_cast<float>(0.5 * (1.0 - std::cos(static_cast<double>(t) * kPi)));
}

float backIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    return static_cast<float>(backInWith(t, kBackOvershoot));
}

float backOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return static_cast<float>(backOutWith(t, kBackOvershoot));
}

float backInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return inOut(
        t, [](float u) { return static_cast<float>(backInWith(u, kBackInOutOvershoot)); },
        [](float u) { return static_cast<float>(backOutWith(u, kBackInOutOvershoot)); });
}

// The sine's phase puts its crest at the end of the in curve (and its trough at the start of the out
// curve), so the curves meet 0 and 1 without a jump.
float elasticIn(float t, float period) {
    // At t = 0 the decayed sine is small but not zero: with period 0.3 the formula gives about
    // -0.0005. The period is a divisor below, so direct callers must pass a positive one.
    if (t == 0.f || t == 1.f) return t;
    double p = period;
    double u = static_cast<double>(t) - 1.0;
    return static_cast<float>(-std::exp2(10.0 * u) * std::sin((u - p / 4.0) * 2.0 * kPi / p));
}

// The exact mirror 1 - elasticIn(1 - t). The sine starts at -1, so the formula gives 0 at t = 0,
// but at t = 1 with period 0.3 it would leave about 1.0005, hence the early return.
float elasticOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    double p = period;
    double u = t;
    return static_cast<float>(std::exp2(-10.0 * u) * std::sin((u - p / 4.0) * 2.0 * kPi / p) + 1.0);
}

float elasticInOut(float t, float period) {
    if (t == 0.f || t == 1.f) return t;
    return inOut(
        t, [period](float u) { return elasticIn(u, period); }, [period](float u) { return elasticOut(u, period); });
}

// Parabolic arcs 7.5625 * x^2 (= (2.75 x)^2) whose peaks lie at 1 - 1/4, 1 - 1/16 and 1 - 1/64.
float bounceOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    double x = t;
    const double k = 7.5625;
    // The first arc rises from 0 and reaches 1 at x = 1 / 2.75, about 0.364.
    if (x < 1.0 / 2.75) return static_cast<float>(k * x * x);
    if (x < 2.0 / 2.75) {
        // Moves x to the middle of its segment, so the arc is lowest there and back at 1 on both
        // sides: the half width 0.5 / 2.75 gives 0.25, plus 0.75. For t = 0.5 the result is about
        // 0.766. The offset and the added constant belong together; changing one alone makes the
        // curve jump.
        x -= 1.5 / 2.75;
        return static_cast<float>(k * x * x + 0.75);
    }
    if (x < 2.5 / 2.75) {
        x -= 2.25 / 2.75;
        return static_cast<float>(k * x * x + 0.9375);
    }
    // The last segment has a half width of 0.125 / 2.75, giving 0.015625 + 0.984375 = 1 at its
    // end, t = 1.
    x -= 2.625 / 2.75;
    return static_cast<float>(k * x * x + 0.984375);
}

// bounceOut turned round in both directions, so the small bounces come first: t = 0.5 gives about
// 0.234.
float bounceIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    return 1.f - bounceOut(1.f - t);
}

float bounceInOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    return inOut(t, bounceIn, bounceOut);
}

}  // namespace tween

// ---- bases ----------------------------------------------------------------------------------------

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        log("ActionEase::create - null action");
        return false;
    }
    // The ease lasts exactly as long as the action it wraps; only the progress inside that time is
    // changed.
    if (!initWithDuration(action->getDuration())) return false;
    // Retained only once nothing can fail any more, so a failed init leaves _inner null and holds
    // no reference.
    action->retain();
    _inner = action;
    return true;
}

// Gives back the reference taken in init; _inner is still null here if init failed.
ActionEase::~ActionEase() {
    QX_SAFE_RELEASE(_inner);
}

// The inner action is started on the same node, but from then on this class drives it through
// update() alone and never calls its step().
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

// Unwinds in the opposite order to startWithTarget: the inner action first, then the base.
void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The eased value is not clamped. With a back or elastic curve the inner action receives progress
// below 0 or above 1, and must be able to extrapolate.
void ActionEase::update(float t) {
    _inner->update(easedTime(t));
}

// Only a failing base init makes this fail; an unusable rate is replaced by setRate and the action
// is still created.
bool EaseRateAction::init(ActionInterval* action, float rate) {
    if (!ActionEase::init(action)) return false;
    setRate(rate);
    return true;
}

void EaseRateAction::setRate(float rate) {
    // Written as !(rate > 0) so that NaN, for which every comparison is false, is rejected along
    // with zero and negatives; isfinite catches infinity. The fallback of 1 makes the rate curves
    // linear.
    if (!(rate > 0.f) || !std::isfinite(rate)) {
        log("EaseRateAction - invalid rate %f, using 1", static_cast<double>(rate));
        rate = 1.f;
    }
    _rate = rate;
}

bool EaseElastic::init(ActionInterval* action, float period) {
    if (!ActionEase::init(action)) return false;
    setPeriod(period);
    return true;
}

// The elastic curves divide by the period, so zero, negative, NaN and infinite values are replaced
// by the default. easedTime reads _period on each call, so a change during a run shows at the next
// update.
void EaseElastic::setPeriod(float period) {
    if (!(period > 0.f) || !std::isfinite(period)) {
        log("EaseElastic - invalid period %f, using %g", static_cast<double>(period),
            static_cast<double>(DEFAULT_PERIOD));
        period = DEFAULT_PERIOD;
    }
    _period = period;
}

// ---- the curves as actions ------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    // The nothrow new yields null when memory runs out, so createWith can be handed a null object.
    return createWith(new (std::nothrow) EaseIn(), action, rate);
}

// The inner action is cloned, not shared, as two eases would otherwise start, stop and update the
// same object. If it cannot be cloned there is nothing to wrap and the result is nullptr. The
// clone() methods below follow the same pattern.
EaseIn* EaseIn::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseIn::create(copy, _rate), this) : nullptr;
}

// Builds the counterpart class at the same rate around the reversed inner action, or returns
// nullptr if that has no reverse. Unlike clone(), the result does not go through keepTag.
ActionEase* EaseIn::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseOut::create(reversed, _rate) : nullptr;
}

float EaseIn::easedTime(float t) const {
    return tween::easeIn(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createWith(new (std::nothrow) EaseOut(), action, rate);
}

EaseOut* EaseOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseOut::create(copy, _rate), this) : nullptr;
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseIn::create(reversed, _rate) : nullptr;
}

float EaseOut::easedTime(float t) const {
    return tween::easeOut(t, _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createWith(new (std::nothrow) EaseInOut(), action, rate);
}

EaseInOut* EaseInOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseInOut::create(copy, _rate), this) : nullptr;
}

// The curve is symmetric about its midpoint, so it serves as its own counterpart and only the
// inner action changes.
ActionEase* EaseInOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseInOut::create(reversed, _rate) : nullptr;
}

float EaseInOut::easedTime(float t) const {
    return tween::easeInOut(t, _rate);
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseExponentialIn(), action);
}

EaseExponentialIn* EaseExponentialIn::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseExponentialIn::create(copy), this) : nullptr;
}

ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseExponentialOut::create(reversed) : nullptr;
}

float EaseExponentialIn::easedTime(float t) const {
    return tween::exponentialIn(t);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseExponentialOut(), action);
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseExponentialOut::create(copy), this) : nullptr;
}

ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseExponentialIn::create(reversed) : nullptr;
}

float EaseExponentialOut::easedTime(float t) const {
    return tween::exponentialOut(t);
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseExponentialInOut(), action);
}

EaseExponentialInOut* EaseExponentialInOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseExponentialInOut::create(copy), this) : nullptr;
}

ActionEase* EaseExponentialInOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseExponentialInOut::create(reversed) : nullptr;
}

float EaseExponentialInOut::easedTime(float t) const {
    return tween::exponentialInOut(t);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseSineIn(), action);
}

EaseSineIn* EaseSineIn::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseSineIn::create(copy), this) : nullptr;
}

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseSineOut::create(reversed) : nullptr;
}

float EaseSineIn::easedTime(float t) const {
    return tween::sineIn(t);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseSineOut(), action);
}

EaseSineOut* EaseSineOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseSineOut::create(copy), this) : nullptr;
}

ActionEase* EaseSineOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseSineIn::create(reversed) : nullptr;
}

float EaseSineOut::easedTime(float t) const {
    return tween::sineOut(t);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseSineInOut(), action);
}

EaseSineInOut* EaseSineInOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseSineInOut::create(copy), this) : nullptr;
}

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseSineInOut::create(reversed) : nullptr;
}

float EaseSineInOut::easedTime(float t) const {
    return tween::sineInOut(t);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseBackIn(), action);
}

EaseBackIn* EaseBackIn::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseBackIn::create(copy), this) : nullptr;
}

// backOut(t) equals 1 - backIn(1 - t), so the pull-back at the start of this ease becomes an
// overshoot of the same size at the end of the reversed one.
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseBackOut::create(reversed) : nullptr;
}

float EaseBackIn::easedTime(float t) const {
    return tween::backIn(t);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseBackOut(), action);
}

EaseBackOut* EaseBackOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseBackOut::create(copy), this) : nullptr;
}

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseBackIn::create(reversed) : nullptr;
}

float EaseBackOut::easedTime(float t) const {
    return tween::backOut(t);
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseBackInOut(), action);
}

EaseBackInOut* EaseBackInOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseBackInOut::create(copy), this) : nullptr;
}

ActionEase* EaseBackInOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseBackInOut::create(reversed) : nullptr;
}

float EaseBackInOut::easedTime(float t) const {
    return tween::backInOut(t);
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return createWith(new (std::nothrow) EaseElasticIn(), action, period);
}

// _period must be passed on: create() has a default for it, so leaving it out would still compile
// but reset a custom period to 0.3 in the copy. The same holds for reverse() and for the other
// elastic classes.
EaseElasticIn* EaseElasticIn::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseElasticIn::create(copy, _period), this) : nullptr;
}

ActionEase* EaseElasticIn::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseElasticOut::create(reversed, _period) : nullptr;
}

float EaseElasticIn::easedTime(float t) const {
    return tween::elasticIn(t, _period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createWith(new (std::nothrow) EaseElasticOut(), action, period);
}

EaseElasticOut* EaseElasticOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseElasticOut::create(copy, _period), this) : nullptr;
}

ActionEase* EaseElasticOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseElasticIn::create(reversed, _period) : nullptr;
}

float EaseElasticOut::easedTime(float t) const {
    return tween::elasticOut(t, _period);
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return createWith(new (std::nothrow) EaseElasticInOut(), action, period);
}

EaseElasticInOut* EaseElasticInOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseElasticInOut::create(copy, _period), this) : nullptr;
}

ActionEase* EaseElasticInOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseElasticInOut::create(reversed, _period) : nullptr;
}

float EaseElasticInOut::easedTime(float t) const {
    return tween::elasticInOut(t, _period);
}

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseBounceIn(), action);
}

EaseBounceIn* EaseBounceIn::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseBounceIn::create(copy), this) : nullptr;
}

ActionEase* EaseBounceIn::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseBounceOut::create(reversed) : nullptr;
}

float EaseBounceIn::easedTime(float t) const {
    return tween::bounceIn(t);
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseBounceOut(), action);
}

EaseBounceOut* EaseBounceOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseBounceOut::create(copy), this) : nullptr;
}

ActionEase* EaseBounceOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseBounceIn::create(reversed) : nullptr;
}

// The progress reaches 1 at about t = 0.364, 0.727 and 0.909 before the end, so the inner action
// touches its end value several times while still running.
float EaseBounceOut::easedTime(float t) const {
    return tween::bounceOut(t);
}

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return createWith(new (std::nothrow) EaseBounceInOut(), action);
}

EaseBounceInOut* EaseBounceInOut::clone() const {
    ActionInterval* copy = _inner->clone();
    return copy ? keepTag(EaseBounceInOut::create(copy), this) : nullptr;
}

ActionEase* EaseBounceInOut::reverse() const {
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseBounceInOut::create(reversed) : nullptr;
}

float EaseBounceInOut::easedTime(float t) const {
    return tween::bounceInOut(t);
}

}  // namespace qx
