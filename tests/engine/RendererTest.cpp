// The software renderer: where nodes land in a capture, opacity and clipping, the scissor stack,
// the draw-call record, images and placeholders, per-vertex colours and the fade transition's cover.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "nodes/ClippingNode.h"
#include "nodes/DrawNode.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "support/EngineTest.h"
#include "support/SnapshotCompare.h"

namespace {

using qx::Color4B;
using qx::Rect;
using qx::Renderer;
using qx::Vec2;

// Source-alpha blending with colour not yet multiplied by alpha. An opaque fill therefore replaces
// what is under it, which the fillRect tests below rely on when they expect the exact fill colour.
constexpr qx::BlendFunc kNormal = qx::kBlendFuncAlphaNonPremultiplied;

// The pixel covering a point (y up) of a picture taken at pixelsPerPoint.
Color4B pixelAt(const qx::Image* image, float x, float y, float pixelsPerPoint = 1.f) {
    // Flooring picks the pixel that contains the point, so probes at half points sit clearly on
    // one side of an edge: x 99.5 reads column 99 and x 100.5 reads column 100.
    const int px = static_cast<int>(std::floor(x * pixelsPerPoint));
    // Image rows count down from the top while points count up from the bottom, hence the flip. In
    // a 640-row picture at scale 1, y 150 reads row 639 - 150 = 489.
    const int py = image->getHeight() - 1 - static_cast<int>(std::floor(y * pixelsPerPoint));
    return image->getPixel(px, py);
}

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected, int tolerance = 2) {
    // The largest difference over the four channels decides, alpha included. The byte channels are
    // promoted to int before the subtraction, so a darker actual value gives a negative number for
    // abs rather than wrapping.
    const int d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                            std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    // The casts to int make the channels print as numbers; a byte-sized channel would be streamed
    // as a character.
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                         << ")";
}

const Color4B kBlue(0, 0, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);
// An untouched pixel of a BoundImage is expected to read as this, so comparing with it checks that
// nothing was drawn there.
const Color4B kClear(0, 0, 0, 0);

// A transparent picture bound as the target for the life of the object.
struct BoundImage {
    // Binds at one pixel per point and with a size in points equal to the pixel size, so
    // coordinates in a test are also pixel positions counted from the bottom left.
    BoundImage(int w, int h) {
        image = qx::Image::create();
        image->initWithSize(w, h);
        // This reference keeps the picture alive while the renderer draws into it; the destructor
        // gives it back.
        image->retain();
        Renderer::getInstance()->beginTarget(image, 1.f, qx::Size(static_cast<float>(w), static_cast<float>(h)));
    }
    ~BoundImage() {
        // The target is ended before the picture is released, so the renderer is not left bound to
        // a picture that may be gone. Scoped objects are destroyed in reverse order, so nested
        // targets end innermost first.
        Renderer::getInstance()->endTarget();
        image->release();
    }
    Color4B at(float x, float y) const { return pixelAt(image, x, y); }
    qx::Image* image = nullptr;
};

// Counts draw() calls and submits nothing to the renderer, so a test can tell being visited from
// being drawn, and the draw-call record stays free of entries from this node.
class CountingNode : public qx::Node {
public:
    static CountingNode* create() { return qx::createWith(new (std::nothrow) CountingNode()); }
    void draw() override { ++draws; }
    int draws = 0;
};

class RendererTest : public qxtest::EngineTest {
protected:
    // The renderer is one shared instance, so recording and recorded calls would otherwise carry
    // over into the next test. Its state is reset before the base fixture is torn down.
    void TearDown() override {
        Renderer::getInstance()->setRecording(false);
        Renderer::getInstance()->clearDrawCalls();
        qxtest::EngineTest::TearDown();
    }

    // Starts a scene whose background has z order -10, so nodes added later with the default order
    // draw over it. Returns the scene for the test to fill.
    qx::Scene* sceneWithBackground(const Color4B& color) {
        qx::Scene* scene = runScene();
        scene->addChild(qx::LayerColor::create(color), -10);
        return scene;
    }
};

