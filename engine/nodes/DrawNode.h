#pragma once
// A node that keeps a list of shapes and draws them every time it is drawn: dots, segments with round
// ends, polygons with an optional outline, and triangle strips and fans with a colour per vertex.
// Coordinates are in the node's space; clear() empties the list. The blend function applies to every
// shape (normal alpha blending unless set; the erase blend cuts into a render texture).

#include <vector>

#include "nodes/Node.h"

namespace qx {

class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // borderWidth reaches to each side of the edges; 0 draws no outline.
    void drawPolygon(const Vec2* vertices, unsigned int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    // One colour per vertex, or a single colour for all.
    void drawTriangleStrip(const std::vector<Vec2>& vertices, const std::vector<Color4F>& colors);
    void drawTriangleFan(const std::vector<Vec2>& vertices, const std::vector<Color4F>& colors);
    void clear();

    size_t getShapeCount() const { return _shapes.size(); }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    void draw() override;

protected:
    DrawNode() = default;

private:
    enum class Kind { DOT, SEGMENT, POLYGON, STRIP, FAN };
    struct Shape {
        Kind kind;
        std::vector<Vec2> points;
        std::vector<Color4B> colors;  // dot/segment: colour; polygon: fill, border; strip/fan: per vertex
        float size = 0.f;             // radius or border width
    };

    std::vector<Shape> _shapes;
    BlendFunc _blend = kBlendFuncAlphaNonPremultiplied;
};

}  // namespace qx
