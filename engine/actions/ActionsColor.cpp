/*
 * Turns the progress value t into opacity and colour on the target. Each start looks up the
 * target's RGBAProtocol side and records the value to begin from; each update then computes from
 * that recorded value, not from the last one set, so rounding errors do not build up over the
 * frames. Between its start and its end an action overwrites what other code sets on the same
 * property.
 */
#include "actions/ActionsColor.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionSupport.h"
#include "nodes/Node.h"
#include "nodes/RGBAProtocol.h"

namespace qx {

using actiontiming::keepTag;

namespace {

GLubyte channel(float value) {
    // Clamping happens on the long, before the cast: 300 cast straight to a byte would wrap to 44.
    return static_cast<GLubyte>(std::clamp(std::lround(value), 0L, 255L));
}

GLubyte mix(GLubyte from, GLubyte to, float t) {
    // The difference is taken in float because it may be negative: 200 to 100 at t 0.25 gives 200
    // - 25 = 175.
    return channel(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t);
}

GLubyte add(GLubyte from, short delta, float t) {
    return channel(static_cast<float>(from) + static_cast<float>(delta) * t);
}

RGBAProtocol* rgbaOf(Node* target) {
    // The result is null for a null target too, so the callers need just one test.
    return dynamic_cast<RGBAProtocol*>(target);
}

}  // namespace

// ---- fades ----------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, GLubyte opacity) {
    return createWith(new (std::nothrow) FadeTo(), duration, opacity);
}

bool FadeTo::init(float duration, GLubyte opacity) {
    if (!initWithDuration(duration)) return false;
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return keepTag(FadeTo::create(_duration, _toOpacity), this);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _rgba = rgbaOf(target);
    if (_rgba) _fromOpacity = _rgba->getOpacity();
}

void FadeTo::prefetchParts(int depth) const {
    // Only depth 1 has something to load here. An enclosing sequence passes its own depth on less
    // one, so from there this load happens at depth 2.
    if (depth == 1 && _rgba) prefetchObject(_rgba);
}

void FadeTo::update(float t) {
    if (!_target || !_rgba) return;
    _rgba->setOpacity(t == 1.f ? _toOpacity : mix(_fromOpacity, _toOpacity, t));
}

FadeIn* FadeIn::create(float duration) {
    return createWith(new (std::nothrow) FadeIn(), duration);
}

bool FadeIn::init(float duration) {
    return FadeTo::init(duration, 255);
}

FadeIn* FadeIn::clone() const {
    return keepTag(FadeIn::create(_duration), this);
}

FadeTo* FadeIn::reverse() const {
    // The reverse fades to 0 from whatever opacity the node has when it starts, and unlike a clone
    // it does not take over the tag.
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return createWith(new (std::nothrow) FadeOut(), duration);
}

bool FadeOut::init(float duration) {
    return FadeTo::init(duration, 0);
}

FadeOut* FadeOut::clone() const {
    return keepTag(FadeOut::create(_duration), this);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

// ---- tints ----------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    return createWith(new (std::nothrow) TintTo(), duration, red, green, blue);
}

bool TintTo::init(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    if (!initWithDuration(duration)) return false;
    _to = Color3B(red, green, blue);
    return true;
}

TintTo* TintTo::clone() const {
    return keepTag(TintTo::create(_duration, _to.r, _to.g, _to.b), this);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _rgba = rgbaOf(target);
    if (_rgba) _from = _rgba->getColor();
}

void TintTo::update(float t) {
    if (!_target || !_rgba) return;
    if (t == 1.f) {
        _rgba->setColor(_to);
        return;
    }
    _rgba->setColor(Color3B(mix(_from.r, _to.r, t), mix(_from.g, _to.g, t), mix(_from.b, _to.b, t)));
}

TintBy* TintBy::create(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    return createWith(new (std::nothrow) TintBy(), duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, short deltaRed, short deltaGreen, short deltaBlue) {
    if (!initWithDuration(duration)) return false;
    _deltaR = deltaRed;
    _deltaG = deltaGreen;
    _deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const {
    return keepTag(TintBy::create(_duration, _deltaR, _deltaG, _deltaB), this);
}

TintBy* TintBy::reverse() const {
    // The reverse starts from the colour it finds, so it does not undo clamping: 200 with a delta
    // of 100 stops at 255, and the reverse then leads to 155.
    return TintBy::create(_duration, static_cast<short>(-_deltaR), static_cast<short>(-_deltaG),
                          static_cast<short>(-_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _rgba = rgbaOf(target);
    if (_rgba) _from = _rgba->getColor();
}

void TintBy::update(float t) {
    if (!_target || !_rgba) return;
    // No special case for t == 1 is needed: whole numbers this small are exact in float, so the
    // start value plus the full delta comes out exactly.
    _rgba->setColor(Color3B(add(_from.r, _deltaR, t), add(_from.g, _deltaG, t), add(_from.b, _deltaB, t)));
}

}  // namespace qx
