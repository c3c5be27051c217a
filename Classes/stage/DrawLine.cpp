/*
 * Turns a payline or a win into coloured triangle strips and fans in three stages. draw() picks a
 * build method, which only reads the node's state and returns primitives in paint order; issue()
 * hands each one to the matching draw method, which gets its vertices from a static helper and
 * submits them to the renderer. The plain payline replays points stored by setLineSystemNum(), so
 * nothing appears until that has run, while a win looks its cells up on each build.
 * m_pLineSystemInfo supplies the payline's cells and the colour, so it has to be set before
 * setLineSystemNum().
 */
#include "stage/DrawLine.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Director.h"
#include "data/SymbolType.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/ShaderCache.h"
#include "stage/LineSystemInfo.h"
#include "stage/PositionSetting.h"

using namespace qx;

namespace {

constexpr float kPi = 3.14159265358979323846f;
const Color4B kShadowColor(50, 50, 50, 120);
// Thickness and offset factors of the view scale s.
constexpr float kLineThickness = 0.8f;
constexpr float kBoxThickness = 1.09f;
constexpr float kShadowDrop = 1.9f;

DrawLine::Primitive line(const Vec2& a, const Vec2& b, float width, const Color4B& color) {
    DrawLine::Primitive p;
    p.kind = DrawLine::Primitive::SMOOTH_LINE;
    p.a = a;
    p.b = b;
    p.width = width;
    p.color = color;
    return p;
}

DrawLine::Primitive rect(const Vec2& a, const Vec2& b, float width, const Color4B& color) {
    DrawLine::Primitive p = line(a, b, width, color);
    p.kind = DrawLine::Primitive::SMOOTH_RECT;
    return p;
}

// The angles run from pi to 2 pi, where the sine is zero or negative, so this half of the disc
// lies at or below the centre's y.
DrawLine::Primitive halfDisc(const Vec2& centre, float radius, const Color4B& color) {
    DrawLine::Primitive p;
    p.kind = DrawLine::Primitive::SOLID_ARC;
    p.a = centre;
    p.width = radius;
    p.startAngle = kPi;
    p.sweep = kPi;
    p.color = color;
    return p;
}

}  // namespace

