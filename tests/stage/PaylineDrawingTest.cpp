// The payline node's geometry: the seven points of the plain line and their offset limit, the half-disc
// joints of the plain line, the boxes and pieces of line wins of five and three symbols, special wins drawn as
// boxes only (or as a line win when the machine says so), and the soft band of a smooth line.

#include <cmath>
#include <vector>

#include "data/SymbolType.h"
#include "stage/DrawLine.h"
#include "stage/EvaluationStage.h"
#include "stage/LineSystemInfo.h"
#include "stage/PositionSetting.h"

namespace {

using Primitive = DrawLine::Primitive;

// Checks the drawing node by reading the points, primitives and vertices it returns, so nothing
// has to be rendered. Each test starts from a fresh node tied to a red line over cells 6 to 10,
// sets the offset, symbol type or match count it needs, and then asks for the list. Primitives are
// compared by index, which makes their order part of what is checked: shadows come before coloured
// shapes. Expected places are worked out from the cell origins plus offsets within a 150 by 150
// box.
class PaylineDrawingTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        line = LineSystemInfo::create();
        // The fixture holds its own reference to the line and to the node, given back in TearDown.
        // Without it they could be freed while a test still uses the raw pointers.
        line->retain();
        // The middle row.
        for (int cell : {6, 7, 8, 9, 10}) line->setLineSystemInfo(cell);
        line->setColor(qx::Color3B(200, 10, 20));
        node = DrawLine::create();
        node->retain();
        // Set by hand because the builders take the cells and the colour from this line.
        node->m_pLineSystemInfo = line;
    }
    void TearDown() override {
        // The node goes first, while the fixture's reference still keeps the line it points to
        // alive.
        node->release();
        line->release();
        StageTest::TearDown();
    }

    // Cells run along the rows, five to a row, so reel r (from 0) of the middle row is cell 6 + r.
    // The result is the box's lower left corner, to which the tests add offsets.
    static qx::Vec2 cellOrigin(int cell) { return PositionSetting::returnPositionOfSymbol(cell); }
    static bool near(const qx::Vec2& a, const qx::Vec2& b) { return a.fuzzyEquals(b, 0.01f); }

    // Keeps the order of the source list, so the first half of a filtered win list is its shadows
    // and the second half its coloured shapes. The index sums in the win tests rest on this.
    static std::vector<Primitive> ofKind(const std::vector<Primitive>& list, Primitive::Kind kind) {
        std::vector<Primitive> out;
        for (const Primitive& p : list) {
            if (p.kind == kind) out.push_back(p);
        }
        return out;
    }

    LineSystemInfo* line = nullptr;
    DrawLine* node = nullptr;
};

TEST_F(PaylineDrawingTest, PlainLinePointsAndOffsetLimit) {
    node->setLineSystemNum(10.f);
    std::vector<qx::Vec2> points = node->getLinePoints();
    ASSERT_EQ(points.size(), 7u);
    // Points 1 to 5 belong to the reels; points 0 and 6 are the line's outer ends. The height 85
    // is half a box, 75, plus the offset of 10.
    for (int reel = 0; reel < 5; ++reel) {
        EXPECT_TRUE(near(points[reel + 1], cellOrigin(6 + reel) + qx::Vec2(75.f, 85.f))) << "centre " << reel + 1;
    }
    // The ends lie half a box outside the first and last centres, level with them, so the line
    // spans the full width of the outer cells.
    EXPECT_TRUE(near(points[0], qx::Vec2(points[1].x - 75.f, points[1].y)));
    EXPECT_TRUE(near(points[6], qx::Vec2(points[5].x + 75.f, points[5].y)));
    struct Case {
        float offset;
        float used;
    };
    // The offset is held within half a box either way, so the line cannot leave its row: 90
    // becomes 75 and -100 becomes -75, while 75 and -20 pass unchanged.
    for (const Case& c : {Case{90.f, 75.f}, Case{-100.f, -75.f}, Case{75.f, 75.f}, Case{-20.f, -20.f}}) {
        node->setLineSystemNum(c.offset);
        EXPECT_FLOAT_EQ(node->getLinePoints()[1].y, cellOrigin(6).y + 75.f + c.used) << c.offset;
    }
    // Later box sizes do not move the points.
    node->setSquareSize(100.f);
    // Half of the new size would be 50; the x offset must still be 75.
    EXPECT_FLOAT_EQ(node->getLinePoints()[1].x, cellOrigin(6).x + 75.f);
}