TEST_F(RendererTest, CaptureDrawsEachNodeWhereItIsWithOpacityClippingAndVisibility) {
    qx::Scene* scene = sceneWithBackground(kBlue);
    // Runs a frame while only the background exists, so every node below is added after it and the
    // capture has to pick them up without another frame.
    advance();

    auto* red = qx::LayerColor::create(kRed, 100, 100);
    red->setPosition(100, 100);
    // 128 of 255 is about half: over blue, red becomes 128 and blue drops to 255 - 128 = 127, the
    // colour the probes expect.
    red->setOpacity(128);
    scene->addChild(red);

    auto* dots = qx::DrawNode::create();
    dots->drawDot({500, 300}, 20, qx::Color4F(0, 1, 0, 1));
    scene->addChild(dots);

    // The stencil draws nothing here; its 50x50 content box is what clips. With the clip node at
    // (700, 200), the open area is x 700 to 750 and y 200 to 250.
    auto* stencil = qx::Node::create();
    stencil->setContentSize({50, 50});
    auto* clip = qx::ClippingNode::create(stencil);
    clip->setPosition(700, 200);
    auto* clipped = qx::LayerColor::create(kYellow, 200, 200);
    // Puts the yellow layer at (650, 150) to (850, 350), past the stencil on all four sides. The
    // probes at (800, 300) and (690, 225) lie on the layer, so blue there can come only from
    // clipping.
    clipped->setPosition(-50, -50);
    clip->addChild(clipped);
    scene->addChild(clip);

    auto* hidden = qx::LayerColor::create(kWhite, 50, 50);
    hidden->setPosition(900, 500);
    hidden->setVisible(false);
    scene->addChild(hidden);

    // Taken within the frame: the nodes added since the last frame are in it.
    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    // The fixture's 1136x640 frame is wider than 1.67: the 1664-wide design.
    EXPECT_EQ(image->getWidth(), 1664);
    EXPECT_EQ(image->getHeight(), 640);

    struct Probe {
        float x, y;
        Color4B expected;
        const char* what;
    };
    // The half-point probes sit in the last pixel on each side of an edge. The red layer covers x
    // 100 to 200, so 199.5 reads column 199, still red, and 200.5 reads column 200, already blue.
    const Probe probes[] = {
        {150, 150, Color4B(128, 0, 127, 255), "half-opaque red over blue"},
        {100.5f, 100.5f, Color4B(128, 0, 127, 255), "the layer's lower-left pixel"},
        {99.5f, 150, kBlue, "left of the layer"},
        {150, 99.5f, kBlue, "below the layer"},
        {199.5f, 199.5f, Color4B(128, 0, 127, 255), "the layer's upper-right pixel"},
        {200.5f, 150, kBlue, "right of the layer"},
        {500, 300, kGreen, "the dot's centre"},
        {500, 330, kBlue, "above the dot"},
        {725, 225, kYellow, "inside the stencil"},
        {800, 300, kBlue, "clipped part of the child"},
        {690, 225, kBlue, "clipped left of the stencil"},
        {925, 525, kBlue, "the hidden layer"},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(pixelAt(image, p.x, p.y), p.expected)) << p.what;
}

TEST_F(RendererTest, CaptureScalesPointsToPixels) {
    qx::Scene* scene = sceneWithBackground(kBlue);
    auto* red = qx::LayerColor::create(kRed, 100, 100);
    red->setPosition(100, 100);
    scene->addChild(red);

    // Two pixels per point doubles the picture to 3328x1280 but shows the same area. Quarter
    // points then separate neighbouring pixels: 100.25 falls in column 200, the first red one, and
    // 99.75 in column 199.
    qx::Image* image = qx::ScreenCapture::captureRunningScene(2.f);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 3328);
    EXPECT_EQ(image->getHeight(), 1280);
    EXPECT_TRUE(near(pixelAt(image, 100.25f, 150, 2.f), kRed));
    EXPECT_TRUE(near(pixelAt(image, 99.75f, 150, 2.f), kBlue));
    EXPECT_TRUE(near(pixelAt(image, 150, 199.75f, 2.f), kRed));
    EXPECT_TRUE(near(pixelAt(image, 150, 200.25f, 2.f), kBlue));
}

// Each case puts a parent and child side by side with the other cases, 100 points apart, and a
// single capture checks them all.
TEST_F(RendererTest, OpacityReachesChildrenOnlyThroughACascadingParent) {
    qx::Scene* scene = sceneWithBackground(kBlue);
    struct Case {
        bool cascade;
        qx::GLubyte parentOpacity;
        Color4B childExpected;
    };
    // With cascading, the opaque child takes the parent's 128, so green over blue gives (0, 128,
    // 127). Without it the child keeps its full colour whatever the parent's opacity is.
    const Case cases[] = {
        {false, 128, kGreen},
        {true, 128, Color4B(0, 128, 127, 255)},
        // A parent made invisible by its own opacity keeps a visible child.
        {false, 0, kGreen},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        auto* parent = qx::LayerColor::create(kWhite, 20, 20);
        parent->setPosition(x, 0);
        parent->setCascadeOpacityEnabled(c.cascade);
        auto* child = qx::LayerColor::create(kGreen, 20, 20);
        // The child covers y 50 to 70 and the parent y 0 to 20, so they never overlap and the
        // probes at y 60 and y 10 each read one of them alone.
        child->setPosition(0, 50);
        parent->addChild(child);
        // Set after the child is attached, so a cascading parent has to pass the new opacity on to
        // a child it already has.
        parent->setOpacity(c.parentOpacity);
        scene->addChild(parent);
        x += 100.f;
    }
    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    x = 0.f;
    for (const Case& c : cases) {
        EXPECT_TRUE(near(pixelAt(image, x + 10, 60), c.childExpected)) << "cascade " << c.cascade;
        const int a = c.parentOpacity;
        // White at opacity a over blue raises red and green to a and leaves blue at 255. At a = 0
        // this is plain blue, meaning the parent itself is not seen.
        EXPECT_TRUE(near(pixelAt(image, x + 10, 10),
                         Color4B(static_cast<qx::GLubyte>(a), static_cast<qx::GLubyte>(a), 255, 255)))
            << "the parent's own fill";
        x += 100.f;
    }
}

