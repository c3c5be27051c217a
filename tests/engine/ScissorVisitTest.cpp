// A node that draws its children under a scissor it pushes in its own visit (a clipped strip of pages):
// the clip applies to everything its children draw, in target points, so a target of two pixels per point
// (a render texture at content scale 2) clips at twice the values in pixels; the clip ends with the visit.

#include <gtest/gtest.h>

#include "base/Director.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/RenderTexture.h"
#include "renderer/Renderer.h"
#include "support/EngineTest.h"

namespace {

using qx::Color4B;
using qx::Rect;
using qx::Renderer;

class ScissorNode : public qx::Node {
public:
    static ScissorNode* create(const Rect& clip) {
        auto* node = new (std::nothrow) ScissorNode();
        node->_clip = clip;
        return qx::createWith(node);
    }
    void visit() override {
        Renderer* renderer = Renderer::getInstance();
        const bool clip = renderer->isActive();
        if (clip) renderer->pushScissor(_clip);
        qx::Node::visit();
        if (clip) {
            scissorDuringVisit = renderer->getScissor();
            renderer->popScissor();
        }
    }
    Rect scissorDuringVisit;

private:
    Rect _clip;
};

// A node that clips itself and its children to a rectangle of its parent's space: in its own visit, before
// the node's transform is pushed, the renderer's transform is the parent's.
class ParentSpaceScissorNode : public qx::Node {
public:
    static ParentSpaceScissorNode* create(const Rect& clip) {
        auto* node = new (std::nothrow) ParentSpaceScissorNode();
        node->_clip = clip;
        return qx::createWith(node);
    }
    void visit() override {
        Renderer* renderer = Renderer::getInstance();
        renderer->pushScissor(renderer->getTransform().applyToRect(_clip));
        qx::Node::visit();
        renderer->popScissor();
    }

private:
    Rect _clip;
};

// Alpha of the pixel at (x, y) in pixels, y up.
int alphaAt(const qx::Image* image, int x, int y) {
    return image->getPixel(x, image->getHeight() - 1 - y).a;
}

class ScissorVisitTest : public qxtest::EngineTest {
protected:
    void TearDown() override {
        qx::Director::getInstance()->setContentScaleFactor(1.f);
        Renderer::getInstance()->setRecording(false);
        Renderer::getInstance()->clearDrawCalls();
        qxtest::EngineTest::TearDown();
    }
    // A clip of 40 x 30 points at (10, 20) over a child that fills 200 x 200 points.
    ScissorNode* clippedFill() {
        ScissorNode* node = ScissorNode::create(Rect(10, 20, 40, 30));
        node->addChild(qx::LayerColor::create(Color4B(255, 0, 0, 255), 200, 200));
        return node;
    }
};

TEST_F(ScissorVisitTest, ChildrenDrawOnlyInsideTheScissorAndTheClipEndsWithTheVisit) {
    runScene();
    Renderer* renderer = Renderer::getInstance();
    renderer->setRecording(true);
    ScissorNode* node = clippedFill();
    qx::RenderTexture* target = qx::RenderTexture::create(100, 100);
    ASSERT_NE(target, nullptr);
    target->begin();
    node->visit();
    EXPECT_FALSE(renderer->hasScissor()) << "popped with the visit";
    target->end();

    ASSERT_FALSE(renderer->getDrawCalls().empty());
    EXPECT_TRUE(renderer->getDrawCalls().back().scissored);
    EXPECT_EQ(renderer->getDrawCalls().back().scissor, Rect(10, 20, 40, 30));
    const qx::Image* image = target->getImage();
    ASSERT_EQ(image->getWidth(), 100);
    EXPECT_EQ(alphaAt(image, 10, 20), 255);
    EXPECT_EQ(alphaAt(image, 49, 49), 255);
    EXPECT_EQ(alphaAt(image, 9, 30), 0);
    EXPECT_EQ(alphaAt(image, 50, 30), 0);
    EXPECT_EQ(alphaAt(image, 30, 50), 0);
}

TEST_F(ScissorVisitTest, AtContentScaleTwoTheSameScissorCoversTwiceThePixels) {
    runScene();
    qx::Director::getInstance()->setContentScaleFactor(2.f);
    ScissorNode* node = clippedFill();
    qx::RenderTexture* target = qx::RenderTexture::create(100, 100);
    ASSERT_NE(target, nullptr);
    target->begin();
    node->visit();
    target->end();

    EXPECT_EQ(node->scissorDuringVisit, Rect(10, 20, 40, 30)) << "the scissor stays in points";
    const qx::Image* image = target->getImage();
    ASSERT_EQ(image->getWidth(), 200);
    EXPECT_EQ(alphaAt(image, 20, 40), 255);
    EXPECT_EQ(alphaAt(image, 99, 99), 255);
    EXPECT_EQ(alphaAt(image, 19, 60), 0);
    EXPECT_EQ(alphaAt(image, 100, 60), 0);
    EXPECT_EQ(alphaAt(image, 60, 100), 0);
    EXPECT_EQ(alphaAt(image, 60, 39), 0);
}

// A clip given in the parent's space lands in target points however the parent is placed; one of no width
// draws nothing at all (a strip rolled shut), while the calls are still made under it.
TEST_F(ScissorVisitTest, AClipInTheParentsSpaceFollowsTheParentAndOneOfNoWidthDrawsNothing) {
    runScene();
    Renderer* renderer = Renderer::getInstance();
    struct Case {
        float width;
        Rect scissor;
        int alphaInside;
    };
    for (const Case& c : {Case{20.f, Rect(30, 20, 40, 40), 255}, Case{0.f, Rect(30, 20, 0, 40), 0}}) {
        SCOPED_TRACE(c.width);
        qx::Node* parent = qx::Node::create();
        parent->setPosition(qx::Vec2(10, 10));
        parent->setScale(2.f);
        ParentSpaceScissorNode* node = ParentSpaceScissorNode::create(Rect(10, 5, c.width, 20));
        node->addChild(qx::LayerColor::create(Color4B(255, 0, 0, 255), 100, 100));
        parent->addChild(node);
        renderer->clearDrawCalls();
        renderer->setRecording(true);
        qx::RenderTexture* target = qx::RenderTexture::create(100, 100);
        ASSERT_NE(target, nullptr);
        target->begin();
        parent->visit();
        target->end();
        renderer->setRecording(false);

        ASSERT_FALSE(renderer->getDrawCalls().empty());
        EXPECT_TRUE(renderer->getDrawCalls().back().scissored);
        EXPECT_EQ(renderer->getDrawCalls().back().scissor, c.scissor);
        const qx::Image* image = target->getImage();
        EXPECT_EQ(alphaAt(image, 35, 30), c.alphaInside);
        EXPECT_EQ(alphaAt(image, 75, 30), 0);
        EXPECT_EQ(alphaAt(image, 35, 65), 0);
    }
}

}  // namespace