// Each segment gives three primitives: half-disc, line, half-disc. Two passes of six segments make
// 2 * 6 * 3 = 36, the shadow pass first.
TEST_F(PaylineDrawingTest, PlainLineHasHalfDiscJointsButNoneAtTheEnd) {
    node->setLineSystemNum(0.f);
    const std::vector<qx::Vec2> points = node->getLinePoints();
    const std::vector<Primitive> list = node->buildLinePrimitives();
    // Two passes of six segments, each with a half-disc before and after its line.
    ASSERT_EQ(list.size(), 36u);
    // The plain line's width and shadow drop both grow with this scale, unlike the drop in a win.
    const float s = node->getLineScale();
    for (size_t i = 0; i < list.size(); ++i) {
        const bool shadow = i < 18;
        // Turns a list index into a segment number. For i = 22 the pass is the coloured one, 22 %
        // 18 = 4 and 4 / 3 = 1, so it is the line from points[1] to points[2].
        const size_t k = (i % 18) / 3;
        const Primitive& p = list[i];
        if (i % 3 == 1) {
            ASSERT_EQ(p.kind, Primitive::SMOOTH_LINE);
            const float drop = shadow ? 1.9f * s : 0.f;
            EXPECT_TRUE(near(p.a, points[k] - qx::Vec2(0.f, drop)));
            EXPECT_TRUE(near(p.b, points[k + 1] - qx::Vec2(0.f, drop)));
            EXPECT_FLOAT_EQ(p.width, 0.8f * s);
        } else {
            ASSERT_EQ(p.kind, Primitive::SOLID_ARC);
            // Both half-discs of a segment sit at its start point, in the shadow pass too, where
            // the line alone is lowered.
            EXPECT_TRUE(near(p.a, points[k])) << "the joint is not lowered";
            EXPECT_FLOAT_EQ(p.startAngle, 3.14159265f);
            EXPECT_FLOAT_EQ(p.sweep, 3.14159265f);
        }
        EXPECT_EQ(p.color, shadow ? qx::Color4B(50, 50, 50, 120) : qx::Color4B(200, 10, 20, 255));
    }
    // Segments start at points 0 to 5, so no joint may fall on the last point.
    for (const Primitive& p : ofKind(list, Primitive::SOLID_ARC)) EXPECT_FALSE(near(p.a, points[6]));
}

// With all five reels matched there is no run-on after the last box: four gaps, drawn twice, give
// eight pieces. An ordinary symbol type is set, since special types take another path.
TEST_F(PaylineDrawingTest, FiveSymbolWinDrawsFiveBoxesAndTheGaps) {
    node->m_nSymbolType = 3;
    node->m_nMatchCount = 5;
    const std::vector<Primitive> list = node->buildWinPrimitives();
    const std::vector<Primitive> boxes = ofKind(list, Primitive::SMOOTH_RECT);
    const std::vector<Primitive> pieces = ofKind(list, Primitive::SMOOTH_LINE);
    ASSERT_EQ(boxes.size(), 10u) << "five shadows and five outlines";
    ASSERT_EQ(pieces.size(), 8u) << "four gaps, shadow and colour";
    EXPECT_TRUE(ofKind(list, Primitive::SOLID_ARC).empty());
    for (int j = 1; j < 5; ++j) {
        // Coloured pieces start at index 4, after the four shadows. For j = 1 this is pieces[4],
        // from the right edge of cell 6 to the left edge of cell 7.
        const Primitive& p = pieces[4 + j - 1];
        EXPECT_TRUE(near(p.a, cellOrigin(5 + j) + qx::Vec2(150.f, 75.f))) << "from the right of box " << j;
        EXPECT_TRUE(near(p.b, cellOrigin(6 + j) + qx::Vec2(0.f, 75.f))) << "to the left of box " << j + 1;
        EXPECT_TRUE(near(pieces[j - 1].a, p.a - qx::Vec2(0.f, 1.9f))) << "the shadow drop is not scaled";
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(near(boxes[5 + i].a, cellOrigin(6 + i)));
        EXPECT_TRUE(near(boxes[5 + i].b, cellOrigin(6 + i) + qx::Vec2(150.f, 150.f)));
    }
}

// Three matches give two gaps and three run-on pieces, five in all and ten with shadows. The x
// offset of 4 has to move boxes' edges and centres alike, so it is part of every expected point.
TEST_F(PaylineDrawingTest, ThreeSymbolWinLeavesTheBoxesAndRunsOnToTheEnd) {
    node->m_nSymbolType = 3;
    node->m_nMatchCount = 3;
    node->setSquareXOffset(4.f);
    const std::vector<Primitive> list = node->buildWinPrimitives();
    const std::vector<Primitive> pieces = ofKind(list, Primitive::SMOOTH_LINE);
    ASSERT_EQ(ofKind(list, Primitive::SMOOTH_RECT).size(), 6u);
    ASSERT_EQ(pieces.size(), 10u);
    const qx::Vec2 off(4.f, 0.f);
    auto centre = [&](int reel) { return cellOrigin(6 + reel) + off + qx::Vec2(75.f, 75.f); };
    auto leftMid = [&](int reel) { return cellOrigin(6 + reel) + off + qx::Vec2(0.f, 75.f); };
    auto rightMid = [&](int reel) { return cellOrigin(6 + reel) + off + qx::Vec2(150.f, 75.f); };
    // Past the last box the line goes through the centres of the unmatched reels and stops at the
    // right edge of the fifth cell.
    const qx::Vec2 expected[5][2] = {{rightMid(0), leftMid(1)},
                                     {rightMid(1), leftMid(2)},
                                     {rightMid(2), centre(3)},
                                     {centre(3), centre(4)},
                                     {centre(4), rightMid(4)}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(near(pieces[5 + i].a, expected[i][0])) << "piece " << i;
        EXPECT_TRUE(near(pieces[5 + i].b, expected[i][1])) << "piece " << i;
    }
}

