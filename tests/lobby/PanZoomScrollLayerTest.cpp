// The lobby's scroll layer driven by real touches through the pan recogniser: tap against drag, the
// horizontal boost, limits without bouncing, the moving notification, flings that settle within the
// limits on the deterministic clock, the clamped offset and the zoom limits.

#include <gtest/gtest.h>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "gestures/PanGestureRecognizer.h"
#include "lobby/PanZoomScrollLayer.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "support/EngineTest.h"

using qx::Size;
using qx::Vec2;

namespace {

class PanZoomScrollLayerTest : public qxtest::EngineTest {
protected:
    // A 500 x 200 view over 2000 x 200 of content, set up as the lobby sets up its band.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        layer = PanZoomScrollLayer::createWithViewSize(Size(500.f, 200.f));
        layer->setContentSize(Size(2000.f, 200.f));
        layer->scrollEnabled = true;
        layer->direction = 0;
        layer->bounces = false;
        layer->decelerationRate = 1.f;
        scene->addChild(layer);
    }

    float x() const { return layer->getContentOffset().x; }
    bool flinging() const { return layer->isScheduled(schedule_selector(PanZoomScrollLayer::decelerateScrolling)); }
    // A drag from `from` through the given horizontal steps, not released.
    void dragBy(const Vec2& from, std::initializer_list<float> steps) {
        touchBegan(from);
        Vec2 at = from;
        for (float step : steps) {
            at.x += step;
            touchMoved(at);
        }
        last = at;
    }

    qx::Scene* scene = nullptr;
    PanZoomScrollLayer* layer = nullptr;
    Vec2 last;
};

TEST_F(PanZoomScrollLayerTest, InitialisesAsTheContainerOfItsView) {
    auto* fresh = PanZoomScrollLayer::createWithViewSize(Size(300.f, 100.f));
    ASSERT_NE(fresh->container, nullptr);
    EXPECT_EQ(fresh->container->getParent(), fresh);
    EXPECT_EQ(fresh->container->getContentSize(), Size(300.f, 100.f));
    EXPECT_EQ(fresh->getPanGestureRecognizer()->getParent(), fresh->container);
    EXPECT_EQ(fresh->getPanGestureRecognizer()->getFrame().size, Size(300.f, 100.f));
    EXPECT_FALSE(fresh->scrollEnabled);
    EXPECT_TRUE(fresh->bounces);
    EXPECT_FLOAT_EQ(fresh->decelerationRate, 0.95f);
    EXPECT_EQ(fresh->direction, 2);

    // Content goes into the container, anchored at its corner.
    qx::Node* child = qx::Node::create();
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    fresh->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), fresh->container);
    EXPECT_EQ(child->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(child->getTag(), 77);
}

TEST_F(PanZoomScrollLayerTest, TapAgainstDragCountsOnlyTheHorizontalDistanceFromTheStart) {
    layer->setContentOffset(Vec2(-500.f, 0.f));
    touchBegan({250.f, 100.f});
    touchMoved({245.f, 190.f});  // far vertically, 5 points horizontally
    EXPECT_FALSE(layer->touchMoved);
    touchMoved({240.1f, 100.f});
    EXPECT_FALSE(layer->touchMoved);
    touchMoved({240.f, 100.f});
    EXPECT_TRUE(layer->touchMoved);
    touchMoved({250.f, 100.f});  // coming back does not undo it
    touchEnded({250.f, 100.f});
    EXPECT_TRUE(layer->touchMoved);

    // The next touch starts as a tap again.
    touchBegan({250.f, 100.f});
    EXPECT_FALSE(layer->touchMoved);
    touchEnded({250.f, 100.f});
}

// A banner above the drag frame (the band is taller than the view) is pressed with a touch the recogniser
// never hears: that touch too starts as a tap, so the press after a drag is not refused.
TEST_F(PanZoomScrollLayerTest, ATouchBeginningOutsideTheFrameStartsAsATap) {
    layer->setTouchEnabled(true);
    layer->setContentOffset(Vec2(-500.f, 0.f));
    dragBy({250.f, 100.f}, {-20.f});
    touchEnded(last);
    ASSERT_TRUE(layer->touchMoved);
    touchBegan({250.f, 300.f});  // above the 200-point view
    EXPECT_FALSE(layer->touchMoved);
    touchEnded({250.f, 300.f});
    EXPECT_FALSE(layer->touchMoved);
}

