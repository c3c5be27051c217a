// The countdown: ticks on the engine's clock, the end call, re-arming, pausing, and an owner that lets go
// of the timer from inside its own end call.

#include <vector>

#include "base/Selectors.h"
#include "data/TimedEvent.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"

namespace {

// Records every call with the remaining duration the timer showed at that moment.
class CountdownOwner : public qx::Node {
public:
    // The result is autoreleased, so it must be added to a parent or retained to outlive the
    // pool's next drain.
    static CountdownOwner* create() {
        auto* owner = new CountdownOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }

    // The duration is read during the call, so the recorded values show that the timer subtracts
    // the interval before it reports.
    void onUpdate() { updates.push_back(timer ? timer->getRemainingDuration() : 0.f); }
    void onComplete() {
        ++completions;
        // The owner's own reference goes last, because the removal is still called through the
        // pointer. Clearing the pointer keeps TearDown from releasing a second time.
        if (releaseOnComplete && timer) {
            timer->removeFromParent();
            timer->release();
            timer = nullptr;
        }
    }

    // The owner holds a reference to the new timer and must release it. A second call before that
    // would overwrite the pointer and lose the first timer.
    TimedEvent* makeTimer() {
        timer = TimedEvent::createWithResponder(this, callfunc_selector(CountdownOwner::onUpdate),
                                                callfunc_selector(CountdownOwner::onComplete));
        return timer;
    }

    TimedEvent* timer = nullptr;
    std::vector<float> updates;
    int completions = 0;
    bool releaseOnComplete = false;
};

class TimedEventTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = runScene();
        _owner = CountdownOwner::create();
        _scene->addChild(_owner);
    }
    void TearDown() override {
        // The pointer is already null when the end call let the timer go.
        if (_owner->timer) {
            _owner->timer->removeFromParent();
            _owner->timer->release();
            _owner->timer = nullptr;
        }
        EngineTest::TearDown();
    }

    // A timer placed in the running scene, armed and started.
    TimedEvent* started(float duration, float interval) {
        TimedEvent* timer = _owner->makeTimer();
        _owner->addChild(timer);
        timer->setDurationAndFrequency(duration, interval);
        timer->startTimer();
        return timer;
    }

    void ticks(int count, float interval = 1.f) {
        for (int i = 0; i < count; ++i) advance(interval);
    }

    qx::Scene* _scene = nullptr;
    CountdownOwner* _owner = nullptr;
};

TEST_F(TimedEventTest, CountsDownAndEndsOnce) {
    TimedEvent* timer = started(3.f, 1.f);
    ticks(2);
    // The third tick reaches 0 and makes the end call in place of an update, so three ticks give
    // two updates and one completion.
    EXPECT_EQ(_owner->updates, (std::vector<float>{2.f, 1.f}));
    EXPECT_EQ(_owner->completions, 0);
    ticks(1);
    EXPECT_EQ(_owner->completions, 1);
    EXPECT_FLOAT_EQ(timer->getRemainingDuration(), 0.f);
    ticks(5);
    EXPECT_EQ(_owner->updates.size(), 2u) << "no ticks after the end";
    EXPECT_EQ(_owner->completions, 1);

    // Armed and started again, it runs a second round.
    timer->setDurationAndFrequency(2.f, 1.f);
    timer->startTimer();
    // The second round adds one update, at 1 second left, and then its own end call.
    ticks(2);
    EXPECT_EQ(_owner->updates.size(), 3u);
    EXPECT_EQ(_owner->completions, 2);
}

TEST_F(TimedEventTest, OvershootIsKept) {
    TimedEvent* timer = started(2.5f, 1.f);
    ticks(3);
    // The ticks go 2.5, 1.5, 0.5, -0.5. The third one ends the countdown, and the remainder is not
    // clamped to zero.
    EXPECT_EQ(_owner->updates, (std::vector<float>{1.5f, 0.5f}));
    EXPECT_EQ(_owner->completions, 1);
    EXPECT_FLOAT_EQ(timer->getRemainingDuration(), -0.5f);
}