// What a machine hangs on its reel pictures leans on: a three-cell picture under a cell picture made
// transparent shows, and a frame cut larger than its picture draws the picture and nothing beyond it.
TEST_F(RendererTest, SpritesKeepTheirChildrenAndCutFramesPastTheirPicture) {
    qx::Scene* scene = sceneWithBackground(kBlue);
    // Four bytes per pixel, all zero at first. The loop sets only red and alpha, which gives an
    // opaque red 10x10 picture.
    std::vector<uint8_t> red(10 * 10 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    qx::Image* picture = qx::Image::create();
    ASSERT_TRUE(picture->initWithRawData(red.data(), 10, 10));
    // The RefPtr holds the texture for the whole test, as two sprites and a sprite frame are made
    // from it.
    qx::RefPtr<qx::Texture2D> texture(qx::Texture2D::createWithImage(picture));
    ASSERT_TRUE(texture);

    qx::Sprite* cell = qx::Sprite::createWithTexture(texture.get());
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(100, 100);
    // Opacity 0 with cascading not asked for: the cell itself must vanish while its child still
    // shows at full strength.
    cell->setOpacity(0);
    qx::Sprite* tall = qx::Sprite::createWithTexture(texture.get());
    tall->setAnchorPoint(Vec2::ZERO);
    // The child covers (100, 120) to (110, 130) in the scene, clear of the cell's own (100, 100)
    // to (110, 110), so the two probes cannot read each other's pixels.
    tall->setPosition(0, 20);
    cell->addChild(tall);
    scene->addChild(cell);

    // The frame asks for 16x14 of a 10x10 picture, so 6 columns on the right and 4 rows at the
    // bottom have no picture behind them.
    qx::SpriteFrame* wide = qx::SpriteFrame::createWithTexture(texture.get(), Rect(0, 0, 16, 14));
    qx::Sprite* framed = qx::Sprite::create();
    framed->setDisplayFrame(wide);
    // The sprite takes the frame's size, not the picture's. Placed at (300, 100) it spans y 100 to
    // 114, and the picture's ten rows fill only y 104 to 114.
    EXPECT_EQ(framed->getContentSize(), qx::Size(16, 14));
    framed->setAnchorPoint(Vec2::ZERO);
    framed->setPosition(300, 100);
    scene->addChild(framed);

    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(pixelAt(image, 105, 105), kBlue)) << "the transparent parent";
    EXPECT_TRUE(near(pixelAt(image, 105, 125), kRed)) << "its child";
    // The rectangle is cut from the picture's top left: what it takes past the picture lies right of it and
    // below it on the screen.
    EXPECT_TRUE(near(pixelAt(image, 305, 110), kRed)) << "the picture inside the frame";
    EXPECT_TRUE(near(pixelAt(image, 313, 110), kBlue)) << "the frame past the picture's right edge";
    EXPECT_TRUE(near(pixelAt(image, 305, 102), kBlue)) << "the frame past the picture's bottom edge";
}

// Covers the whole life of the stack: a push narrows, a nested target starts afresh, a pop
// restores, and an empty intersection blocks drawing but not recording. Every push is matched by a
// pop before the target ends.
TEST_F(RendererTest, ScissorStackIntersectsRestoresAndBelongsToItsTarget) {
    Renderer* r = Renderer::getInstance();
    r->setRecording(true);
    BoundImage target(100, 100);

    r->pushScissor(Rect(10, 10, 50, 50));
    // The pushed rectangle is cut by the current one: 30 to 80 and 10 to 60 overlap in 30 to 60 on
    // both axes, so the scissor becomes 30x30 at (30, 30).
    r->pushScissor(Rect(30, 30, 50, 50));
    ASSERT_TRUE(r->hasScissor());
    EXPECT_EQ(r->getScissor(), Rect(30, 30, 30, 30));
    r->fillRect(Rect(0, 0, 100, 100), kRed, kNormal);
    EXPECT_TRUE(near(target.at(35, 35), kRed));
    EXPECT_TRUE(near(target.at(59.5f, 59.5f), kRed));
    // x 25 lies only in the first rectangle and x 65 only in the second, so both must stay empty
    // if the scissor is truly the overlap.
    EXPECT_TRUE(near(target.at(25, 35), kClear));
    EXPECT_TRUE(near(target.at(65, 35), kClear));
    ASSERT_FALSE(r->getDrawCalls().empty());
    // The record notes the scissor in force at the time of the call, already intersected.
    EXPECT_TRUE(r->getDrawCalls().back().scissored);
    EXPECT_EQ(r->getDrawCalls().back().scissor, Rect(30, 30, 30, 30));

    // Another target starts without a scissor and leaves this one's stack alone.
    {
        // Ending this target at the closing brace makes the outer one current again, along with
        // its two pushed rectangles.
        BoundImage inner(20, 20);
        EXPECT_FALSE(r->hasScissor());
        r->fillRect(Rect(0, 0, 20, 20), kGreen, kNormal);
        EXPECT_TRUE(near(inner.at(1, 1), kGreen));
    }
    EXPECT_EQ(r->getScissor(), Rect(30, 30, 30, 30));

    r->popScissor();
    EXPECT_EQ(r->getScissor(), Rect(10, 10, 50, 50));
    // Green now reaches (15, 15), which the narrower scissor had kept out of the red fill, while
    // (5, 15) is still outside the remaining rectangle.
    r->fillRect(Rect(0, 0, 100, 100), kGreen, kNormal);
    EXPECT_TRUE(near(target.at(15, 15), kGreen));
    EXPECT_TRUE(near(target.at(5, 15), kClear));

    // A clip outside the current one shows nothing, yet the call is still recorded.
    r->pushScissor(Rect(80, 80, 10, 10));
    EXPECT_EQ(r->getScissor().size.width, 0.f);
    const size_t calls = r->getDrawCalls().size();
    // The target keeps its earlier pixels, and the record grows by one although nothing is
    // visible.
    r->fillRect(Rect(0, 0, 100, 100), kWhite, kNormal);
    EXPECT_EQ(r->getDrawCalls().size(), calls + 1);
    EXPECT_TRUE(near(target.at(85, 85), kClear));
    EXPECT_TRUE(near(target.at(15, 15), kGreen));
    r->popScissor();
    r->popScissor();
    EXPECT_FALSE(r->hasScissor());
}