TEST_F(PanZoomScrollLayerTest, DisabledScrollingIgnoresReportsEntirely) {
    layer->setContentOffset(Vec2(-500.f, 0.f));
    dragBy({250.f, 100.f}, {-20.f});
    touchEnded(last);
    ASSERT_TRUE(layer->touchMoved);

    layer->scrollEnabled = false;
    dragBy({250.f, 100.f}, {-30.f, -30.f});
    touchEnded(last);
    EXPECT_TRUE(layer->touchMoved);  // not even reset by the began report
    EXPECT_FLOAT_EQ(x(), -524.f);
    EXPECT_EQ(postCount(PanZoomScrollLayer::kScrollerMovingEvent), 1u);
}

TEST_F(PanZoomScrollLayerTest, HorizontalStepsAreBoostedBySizeAndPostWhenTheyMove) {
    struct Case {
        float step;
        float moved;
        bool posts;
    };
    const Case cases[] = {
        {-2.f, -2.f, false},  {-2.1f, -2.1f, true},   {-10.f, -10.f, true},
        {-50.f, -60.f, true}, {-50.5f, -70.7f, true}, {12.f, 14.4f, true},
    };
    for (const Case& c : cases) {
        layer->setContentOffset(Vec2(-1000.f, 0.f));
        const size_t before = postCount(PanZoomScrollLayer::kScrollerMovingEvent);
        dragBy({250.f, 100.f}, {c.step});
        EXPECT_NEAR(x(), -1000.f + c.moved, 1e-3f) << c.step;
        EXPECT_NEAR(layer->scrollDistance.x, c.moved, 1e-3f) << c.step;
        EXPECT_EQ(layer->scrollDistance.y, 0.f);
        EXPECT_EQ(postCount(PanZoomScrollLayer::kScrollerMovingEvent) - before, c.posts ? 1u : 0u) << c.step;
        // Released slowly enough (or not) -- whatever follows, take the layer back to rest.
        touchEnded(last);
        layer->unschedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));
        layer->container->stopAllActions();
    }
}

TEST_F(PanZoomScrollLayerTest, WithoutBouncingTheLimitsHold) {
    // At the start (maxOffset 0) the band cannot be pulled to the right.
    dragBy({250.f, 100.f}, {30.f});
    EXPECT_EQ(x(), 0.f);
    EXPECT_EQ(layer->scrollDistance.x, 0.f);
    touchEnded(last);

    // A step that would end beyond the end moves nothing.
    layer->setContentOffset(Vec2(-1490.f, 0.f));
    dragBy({250.f, 100.f}, {-20.f});
    EXPECT_EQ(x(), -1490.f);
    touchEnded(last);

    // With bouncing and wide content the overshoot is amplified.
    layer->bounces = true;
    layer->setContentOffset(Vec2(0.f, 0.f));
    dragBy({250.f, 100.f}, {5.f});
    EXPECT_FLOAT_EQ(x(), 27.5f);
    touchEnded(last);
    advanceSeconds(0.3);
    EXPECT_EQ(x(), 0.f);  // pulled back in 0.25 s
}

TEST_F(PanZoomScrollLayerTest, ReleaseFlingsFromTwoAndAHalfPointsAndSettlesWithinTheLimits) {
    // Slower than 2.5 points a step: no fling, and inside the limits nothing moves.
    layer->setContentOffset(Vec2(-1000.f, 0.f));
    dragBy({250.f, 100.f}, {-2.4f});
    touchEnded(last);
    EXPECT_FALSE(flinging());
    EXPECT_EQ(layer->container->getNumberOfRunningActions(), 0u);

    // Exactly 2.5 points flings.
    dragBy({250.f, 100.f}, {-2.5f});
    touchEnded(last);
    EXPECT_TRUE(flinging());
    layer->unschedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));

    // A fast throw near the end leaves the limits: the fling stops there and the band settles at the end.
    layer->setContentOffset(Vec2(-1400.f, 0.f));
    dragBy({250.f, 100.f}, {-60.f});  // boosted to -84
    EXPECT_FLOAT_EQ(x(), -1484.f);
    touchEnded(last);
    ASSERT_TRUE(flinging());
    advance();
    EXPECT_FALSE(flinging());
    EXPECT_TRUE(layer->decelerating);
    EXPECT_FLOAT_EQ(layer->scrollDistance.x, -10.f);
    advanceSeconds(0.3);
    EXPECT_FLOAT_EQ(x(), layer->minContainerOffset().x);
    EXPECT_FALSE(layer->decelerating);
}

