// The clipped frame: the scissor it draws its children inside (its region measured from its world position
// on every frame, so a parent's move carries it), a child outside the region drawn only once clipping is
// off, a hidden frame drawing nothing, frames inside one another, and empty regions refused.

#include <gtest/gtest.h>

#include <vector>

#include "nodes/LayerColor.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "support/EngineTest.h"
#include "tools/ClippedFrame.h"

namespace {

using qx::Rect;
using qx::Vec2;

constexpr float kTargetSize = 400.f;

struct Frame {
    std::vector<qx::Renderer::DrawCall> calls;
    qx::Image* image = nullptr;
    ~Frame() {
        if (image) image->release();
    }
    bool redAt(int x, int yUp) const {
        const qx::Color4B pixel = image->getPixel(x, static_cast<int>(kTargetSize) - 1 - yUp);
        return pixel.a > 0 && pixel.r > 200;
    }
};

class ClippedFrameTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        qxtest::EngineTest::SetUp();
        scene = runScene();
        holder = qx::Node::create();
        holder->setPosition(Vec2(100.f, 50.f));
        scene->addChild(holder);
        frame = ClippedFrame::createWithClippedRegion(Rect(0.f, 0.f, 60.f, 40.f));
        ASSERT_NE(frame, nullptr);
        frame->setPosition(Vec2(20.f, 30.f));
        holder->addChild(frame);
        // A red square of 20 inside the region and one of 20 above it.
        frame->addChild(square(Vec2(10.f, 10.f)));
        frame->addChild(square(Vec2(10.f, 60.f)));
    }
    static qx::LayerColor* square(const Vec2& at) {
        qx::LayerColor* layer = qx::LayerColor::create(qx::Color4B(255, 0, 0, 255), 20.f, 20.f);
        layer->setPosition(at);
        return layer;
    }
    // Draws the scene once into a fresh picture, recording every draw call.
    void draw(Frame& out) {
        out.image = new qx::Image();
        out.image->initWithSize(static_cast<int>(kTargetSize), static_cast<int>(kTargetSize));
        qx::Renderer* renderer = qx::Renderer::getInstance();
        renderer->beginTarget(out.image, 1.f, qx::Size(kTargetSize, kTargetSize));
        renderer->setRecording(true);
        renderer->clearDrawCalls();
        scene->visit();
        out.calls = renderer->getDrawCalls();
        renderer->setRecording(false);
        renderer->clearDrawCalls();
        EXPECT_FALSE(renderer->hasScissor()) << "the frame gives the scissor back";
        renderer->endTarget();
    }

    qx::Scene* scene = nullptr;
    qx::Node* holder = nullptr;
    ClippedFrame* frame = nullptr;
};

TEST_F(ClippedFrameTest, ChildrenAreDrawnOnlyInsideTheRegionAroundTheWorldPosition) {
    struct DrawCase {
        const char* name;
        Vec2 holderAt;
        bool clipping;
        bool visible;
        size_t calls;
        bool inside, above;  // the two squares seen in the picture
    };
    // The frame sits at (120, 80) in the world while its holder is at (100, 50).
    const std::vector<DrawCase> cases = {
        {"clipped", Vec2(100.f, 50.f), true, true, 2, true, false},
        {"clipping off", Vec2(100.f, 50.f), false, true, 2, true, true},
        {"the holder moved", Vec2(200.f, 150.f), true, true, 2, true, false},
        {"hidden and clipped", Vec2(100.f, 50.f), true, false, 0, false, false},
        {"hidden, clipping off", Vec2(100.f, 50.f), false, false, 0, false, false},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        holder->setPosition(c.holderAt);
        frame->setIsClippingEnabled(c.clipping);
        frame->setVisible(c.visible);
        Frame drawn;
        draw(drawn);
        ASSERT_EQ(drawn.calls.size(), c.calls);
        const Vec2 world = c.holderAt + Vec2(20.f, 30.f);
        for (const auto& call : drawn.calls) {
            EXPECT_EQ(call.scissored, c.clipping);
            if (c.clipping) {
                EXPECT_EQ(call.scissor, Rect(world.x, world.y, 60.f, 40.f));
            }
        }
        const int x = static_cast<int>(world.x) + 20;
        EXPECT_EQ(drawn.redAt(x, static_cast<int>(world.y) + 20), c.inside);
        EXPECT_EQ(drawn.redAt(x, static_cast<int>(world.y) + 70), c.above);
    }
}

TEST_F(ClippedFrameTest, TheRegionIsMeasuredFromThePositionWhateverItsOrigin) {
    frame->setClippedRegion(Rect(-15.f, 5.f, 30.f, 25.f));
    Frame drawn;
    draw(drawn);
    ASSERT_FALSE(drawn.calls.empty());
    EXPECT_EQ(drawn.calls[0].scissor, Rect(120.f - 15.f, 80.f + 5.f, 30.f, 25.f));
    // The square covers (130, 90) to (150, 110) in the world; the scissor ends at x 135.
    EXPECT_TRUE(drawn.redAt(132, 100));
    EXPECT_FALSE(drawn.redAt(140, 100)) << "inside the square, right of the scissor";
}

TEST_F(ClippedFrameTest, AFrameInsideAnotherIntersectsAndGivesTheOuterClipBack) {
    ClippedFrame* inner = ClippedFrame::createWithClippedRegion(Rect(0.f, 0.f, 100.f, 10.f));
    ASSERT_NE(inner, nullptr);
    inner->setPosition(Vec2(5.f, 5.f));
    inner->addChild(square(Vec2(0.f, 0.f)));
    frame->addChild(inner);
    // Drawn after the inner frame ends: still inside the outer clip only.
    frame->addChild(square(Vec2(40.f, 30.f)), 5);
    Frame drawn;
    draw(drawn);
    ASSERT_EQ(drawn.calls.size(), 4u);
    // The inner frame is at (125, 85) in the world; its region reaches past the outer one on the right.
    EXPECT_EQ(drawn.calls[2].scissor, Rect(125.f, 85.f, 55.f, 10.f));
    EXPECT_EQ(drawn.calls[3].scissor, Rect(120.f, 80.f, 60.f, 40.f));
    EXPECT_TRUE(drawn.redAt(170, 115)) << "the last square, inside the outer clip";
    EXPECT_FALSE(drawn.redAt(170, 125)) << "above the outer clip";
}

TEST_F(ClippedFrameTest, CreationSetsTheRegionAndRefusesAnEmptyOne) {
    EXPECT_EQ(frame->getClippedRegion(), Rect(0.f, 0.f, 60.f, 40.f));
    EXPECT_TRUE(frame->getIsClippingEnabled());
    EXPECT_EQ(frame->getContentSize(), qx::Size(60.f, 40.f));

    ClippedFrame* plain = ClippedFrame::create();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getClippedRegion(), Rect(0.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(plain->getIsClippingEnabled());

    for (const Rect& empty : {Rect(0.f, 0.f, 0.f, 10.f), Rect(0.f, 0.f, 10.f, -1.f), Rect(5.f, 5.f, -3.f, -3.f)}) {
        const size_t before = logCount("ClippedFrame::initWithClippedRegion - empty region");
        EXPECT_EQ(ClippedFrame::createWithClippedRegion(empty), nullptr);
        EXPECT_GT(logCount("ClippedFrame::initWithClippedRegion - empty region"), before);
    }
}

}  // namespace
