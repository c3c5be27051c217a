// Progress timers: the percentage clamp, the bar and radial shapes of the configurations the screens
// use, drawing through the renderer, and the progress actions' timelines.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsProgress.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace qx {
namespace {

// The picture is only given a size, since these tests look at shapes, colours set on nodes and
// timing, not at its pixels. The size becomes the sprite's content size.
Sprite* solidSprite(int w, int h) {
    auto* image = new Image();
    image->initWithSize(w, h);
    Texture2D* texture = Texture2D::createWithImage(image);
    // Gives up the reference that came with new, once the texture has been made from the image.
    image->release();
    return Sprite::createWithTexture(texture);
}

// Compares with a small tolerance because edges such as 0.6 or 0.75 come out of float arithmetic.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-4);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-4);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-4);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-4);
}

void expectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    // Unequal lengths end the helper here, before the loop could index past the shorter list. The
    // order counts too: the same outline begun at another corner fails.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << "point " << i;
    }
}

class ProgressTimerTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since running a scene needs the engine it prepares.
        EngineTest::SetUp();
        scene = runScene();
        timer = ProgressTimer::create(solidSprite(100, 20));
        ASSERT_NE(timer, nullptr);
        scene->addChild(timer);
    }
    // Plain pointers that own nothing: once added, the timer is kept alive by the scene. Each test
    // gets a fresh pair.
    Scene* scene = nullptr;
    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressTimerTest, DefaultsAndSize) {
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1.f, 1.f));
    EXPECT_EQ(timer->getPercentage(), 0.f);
    EXPECT_EQ(timer->getContentSize(), Size(100, 20));
}

TEST_F(ProgressTimerTest, PercentageIsClampedToZeroToHundred) {
    struct Case {
        float set;
        float expected;
    };
    for (Case c : {Case{42.5f, 42.5f}, Case{-5.f, 0.f}, Case{150.f, 100.f}, Case{100.f, 100.f}, Case{0.f, 0.f},
                   Case{1e9f, 100.f}}) {
        timer->setPercentage(c.set);
        EXPECT_EQ(timer->getPercentage(), c.expected) << "set " << c.set;
    }
    timer->setPercentage(30.f);
    // NaN compares false with both bounds, so a clamp made of comparisons alone would let it
    // through. The setter must ignore it and keep the 30 set just before.
    timer->setPercentage(NAN);
    EXPECT_EQ(timer->getPercentage(), 30.f);
}

TEST_F(ProgressTimerTest, BarShowsTheConfiguredPart) {
    struct Case {
        const char* name;
        Vec2 midpoint;
        Vec2 rate;
        bool reverse;
        float percentage;
        Rect expected;
    };
    // The rectangles are fractions of the sprite with y up. On each axis the size is 1 - rate * (1
    // - part) and the origin is midpoint * (1 - size). From the centre at 50 % that gives size 0.5
    // and origin 0.5 * 0.5 = 0.25. Reversed at 25 %, the strip is mirrored and starts at 1 - 0.25
    // = 0.75.
    const std::vector<Case> cases = {
        {"left to right", Vec2(0, 0), Vec2(1, 0), false, 25.f, Rect(0, 0, 0.25f, 1)},
        {"left to right, mid-height midpoint", Vec2(0, 0.5f), Vec2(1, 0), false, 60.f, Rect(0, 0, 0.6f, 1)},
        {"bottom to top", Vec2(0.5f, 0), Vec2(0, 1), false, 40.f, Rect(0, 0, 1, 0.4f)},
        {"bottom to top from a corner", Vec2(0, 0), Vec2(0, 1), false, 75.f, Rect(0, 0, 1, 0.75f)},
        {"from the centre", Vec2(0.5f, 0.5f), Vec2(1, 1), false, 50.f, Rect(0.25f, 0.25f, 0.5f, 0.5f)},
        {"right to left", Vec2(0, 0), Vec2(1, 0), true, 25.f, Rect(0.75f, 0, 0.25f, 1)},
        {"empty", Vec2(0, 0), Vec2(1, 0), false, 0.f, Rect(0, 0, 0, 1)},
        {"full", Vec2(0, 0), Vec2(1, 0), false, 100.f, Rect(0, 0, 1, 1)},
    };
    timer->setType(ProgressTimer::Type::BAR);
    for (const Case& c : cases) {
        // expectRect fails at its own lines, so the trace is what tells which case was running.
        SCOPED_TRACE(c.name);
        // Every case sets all four properties, because the one timer would otherwise carry values
        // over from the case before.
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percentage);
        expectRect(timer->barRect(), c.expected);
    }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    timer->setPercentage(25.f);
    // The outline starts at the centre, goes to the middle of the top edge, takes in each corner
    // already passed and ends on the edge. A quarter is 90 degrees: past the corner (1, 1) to (1,
    // 0.5).
    expectPoints(timer->radialPolygon(), {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}});
    timer->setPercentage(50.f);
    expectPoints(timer->radialPolygon(), {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}});
    timer->setReverseDirection(true);
    timer->setPercentage(25.f);
    // Reversing mirrors x, so the quarter now passes (0, 1) and ends at (0, 0.5). The setting
    // stays on for the checks that follow.
    expectPoints(timer->radialPolygon(), {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}});
    timer->setPercentage(0.f);
    // The two ends are special: at 0 there is no outline at all, and at 100 it has four points,
    // fewer than the five at 50.
    EXPECT_TRUE(timer->radialPolygon().empty());
    timer->setPercentage(100.f);
    EXPECT_EQ(timer->radialPolygon().size(), 4u);
}

