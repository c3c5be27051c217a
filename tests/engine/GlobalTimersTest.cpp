// A node's timers on the director's global scheduler (the node as target, scheduled not paused), as a stage
// manager keeps the growth of its amounts: they fire once per due interval whatever the frame length, run
// whether or not the node is on a running screen, pause with the node's exit like its own timers, and stop
// when the node is removed with clean-up.

#include <gtest/gtest.h>

#include <new>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"

namespace {

class Ticking : public qx::Node {
public:
    static Ticking* create() { return qx::createWith(new (std::nothrow) Ticking()); }
    void tick(float) { ++ticks; }
    void startGlobal(float interval) {
        qx::Director::getInstance()->getScheduler()->scheduleSelector(schedule_selector(Ticking::tick), this, interval,
                                                                      false);
    }
    int ticks = 0;
};

class GlobalTimersTest : public qxtest::EngineTest {};

TEST_F(GlobalTimersTest, TenSecondsGiveAHundredTicksInFramesOfAnyLength) {
    qx::Scene* scene = runScene();
    for (float frame : {1.f / 60, 0.25f, 1.f, 3.f}) {
        SCOPED_TRACE(frame);
        Ticking* node = Ticking::create();
        scene->addChild(node);
        node->startGlobal(0.1f);
        advanceSeconds(10.0, frame);
        EXPECT_EQ(node->ticks, 100);
        node->removeFromParentAndCleanup(true);
    }
}

TEST_F(GlobalTimersTest, TheyRunOffScreenAndStopWithTheRemoval) {
    qx::Scene* scene = runScene();
    // Never entered: the global timer runs all the same.
    Ticking* orphan = Ticking::create();
    orphan->retain();
    orphan->startGlobal(0.1f);
    advanceSeconds(1.0);
    EXPECT_EQ(orphan->ticks, 10);

    // A child of a screen that is not running yet, then entered.
    qx::Node* screen = qx::Node::create();
    screen->retain();
    screen->addChild(orphan);
    advanceSeconds(1.0);
    EXPECT_EQ(orphan->ticks, 20);
    scene->addChild(screen);
    advanceSeconds(1.0);
    EXPECT_EQ(orphan->ticks, 30);

    // Removed with clean-up: no tick any more, not even scheduled again by the scheduler.
    orphan->removeFromParentAndCleanup(true);
    advanceSeconds(2.0, 1.f);
    EXPECT_EQ(orphan->ticks, 30);
    EXPECT_FALSE(qx::Director::getInstance()->getScheduler()->isScheduled(schedule_selector(Ticking::tick), orphan));

    // Scheduled again after the removal, it runs from its own start.
    orphan->startGlobal(0.1f);
    advanceSeconds(1.0, 0.5f);
    EXPECT_EQ(orphan->ticks, 40);
    orphan->release();
    screen->release();
}

TEST_F(GlobalTimersTest, TheyPauseWhileTheNodeIsOffTheScreenItLeft) {
    qx::Scene* scene = runScene();
    Ticking* node = Ticking::create();
    node->retain();
    scene->addChild(node);
    node->startGlobal(0.1f);
    advanceSeconds(1.0);
    EXPECT_EQ(node->ticks, 10);
    // Taken off without clean-up: its exit pauses every timer of the target, the global ones too.
    node->removeFromParentAndCleanup(false);
    advanceSeconds(1.0);
    EXPECT_EQ(node->ticks, 10);
    scene->addChild(node);
    advanceSeconds(1.0);
    EXPECT_EQ(node->ticks, 20);
    node->removeFromParentAndCleanup(true);
    node->release();
}

}  // namespace