TEST_F(PanZoomScrollLayerTest, ANewDragStopsAFlingButATouchDownAloneDoesNot) {
    // A gentle fling inside the limits: in horizontal mode it only ends by leaving them or by a drag.
    layer->setContentOffset(Vec2(-800.f, 0.f));
    dragBy({250.f, 100.f}, {-20.f});
    touchEnded(last);
    runFrames(30);
    ASSERT_TRUE(flinging());
    const float resting = x();
    EXPECT_GE(resting, layer->minContainerOffset().x);
    EXPECT_LE(resting, 0.f);

    touchBegan({250.f, 100.f});
    advance();
    EXPECT_TRUE(flinging());
    touchMoved({249.f, 100.f});
    advance();
    EXPECT_FALSE(flinging());
    EXPECT_FALSE(layer->decelerating);
    touchEnded({249.f, 100.f});
}

TEST_F(PanZoomScrollLayerTest, BothAxesFlingStopsBySpeed) {
    layer->direction = 2;
    layer->decelerationRate = 0.5f;
    layer->setContentSize(Size(2000.f, 2000.f));
    layer->setContentOffset(Vec2(-1000.f, -1000.f));
    dragBy({250.f, 100.f}, {-5.f});  // not boosted outside horizontal mode
    EXPECT_FLOAT_EQ(x(), -1005.f);
    touchEnded(last);
    ASSERT_TRUE(flinging());
    advance();  // -5 * 0.5 = -2.5: a squared speed of 6.25 stops it
    EXPECT_FALSE(flinging());
    EXPECT_FLOAT_EQ(x(), -1007.5f);
}

TEST_F(PanZoomScrollLayerTest, OffsetsAreClampedAndAnUnchangedOffsetStartsNothing) {
    layer->setContentOffset(Vec2(2.f, 2.f));
    EXPECT_EQ(layer->getContentOffset(), Vec2(0.f, 0.f));
    layer->setContentOffset(Vec2(-5000.f, -1.f));
    EXPECT_EQ(layer->getContentOffset(), Vec2(-1500.f, 0.f));

    // Content narrower than the view: the minimum (view - content) wins.
    layer->setContentSize(Size(300.f, 200.f));
    layer->setContentOffset(Vec2(2.f, 2.f));
    EXPECT_EQ(layer->getContentOffset(), Vec2(200.f, 0.f));

    layer->decelerating = true;
    layer->setContentOffset(layer->getContentOffset(), true);
    EXPECT_EQ(layer->container->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(layer->decelerating);
}

TEST_F(PanZoomScrollLayerTest, ZoomStaysWithinItsLimits) {
    layer->setZoomScale(2.f);
    EXPECT_FLOAT_EQ(layer->getZoomScale(), 1.f);
    layer->maxZoomScale = 2.f;
    layer->setZoomScale(2.f);
    EXPECT_EQ(layer->getContentSize(), Size(4000.f, 400.f));
}

TEST_F(PanZoomScrollLayerTest, DrawingIsClippedToTheViewTimesClipScale) {
    auto* clipped = PanZoomScrollLayer::createWithViewSize(Size(100.f, 50.f));
    clipped->setContentSize(Size(400.f, 50.f));
    clipped->setPosition(Vec2(10.f, 20.f));
    clipped->addChild(qx::LayerColor::create(qx::Color4B(255, 0, 0, 255), 400.f, 50.f));
    scene->addChild(clipped);

    auto drawOnce = [&] {
        qx::Image* target = new qx::Image();
        target->initWithSize(300, 300);
        qx::Renderer* renderer = qx::Renderer::getInstance();
        renderer->beginTarget(target, 1.f, Size(300.f, 300.f));
        renderer->setRecording(true);
        renderer->clearDrawCalls();
        clipped->visit();
        std::vector<qx::Renderer::DrawCall> calls = renderer->getDrawCalls();
        renderer->setRecording(false);
        renderer->clearDrawCalls();
        EXPECT_FALSE(renderer->hasScissor());
        renderer->endTarget();
        target->release();
        return calls;
    };
    std::vector<qx::Renderer::DrawCall> calls = drawOnce();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].scissored);
    EXPECT_EQ(calls[0].scissor, qx::Rect(10.f, 20.f, 100.f, 50.f));

    // The lobby's clip scale doubles the rectangle's size, not its origin.
    clipped->clipScale = 2.f;
    calls = drawOnce();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].scissor, qx::Rect(10.f, 20.f, 200.f, 100.f));

    clipped->clipsToBounds = false;
    calls = drawOnce();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].scissored);
}

TEST_F(PanZoomScrollLayerTest, LeavingTheSceneDetachesTheRecogniser) {
    layer->retain();
    layer->removeFromParentAndCleanup(true);
    EXPECT_EQ(layer->getPanGestureRecognizer()->getParent(), nullptr);
    EXPECT_FALSE(
        qx::Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(layer->getPanGestureRecognizer()));
    layer->release();
}

}  // namespace
