/*
 * Records shapes as data and replays them through the renderer on each draw. The draw methods
 * check their input, convert colours to bytes and append a Shape holding its own copy of the
 * points. draw() then picks the renderer call by kind, in the order of adding. The list stays
 * until clear(), so code that redraws a changing picture must clear it first or the shapes pile
 * up.
 */
#include "nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "renderer/Renderer.h"

namespace qx {
namespace {

Color4B toBytes(const Color4F& c) {
    // Clamping comes before the conversion because a byte cannot hold more than 255: 1.2 would
    // give 306. Rounding takes 0.5, which is 127.5, to 128.
    auto byte = [](float v) { return static_cast<GLubyte>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return Color4B(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

std::vector<Color4B> toBytes(const std::vector<Color4F>& colors) {
    std::vector<Color4B> out;
    out.reserve(colors.size());
    for (const Color4F& c : colors) out.push_back(toBytes(c));
    return out;
}

}  // namespace

DrawNode* DrawNode::create() {
    return createWith(new (std::nothrow) DrawNode());
}

bool DrawNode::init() {
    return Node::init();
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    _shapes.push_back({Kind::DOT, {position}, {toBytes(color)}, radius});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    _shapes.push_back({Kind::SEGMENT, {from, to}, {toBytes(color)}, radius});
}

void DrawNode::drawPolygon(const Vec2* vertices, unsigned int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // This check also covers the vector overload, whose data() may be null when the vector is
    // empty.
    if (!vertices || count < 3) {
        log("DrawNode::drawPolygon - a polygon needs 3 vertices, got %u", vertices ? count : 0u);
        return;
    }
    // The order of the colours matters: draw() reads the fill at index 0 and the border at index
    // 1.
    _shapes.push_back({Kind::POLYGON,
                       std::vector<Vec2>(vertices, vertices + count),
                       {toBytes(fillColor), toBytes(borderColor)},
                       borderWidth});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    drawPolygon(vertices.data(), static_cast<unsigned int>(vertices.size()), fillColor, borderWidth, borderColor);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    // Three points of a strip make exactly one triangle, so no separate kind is needed.
    _shapes.push_back({Kind::STRIP, {p1, p2, p3}, {toBytes(color)}, 0.f});
}

void DrawNode::drawTriangleStrip(const std::vector<Vec2>& vertices, const std::vector<Color4F>& colors) {
    // Four vertices make two triangles and need either one colour or four; two colours are logged
    // and the shape is dropped.
    if (vertices.size() < 3 || (colors.size() != 1 && colors.size() != vertices.size())) {
        log("DrawNode::drawTriangleStrip - %zu vertices with %zu colours", vertices.size(), colors.size());
        return;
    }
    _shapes.push_back({Kind::STRIP, vertices, toBytes(colors), 0.f});
}

void DrawNode::drawTriangleFan(const std::vector<Vec2>& vertices, const std::vector<Color4F>& colors) {
    // The same counts hold as for a strip, but the triangles share the first vertex.
    if (vertices.size() < 3 || (colors.size() != 1 && colors.size() != vertices.size())) {
        log("DrawNode::drawTriangleFan - %zu vertices with %zu colours", vertices.size(), colors.size());
        return;
    }
    _shapes.push_back({Kind::FAN, vertices, toBytes(colors), 0.f});
}

void DrawNode::clear() {
    // The blend function is kept.
    _shapes.clear();
}

void DrawNode::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive()) return;
    for (const Shape& s : _shapes) {
        // The fixed indices below rely on the draw methods having stored enough points and colours
        // for each kind. The blend is read here, not when a shape is added, so changing it also
        // affects shapes already in the list.
        switch (s.kind) {
            case Kind::DOT:
                renderer->drawDot(s.points[0], s.size, s.colors[0], _blend);
                break;
            case Kind::SEGMENT:
                renderer->drawSegment(s.points[0], s.points[1], s.size, s.colors[0], _blend);
                break;
            case Kind::POLYGON:
                renderer->drawPolygon(s.points, s.colors[0], s.size, s.colors[1], _blend);
                break;
            case Kind::STRIP:
                renderer->drawTriangleStrip(s.points, s.colors, _blend);
                break;
            case Kind::FAN:
                renderer->drawTriangleFan(s.points, s.colors, _blend);
                break;
        }
    }
}

}  // namespace qx
