#pragma once
// One payline of a machine drawn over the reels. Off until the stage switches it on; then either the plain
// payline (seven points from the left edge of the first cell through the five cell centres to the right edge
// of the last) or a win: a box around each winning symbol with the line running between the boxes, never
// across one. Soft-edged thick lines, half-disc joints and drop shadows, all thicknesses scaled by the view.
//
// The geometry is built as a list of primitives (smooth line, smooth rectangle, solid arc) each frame from
// PositionSetting, so machine classes that change box sizes and offsets see them at once; draw() turns the
// list into triangle strips and fans. Cells are 1 to 15 row by row from the top left.
// Rendering thread only.

#include <vector>

#include "base/Types.h"
#include "nodes/Node.h"

namespace qx {
class GLProgram;
}

class LineSystemInfo;

class DrawLine : public qx::Node {
public:
    static constexpr float kOffsetLimit = 75.f;
    static constexpr int kArcSegments = 16;

    struct Primitive {
        enum Kind { SMOOTH_LINE, SMOOTH_RECT, SOLID_ARC };
        Kind kind = SMOOTH_LINE;
        // Line: from a to b. Rectangle: corners a and b. Arc: centre a.
        qx::Vec2 a;
        qx::Vec2 b;
        // Line and rectangle: the thickness parameter. Arc: the radius.
        float width = 0.f;
        float startAngle = 0.f;
        float sweep = 0.f;
        qx::Color4B color;
    };

    static DrawLine* create();
    bool init() override;

    // Spreads the lines apart: every point of the plain payline is raised by the offset (clamped to -75..75);
    // the box size at the time of the call is used, later changes do not move the points.
    void setLineSystemNum(float offset);
    std::vector<qx::Vec2> getLinePoints() const { return m_vLinePoints; }

    void draw() override;
    void drawLineSys();
    void drawWinSys();

    // What drawLineSys / drawWinSys issue, in order.
    std::vector<Primitive> buildLinePrimitives() const;
    std::vector<Primitive> buildWinPrimitives() const;

    // The vertices of one primitive (ten for a smooth line, n + 2 for an arc; nothing for a line whose ends
    // coincide or an arc of no sweep) and their colours.
    static void smoothLineVertices(const qx::Vec2& a, const qx::Vec2& b, float width, const qx::Color4B& color,
                                   std::vector<qx::Vec2>& points, std::vector<qx::Color4B>& colors);
    static void solidArcVertices(const qx::Vec2& centre, float radius, float startAngle, float sweep, int segments,
                                 std::vector<qx::Vec2>& points);

    void drawSmoothLine(const qx::Vec2& a, const qx::Vec2& b, float width, const qx::Color4B& color);
    void drawSmoothRect(const qx::Vec2& p1, const qx::Vec2& p2, float width, const qx::Color4B& color);
    void drawSolidArc(const qx::Vec2& centre, float radius, float startAngle, float sweep, int segments,
                      const qx::Color4B& color);

    void setSquareSize(float size) { m_fRectangleWidth = m_fRectangleHeight = size; }
    void setRectangleWidth(float width) { m_fRectangleWidth = width; }
    void setRectangleHeight(float height) { m_fRectangleHeight = height; }
    void setSquareXOffset(float offset) { m_fSquareXOffset = offset; }
    void setSquareYOffset(float offset) { m_fSquareYOffset = offset; }
    // Types 11 to 14 only; other types are ignored.
    void setShouldDrawSpecialSymbolAsLineWinWithType(int type, bool flag);
    // Entry i (0 to 14) of the winning cells of a special win; others are ignored.
    void setPixInfo(int i, int cell);
    int getPixInfo(int i) const { return i >= 0 && i < 15 ? m_nPixInfo[i] : 0; }

    float getLineScale() const { return m_fLineScale; }

    // Set by the stage directly.
    LineSystemInfo* m_pLineSystemInfo = nullptr;
    int m_nLineIndex = 0;
    int m_nLineCount = 0;
    bool m_bDrawEnabled = false;
    bool m_bWinMode = false;
    int m_nMatchCount = 0;
    int m_nSymbolType = 0;

protected:
    DrawLine() = default;

    // The payline's cell on reel 0 to 4 (0 without a payline).
    int lineCell(int reel) const;
    bool isBoxesOnlyWin() const;
    qx::Color4B lineColor() const;

    std::vector<qx::Vec2> m_vLinePoints;
    int m_nPixInfo[15] = {};
    bool m_bScatterAsLineWin = false;
    bool m_bBonusAsLineWin = false;
    bool m_bJackpotAsLineWin = false;
    bool m_bMysteryBoxAsLineWin = false;
    float m_fRectangleWidth = 150.f;
    float m_fRectangleHeight = 150.f;
    float m_fSquareXOffset = 0.f;
    float m_fSquareYOffset = 0.f;
    float m_fLineScale = 1.f;
    qx::GLProgram* m_pShaderProgram = nullptr;
    int m_nColorUniform = -1;
};