TEST_F(PaylineDrawingTest, SpecialWinsAreBoxesOnlyUnlessDrawnAsALine) {
    node->m_nSymbolType = SCATTER_SYMBOL;
    node->m_nMatchCount = 4;
    const int cells[4] = {1, 8, 14, 5};
    // A scatter win may lie anywhere on the grid, so its cells are handed over one by one instead
    // of coming from the payline.
    for (int k = 0; k < 4; ++k) node->setPixInfo(k, cells[k]);
    std::vector<Primitive> list = node->buildWinPrimitives();
    std::vector<Primitive> boxes = ofKind(list, Primitive::SMOOTH_RECT);
    ASSERT_EQ(boxes.size(), 8u);
    EXPECT_TRUE(ofKind(list, Primitive::SMOOTH_LINE).empty());
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(near(boxes[4 + k].a, cellOrigin(cells[k])));

    node->setShouldDrawSpecialSymbolAsLineWinWithType(SCATTER_SYMBOL, true);
    // Made after the scatter call, this must leave the scatter setting in force: the checks below
    // still expect a line win.
    node->setShouldDrawSpecialSymbolAsLineWinWithType(WILD_SYMBOL, true);  // ignored
    list = node->buildWinPrimitives();
    boxes = ofKind(list, Primitive::SMOOTH_RECT);
    ASSERT_EQ(boxes.size(), 8u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(near(boxes[4 + k].a, cellOrigin(6 + k))) << "the payline's cells";
    // Three gaps, box four to the centre of reel five, and that centre to the right edge make five
    // pieces, doubled by the shadows.
    EXPECT_EQ(ofKind(list, Primitive::SMOOTH_LINE).size(), 10u);
}

TEST_F(PaylineDrawingTest, SmoothLineBandAndArc) {
    std::vector<qx::Vec2> points;
    std::vector<qx::Color4B> colors;
    // Coinciding ends give no direction to lay the band's rows across.
    DrawLine::smoothLineVertices(qx::Vec2(5.f, 5.f), qx::Vec2(5.f, 5.f), 2.f, qx::Color4B(1, 2, 3, 255), points,
                                 colors);
    EXPECT_TRUE(points.empty()) << "ends that coincide draw nothing";
    DrawLine::smoothLineVertices(qx::Vec2(0.f, 0.f), qx::Vec2(10.f, 0.f), 2.f, qx::Color4B(1, 2, 3, 200), points,
                                 colors);
    ASSERT_EQ(points.size(), 10u);
    // The width of 2 reaches to each side of the middle, and one more unit fades out beyond it.
    // Each row has a left and a right vertex, so row r is at 2r and 2r + 1.
    const float rows[5] = {3.f, 2.f, 0.f, -2.f, -3.f};
    for (int row = 0; row < 5; ++row) {
        EXPECT_TRUE(near(points[2 * row], qx::Vec2(0.f, rows[row])));
        EXPECT_TRUE(near(points[2 * row + 1], qx::Vec2(10.f, rows[row])));
        // The outer rows carry a sixth of the alpha in whole numbers: 200 / 6 = 33.
        const int alpha = (row == 0 || row == 4) ? 200 / 6 : 200;
        EXPECT_EQ(colors[2 * row].a, alpha);
        EXPECT_EQ(colors[2 * row + 1].a, alpha);
    }
    // Sixteen steps need 17 rim points, plus the centre: 18. The vector still held ten points, so
    // the call must replace its contents. Point 8 is halfway, at one and a half pi, which puts it
    // at (1, 1 - 2).
    DrawLine::solidArcVertices(qx::Vec2(1.f, 1.f), 2.f, 3.14159265f, 3.14159265f, 16, points);
    ASSERT_EQ(points.size(), 18u);
    EXPECT_TRUE(near(points[0], qx::Vec2(-1.f, 1.f)));
    EXPECT_TRUE(near(points[8], qx::Vec2(1.f, -1.f))) << "the lower half";
    EXPECT_TRUE(near(points[17], qx::Vec2(1.f, 1.f))) << "the centre last";
    // A sweep of zero must also empty the vector, not leave the previous 18 points in it.
    DrawLine::solidArcVertices(qx::Vec2(1.f, 1.f), 2.f, 0.f, 0.f, 16, points);
    EXPECT_TRUE(points.empty());
}

}  // namespace