// The outer clip is open from 100 to 200 on both axes and the inner, offset by 50, from 150 to
// 250, so only 150 to 200 may show.
TEST_F(RendererTest, ClippingNodesNestByIntersection) {
    qx::Scene* scene = sceneWithBackground(kBlue);
    auto* outer = qx::ClippingNode::create();
    outer->setClippingRect(Rect(0, 0, 100, 100));
    outer->setPosition(100, 100);
    auto* inner = qx::ClippingNode::create();
    inner->setClippingRect(Rect(0, 0, 100, 100));
    inner->setPosition(50, 50);
    auto* fill = qx::LayerColor::create(kRed, 300, 300);
    // Stretches the fill from 50 to 350 in the scene, well beyond both clips, so a blue probe is
    // the work of a clip and not of a missing fill.
    fill->setPosition(-100, -100);
    inner->addChild(fill);
    outer->addChild(inner);
    scene->addChild(outer);

    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(pixelAt(image, 175, 175), kRed));
    EXPECT_TRUE(near(pixelAt(image, 125, 175), kBlue)) << "outside the inner clip";
    EXPECT_TRUE(near(pixelAt(image, 225, 225), kBlue)) << "outside the outer clip";
}

TEST_F(RendererTest, StencilRunsItsActionsAndTheClipFollowsIt) {
    qx::Scene* scene = sceneWithBackground(kBlue);
    auto* stencil = qx::Node::create();
    stencil->setContentSize({20, 20});
    // The stencil is handed to the clip node rather than added as a child, so this checks that its
    // actions are still run from there.
    stencil->runAction(qx::MoveBy::create(1.f, Vec2(100, 0)));
    auto* clip = qx::ClippingNode::create(stencil);
    auto* fill = qx::LayerColor::create(kRed, 400, 20);
    clip->addChild(fill);
    scene->addChild(clip);
    advance();  // the action starts
    advanceSeconds(1.0);
    // After the full second the 20-wide stencil stands at x 100 to 120. The probes read inside it
    // at 110, at its old place at 10 and beyond it at 130, all over the 400-wide fill.
    EXPECT_FLOAT_EQ(stencil->getPositionX(), 100.f);

    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(near(pixelAt(image, 110, 10), kRed));
    EXPECT_TRUE(near(pixelAt(image, 10, 10), kBlue));
    EXPECT_TRUE(near(pixelAt(image, 130, 10), kBlue));
}

TEST_F(RendererTest, GradientRunsFromStartToEndAlongItsVector) {
    qx::Scene* scene = runScene();
    const Color4B start(255, 0, 0, 255), end(0, 0, 255, 255);
    struct Case {
        Vec2 vector;
        Vec2 startSide, endSide;  // points near the edges, in the layer
    };
    // The vector points from the start colour to the end colour: (0, -1) puts the start at the
    // top, (1, 0) at the left, and (-1, 1) at the lower right corner.
    const Case cases[] = {
        {{0, -1}, {50, 98}, {50, 2}},
        {{1, 0}, {2, 50}, {98, 50}},
        {{-1, 1}, {98, 2}, {2, 98}},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        auto* layer = qx::LayerGradient::create(start, end, c.vector);
        layer->changeWidthAndHeight(100, 100);
        layer->setPosition(x, 0);
        scene->addChild(layer);
        x += 200.f;
    }
    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    x = 0.f;
    for (const Case& c : cases) {
        // The probes sit 2 points in from an edge or corner of a 100-point layer, where the blend
        // has already moved a few percent, roughly 5 of 255. The wider tolerance allows for that.
        EXPECT_TRUE(near(pixelAt(image, x + c.startSide.x, c.startSide.y), start, 12))
            << c.vector.x << "," << c.vector.y;
        EXPECT_TRUE(near(pixelAt(image, x + c.endSide.x, c.endSide.y), end, 12)) << c.vector.x << "," << c.vector.y;
        // The middle of the layer is the even mix for any direction of the vector.
        EXPECT_TRUE(near(pixelAt(image, x + 50, 50), Color4B(128, 0, 127, 255), 4));
        x += 200.f;
    }
}

