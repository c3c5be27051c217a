/*
 * Turns a percentage into the visible part of a sprite. The setters store clamped values; barRect
 * and radialPolygon derive the shape in the unit square, and draw scales it by the content size,
 * so a change shows at the next draw. setSprite takes over the sprite's size and tint; from then
 * on colour flows from the timer to the sprite, through forwardColor or the updateDisplayed
 * overrides.
 */
#include "nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "renderer/Renderer.h"
#include "sprites/Sprite.h"

namespace qx {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Clockwise angle from twelve o'clock of the direction from `from` to `to`, in [0, 2 pi);
// counter-clockwise when mirrored.
float sweepAngle(const Vec2& from, const Vec2& to, bool mirrored) {
    // Passing x before y to atan2 measures from the upward axis: from (0.5, 0.5) to (1, 0.5) gives
    // atan2(0.5, 0), a quarter turn. Negative results get a full turn added.
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    float angle = std::atan2(mirrored ? -dx : dx, dy);
    return angle < 0.f ? angle + kTwoPi : angle;
}

// Where a ray from `origin` (inside the unit square) leaves the square.
Vec2 exitPoint(const Vec2& origin, const Vec2& direction) {
    // Takes the nearest side the ray heads for; a zero component skips its axis and so its
    // division. From (0.5, 0.5) along (1, 0), t is 0.5 and the exit (1, 0.5). A zero direction
    // leaves t infinite, and the reset then returns the origin.
    float t = INFINITY;
    if (direction.x > 0.f) t = std::min(t, (1.f - origin.x) / direction.x);
    if (direction.x < 0.f) t = std::min(t, -origin.x / direction.x);
    if (direction.y > 0.f) t = std::min(t, (1.f - origin.y) / direction.y);
    if (direction.y < 0.f) t = std::min(t, -origin.y / direction.y);
    if (!std::isfinite(t)) t = 0.f;
    return Vec2(clamp01(origin.x + direction.x * t), clamp01(origin.y + direction.y * t));
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

ProgressTimer::~ProgressTimer() {
    QX_SAFE_RELEASE_NULL(_sprite);
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    // Retain first: releasing the old sprite could otherwise destroy a new one that only the old
    // one kept alive.
    QX_SAFE_RETAIN(sprite);
    QX_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    if (!_sprite) {
        setContentSize(Size::ZERO);
        return;
    }
    setContentSize(_sprite->getContentSize());
    // The sprite's own tint and opacity become the timer's.
    NodeRGBA::setColor(_sprite->getColor());
    // The qualified base calls bypass the overrides; the setColor override would forward the
    // timer's previous opacity to the sprite before it is read here.
    NodeRGBA::setOpacity(_sprite->getOpacity());
    forwardColor();
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN passes through std::clamp unchanged, so it has to be caught before.
    if (std::isnan(percentage)) {
        log("ProgressTimer::setPercentage - not a number, keeping %g", _percentage);
        return;
    }
    _percentage = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

Rect ProgressTimer::barRect() const {
    float alpha = _percentage / 100.f;
    Vec2 mid = _reverseDirection ? Vec2(1.f - _midpoint.x, 1.f - _midpoint.y) : _midpoint;
    // The length shown on an axis is 1 - rate + alpha * rate. Midpoint (0, 0.5) with rate (1, 0)
    // at 25 % gives half (0.125, 0.5): x spans -0.125 to 0.125 and slides to 0 to 0.25, while y
    // keeps 0 to 1.
    Vec2 half((1.f - _barChangeRate.x + alpha * _barChangeRate.x) * 0.5f,
              (1.f - _barChangeRate.y + alpha * _barChangeRate.y) * 0.5f);
    Vec2 lo = mid - half;
    Vec2 hi = mid + half;
    // Slide the span back into the unit square, keeping its length.
    if (lo.x < 0.f) {
        hi.x -= lo.x;
        lo.x = 0.f;
    }
    if (hi.x > 1.f) {
        lo.x -= hi.x - 1.f;
        hi.x = 1.f;
    }
    if (lo.y < 0.f) {
        hi.y -= lo.y;
        lo.y = 0.f;
    }
    if (hi.y > 1.f) {
        lo.y -= hi.y - 1.f;
        hi.y = 1.f;
    }
    lo = Vec2(clamp01(lo.x), clamp01(lo.y));
    hi = Vec2(clamp01(hi.x), clamp01(hi.y));
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

std::vector<Vec2> ProgressTimer::radialPolygon() const {
    std::vector<Vec2> points;
    if (_percentage <= 0.f) return points;
    const Vec2 corners[4] = {Vec2(0.f, 0.f), Vec2(1.f, 0.f), Vec2(1.f, 1.f), Vec2(0.f, 1.f)};
    if (_percentage >= 100.f) return std::vector<Vec2>(corners, corners + 4);

    const Vec2& m = _midpoint;
    const bool mirrored = _reverseDirection;
    float sweep = _percentage / 100.f * kTwoPi;
    auto direction = [mirrored](float angle) {
        return Vec2(mirrored ? -std::sin(angle) : std::sin(angle), std::cos(angle));
    };

    // Corners strictly inside the sweep become vertices. One at angle 0 or at the sweep itself is
    // already an exit point, and one on the midpoint has no direction. At 25 % from the centre
    // only (1, 1) passes: the outline is the centre, (0.5, 1), (1, 1), (1, 0.5).
    std::vector<std::pair<float, Vec2>> passed;
    for (const Vec2& corner : corners) {
        if (corner == m) continue;
        float angle = sweepAngle(m, corner, mirrored);
        if (angle > 0.f && angle < sweep) passed.emplace_back(angle, corner);
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    points.push_back(m);
    points.push_back(exitPoint(m, direction(0.f)));
    for (const auto& entry : passed) points.push_back(entry.second);
    points.push_back(exitPoint(m, direction(sweep)));
    return points;
}

void ProgressTimer::forwardColor() {
    if (!_sprite) return;
    // Nothing cascades from the timer to the sprite by itself, so after the real values it also
    // gets what the timer's parent cascades.
    _sprite->setColor(_rgba.realColor);
    _sprite->setOpacity(_rgba.realOpacity);
    _sprite->updateDisplayedColor(cascadedParentColor(this));
    _sprite->updateDisplayedOpacity(cascadedParentOpacity(this));
}

void ProgressTimer::setColor(const Color3B& color) {
    NodeRGBA::setColor(color);
    forwardColor();
}

void ProgressTimer::setOpacity(GLubyte opacity) {
    NodeRGBA::setOpacity(opacity);
    forwardColor();
}

void ProgressTimer::updateDisplayedColor(const Color3B& parentColor) {
    NodeRGBA::updateDisplayedColor(parentColor);
    // Passes the parent's colour, not the timer's displayed one: the sprite already holds the
    // timer's real colour, which would otherwise count twice.
    if (_sprite) _sprite->updateDisplayedColor(parentColor);
}

void ProgressTimer::updateDisplayedOpacity(GLubyte parentOpacity) {
    NodeRGBA::updateDisplayedOpacity(parentOpacity);
    if (_sprite) _sprite->updateDisplayedOpacity(parentOpacity);
}

void ProgressTimer::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive() || !_sprite || _percentage <= 0.f) return;
    const Size& size = getContentSize();

    if (_type == Type::BAR) {
        Rect unit = barRect();
        if (unit.size.width <= 0.f || unit.size.height <= 0.f) return;
        // The sprite is drawn whole and clipped to the shown part, so trimmed, rotated and placeholder
        // pictures need no special case. The clip is axis-aligned in the target.
        Rect shown(unit.origin.x * size.width, unit.origin.y * size.height, unit.size.width * size.width,
                   unit.size.height * size.height);
        bool whole = unit.size.width >= 1.f && unit.size.height >= 1.f;
        // Push and pop test the same flag, so the scissor stack stays balanced.
        if (!whole) renderer->pushScissor(renderer->getTransform().applyToRect(shown));
        _sprite->draw();
        if (!whole) renderer->popScissor();
        return;
    }

    if (_percentage >= 100.f) {
        _sprite->draw();
        return;
    }
    std::vector<Vec2> points = radialPolygon();
    if (points.size() < 3) return;
    for (Vec2& p : points) p = Vec2(p.x * size.width, p.y * size.height);
    const Color3B& color = _sprite->getDisplayedColor();
    Color4B fill(color.r, color.g, color.b, _sprite->getDisplayedOpacity());
    renderer->drawPolygon(points, fill, 0.f, fill);
}

}  // namespace qx