TEST_F(ProgressTimerTest, BarDrawsTheSpriteClippedToTheShownPart) {
    Image* target = new Image();
    target->initWithSize(200, 100);
    Renderer* renderer = Renderer::getInstance();
    // The timer is drawn by hand into its own target, outside any frame. At scale 1 a point equals
    // a pixel, so the recorded rectangle can be read in points.
    renderer->beginTarget(target, 1.f, Size(200, 100));
    renderer->setRecording(true);
    renderer->clearDrawCalls();

    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(30.f);
    // With the anchor at the lower left, the position is the corner where the clip rectangle
    // should start.
    timer->setAnchorPoint(Vec2::ZERO);
    timer->setPosition(Vec2(10, 20));
    timer->visit();
    timer->setPercentage(0.f);
    // The second visit, at 0 %, must record nothing; the single call checked below comes from the
    // first.
    timer->visit();

    // The calls are copied out before the list is cleared.
    std::vector<Renderer::DrawCall> calls = renderer->getDrawCalls();
    // The renderer is shared, so recording, its list and the target are all put back before any
    // check can end the test.
    renderer->setRecording(false);
    renderer->clearDrawCalls();
    renderer->endTarget();
    target->release();

    ASSERT_EQ(calls.size(), 1u) << "nothing is drawn at 0 %";
    EXPECT_TRUE(calls[0].scissored);
    // 30 % of the 100-point width at full height, moved to the timer's position.
    expectRect(calls[0].scissor, Rect(10, 20, 30, 20));
}

TEST_F(ProgressTimerTest, ColourAndOpacityReachTheSprite) {
    timer->setOpacity(128);
    timer->setColor(Color3B(1, 2, 3));
    EXPECT_EQ(timer->getSprite()->getDisplayedOpacity(), 128);
    EXPECT_EQ(timer->getSprite()->getColor(), Color3B(1, 2, 3));
}

TEST_F(ProgressTimerTest, ProgressToRunsFromTheCurrentValue) {
    timer->setPercentage(20.f);
    timer->runAction(ProgressTo::create(1.f, 80.f));
    EXPECT_EQ(timer->getPercentage(), 20.f) << "nothing happens before the next frame";
    // A second is 60 frames here. After 30 of them the value is halfway from 20 to 80, which is
    // 50; the next 30 finish the action, and it is removed from the timer.
    runFrames(30);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.01f);
    runFrames(30);
    EXPECT_EQ(timer->getPercentage(), 80.f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    // Past 100 the timer clamps on the way.
    timer->runAction(ProgressTo::create(0.5f, 200.f));
    runFrames(15);
    EXPECT_NEAR(timer->getPercentage(), 100.f, 0.01f);
    runFrames(15);
    EXPECT_EQ(timer->getPercentage(), 100.f);
}

TEST_F(ProgressTimerTest, ProgressFromToSetsItsStartAndReverses) {
    // Unlike ProgressTo, this action must ignore the current value and begin at its own 100.
    timer->setPercentage(55.f);
    auto* fill = ProgressFromTo::create(0.5f, 100.f, 0.f);
    auto* back = fill->reverse();
    ASSERT_NE(back, nullptr);
    // Cloned before the sequence runs and held by a RefPtr, because it is used only after the
    // sequence is over.
    RefPtr<ProgressFromTo> copy(fill->clone());
    timer->runAction(Sequence::create(fill, back, nullptr));
    advance();
    // One of 30 frames has passed: 100 - 3.33 = 96.67. A start from 55 would fail here.
    EXPECT_NEAR(timer->getPercentage(), 100.f - 100.f / 30.f, 0.01f);
    runFrames(29);
    EXPECT_EQ(timer->getPercentage(), 0.f);
    // The reversed action runs from 0 to 100 over another 30 frames, so 15 of them give 50.
    runFrames(15);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.01f);
    runFrames(15);
    EXPECT_EQ(timer->getPercentage(), 100.f);

    // The copy must work on its own after the action it was cloned from has finished, again
    // starting at 100 and ending at 0.
    timer->runAction(copy.get());
    runFrames(30);
    EXPECT_EQ(timer->getPercentage(), 0.f);
}

TEST_F(ProgressTimerTest, ProgressActionsOnOtherNodesDoNothing) {
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50.f));
    plain->runAction(ProgressFromTo::create(0.1f, 0.f, 50.f));
    // A tenth of a second is 6 frames, so after 10 both actions must have run out and been removed
    // even though a plain node has no percentage to set.
    runFrames(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace qx