// The node comes back autoreleased, so the caller has to add it to a parent or retain it to keep
// it. A failed allocation and a failed init() share the last exit, because deleting null does
// nothing.
DrawLine* DrawLine::create() {
    DrawLine* node = new (std::nothrow) DrawLine();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool DrawLine::init() {
    if (!Node::init()) return false;
    m_fRectangleWidth = 150.f;
    m_fRectangleHeight = 150.f;
    m_fSquareXOffset = 0.f;
    m_fSquareYOffset = 0.f;
    m_bDrawEnabled = false;
    m_bWinMode = false;
    m_bScatterAsLineWin = m_bBonusAsLineWin = m_bJackpotAsLineWin = m_bMysteryBoxAsLineWin = false;
    const float viewScale = Director::getInstance()->getViewScaleX();
    // A scale of zero or less would collapse or invert the thicknesses, so 1 takes its place. The
    // scale is read once here, and later changes to the view do not reach the node.
    m_fLineScale = viewScale > 0.f ? viewScale : 1.f;
    m_pShaderProgram = ShaderCache::getInstance()->programForKey(GLProgram::SHADER_POSITION_U_COLOR);
    // -1 means no uniform location. Without a program the draw methods skip the uniform and still
    // submit their vertices.
    m_nColorUniform = m_pShaderProgram ? m_pShaderProgram->getUniformLocationForName("u_color") : -1;
    return true;
}

int DrawLine::lineCell(int reel) const {
    return m_pLineSystemInfo ? m_pLineSystemInfo->getLineSystemInfo(reel) : 0;
}

Color4B DrawLine::lineColor() const {
    if (!m_pLineSystemInfo) return Color4B(0, 0, 0, 255);
    const Color3B& c = m_pLineSystemInfo->getColor();
    return Color4B(c.r, c.g, c.b, 255);
}

// Chooses where a win takes its cells from: true means boxes from m_nPixInfo and no line, false
// means the payline's own cells with a line. The four flags start false, so a special symbol gets
// boxes only until its flag is set; other symbol types always get the line.
bool DrawLine::isBoxesOnlyWin() const {
    switch (m_nSymbolType) {
        case SCATTER_SYMBOL:
            return !m_bScatterAsLineWin;
        case BONUS_SYMBOL:
            return !m_bBonusAsLineWin;
        case JACKPOT_SYMBOL:
            return !m_bJackpotAsLineWin;
        case MYSTERYBOX_SYMBOL:
            return !m_bMysteryBoxAsLineWin;
        default:
            return false;
    }
}

void DrawLine::setShouldDrawSpecialSymbolAsLineWinWithType(int type, bool flag) {
    switch (type) {
        case SCATTER_SYMBOL:
            m_bScatterAsLineWin = flag;
            break;
        case BONUS_SYMBOL:
            m_bBonusAsLineWin = flag;
            break;
        case JACKPOT_SYMBOL:
            m_bJackpotAsLineWin = flag;
            break;
        case MYSTERYBOX_SYMBOL:
            m_bMysteryBoxAsLineWin = flag;
            break;
        default:
            break;
    }
}

void DrawLine::setPixInfo(int i, int cell) {
    if (i < 0 || i >= 15) return;
    m_nPixInfo[i] = cell;
}

// The cells are read from the payline at this moment, so call this again after m_pLineSystemInfo
// or its cells change. The square offsets are not applied here; they shift the win geometry only.
void DrawLine::setLineSystemNum(float offset) {
    offset = std::clamp(offset, -kOffsetLimit, kOffsetLimit);
    const float w = m_fRectangleWidth;
    const float h = m_fRectangleHeight;
    Vec2 centres[5];
    for (int reel = 0; reel < 5; ++reel) {
        // The position is used as the cell's low corner, and half a box leads to its centre. With
        // a 150 by 150 box, a corner at (100, 200) and an offset of 90, the clamp leaves 75 and
        // the centre is (175, 350).
        centres[reel] = PositionSetting::returnPositionOfSymbol(lineCell(reel)) + Vec2(w / 2.f, h / 2.f + offset);
    }
    m_vLinePoints.clear();
    m_vLinePoints.push_back(Vec2(centres[0].x - w / 2.f, centres[0].y));
    for (const Vec2& p : centres) m_vLinePoints.push_back(p);
    m_vLinePoints.push_back(Vec2(centres[4].x + w / 2.f, centres[4].y));
}

std::vector<DrawLine::Primitive> DrawLine::buildLinePrimitives() const {
    std::vector<Primitive> out;
    // No points are stored before setLineSystemNum() has run, and a single point makes no segment.
    if (m_vLinePoints.size() < 2) return out;
    const float s = m_fLineScale;
    const Vec2 drop(0.f, kShadowDrop * s);
    // The shadow pass, then the colour pass; every point but the last gets its half-disc before and after
    // its segment, which gives the joints a round underside.
    for (int pass = 0; pass < 2; ++pass) {
        // All shadows go out before the first coloured piece; otherwise the shadow of one segment
        // would darken the coloured segment before it. Seven points make six segments of three
        // primitives in each of two passes, 36 in all.
        const bool shadow = pass == 0;
        const Color4B color = shadow ? kShadowColor : lineColor();
        for (size_t k = 0; k + 1 < m_vLinePoints.size(); ++k) {
            const Vec2& from = m_vLinePoints[k];
            const Vec2& to = m_vLinePoints[k + 1];
            out.push_back(halfDisc(from, s, color));
            out.push_back(shadow ? line(from - drop, to - drop, kLineThickness * s, color)
                                 : line(from, to, kLineThickness * s, color));
            out.push_back(halfDisc(from, s, color));
        }
    }
    return out;
}

std::vector<DrawLine::Primitive> DrawLine::buildWinPrimitives() const {
    std::vector<Primitive> out;
    const float s = m_fLineScale;
    const float w = m_fRectangleWidth;
    const float h = m_fRectangleHeight;
    const Vec2 offset(m_fSquareXOffset, m_fSquareYOffset);
    const bool boxesOnly = isBoxesOnlyWin();
    // A negative count becomes 0. The boxes stop at 15, the size of m_nPixInfo, or at 5, one per
    // reel. m itself is not capped: in the line code below, every value from 5 up means a box on
    // each reel.
    const int m = std::max(0, m_nMatchCount);
    const int boxCount = std::min(m, boxesOnly ? 15 : 5);
    const Color4B color = lineColor();

    std::vector<Vec2> boxes;
    for (int i = 0; i < boxCount; ++i) {
        const int cell = boxesOnly ? m_nPixInfo[i] : lineCell(i);
        const Vec2 origin = PositionSetting::returnPositionOfSymbol(cell) + offset;
        boxes.push_back(origin);
        const Vec2 shadowShift(kShadowDrop * s, kShadowDrop * s);
        // Moved left and down by the same amount. Box shadows lead the list, so they cannot cover
        // a coloured stroke.
        out.push_back(rect(origin - shadowShift, origin + Vec2(w, h) - shadowShift, kBoxThickness * s, kShadowColor));
    }

    if (!boxesOnly) {
        Vec2 centre[5], leftMiddle[5], rightMiddle[5];
        for (int j = 0; j < 5; ++j) {
            const Vec2 o = PositionSetting::returnPositionOfSymbol(lineCell(j)) + offset;
            centre[j] = o + Vec2(w / 2.f, h / 2.f);
            leftMiddle[j] = Vec2(o.x, o.y + h / 2.f);
            rightMiddle[j] = Vec2(o.x + w, o.y + h / 2.f);
        }
        std::vector<std::pair<Vec2, Vec2>> pieces;
        // Each step joins reel j - 1 to reel j. With m = 3 the boxes stand on reels 0 to 2, and
        // the pieces run from box 0 to box 1, box 1 to box 2, box 2 to the centre of reel 3, and
        // centre 3 to centre 4. With m = 0 there is no box, and the line starts at the centre of
        // reel 0.
        for (int j = 1; j < 5; ++j) {
            if (j < m) {
                pieces.emplace_back(rightMiddle[j - 1], leftMiddle[j]);
            } else if (j == m) {
                pieces.emplace_back(rightMiddle[j - 1], centre[j]);
            } else {
                pieces.emplace_back(centre[j - 1], centre[j]);
            }
        }
        // The tail to the right edge is left out when reel 4 has a box, because it would run
        // across that box.
        if (m < 5) pieces.emplace_back(centre[4], rightMiddle[4]);
        // The win line's shadow drop is not scaled.
        const Vec2 drop(0.f, kShadowDrop);
        for (const auto& piece : pieces) {
            out.push_back(line(piece.first - drop, piece.second - drop, kLineThickness * s, kShadowColor));
        }
        for (const auto& piece : pieces) out.push_back(line(piece.first, piece.second, kLineThickness * s, color));
    }

    // The coloured boxes come last, so their edges cover the line ends that touch them. A line win
    // with m = 3 gives 3 box shadows, 5 line shadows, 5 lines and 3 boxes, 16 primitives.
    for (const Vec2& origin : boxes) out.push_back(rect(origin, origin + Vec2(w, h), kBoxThickness * s, color));
    return out;
}

void DrawLine::draw() {
    Node::draw();
    if (!m_bDrawEnabled) return;
    if (m_bWinMode) {
        drawWinSys();
    } else {
        drawLineSys();
    }
}

namespace {

// Keeps the list order, which is the paint order: the colours are blended, so a later primitive
// lies on top of an earlier one.
void issue(DrawLine* node, const std::vector<DrawLine::Primitive>& primitives) {
    for (const DrawLine::Primitive& p : primitives) {
        switch (p.kind) {
            case DrawLine::Primitive::SMOOTH_LINE:
                node->drawSmoothLine(p.a, p.b, p.width, p.color);
                break;
            case DrawLine::Primitive::SMOOTH_RECT:
                node->drawSmoothRect(p.a, p.b, p.width, p.color);
                break;
            case DrawLine::Primitive::SOLID_ARC:
                node->drawSolidArc(p.a, p.width, p.startAngle, p.sweep, DrawLine::kArcSegments, p.color);
                break;
        }
    }
}

}  // namespace

void DrawLine::drawLineSys() {
    issue(this, buildLinePrimitives());
}

void DrawLine::drawWinSys() {
    issue(this, buildWinPrimitives());
}

void DrawLine::smoothLineVertices(const Vec2& a, const Vec2& b, float width, const Color4B& color,
                                  std::vector<Vec2>& points, std::vector<Color4B>& colors) {
    points.clear();
    colors.clear();
    const float length = a.distance(b);
    // Guards the division below. The caller takes the empty lists as nothing to draw.
    if (length < 0.00001f) return;
    const float uy = (b.y - a.y) / length;
    // The sideways shift of the rows, which is zero for a level line. A level line of width 2 has
    // its rows 3, 2, 0, -2 and -3 from its axis: the middle 4 units keep the full alpha, and one
    // unit on each side fades.
    const float g = uy * width;
    // Five rows across the band, each a pair at a then b; the outer rows carry a sixth of the alpha, so the
    // band's long sides fade out.
    const float rowX[5] = {-1.5f * g, -g, 0.f, g, 1.5f * g};
    const float rowY[5] = {1.5f * width, width, 0.f, -width, -1.5f * width};
    Color4B soft = color;
    // Integer division: an opaque 255 gives 42, and the shadow's 120 gives 20.
    soft.a = static_cast<GLubyte>(color.a / 6);
    for (int row = 0; row < 5; ++row) {
        const Color4B c = (row == 0 || row == 4) ? soft : color;
        // Alternating the a and b ends row by row is the order a triangle strip needs: ten points
        // make eight triangles, two between neighbouring rows. Each point gets one colour, so both
        // lists must grow together.
        points.push_back(Vec2(a.x + rowX[row], a.y + rowY[row]));
        colors.push_back(c);
        points.push_back(Vec2(b.x + rowX[row], b.y + rowY[row]));
        colors.push_back(c);
    }
}

void DrawLine::solidArcVertices(const Vec2& centre, float radius, float startAngle, float sweep, int segments,
                                std::vector<Vec2>& points) {
    points.clear();
    if (sweep == 0.f || segments < 1) return;
    // The inclusive bound puts a point on both ends of the sweep. With 16 segments there are 17
    // rim points, pi / 16 apart for a half-disc, and the centre makes 18.
    for (int i = 0; i <= segments; ++i) {
        const float angle = startAngle + static_cast<float>(i) * sweep / static_cast<float>(segments);
        points.push_back(centre + Vec2(radius * std::cos(angle), radius * std::sin(angle)));
    }
    // For a half-disc the centre lies on the straight edge between the last and the first rim
    // point, so adding it closes the outline without a notch.
    points.push_back(centre);
}

void DrawLine::drawSmoothLine(const Vec2& a, const Vec2& b, float width, const Color4B& color) {
    std::vector<Vec2> points;
    std::vector<Color4B> colors;
    smoothLineVertices(a, b, width, color, points, colors);
    if (points.empty()) return;
    if (m_pShaderProgram) {
        m_pShaderProgram->use();
        m_pShaderProgram->setUniformLocationWith4f(m_nColorUniform, color.r / 255.f, color.g / 255.f, color.b / 255.f,
                                                   color.a / 255.f);
    }
    Renderer::getInstance()->drawTriangleStrip(points, colors, kBlendFuncAlphaNonPremultiplied);
}

// Four separate strokes walk round the corners, so p1 and p2 may be any two opposite ones. If the
// box has no width or no height, the two strokes without length are dropped by drawSmoothLine().
void DrawLine::drawSmoothRect(const Vec2& p1, const Vec2& p2, float width, const Color4B& color) {
    drawSmoothLine(Vec2(p1.x, p1.y), Vec2(p2.x, p1.y), width, color);
    drawSmoothLine(Vec2(p2.x, p1.y), Vec2(p2.x, p2.y), width, color);
    drawSmoothLine(Vec2(p2.x, p2.y), Vec2(p1.x, p2.y), width, color);
    drawSmoothLine(Vec2(p1.x, p2.y), Vec2(p1.x, p1.y), width, color);
}

void DrawLine::drawSolidArc(const Vec2& centre, float radius, float startAngle, float sweep, int segments,
                            const Color4B& color) {
    std::vector<Vec2> points;
    solidArcVertices(centre, radius, startAngle, sweep, segments, points);
    if (points.empty()) return;
    if (m_pShaderProgram) {
        m_pShaderProgram->use();
        m_pShaderProgram->setUniformLocationWith4f(m_nColorUniform, color.r / 255.f, color.g / 255.f, color.b / 255.f,
                                                   color.a / 255.f);
    }
    Renderer::getInstance()->drawTriangleFan(points, {color}, kBlendFuncAlphaNonPremultiplied);
}
