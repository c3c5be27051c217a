// The pan recogniser: reports and their state, the frame that gates a touch, one touch at a time, its
// place in the touch priorities without swallowing, velocity on the deterministic clock, and exit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "gestures/PanGestureRecognizer.h"
#include "nodes/Layer.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"

namespace qx {
namespace {

struct Report {
    int state;
    Vec2 location;
    Vec2 delta;
};

class PanTarget : public Ref {
public:
    void onPan(PanGestureRecognizer* pan) { reports.push_back({pan->getState(), pan->getLocation(), pan->getDelta()}); }
    std::vector<Report> reports;
};

// Claims every touch at a priority; counts what it receives.
class Catcher : public Layer {
public:
    static Catcher* make(int priority) {
        auto* layer = new Catcher();
        layer->init();
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(Touch*, Event*) override {
        ++began;
        return true;
    }
    void ccTouchEnded(Touch*, Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class PanGestureRecognizerTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        host = Node::create();
        host->setContentSize(Size(300.f, 200.f));
        host->setPosition(Vec2(100.f, 100.f));
        scene->addChild(host);
        pan = PanGestureRecognizer::create();
        pan->setTarget(&target, pan_selector(PanTarget::onPan));
        pan->attachTo(host);
    }

    Scene* scene = nullptr;
    Node* host = nullptr;
    PanGestureRecognizer* pan = nullptr;
    PanTarget target;
};

TEST_F(PanGestureRecognizerTest, ReportsBeganMovedEndedWithLocationAndDelta) {
    EXPECT_EQ(pan->getFrame().origin, Vec2(100.f, 100.f));
    EXPECT_EQ(pan->getFrame().size, Size(300.f, 200.f));

    touchBegan({150.f, 150.f});
    touchMoved({170.f, 155.f});
    touchMoved({160.f, 155.f});
    touchEnded({160.f, 155.f});

    ASSERT_EQ(target.reports.size(), 4u);
    EXPECT_EQ(target.reports[0].state, PanGestureRecognizer::STATE_BEGAN);
    EXPECT_EQ(target.reports[0].location, Vec2(150.f, 150.f));
    EXPECT_EQ(target.reports[0].delta, Vec2::ZERO);
    EXPECT_EQ(target.reports[1].state, PanGestureRecognizer::STATE_CHANGED);
    EXPECT_EQ(target.reports[1].delta, Vec2(20.f, 5.f));
    EXPECT_EQ(target.reports[2].delta, Vec2(-10.f, 0.f));
    EXPECT_EQ(target.reports[3].state, PanGestureRecognizer::STATE_ENDED);
    EXPECT_EQ(pan->getTranslation(), Vec2(10.f, 5.f));
    EXPECT_EQ(pan->getState(), PanGestureRecognizer::STATE_ENDED);
    EXPECT_FALSE(pan->isTracking());
}

TEST_F(PanGestureRecognizerTest, FrameIsTakenWhenAttachedAndGatesTheBeginning) {
    // Moving the host afterwards does not move the frame.
    host->setPosition(Vec2(600.f, 400.f));
    touchBegan({650.f, 450.f});
    touchEnded({650.f, 450.f});
    EXPECT_TRUE(target.reports.empty());

    // A touch that begins inside may leave the frame and is still followed.
    touchBegan({399.f, 299.f});
    touchMoved({800.f, 600.f});
    touchEnded({800.f, 600.f});
    ASSERT_EQ(target.reports.size(), 3u);
    EXPECT_EQ(target.reports[1].location, Vec2(800.f, 600.f));
}

TEST_F(PanGestureRecognizerTest, FollowsOneTouchAtATime) {
    touchBegan({150.f, 150.f}, 1);
    touchBegan({200.f, 150.f}, 2);
    touchMoved({210.f, 150.f}, 2);
    touchEnded({210.f, 150.f}, 2);
    touchMoved({155.f, 150.f}, 1);
    touchEnded({155.f, 150.f}, 1);

    ASSERT_EQ(target.reports.size(), 3u);
    EXPECT_EQ(target.reports[1].delta, Vec2(5.f, 0.f));

    // Once the first ended, a new one is taken.
    touchBegan({200.f, 150.f}, 2);
    EXPECT_EQ(target.reports.size(), 4u);
    touchEnded({200.f, 150.f}, 2);
}

TEST_F(PanGestureRecognizerTest, AskedBeforeMenusAndSwallowsNothing) {
    int priority = 0;
    ASSERT_TRUE(Director::getInstance()->getTouchDispatcher()->getPriority(pan, priority));
    EXPECT_EQ(priority, -256);

    // A handler asked after it (-128) still gets every touch the recogniser took; one asked before it
    // (-300) that swallows hides the touch from it.
    auto* below = Catcher::make(-128);
    scene->addChild(below);
    tap({150.f, 150.f});
    EXPECT_EQ(target.reports.size(), 2u);
    EXPECT_EQ(below->began, 1);
    EXPECT_EQ(below->ended, 1);

    auto* above = Catcher::make(-300);
    scene->addChild(above);
    tap({150.f, 150.f});
    EXPECT_EQ(target.reports.size(), 2u);
}

TEST_F(PanGestureRecognizerTest, VelocityIsTheLastStepOverTheClock) {
    touchBegan({150.f, 150.f});
    advance(0.5f);
    touchMoved({160.f, 150.f});
    EXPECT_FLOAT_EQ(pan->getVelocity().x, 20.f);
    // Two moves within one frame: no time passed, no speed.
    touchMoved({170.f, 150.f});
    EXPECT_EQ(pan->getVelocity(), Vec2::ZERO);
    touchEnded({170.f, 150.f});
}

TEST_F(PanGestureRecognizerTest, LeavingTheSceneDropsTheTouchWithoutAReport) {
    pan->retain();
    touchBegan({150.f, 150.f});
    pan->removeFromParentAndCleanup(true);
    touchMoved({160.f, 150.f});
    touchEnded({160.f, 150.f});
    EXPECT_EQ(target.reports.size(), 1u);
    EXPECT_FALSE(pan->isTracking());
    EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(pan));
    pan->release();
}

}  // namespace
}  // namespace qx