TEST_F(RendererTest, RecordedCornersFollowNestedRotationAndScale) {
    qx::Scene* scene = runScene();
    auto* parent = qx::Node::create();
    parent->setPosition(200, 100);
    parent->setRotation(90);  // clockwise
    parent->setScale(2);
    auto* child = qx::LayerColor::create(kRed, 10, 20);
    child->setPosition(5, 0);
    parent->addChild(child);
    auto* grandchild = qx::LayerColor::create(kGreen, 4, 4);
    grandchild->setPosition(1, 2);
    grandchild->setScale(0.5f);  // about its centre (2, 2)
    child->addChild(grandchild);
    scene->addChild(parent);

    Renderer* r = Renderer::getInstance();
    // Recording must be on before the capture, as the capture is what issues the draw calls to be
    // examined.
    r->setRecording(true);
    ASSERT_NE(qx::ScreenCapture::captureRunningScene(), nullptr);
    std::vector<Renderer::DrawCall> rects;
    for (const auto& call : r->getDrawCalls()) {
        // Keeps only the filled rectangles, in drawing order. The parent is a plain node with no
        // fill, so the child comes first and the grandchild second.
        if (call.kind == "rect") rects.push_back(call);
    }
    ASSERT_EQ(rects.size(), 2u);
    // Child (5,0)-(15,20) in the parent, doubled, turned clockwise ((x, y) -> (y, -x)), moved to (200, 100).
    const Vec2 childCorners[4] = {{200, 90}, {200, 70}, {240, 70}, {240, 90}};
    // Grandchild (2,3)-(4,5) in the child after its half scale, so (7,3)-(9,5) in the parent.
    const Vec2 grandCorners[4] = {{206, 86}, {206, 82}, {210, 82}, {210, 86}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rects[0].corners[i].x, childCorners[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(rects[0].corners[i].y, childCorners[i].y, 1e-3) << "corner " << i;
        EXPECT_NEAR(rects[1].corners[i].x, grandCorners[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(rects[1].corners[i].y, grandCorners[i].y, 1e-3) << "corner " << i;
    }
    EXPECT_EQ(rects[0].color, kRed);
    EXPECT_FALSE(rects[0].scissored);
}

TEST_F(RendererTest, CameraEyeShiftsOnlyTheChildrenOfItsNode) {
    qx::Scene* scene = runScene();
    auto* scrolled = qx::LayerColor::create(kWhite, 20, 20);
    scrolled->setCameraEye(30, 10, 5);
    // Eye and centre share x and y, so the view looks straight along z and is only shifted, by
    // (-30, -10), without tilting.
    scrolled->setCameraCenter(30, 10, 0);
    auto* behind = qx::LayerColor::create(kRed, 10, 10);
    behind->setPosition(100, 100);
    scrolled->addChild(behind, -1);
    auto* front = qx::LayerColor::create(kGreen, 10, 10);
    front->setPosition(300, 100);
    scrolled->addChild(front, 1);
    scene->addChild(scrolled);
    auto* sibling = qx::LayerColor::create(kBlue, 10, 10);
    sibling->setPosition(200, 200);
    scene->addChild(sibling);

    Renderer* r = Renderer::getInstance();
    r->setRecording(true);
    ASSERT_NE(qx::ScreenCapture::captureRunningScene(), nullptr);
    std::vector<Vec2> origins;
    // The first recorded corner is the lower left one, so it stands for the node's position on the
    // screen: the children at (100, 100) and (300, 100) give (70, 90) and (270, 90).
    for (const auto& call : r->getDrawCalls()) origins.push_back(call.corners[0]);
    // Drawing order: the z < 0 child, the node itself, the z >= 0 child, then the sibling.
    const std::vector<Vec2> expected = {{70, 90}, {0, 0}, {270, 90}, {200, 200}};
    // Fails at once on a wrong number of calls, before the loop indexes origins by the expected
    // count.
    ASSERT_EQ(origins.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(origins[i].fuzzyEquals(expected[i], 1e-3f))
            << i << ": (" << origins[i].x << ", " << origins[i].y << ")";
    }
}

TEST_F(RendererTest, FramesVisitAndCallDrawButDrawNothingWithoutATarget) {
    qx::Scene* scene = runScene();
    auto* counter = CountingNode::create();
    auto* hiddenCounter = CountingNode::create();
    hiddenCounter->setVisible(false);
    scene->addChild(counter);
    scene->addChild(qx::LayerColor::create(kRed, 10, 10));
    scene->addChild(hiddenCounter);
    Renderer* r = Renderer::getInstance();
    r->setRecording(true);

    // Each frame walks the tree and calls draw() on visible nodes, but with no target bound even
    // the red layer leaves no record, although recording is on.
    runFrames(3);
    EXPECT_EQ(counter->draws, 3);
    EXPECT_EQ(hiddenCounter->draws, 0);
    EXPECT_FALSE(r->isActive());
    EXPECT_TRUE(r->getDrawCalls().empty());

    // The capture makes one more pass over the tree, this time with a target, so the counter goes
    // from 3 to 4 and the red layer is recorded. The target is unbound again afterwards.
    ASSERT_NE(qx::ScreenCapture::captureRunningScene(), nullptr);
    EXPECT_EQ(counter->draws, 4);
    ASSERT_EQ(r->getDrawCalls().size(), 1u);
    EXPECT_EQ(r->getDrawCalls()[0].kind, "rect");
    EXPECT_FALSE(r->isActive());
}

TEST_F(RendererTest, NodesScaledToZeroDrawNothingAndDoNotSpoilTheRest) {
    qx::Scene* scene = sceneWithBackground(kBlue);
    auto* collapsed = qx::LayerColor::create(kWhite, 50, 50);
    // A scale of zero gives a transform without an inverse; one node collapses on both axes and
    // the next only in height. The red layer drawn after them shows whether later drawing is
    // unharmed.
    collapsed->setScale(0.f);
    scene->addChild(collapsed);
    auto* flat = qx::LayerColor::create(kWhite, 50, 50);
    flat->setScaleY(0.f);
    scene->addChild(flat);
    auto* after = qx::LayerColor::create(kRed, 50, 50);
    after->setPosition(100, 100);
    scene->addChild(after);

    qx::Image* image = qx::ScreenCapture::captureRunningScene();
    ASSERT_NE(image, nullptr);
    // (25, 25) is inside both white layers at their normal size and is also their centre, the
    // point they shrink towards.
    EXPECT_TRUE(near(pixelAt(image, 25, 25), kBlue));
    EXPECT_TRUE(near(pixelAt(image, 125, 125), kRed));
}

TEST_F(RendererTest, ImagesMapTheirRegionFlippedAndRotated) {
    // Picture 2x2, rows top to bottom: red, green / blue, white.
    const uint8_t upright[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The same picture stored turned 90 degrees clockwise, as an atlas keeps a rotated frame.
    const uint8_t turned[] = {0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 255, 0, 255};
    qx::Image* plain = qx::Image::create();
    ASSERT_TRUE(plain->initWithRawData(upright, 2, 2));
    qx::Image* rotated = qx::Image::create();
    ASSERT_TRUE(rotated->initWithRawData(turned, 2, 2));

    struct Case {
        const char* what;
        qx::Image* image;
        bool rotated, flipX, flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flips apply to the picture as it is shown, not as it is stored: the rotated picture with
    // flip x gives the same corners as the upright one with flip x.
    const Case cases[] = {
        {"upright", plain, false, false, false, kRed, kGreen, kBlue, kWhite},
        {"flip x", plain, false, true, false, kGreen, kRed, kWhite, kBlue},
        {"flip y", plain, false, false, true, kBlue, kWhite, kRed, kGreen},
        {"rotated in the atlas", rotated, true, false, false, kRed, kGreen, kBlue, kWhite},
        {"rotated, flip x", rotated, true, true, false, kGreen, kRed, kWhite, kBlue},
    };
    for (const Case& c : cases) {
        BoundImage target(20, 20);
        Renderer::getInstance()->drawImage(c.image, Rect(0, 0, 2, 2), c.rotated, Rect(0, 0, 20, 20), c.flipX, c.flipY,
                                           kWhite, qx::kBlendFuncAlphaPremultiplied, "picture");
        // Each source pixel is enlarged to 10x10 points, and the probes stay close to the outer
        // corners, far from the seams where the four colours meet.
        EXPECT_TRUE(near(target.at(1, 19), c.topLeft, 4)) << c.what;
        EXPECT_TRUE(near(target.at(19, 19), c.topRight, 4)) << c.what;
        EXPECT_TRUE(near(target.at(1, 1), c.bottomLeft, 4)) << c.what;
        EXPECT_TRUE(near(target.at(19, 1), c.bottomRight, 4)) << c.what;
    }

    // Tint multiplies the picture's colour, opacity its alpha; a sub-region shows only itself.
    BoundImage target(20, 20);
    // The region is the right-hand column, green above white, drawn only into the left half of the
    // target. The probe at x 15 confirms that nothing spills into the other half.
    Renderer::getInstance()->drawImage(plain, Rect(1, 0, 1, 2), false, Rect(0, 0, 10, 20), false, false,
                                       Color4B(255, 0, 0, 128), qx::kBlendFuncAlphaPremultiplied, "picture");
    EXPECT_TRUE(near(target.at(5, 19), Color4B(0, 0, 0, 128), 3)) << "green tinted red is black";
    // Read back, red is still 255 beside an alpha of 128: the picture returns colour that is not
    // scaled down by its alpha.
    EXPECT_TRUE(near(target.at(5, 1), Color4B(255, 0, 0, 128), 3)) << "white tinted red";
    EXPECT_TRUE(near(target.at(15, 10), kClear));
}

TEST_F(RendererTest, PlaceholdersAreColouredByNameBorderedAndKeptInTheirBox) {
    Renderer* r = Renderer::getInstance();
    r->setRecording(true);
    BoundImage target(300, 100);
    r->drawPlaceholder(Rect(20, 20, 100, 50), "Images/Lobby/button_ok-hd.png", kWhite,
                       qx::kBlendFuncAlphaPremultiplied);
    r->drawPlaceholder(Rect(150, 20, 100, 50), "Images/Lobby/button_ok.png", kWhite, qx::kBlendFuncAlphaPremultiplied);
    r->drawPlaceholder(Rect(260, 20, 20, 20), "an_extremely_long_picture_name_that_cannot_fit.png", kWhite,
                       qx::kBlendFuncAlphaPremultiplied);

    // Five points in from the box's left edge and five below its top, inside the border. The next
    // check reads the same offset in the second box, so the two can be compared with no tolerance.
    const Color4B inside = target.at(25, 65);
    EXPECT_EQ(inside.a, 255);
    // The short name decides the colour: the -hd picture and the plain one look alike.
    EXPECT_TRUE(near(target.at(155, 65), inside, 0));
    // The leftmost pixel column of the box; the border is expected to be darker than the fill in
    // the sum of its channels.
    const Color4B border = target.at(20.5f, 45);
    EXPECT_LT(border.r + border.g + border.b, inside.r + inside.g + inside.b);
    EXPECT_TRUE(near(target.at(19.5f, 45), kClear));
    EXPECT_TRUE(near(target.at(125, 45), kClear));
    // The third box spans x 260 to 280. The probes on both sides of it show that a name far too
    // long for the box does not spill out.
    for (float x : {255.f, 285.f, 295.f}) EXPECT_TRUE(near(target.at(x, 30), kClear)) << x;
    EXPECT_NE(target.at(262, 38), inside) << "another name, another colour";

    ASSERT_EQ(r->getDrawCalls().size(), 3u);
    EXPECT_EQ(r->getDrawCalls()[0].kind, "placeholder");
    // The record keeps the name exactly as given, path and suffix included, even though the colour
    // ignores the suffix.
    EXPECT_EQ(r->getDrawCalls()[0].name, "Images/Lobby/button_ok-hd.png");
}

TEST_F(RendererTest, TriangleStripsInterpolateVertexAlpha) {
    Renderer* r = Renderer::getInstance();
    r->setRecording(true);
    BoundImage target(60, 40);
    // A soft band: transparent along the top edge, opaque along the bottom edge.
    const std::vector<Vec2> points = {{0, 30}, {60, 30}, {0, 10}, {60, 10}};
    const std::vector<Color4B> colors = {{255, 0, 0, 0}, {255, 0, 0, 0}, kRed, kRed};
    r->drawTriangleStrip(points, colors);

    // Alpha falls evenly from 255 at y 10 to 0 at y 30, so it is about half at y 20, seven eighths
    // or so near y 12 and below a tenth near y 28.
    const int mid = target.at(30, 20).a;
    EXPECT_NEAR(mid, 128, 16);
    EXPECT_GT(target.at(30, 12).a, 200);
    EXPECT_LT(target.at(30, 28).a, 55);
    EXPECT_EQ(target.at(30, 35).a, 0);
    EXPECT_EQ(target.at(30, 5).a, 0);
    // Only alpha fades; the red channel stays at full value where the band is partly transparent.
    EXPECT_EQ(target.at(30, 12).r, 255);

    ASSERT_EQ(r->getDrawCalls().size(), 1u);
    const auto& call = r->getDrawCalls()[0];
    EXPECT_EQ(call.kind, "triangles");
    ASSERT_EQ(call.points.size(), 4u);
    EXPECT_EQ(call.points[2], Vec2(0, 10));
    EXPECT_EQ(call.colors, colors);

    // A fan in one colour, wound either way, fills its whole outline.
    r->drawTriangleFan({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {kGreen});
    EXPECT_TRUE(near(target.at(12, 18), kGreen));
    EXPECT_TRUE(near(target.at(18, 12), kGreen));
}

TEST_F(RendererTest, AdditiveBlendAddsColour) {
    BoundImage target(10, 10);
    Renderer* r = Renderer::getInstance();
    // The background has blue 100, so the two halves differ: additive keeps it and yields (100, 0,
    // 100), while an opaque normal fill replaces it with (100, 0, 0). Alpha stays capped at 255.
    r->clear(Color4B(0, 0, 100, 255));
    r->fillRect(Rect(0, 0, 5, 10), Color4B(100, 0, 0, 255), qx::kBlendFuncAdditive);
    r->fillRect(Rect(5, 0, 5, 10), Color4B(100, 0, 0, 255), kNormal);
    EXPECT_TRUE(near(target.at(2, 5), Color4B(100, 0, 100, 255)));
    EXPECT_TRUE(near(target.at(7, 5), Color4B(100, 0, 0, 255)));
}

TEST_F(RendererTest, FadeTransitionCoversTheOldSceneThenUncoversTheNew) {
    sceneWithBackground(kBlue);
    qx::Scene* next = qx::Scene::create();
    next->addChild(qx::LayerColor::create(kRed));
    qx::Director::getInstance()->replaceScene(qx::TransitionFade::create(1.f, next, qx::Color3B(8, 5, 18)));
    advance();  // the switch point: the transition starts

    struct Step {
        double seconds;
        Color4B expected;
    };
    // The steps add up to 0.25, 0.5 and 0.75 of a one-second fade. The cover is complete at the
    // halfway point, and the quarter points mix evenly: blue 255 with 18 gives about 136, and red
    // 255 with 8 about 131.
    const Step steps[] = {
        {0.25, Color4B(4, 2, 136, 255)},  // blue, half covered
        {0.25, Color4B(8, 5, 18, 255)},   // only the colour
        {0.25, Color4B(131, 2, 9, 255)},  // red, half uncovered
    };
    for (const Step& s : steps) {
        advanceSeconds(s.seconds);
        qx::Image* image = qx::ScreenCapture::captureRunningScene();
        ASSERT_NE(image, nullptr);
        // The middle of the 1664x640 picture, where both scenes' full layers and the cover are
        // expected.
        EXPECT_TRUE(near(pixelAt(image, 832, 320), s.expected, 3))
            << "at " << qx::Director::getInstance()->getTotalTime();
    }
}

// Puts gradient, rotation, opacity, shapes, per-vertex colours and clipping into one picture, so a
// change in how they combine shows up even when the separate tests still pass.
TEST_F(RendererTest, SmallSceneMatchesTheExpectedPicture) {
    qx::Scene* scene = runScene();
    scene->addChild(qx::LayerGradient::create(Color4B(20, 30, 90, 255), Color4B(90, 20, 70, 255)), -10);

    auto* panel = qx::LayerColor::create(Color4B(240, 150, 40, 255), 300, 200);
    panel->setPosition(418, 220);
    panel->setRotation(20);
    // Partly transparent on purpose, so the gradient behind the turned panel shows through and
    // enters the comparison.
    panel->setOpacity(200);
    scene->addChild(panel);

    auto* shapes = qx::DrawNode::create();
    shapes->drawPolygon({{100, 100}, {300, 100}, {200, 260}}, qx::Color4F(0.2f, 0.8f, 0.4f, 1), 4,
                        qx::Color4F(1, 1, 1, 1));
    shapes->drawSegment({80, 560}, {1050, 420}, 12, qx::Color4F(1, 0.9f, 0.2f, 0.8f));
    for (int i = 0; i < 6; ++i) shapes->drawDot({820.f + 50.f * i, 140.f}, 18.f, qx::Color4F(0.9f, 0.2f, 0.3f, 1));
    // A colour wheel: a fan with a colour per vertex.
    std::vector<Vec2> wheel = {{960, 420}};
    std::vector<qx::Color4F> wheelColors = {qx::Color4F(1, 1, 1, 1)};
    // Thirteen rim points, 30 degrees apart: the last repeats the first angle and closes the
    // wheel, which would otherwise lack its final slice.
    for (int i = 0; i <= 12; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 6.f;
        wheel.push_back({960.f + 120.f * std::cos(a), 420.f + 120.f * std::sin(a)});
        // Colours cycle by threes, so points 0 and 12 are both red and the wheel joins without a
        // seam. One colour is pushed per point, the white centre included, keeping both lists at
        // 14 entries.
        wheelColors.push_back(i % 3 == 0   ? qx::Color4F(1, 0, 0, 1)
                              : i % 3 == 1 ? qx::Color4F(0, 1, 0, 1)
                                           : qx::Color4F(0, 0, 1, 1));
    }
    shapes->drawTriangleFan(wheel, wheelColors);
    scene->addChild(shapes);

    auto* clip = qx::ClippingNode::create();
    clip->setClippingRect(Rect(0, 0, 160, 160));
    clip->setPosition(560, 40);
    auto* stripes = qx::DrawNode::create();
    for (int i = 0; i < 8; ++i) {
        // The stripes run from y -40 to y 260, past the 160-point clip at both ends, so its upper
        // and lower edges cut through them.
        stripes->drawSegment({-100.f + 60.f * i, -40.f}, {60.f * i, 260.f}, 12.f, qx::Color4F(1, 1, 1, 0.9f));
    }
    clip->addChild(stripes);
    scene->addChild(clip);

    // A quarter of a pixel per point reduces the 1664x640 scene to 416x160, which keeps the stored
    // picture small.
    qx::Image* image = qx::ScreenCapture::captureRunningScene(0.25f);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(
        qxtest::compareWithExpected(image, qxtest::sourceDir() + "/tests/engine/snapshots/small_scene.png", 6, 0.005));
}

}  // namespace
