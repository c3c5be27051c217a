/*
 * Drives a Scheduler by hand, one frame at a time, and checks which callbacks run, when, in which
 * order and with what dt. The targets are small Ref objects that record their calls and pass
 * control on to a hook set by the test, so a test can schedule, unschedule, pause or release from
 * inside a callback. The fixture adds each frame's dt to a clock of its own before it updates the
 * scheduler, and hooks read that clock to note when they ran. Queued functions are apart from
 * this: they run when the queue is drained, not in a frame.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "base/Ref.h"
#include "base/Scheduler.h"

namespace qx {
namespace {

// A plain object as timer target: the scheduler serves any Ref, not only nodes.
class Probe : public Ref {
public:
    void tick(float dt) { onCall(ticks, dt, onTick); }
    void tock(float dt) { onCall(tocks, dt, onTock); }
    void update(float dt) override { onCall(updates, dt, onUpdate); }

    // One dt per call, in call order, so the size is the number of calls so far.
    std::vector<float> ticks, tocks, updates;
    std::function<void(float)> onTick, onTock, onUpdate;

private:
    // The call is recorded before the hook runs, so a hook that looks at the size already counts
    // the call it is in: in the third call ticks.size() is 3.
    static void onCall(std::vector<float>& calls, float dt, const std::function<void(float)>& hook) {
        calls.push_back(dt);
        if (hook) hook(dt);
    }
};

// Tells whether it is still alive; unschedules itself when destroyed, as a node does.
class SelfCleaning : public Ref {
public:
    // The flag belongs to the test and must outlive the object, since the destructor writes to it.
    // It is what lets a test ask about the target after the target's memory is gone.
    SelfCleaning(Scheduler* scheduler, bool* alive) : _scheduler(scheduler), _alive(alive) { *_alive = true; }
    ~SelfCleaning() override {
        *_alive = false;
        // The scheduler knows its target by a plain pointer here, so timers still filed for this
        // object have to go before its memory does. It may well happen in the middle of a frame.
        _scheduler->unscheduleAllForTarget(this);
    }
    void tick(float) {
        ++calls;
        // The hook may drop the last reference to this object. Its closure is a member too, so
        // both have to last until the hook returns.
        if (onTick) onTick();
    }
    int calls = 0;
    std::function<void()> onTick;

private:
    Scheduler* _scheduler;
    bool* _alive;
};

// Each test gets a new scheduler and a probe held by value. The probe is never released, its
// storage belongs to the fixture, so tests that need a target to die make one with new instead.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler = new Scheduler(); }
    // Hooks capture locals of the test body by reference, and those are gone by now, so no frame
    // may be run from here.
    void TearDown() override { scheduler->release(); }

    // One frame of dt; `now` is the clock at the end of it (what the callbacks see).
    void frame(float dt) {
        // The clock moves first, otherwise callbacks would note the start of the frame. It sums
        // unscaled float steps in a double: steps of 0.5 or 1 stay exact and are compared with ==,
        // steps of 0.1f are not and need EXPECT_NEAR.
        now += dt;
        scheduler->update(dt);
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) frame(dt);
    }

    Scheduler* scheduler = nullptr;
    Probe probe;
    double now = 0.0;
};

// A selector is half of a timer's identity, the target being the other half, so the same constants
// serve to schedule, look up and unschedule.
const SEL_SCHEDULE kTick = schedule_selector(Probe::tick);
const SEL_SCHEDULE kTock = schedule_selector(Probe::tock);

// ---- due-time firing ------------------------------------------------------------------------------

struct CatchUpCase {
    float interval;
    float frameDt;
    int frames;
    // Calls due once the given number of frames has passed. The last of them has to fall in the
    // last frame, as the test also checks that the count is lower one frame earlier. For 1/48 s at
    // 60 fps, 59 frames reach 0.983 s and 47 calls, the 60th reaches 1 s and the 48th call.
    size_t expected;
};

class SchedulerCatchUpTest : public SchedulerTest, public ::testing::WithParamInterface<CatchUpCase> {};

TEST_P(SchedulerCatchUpTest, FiresOncePerDueTimeWithTheNominalDt) {
    const CatchUpCase c = GetParam();
    scheduler->scheduleSelector(kTick, &probe, c.interval, false);
    frames(c.frames - 1, c.frameDt);
    EXPECT_LT(probe.ticks.size(), c.expected) << "every due time was reached only in the last frame";
    frame(c.frameDt);
    EXPECT_EQ(probe.ticks.size(), c.expected);
    // A late call still gets the interval itself as dt, not a share of the frame: with 35 calls in
    // a 0.5 s frame, each is told 1/70 s. The value is handed through unchanged, so exact
    // comparison holds.
    for (float dt : probe.ticks) EXPECT_EQ(dt, c.interval);
}

INSTANTIATE_TEST_SUITE_P(Intervals, SchedulerCatchUpTest,
                         ::testing::Values(CatchUpCase{1.f / 70, 1.f / 60, 60, 70},  // turbo reel steps at 60 fps
                                           CatchUpCase{1.f / 48, 1.f / 60, 60, 48},  // normal reel steps
                                           CatchUpCase{1.f / 60, 1.f / 60, 60, 60},  // one per frame, no drift
                                           CatchUpCase{0.1f, 1.f / 60, 600, 100},    // growth ticks: 100 in 10 s
                                           CatchUpCase{0.1f, 0.1f, 100, 100},        // frames equal to the interval
                                           CatchUpCase{1.f / 70, 0.5f, 2, 70},       // 35 calls in each long frame
                                           CatchUpCase{1.f, 1.f / 60, 60, 1}));      // first call after one interval

TEST_F(SchedulerTest, CountFollowsTheDueTimesFrameByFrame) {
    // floor((T - first) / interval) + 1 after every frame, not only at the end.
    scheduler->scheduleSelector(kTick, &probe, 0.25f, Scheduler::REPEAT_FOREVER, 0.1f, false);
    // 300 frames make 5 s, which ends at floor(4.9 / 0.25) + 1 = 20 calls.
    for (int i = 1; i <= 300; ++i) {
        frame(1.f / 60);
        // Before the delay is over the formula does not apply, hence the 0. The 1e-6 keeps a due
        // time that falls on a frame's end from being lost to rounding: at frame 21, t = 0.35,
        // (0.35 - 0.1) / 0.25 must count as 1 and give 2 calls.
        double expected = now + 1e-6 < 0.1 ? 0 : std::floor((now - 0.1) / 0.25 + 1e-6) + 1;
        ASSERT_EQ(probe.ticks.size(), static_cast<size_t>(expected)) << "at t=" << now;
    }
}

TEST_F(SchedulerTest, DelayThenRepeatFiresRepeatPlusOneTimes) {
    // "Now and four more times at 3 s": delay 1, interval 3, repeat 4.
    std::vector<double> at;
    probe.onTick = [&](float) { at.push_back(now); };
    scheduler->scheduleSelector(kTick, &probe, 3.f, 4, 1.f, false);
    // 20 s in all, well past the last due time at 1 + 4 * 3 = 13, so a sixth call would show up.
    frames(40, 0.5f);
    EXPECT_EQ(at, (std::vector<double>{1, 4, 7, 10, 13}));
    // The first call is told the delay, the later ones the interval.
    EXPECT_EQ(probe.ticks, (std::vector<float>{1, 3, 3, 3, 3}));
    // A timer that has used up its repeats leaves the scheduler by itself, with no unschedule
    // call.
    EXPECT_FALSE(scheduler->isScheduled(kTick, &probe));
    EXPECT_EQ(scheduler->timerCount(), 0u);
}

TEST_F(SchedulerTest, FiniteRepeatEndsInsideOneLongFrame) {
    scheduler->scheduleSelector(kTick, &probe, 0.1f, 2, 0.f, false);
    // The frame is ten intervals long, yet repeat 2 allows 3 calls. The catch-up has to stop there
    // and remove the timer within the same frame.
    frame(1.f);
    EXPECT_EQ(probe.ticks.size(), 3u);
    EXPECT_FALSE(scheduler->isScheduled(kTick, &probe));
}

TEST_F(SchedulerTest, ScheduleOnceZeroRunsInTheNextFrameNotSynchronously) {
    // Interval, repeat and delay are all 0: one call, due at once but left to the next frame. With
    // neither delay nor interval to report, the call gets the frame's own dt.
    scheduler->scheduleSelector(kTick, &probe, 0.f, 0, 0.f, false);
    EXPECT_TRUE(probe.ticks.empty());
    frame(1.f / 60);
    EXPECT_EQ(probe.ticks, std::vector<float>{1.f / 60});
    frames(5, 1.f / 60);
    EXPECT_EQ(probe.ticks.size(), 1u);
    EXPECT_EQ(scheduler->timerCount(), 0u);
}

TEST_F(SchedulerTest, ScheduleOnceWithDelayGetsTheDelayAsDt) {
    std::vector<double> at;
    probe.onTick = [&](float) { at.push_back(now); };
    scheduler->scheduleSelector(kTick, &probe, 0.f, 0, 0.5f, false);
    frames(60, 0.1f);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 0.5, 1e-6);
    // The call comes in the fifth frame of 0.1 s, but its dt is the 0.5 s it waited, not the
    // frame's length.
    EXPECT_EQ(probe.ticks, std::vector<float>{0.5f});
}

TEST_F(SchedulerTest, IntervalZeroRunsOncePerFrameWithTheFrameDt) {
    scheduler->scheduleSelector(kTick, &probe, 0.f, false);
    frame(0.5f);
    frame(0.02f);
    // A frame of no length still counts as a frame: the timer is called, with dt 0.
    frame(0.f);
    EXPECT_EQ(probe.ticks, (std::vector<float>{0.5f, 0.02f, 0.f}));
}

TEST_F(SchedulerTest, DelayedIntervalZeroRunsEveryFrameAfterItsDelay) {
    scheduler->scheduleSelector(kTick, &probe, 0.f, Scheduler::REPEAT_FOREVER, 0.25f, false);
    frames(2, 0.1f);
    EXPECT_TRUE(probe.ticks.empty());
    frame(0.1f);  // t = 0.3: the delayed first call, one call in this frame
    frame(0.1f);
    frame(0.1f);
    // The delay ends at 0.25 inside the frame that ends at 0.3. The 0.05 s left over brings no
    // second call and is not added to the next dt, which is the plain frame dt again.
    EXPECT_EQ(probe.ticks, (std::vector<float>{0.25f, 0.1f, 0.1f}));
}

TEST_F(SchedulerTest, TimeScaleSpeedsUpTimersAndUpdates) {
    scheduler->setTimeScale(2.f);
    scheduler->scheduleSelector(kTick, &probe, 1.f, false);
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    // Five frames of 0.1 s at scale 2 are 1 s to the scheduler, just enough for one call of the 1
    // s timer. The fixture's clock is not scaled and stands at 0.5.
    frames(5, 0.1f);
    EXPECT_EQ(probe.ticks.size(), 1u);
    EXPECT_FLOAT_EQ(probe.updates.front(), 0.2f);
}

// ---- one timer per selector or key ----------------------------------------------------------------

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
    std::vector<double> at;
    probe.onTick = [&](float) { at.push_back(now); };
    scheduler->scheduleSelector(kTick, &probe, 0.6f, false);
    frames(9, 0.1f);  // t = 0.9, called at 0.6
    // The new interval counts from the last call, not from now: 0.6 + 1 = 1.6, then 2.6. A timer
    // started afresh at 0.9 would be called at 1.9 instead.
    scheduler->scheduleSelector(kTick, &probe, 1.f, false);
    EXPECT_EQ(scheduler->timerCount(), 1u);
    frames(21, 0.1f);  // to t = 3.0
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.6, 1e-6);
    EXPECT_NEAR(at[1], 1.6, 1e-6);
    EXPECT_NEAR(at[2], 2.6, 1e-6);
}

TEST_F(SchedulerTest, ReschedulingKeepsTheRemainingDelayAndRepeats) {
    std::vector<double> at;
    probe.onTick = [&](float) { at.push_back(now); };
    // Repeat 1 means two calls, the first after the 2 s delay. Half of that delay has passed when
    // the timer is scheduled again.
    scheduler->scheduleSelector(kTick, &probe, 1.f, 1, 2.f, false);
    frames(10, 0.1f);
    // A once-schedule on it neither restarts the delay nor turns it into a one-shot.
    scheduler->scheduleSelector(kTick, &probe, 0.5f, 0, 5.f, false);
    frames(50, 0.1f);
    // Of the second request only the interval of 0.5 took effect: the delay still ends at 2.0 and
    // the one repeat follows at 2.5. Had the new delay of 5 been used, the first call would have
    // come at 6.0.
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 2.0, 1e-6);
    EXPECT_NEAR(at[1], 2.5, 1e-6);
}

TEST_F(SchedulerTest, TimersAreKeyedByTargetAndSelectorOrKey) {
    Probe other;
    int a = 0, b = 0;
    scheduler->scheduleSelector(kTick, &probe, 1.f, false);
    scheduler->scheduleSelector(kTock, &probe, 1.f, false);
    scheduler->scheduleSelector(kTick, &other, 1.f, false);
    scheduler->schedule([&](float) { ++a; }, &probe, 1.f, false, "a");
    scheduler->schedule([&](float) { ++b; }, &probe, 1.f, false, "b");
    scheduler->schedule([&](float) { a += 100; }, &probe, 1.f, false, "a");  // renews "a" only
    // Three selector timers and two keyed ones. The same selector on another target is a timer of
    // its own, the repeated key is not.
    EXPECT_EQ(scheduler->timerCount(), 5u);
    frame(1.f);
    EXPECT_EQ(probe.ticks.size(), 1u);
    EXPECT_EQ(probe.tocks.size(), 1u);
    EXPECT_EQ(other.ticks.size(), 1u);
    // 1 and not 100: scheduling under a key in use keeps the callback already there and drops the
    // new one. To change the function, unschedule the key first.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);

    scheduler->unscheduleSelector(kTick, &probe);
    scheduler->unschedule("b", &probe);
    EXPECT_FALSE(scheduler->isScheduled(kTick, &probe));
    EXPECT_TRUE(scheduler->isScheduled(kTick, &other));
    EXPECT_TRUE(scheduler->isScheduled("a", &probe));
    EXPECT_FALSE(scheduler->isScheduled("b", &probe));
    EXPECT_FALSE(scheduler->isScheduled("a", &other));
}

TEST_F(SchedulerTest, ManyTargetsAndKeysStayIndependent) {
    std::vector<std::unique_ptr<Probe>> probes(2000);
    for (auto& p : probes) {
        p.reset(new Probe());
        scheduler->scheduleSelector(kTick, p.get(), 0.5f, false);
        for (int k = 0; k < 3; ++k) scheduler->schedule([](float) {}, p.get(), 1.f, false, std::to_string(k));
    }
    // Four timers per probe, one by selector and three by key, so dropping half of the targets
    // takes 4000 with it.
    EXPECT_EQ(scheduler->timerCount(), 8000u);
    for (size_t i = 0; i < probes.size(); i += 2) scheduler->unscheduleAllForTarget(probes[i].get());
    EXPECT_EQ(scheduler->timerCount(), 4000u);
    frame(0.5f);
    // Even probes were unscheduled and have no call, odd ones have one. The keyed timers of 1 s
    // are not due yet at 0.5.
    for (size_t i = 0; i < probes.size(); ++i) ASSERT_EQ(probes[i]->ticks.size(), i % 2) << i;
}

// ---- unscheduling from callbacks ------------------------------------------------------------------

TEST_F(SchedulerTest, SelfUnscheduleStopsTheCatchUpAtOnce) {
    probe.onTick = [&](float) {
        // Done in the third call, this has to cancel the 32 calls still due in the frame as well
        // as those of later frames.
        if (probe.ticks.size() == 3) scheduler->unscheduleSelector(kTick, &probe);
    };
    scheduler->scheduleSelector(kTick, &probe, 1.f / 70, false);
    frame(0.5f);  // 35 were due
    frame(0.5f);
    EXPECT_EQ(probe.ticks.size(), 3u);
    EXPECT_EQ(scheduler->timerCount(), 0u);
}

TEST_F(SchedulerTest, UnschedulingAnotherTimerDueInTheSameFrameSkipsIt) {
    Probe other;
    probe.onTick = [&](float) {
        scheduler->unscheduleSelector(kTock, &probe);
        scheduler->unscheduleAllForTarget(&other);
    };
    // All three are due at the same moment, and the expectations hold only if this one, scheduled
    // first, is called first. The scheduler must then notice that the others are gone before it
    // reaches them.
    scheduler->scheduleSelector(kTick, &probe, 1.f, false);
    scheduler->scheduleSelector(kTock, &probe, 1.f, false);
    scheduler->scheduleSelector(kTick, &other, 1.f, false);
    frame(1.f);
    frame(1.f);
    EXPECT_EQ(probe.ticks.size(), 2u);
    EXPECT_TRUE(probe.tocks.empty());
    EXPECT_TRUE(other.ticks.empty());
}

TEST_F(SchedulerTest, UpdateCanUnscheduleATimerDueInTheSameFrame) {
    // Updates run before timers in a frame, so this comes in time to stop a one-shot that is due
    // in the very same frame.
    probe.onUpdate = [&](float) { scheduler->unscheduleSelector(kTick, &probe); };
    scheduler->scheduleSelector(kTick, &probe, 0.f, 0, 0.f, false);
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    frame(1.f);
    EXPECT_TRUE(probe.ticks.empty());
}

TEST_F(SchedulerTest, CancelledOneShotNeverRuns) {
    scheduler->scheduleSelector(kTick, &probe, 0.f, 0, 1.f, false);
    frames(5, 0.1f);
    scheduler->unscheduleSelector(kTick, &probe);
    // Runs on to t = 2.5, past the due time of 1.0 that was cancelled at 0.5.
    frames(20, 0.1f);
    EXPECT_TRUE(probe.ticks.empty());
}

TEST_F(SchedulerTest, UnscheduleAllThenScheduleOnceInTheSameCallbackKeepsTheNewOne) {
    std::vector<double> at;
    probe.onTick = [&](float) {
        // This removes the timer whose callback is running. What is scheduled below must not be
        // swept away when the scheduler tidies up after the call.
        scheduler->unscheduleAllForTarget(&probe);
        scheduler->schedule([&](float) { at.push_back(now); }, &probe, 0.f, 0, 4.f, false, "later");
        scheduler->scheduleSelector(kTock, &probe, 0.f, 0, 0.f, false);
    };
    scheduler->scheduleSelector(kTick, &probe, 1.f, false);
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    frame(1.f);  // tick, which clears everything, the update included
    EXPECT_TRUE(probe.tocks.empty());
    frames(5, 1.f);
    EXPECT_EQ(probe.ticks.size(), 1u);
    // The one update ran ahead of the tick in the first frame, before the tick removed it.
    EXPECT_EQ(probe.updates.size(), 1u);
    EXPECT_EQ(probe.tocks.size(), 1u);
    // Scheduled at t = 1 with a delay of 4.
    EXPECT_EQ(at, std::vector<double>{5.0});
}

TEST_F(SchedulerTest, OneShotCanScheduleItselfAgain) {
    std::vector<double> at;
    probe.onTick = [&](float) {
        at.push_back(now);
        // A one-shot in its last call no longer counts as scheduled, so this makes a new timer
        // with its own delay. Were it taken for the old one, only the interval would change and no
        // second call would come.
        if (at.size() < 3) scheduler->scheduleSelector(kTick, &probe, 0.f, 0, 1.f, false);
    };
    scheduler->scheduleSelector(kTick, &probe, 0.f, 0, 1.f, false);
    frames(10, 0.5f);
    EXPECT_EQ(at, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(SchedulerTest, SchedulesMadeDuringAFrameStartInTheNextFrameWithoutItsTime) {
    std::vector<double> keyed;
    int lateUpdates = 0;
    probe.onTick = [&](float) {
        if (probe.ticks.size() != 1) return;
        scheduler->schedule([&](float) { keyed.push_back(now); }, &probe, 0.5f, false, "k");
        scheduler->scheduleUpdate([&](float) { ++lateUpdates; }, &probe, 0, false);
    };
    scheduler->scheduleSelector(kTick, &probe, 1.f, false);
    // The keyed timer is made at the end of a 1 s frame, which is two of its intervals long. None
    // of that time is credited to it: it first runs at 1.0 + 0.5 = 1.5.
    frame(1.f);
    EXPECT_TRUE(keyed.empty());
    EXPECT_EQ(lateUpdates, 0);
    frame(0.5f);
    EXPECT_EQ(keyed, std::vector<double>{1.5});
    EXPECT_EQ(lateUpdates, 1);
}

TEST_F(SchedulerTest, UpdateAddedByAnEarlierUpdateWaitsForTheNextFrame) {
    Probe late;
    // Priority 10 comes after 0, so the new update's turn would still lie ahead in this pass, and
    // it must be held back all the same. The second frame schedules it again, which adds nothing,
    // as a target has one update.
    probe.onUpdate = [&](float) { scheduler->scheduleUpdateForTarget(&late, 10, false); };
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    frame(0.1f);
    EXPECT_TRUE(late.updates.empty());
    frame(0.1f);
    EXPECT_EQ(late.updates.size(), 1u);
}

// ---- lifetime -------------------------------------------------------------------------------------

TEST_F(SchedulerTest, TargetMayDropItsLastReferenceInsideItsOwnCallback) {
    bool alive = false;
    auto* target = new SelfCleaning(scheduler, &alive);
    const SEL_SCHEDULE tick = schedule_selector(SelfCleaning::tick);
    target->onTick = [&] {
        // Unscheduled first and then released, so neither the timer nor a reference keeps the
        // target. Ten calls were due in the 1 s frame, but the hook may run once only, as there is
        // one reference to give up.
        scheduler->unscheduleAllForTarget(target);
        target->release();
        EXPECT_TRUE(alive) << "the scheduler holds the target until its call returns";
    };
    scheduler->scheduleSelector(tick, target, 0.1f, false);
    frame(1.f);
    EXPECT_FALSE(alive);
    frame(1.f);  // nothing of the freed target runs (ASan would see it)
}

// The scheduler keeps a target alive through its call without retaining it (no atomic operation per target
// per frame): the count a callback sees is the owner's, and a last reference dropped meanwhile by a worker
// frees the target only after the pass.
TEST_F(SchedulerTest, TargetsAreNotRetainedForTheirCallsYetOutliveAWorkersLastRelease) {
    std::vector<unsigned int> counts;
    probe.onUpdate = [&](float) { counts.push_back(probe.getReferenceCount()); };
    probe.onTick = [&](float) { counts.push_back(probe.getReferenceCount()); };
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    scheduler->scheduleSelector(kTick, &probe, 0.f, false);
    frame(0.1f);
    // One count from the update and one from the timer, both showing just the reference the probe
    // was made with.
    EXPECT_EQ(counts, (std::vector<unsigned int>{1u, 1u}));

    bool alive = false;
    auto* target = new SelfCleaning(scheduler, &alive);
    target->retain();  // the worker's reference
    target->onTick = [&] {
        target->release();                                    // the game thread lets go ...
        std::thread([target] { target->release(); }).join();  // ... and the worker drops the last one
        // The join has waited for the worker, so both references are already gone here. The timer
        // is still filed, and the target's destructor is what takes it out.
        EXPECT_TRUE(alive) << "freed only after its call";
    };
    scheduler->scheduleSelector(schedule_selector(SelfCleaning::tick), target, 0.1f, false);
    // A frame of exactly one interval brings one call. The hook gives up two references and must
    // not run again.
    frame(0.1f);
    EXPECT_FALSE(alive);
    frame(1.f);  // nothing of the freed target runs (ASan would see it)
}

TEST_F(SchedulerTest, TargetFreedMidFrameUnschedulesItsOtherDueTimers) {
    bool alive = false;
    auto* target = new SelfCleaning(scheduler, &alive);
    Probe killer;
    killer.onTick = [&](float) {  // the destructor unschedules during the frame
        if (target) target->release();
        // The killer is called again in the second frame, and the cleared pointer keeps it from
        // releasing a freed object.
        target = nullptr;
    };
    const SEL_SCHEDULE tick = schedule_selector(SelfCleaning::tick);
    scheduler->scheduleSelector(kTick, &killer, 1.f, false);
    scheduler->scheduleSelector(tick, target, 0.1f, false);
    scheduler->schedule([](float) { ADD_FAILURE() << "keyed timer of a freed target ran"; }, target, 1.f, false, "k");
    frame(1.f);
    EXPECT_FALSE(alive);
    // Only the killer's own timer is left; the destructor took both of the target's.
    EXPECT_EQ(scheduler->timerCount(), 1u);
    frame(1.f);
}

TEST_F(SchedulerTest, CapturesAreFreedWhenUnscheduledButOutliveTheirOwnCall) {
    auto token = std::make_shared<int>(7);
    scheduler->schedule([token](float) {}, &probe, 1.f, false, "outside");
    // One owner is the local, the other the copy captured in the stored callback. The count falls
    // back to 1 only when the scheduler really destroys that callback.
    EXPECT_EQ(token.use_count(), 2);
    scheduler->unschedule("outside", &probe);
    EXPECT_EQ(token.use_count(), 1);

    int seen = 0;
    scheduler->schedule(
        [this, token, &seen](float) {
            scheduler->unschedule("inside", &probe);
            // Read through the closure's own capture after its timer was removed, so the closure
            // has to be kept until the call returns. The count of 1 after the frame shows that it
            // is not kept any longer.
            seen = *token;  // still valid: the callback is not destroyed under itself
        },
        &probe, 1.f, false, "inside");
    frame(1.f);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(token.use_count(), 1);
}

// ---- updates --------------------------------------------------------------------------------------

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalAndBeforeTimers) {
    std::vector<std::string> order;
    Probe p5, pm1, p0a, p0b, sys;
    // The names are string literals, so keeping the bare pointer in the callback is enough.
    auto record = [&](const char* name) { return [&order, name](float) { order.push_back(name); }; };
    scheduler->schedule(record("timer"), &probe, 0.f, false, "t");
    scheduler->scheduleUpdate(record("5"), &p5, 5, false);
    scheduler->scheduleUpdate(record("0a"), &p0a, 0, false);
    scheduler->scheduleUpdate(record("-1"), &pm1, -1, false);
    scheduler->scheduleUpdate(record("0b"), &p0b, 0, false);
    scheduler->scheduleUpdate(record("system"), &sys, Scheduler::PRIORITY_SYSTEM, false);
    frame(0.1f);
    // The order of scheduling was timer, 5, 0a, -1, 0b, system. Priority sorts the updates,
    // arrival decides between 0a and 0b, and the timer comes last although it was filed first.
    EXPECT_EQ(order, (std::vector<std::string>{"system", "-1", "0a", "0b", "5", "timer"}));
}

TEST_F(SchedulerTest, OneUpdatePerTargetAndTargetUpdateGetsTheFrameDt) {
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    // An update counts in timerCount() like a timer, and the second request did not add another.
    EXPECT_EQ(scheduler->timerCount(), 1u);
    EXPECT_TRUE(scheduler->isUpdateScheduled(&probe));
    frame(0.25f);
    EXPECT_EQ(probe.updates, std::vector<float>{0.25f});
    scheduler->unscheduleUpdateForTarget(&probe);
    frame(0.25f);
    EXPECT_EQ(probe.updates.size(), 1u);
    EXPECT_FALSE(scheduler->isUpdateScheduled(&probe));
}

TEST_F(SchedulerTest, UnscheduleAllKeepsSystemUpdatesUnlessAsked) {
    Probe system;
    scheduler->scheduleUpdateForTarget(&system, Scheduler::PRIORITY_SYSTEM, false);
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    scheduler->scheduleSelector(kTick, &probe, 0.f, false);
    scheduler->unscheduleAll();
    frame(0.1f);
    EXPECT_EQ(system.updates.size(), 1u);
    EXPECT_TRUE(probe.updates.empty());
    EXPECT_TRUE(probe.ticks.empty());
    // With true the system update goes as well, so its count stays at 1 through the next frame.
    scheduler->unscheduleAll(true);
    frame(0.1f);
    EXPECT_EQ(system.updates.size(), 1u);
    EXPECT_EQ(scheduler->timerCount(), 0u);
}

// ---- pausing --------------------------------------------------------------------------------------

TEST_F(SchedulerTest, PausedTargetNeitherRunsNorAccruesTime) {
    std::vector<double> at;
    probe.onTick = [&](float) { at.push_back(now); };
    scheduler->scheduleSelector(kTick, &probe, 1.f, false);
    scheduler->scheduleUpdateForTarget(&probe, 0, false);
    frames(5, 0.1f);  // 0.5 s accrued
    scheduler->pauseTarget(&probe);
    EXPECT_TRUE(scheduler->isTargetPaused(&probe));
    frames(100, 0.1f);
    EXPECT_TRUE(at.empty());
    EXPECT_EQ(probe.updates.size(), 5u);
    scheduler->resumeTarget(&probe);
    EXPECT_FALSE(scheduler->isTargetPaused(&probe));
    // 0.5 s had built up before the pause and still counts, so another 0.5 s completes the
    // interval. The clock stood at 10.5 on resuming, which puts the call at 11.0 and not at 11.5.
    frames(5, 0.1f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 11.0, 1e-6);
}

TEST_F(SchedulerTest, ScheduledPausedWaitsForResume) {
    Probe running;
    // The last argument starts the timer paused. The 3 s that pass before the resume earn it
    // nothing, so it then needs its whole interval of 1 s, ten frames, for the first call.
    scheduler->scheduleSelector(kTick, &probe, 1.f, true);
    scheduler->scheduleSelector(kTick, &running, 1.f, false);
    frames(30, 0.1f);
    EXPECT_TRUE(probe.ticks.empty());
    EXPECT_EQ(running.ticks.size(), 3u);
    scheduler->resumeTarget(&probe);
    frames(10, 0.1f);
    EXPECT_EQ(probe.ticks.size(), 1u);
}

TEST_F(SchedulerTest, PauseMarkIsRememberedWithoutTimersUntilResumeOrUnscheduleAll) {
    scheduler->pauseTarget(&probe);
    EXPECT_TRUE(scheduler->isTargetPaused(&probe));
    // The mark on the target wins over the false passed here.
    scheduler->scheduleSelector(kTick, &probe, 0.f, false);
    frame(0.1f);
    EXPECT_TRUE(probe.ticks.empty()) << "a marked target's new timers start paused";
    scheduler->resumeTarget(&probe);
    frame(0.1f);
    EXPECT_EQ(probe.ticks.size(), 1u);

    scheduler->pauseTarget(&probe);
    // Unscheduling everything also clears the pause mark, so the timer scheduled next runs without
    // a resume.
    scheduler->unscheduleAllForTarget(&probe);
    EXPECT_FALSE(scheduler->isTargetPaused(&probe));
    scheduler->scheduleSelector(kTock, &probe, 0.f, false);
    frame(0.1f);
    EXPECT_EQ(probe.tocks.size(), 1u);
}

TEST_F(SchedulerTest, CallbackPausingItsTargetStopsItsCatchUp) {
    probe.onTick = [&](float) { scheduler->pauseTarget(&probe); };
    scheduler->scheduleSelector(kTick, &probe, 0.1f, false);
    frame(1.f);
    // Ten calls were due in the frame; the pause made in the first one holds back the other nine.
    EXPECT_EQ(probe.ticks.size(), 1u);
}

// ---- other threads --------------------------------------------------------------------------------

TEST_F(SchedulerTest, RunOnGameThreadQueuesFromAnyThreadAndRunsAtTheDrain) {
    int ran = 0;  // touched only by the draining thread
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Queues from four threads at once, 4 * 250 = 1000 functions. The counter is a plain
            // int, which is enough because the queueing threads never run the functions
            // themselves.
            for (int i = 0; i < 250; ++i) scheduler->runOnGameThread([&] { ++ran; });
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(ran, 0);
    scheduler->drainGameThreadQueue();
    EXPECT_EQ(ran, 1000);
}

TEST_F(SchedulerTest, FunctionsQueuedWhileDrainingRunAtTheNextDrain) {
    std::vector<int> order;
    scheduler->runOnGameThread([&] {
        order.push_back(1);
        // A drain runs just what was queued when it began, so a function that queues itself again
        // cannot keep one drain going for ever.
        scheduler->runOnGameThread([&] { order.push_back(2); });
        scheduler->scheduleSelector(kTick, &probe, 0.f, 0, 0.01f, false);
    });
    scheduler->drainGameThreadQueue();
    EXPECT_EQ(order, std::vector<int>{1});
    scheduler->drainGameThreadQueue();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    frame(1.f / 60);
    // The timer made inside the drained function starts like any other: it runs in the next frame
    // and is told its delay of 0.01, not the frame's 1/60.
    EXPECT_EQ(probe.ticks, std::vector<float>{0.01f});
}

}  // namespace
}  // namespace qx