TEST_F(TimedEventTest, ArmingRules) {
    struct Case {
        float duration;
        float interval;
        float remaining;
        float expectedInterval;
        int completions;
    };
    const Case cases[] = {
        {-1.f, 0.f, 0.f, 1.f, 1},  // a negative duration ends at once
        {5.f, -2.f, 5.f, 1.f, 0},  // an interval not above 0 becomes one second
        {0.f, 0.25f, 0.f, 0.25f, 0},
        {2.5f, 0.5f, 2.5f, 0.5f, 0},
    };
    // Nothing is started or placed in a scene here, so a completion can only come from the arming
    // call itself. A negative duration makes it; a duration of exactly 0 waits for a tick.
    for (const Case& c : cases) {
        CountdownOwner* owner = CountdownOwner::create();
        TimedEvent* timer = owner->makeTimer();
        ASSERT_NE(timer, nullptr);
        timer->setDurationAndFrequency(c.duration, c.interval);
        EXPECT_FLOAT_EQ(timer->getRemainingDuration(), c.remaining) << c.duration;
        EXPECT_FLOAT_EQ(timer->getInterval(), c.expectedInterval) << c.interval;
        EXPECT_EQ(owner->completions, c.completions) << c.duration;
        EXPECT_TRUE(owner->updates.empty());
        // Released by hand, since TearDown looks after the timer of _owner alone.
        timer->release();
        owner->timer = nullptr;
    }
    EXPECT_EQ(TimedEvent::createWithResponder(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(TimedEventTest, ZeroDurationEndsAtTheFirstTick) {
    started(0.f, 1.f);
    // Half an interval is not yet a tick, so even a zero duration lasts one full interval.
    advance(0.5f);
    EXPECT_EQ(_owner->completions, 0);
    advance(0.5f);
    EXPECT_EQ(_owner->completions, 1);
    EXPECT_TRUE(_owner->updates.empty());
}

TEST_F(TimedEventTest, PauseKeepsTheRemainingTimeAndContinueResumesFromIt) {
    TimedEvent* timer = started(10.f, 0.5f);
    ticks(9, 0.5f);
    // Nine ticks of 0.5 take 4.5 from 10.
    ASSERT_FLOAT_EQ(timer->getRemainingDuration(), 5.5f);
    timer->pauseTimer();
    advanceSeconds(30.0);
    EXPECT_FLOAT_EQ(timer->getRemainingDuration(), 5.5f);
    EXPECT_EQ(_owner->updates.size(), 9u);

    timer->continueTimer();
    advance(0.25f);
    EXPECT_EQ(_owner->updates.size(), 9u) << "the next tick is a full interval after continuing";
    advance(0.25f);
    EXPECT_FLOAT_EQ(timer->getRemainingDuration(), 5.f);
    // The last 5 seconds give nine updates and the end call, which makes 9 + 1 + 9 = 19 updates.
    ticks(10, 0.5f);
    EXPECT_EQ(_owner->completions, 1);
    EXPECT_EQ(_owner->updates.size(), 19u);
    EXPECT_FLOAT_EQ(timer->getRemainingDuration(), 0.f);
}

TEST_F(TimedEventTest, OwnerMayReleaseTheTimerFromItsEndCall) {
    _owner->releaseOnComplete = true;
    started(1.f, 0.5f);
    // The end comes at the second tick. The two after it run with the timer gone, so a call still
    // scheduled would show as a second completion.
    ticks(4, 0.5f);
    EXPECT_EQ(_owner->completions, 1);
    EXPECT_EQ(_owner->timer, nullptr);
    EXPECT_EQ(_owner->getChildrenCount(), 0u);
}

TEST_F(TimedEventTest, RunsOnlyWhilePlacedInTheRunningScene) {
    TimedEvent* timer = _owner->makeTimer();
    timer->setDurationAndFrequency(2.f, 1.f);
    timer->startTimer();
    ticks(3);
    EXPECT_TRUE(_owner->updates.empty());
    _owner->addChild(timer);
    // The three ticks before placement cost nothing: the full 2 seconds are left, giving one
    // update and then the end.
    ticks(2);
    EXPECT_EQ(_owner->updates.size(), 1u);
    EXPECT_EQ(_owner->completions, 1);
}

}  // namespace
