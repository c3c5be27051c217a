/*
 * Checks when the engine's actions start and end, which values they set on a node, how composites
 * hand time to their children, and how call steps, copies and reverses behave. The fixture gives a
 * test its own ActionManager and one node; run() adds an action and frame() advances the manager
 * while it counts frames and sums a clock, which call steps record to show when they ran. Values
 * that must be exact are compared with ==, those between start and end within a tolerance. frame()
 * does not drain the autorelease pool, so actions made in a test stay valid until the test clears
 * the pool or ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "data/Array.h"
#include "nodes/Node.h"
#include "nodes/NodeRGBA.h"

namespace qx {
namespace {

// 1/60 has no exact float form, so the sum of many frames drifts from the true time. The frame
// counts expected below hold only if the actions allow for that.
constexpr float kFrame = 1.f / 60.f;

// Actions run by an action manager of their own, stepped frame by frame as the director does.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new ActionManager();
        node = adopt(Node::create());
    }

    // Nodes may still have actions running when a test ends, so the manager is released after them
    // and after the pool has been drained.
    void TearDown() override {
        for (Node* n : nodes) n->release();
        AutoreleasePool::getInstance()->clear();
        manager->release();
    }

    template <typename T>
    T* adopt(T* n) {
        // Balanced by the release in TearDown. onEnter() is not called, as run() hands actions
        // straight to the manager unpaused and they step whether or not the node has entered.
        n->retain();
        n->setActionManager(manager);
        nodes.push_back(n);
        return n;
    }

    // Returns the action so that a test can remove it later. Without a target it runs on the
    // fixture's node.
    Action* run(Action* action, Node* target = nullptr) {
        manager->addAction(action, target ? target : node, false);
        return action;
    }

    void frame(float dt = kFrame) {
        // Both counters go up before the update, so a call step in the first frame records frame 1
        // and reads the clock as it stands at the end of its frame.
        ++frameNo;
        // The clock is a double, so as a reference it gathers much less rounding error than a
        // float sum would.
        clock += dt;
        manager->update(dt);
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    // Frames until target has no action left; -1 when it still has after maxFrames.
    int framesUntilIdle(Node* target, float dt, int maxFrames) {
        // Counts from 1 and looks after the step, so an action that ends in the first frame gives
        // 1.
        for (int i = 1; i <= maxFrames; ++i) {
            frame(dt);
            if (manager->getNumberOfRunningActionsInTarget(target) == 0) return i;
        }
        return -1;
    }

    CallFunc* recordFrame(std::vector<int>& into) {
        // The frame number is read when the call runs, not when the step is built. The vector is
        // captured by reference and must outlive the action.
        return CallFunc::create([this, &into]() { into.push_back(frameNo); });
    }

    ActionManager* manager = nullptr;
    Node* node = nullptr;
    std::vector<Node*> nodes;
    int frameNo = 0;
    double clock = 0.0;
};

// ---- timing -----------------------------------------------------------------------------------------

TEST_F(ActionsTest, SequenceTimelineIsTheExactSumOfItsSteps) {
    // One second is 60 frames and the delay of 0.5 s another 30, hence calls in frames 60 and 90.
    // The first call also reads the position, to show that the move has set its end value before
    // the next step runs.
    std::vector<int> calls;
    std::vector<Vec2> positionAtCall;
    run(Sequence::create(MoveTo::create(1.f, Vec2(100.f, 40.f)), CallFunc::create([&]() {
                             calls.push_back(frameNo);
                             positionAtCall.push_back(node->getPosition());
                         }),
                         DelayTime::create(0.5f), recordFrame(calls), nullptr));

    EXPECT_EQ(framesUntilIdle(node, kFrame, 200), 90);
    ASSERT_EQ(calls, (std::vector<int>{60, 90}));
    EXPECT_EQ(positionAtCall[0], Vec2(100.f, 40.f));
}

TEST_F(ActionsTest, InstantAndZeroLengthStepsRunInTheFrameTheStepBeforeThemEnds) {
    // 0.1 s is six frames and 0.05 s three, so the calls fall in frames 1, 6, 6 and 9. Between the
    // two calls of frame 6 stand Show, a delay of 0 and a move of 0, none of which may cost a
    // frame.
    std::vector<int> calls;
    node->setVisible(false);
    run(Sequence::create({recordFrame(calls), DelayTime::create(0.1f), recordFrame(calls), Show::create(),
                          DelayTime::create(0.f), MoveBy::create(0.f, Vec2(5.f, 0.f)), recordFrame(calls),
                          DelayTime::create(0.05f), recordFrame(calls)}));

    frame();
    EXPECT_EQ(calls, (std::vector<int>{1})) << "a leading instant runs at the first step, not at start";
    frames(5);
    EXPECT_EQ(calls, (std::vector<int>{1, 6, 6}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPositionX(), 5.f);
    frames(3);
    EXPECT_EQ(calls, (std::vector<int>{1, 6, 6, 9}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionsTest, LeafActionsEndInTheFirstFrameWhoseClockReachesTheirDuration) {
    // Float sums of 1/60 drift from the exact clock; an action must neither end a frame late nor early.
    for (float duration : {0.1f, 0.5f, 0.7f, 1.f, 2.5f, 7.f, 13.3f, 30.f}) {
        // A new node for each duration, so neither the idle count nor the end position carries
        // anything over from the round before.
        Node* n = adopt(Node::create());
        run(MoveBy::create(duration, Vec2(1.f, 0.f)), n);
        // Rounding takes out the float error of the product: 0.7 gives 42 frames and 13.3 gives
        // 798.
        int expected = static_cast<int>(std::lround(duration * 60.f));
        EXPECT_EQ(framesUntilIdle(n, kFrame, 5000), expected) << "duration " << duration;
        EXPECT_EQ(n->getPositionX(), 1.f);
    }
}

// The first move ends at 0.5 s, inside the second frame. That frame has to finish it at exactly 10
// and spend the remaining 0.1 s on the second move, which gives 0.1 / 0.5 * 10 = 2. At 0.9 s it
// has had 0.4 s and stands at 8.
TEST_F(ActionsTest, OvershootOfAFrameGoesOnToTheNextStep) {
    run(Sequence::createWithTwoActions(MoveBy::create(0.5f, Vec2(10.f, 0.f)), MoveBy::create(0.5f, Vec2(0.f, 10.f))));
    frame(0.3f);
    EXPECT_NEAR(node->getPositionX(), 6.f, 1e-4);
    frame(0.3f);  // 0.1 s into the second step
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_NEAR(node->getPositionY(), 2.f, 1e-4);
    frame(0.3f);
    EXPECT_NEAR(node->getPositionY(), 8.f, 1e-4);
    frame(0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 10.f));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionsTest, RepeatForeverDoesNotDriftOverTenMinutes) {
    std::vector<int> moveEnds;
    // One iteration lasts 6 s or 360 frames and its move ends 60 frames in, so 36000 frames hold
    // 100 iterations. An error of even a tiny part of a frame in each round would add up and shift
    // the later entries.
    run(RepeatForever::create(
        Sequence::create(MoveBy::create(1.f, Vec2(1.f, 0.f)), recordFrame(moveEnds), DelayTime::create(5.f), nullptr)));
    frames(36000);  // 600 s at 60 fps
    ASSERT_EQ(moveEnds.size(), 100u);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(moveEnds[k], 60 + 360 * k) << "iteration " << k;
    // Each iteration moves on from the whole number the last one ended on, so a hundred steps of 1
    // give 100 with no rounding.
    EXPECT_EQ(node->getPositionX(), 100.f);
}

TEST_F(ActionsTest, RepeatForeverWithUnevenFramesEndsEachIterationInTheFirstFrameAfterItsTime) {
    std::vector<double> callClocks;
    run(RepeatForever::create(
        Sequence::create(DelayTime::create(0.75f), CallFunc::create([&]() { callClocks.push_back(clock); }), nullptr)));
    // The four lengths add up to about 0.114 s, so 12000 frames cover about 342 s, enough for some
    // 455 iterations of 0.75 s.
    const float pattern[] = {1.f / 30.f, 1.f / 120.f, 1.f / 45.f, 0.05f};
    for (int i = 0; i < 12000; ++i) frame(pattern[i % 4]);
    ASSERT_GT(callClocks.size(), 300u);
    for (size_t k = 0; k < callClocks.size(); ++k) {
        // Counted from the very start and not from the previous call, so a lost overshoot would
        // pile up and show. A call comes in the first frame to reach its due time, thus late by
        // less than the longest frame of 0.05 s; the 1e-5 allows for rounding.
        double due = 0.75 * static_cast<double>(k + 1);
        EXPECT_GE(callClocks[k], due - 1e-5) << "iteration " << k;
        EXPECT_LT(callClocks[k], due + 0.05) << "iteration " << k;
    }
}

TEST_F(ActionsTest, RepeatCarriesTheOvershootIntoTheNextIteration) {
    std::vector<int> calls;
    run(Repeat::create(Sequence::create(DelayTime::create(0.25f), recordFrame(calls), nullptr), 4));
    EXPECT_EQ(framesUntilIdle(node, 0.1f, 50), 10);
    // Due at 0.25, 0.5, 0.75 and 1.0 s: without the carry they would come at frames 3, 6, 9, 12.
    EXPECT_EQ(calls, (std::vector<int>{3, 5, 8, 10}));
}

TEST_F(ActionsTest, RepeatRestartsFromTheStateTheLastIterationLeft) {
    // Each iteration must read its start again and go from 10 to 20 to 30. With the first start
    // kept, the node would end at 10. Three times 0.5 s in frames of 0.1 s makes 15 frames.
    run(Repeat::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), 3));
    EXPECT_EQ(framesUntilIdle(node, 0.1f, 50), 15);
    EXPECT_EQ(node->getPositionX(), 30.f);
}

TEST_F(ActionsTest, RepeatEdgeCounts) {
    int calls = 0;
    // A count of 0 is a valid action of no length, not a null: it ends in its first frame and
    // never runs the inner action.
    Repeat* none = Repeat::create(CallFunc::create([&]() { ++calls; }), 0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getDuration(), 0.f);
    run(none);
    frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);

    run(Repeat::create(CallFunc::create([&]() { ++calls; }), 3));
    frame();
    EXPECT_EQ(calls, 3) << "zero-length iterations all run in the first frame";
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestAction) {
    int ended = 0;
    Spawn* spawn = Spawn::create(
        MoveBy::create(1.f, Vec2(10.f, 0.f)), RotateBy::create(2.f, 90.f),
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&]() { ++ended; }), nullptr), nullptr);
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->getDuration(), 2.f);
    run(spawn);
    // At 1.5 s the move has ended and holds at 10, the turn has done 1.5 / 2 of its 90 degrees,
    // and the nested sequence has made its call once.
    frames(90);
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_NEAR(node->getRotation(), 67.5f, 1e-3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(framesUntilIdle(node, kFrame, 100), 30);
    EXPECT_EQ(node->getRotation(), 90.f);
}

TEST_F(ActionsTest, ListFormsBuildTheSameComposite) {
    // The lambdas build new actions at each use, so forms written with them share no steps with
    // one another.
    auto a = []() { return MoveBy::create(0.25f, Vec2(1.f, 0.f)); };
    auto b = []() { return DelayTime::create(0.5f); };
    std::vector<FiniteTimeAction*> list{a(), b()};
    // Serves the sequence, the spawn and, once a Node has been added to it, the refused case at
    // the end.
    Array* array = Array::create();
    array->addObject(a());
    array->addObject(b());
    // An argument list may end in nullptr, in NULL or with no terminator at all; each must give
    // the same two steps as the array, the braces and the vector.
    Sequence* forms[] = {Sequence::createWithArray(array),
                         Sequence::create(a(), b(), nullptr),
                         Sequence::create(a(), b(), NULL),
                         Sequence::create(a(), b()),
                         Sequence::create({a(), b()}),
                         Sequence::create(list),
                         Sequence::createWithTwoActions(a(), b())};
    for (Sequence* s : forms) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getActions().size(), 2u);
        // 0.25 and 0.5 are exact in binary, so the sum of 0.75 here and the longer length of 0.5
        // for the spawns can be compared with ==.
        EXPECT_EQ(s->getDuration(), 0.75f);
    }
    Spawn* spawns[] = {Spawn::createWithArray(array), Spawn::create(a(), b(), nullptr), Spawn::create({a(), b()}),
                       Spawn::createWithTwoActions(a(), b())};
    for (Spawn* s : spawns) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getDuration(), 0.5f);
    }
    array->addObject(Node::create());
    EXPECT_EQ(Sequence::createWithArray(array), nullptr) << "an array holding a non-action";
}

TEST_F(ActionsTest, DegenerateInputsGiveNothingOrAnActionThatEndsAtOnce) {
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // Inside braces a null is a bad step and makes the whole result null, whereas in the argument
    // form above it marks the end of the list.
    EXPECT_EQ(Sequence::create({MoveBy::create(1.f, Vec2()), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);

    // One-step composites behave as their step.
    Node* single = adopt(Node::create());
    run(Sequence::create(MoveBy::create(0.5f, Vec2(4.f, 0.f)), nullptr), single);
    // Runs beside the sequence on the same node; both last 0.5 s, so the node is idle after 30
    // frames.
    run(Spawn::create(RotateBy::create(0.5f, 30.f), nullptr), single);
    EXPECT_EQ(framesUntilIdle(single, kFrame, 100), 30);
    EXPECT_EQ(single->getPositionX(), 4.f);
    EXPECT_EQ(single->getRotation(), 30.f);

    // A negative duration is taken as 0 and the action ends at its first step.
    MoveTo* negative = MoveTo::create(-1.f, Vec2(3.f, 3.f));
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->getDuration(), 0.f);
    run(negative);
    run(RotateBy::create(0.f, 45.f));
    frame();
    EXPECT_EQ(node->getPosition(), Vec2(3.f, 3.f));
    EXPECT_EQ(node->getRotation(), 45.f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionsTest, RotateByZeroInsideForeverTurnsOnceEachIteration) {
    run(RepeatForever::create(Sequence::create(RotateBy::create(0.f, 45.f), DelayTime::create(0.1f), nullptr)));
    frame(0.05f);
    EXPECT_EQ(node->getRotation(), 45.f);
    frames(3, 0.05f);  // 0.2 s: the second turn came at 0.1 s
    // Three turns of 45: at 0, at 0.1 and at 0.2 s. The last belongs to the third iteration, which
    // begins in the same frame that ends the second.
    EXPECT_EQ(node->getRotation(), 135.f);
}

// ---- values -----------------------------------------------------------------------------------------

TEST_F(ActionsTest, ToActionsSetTheirEndValueExactly) {
    NodeRGBA* rgba = adopt(NodeRGBA::create());
    // Most of the start values have no exact float form, so adding a computed difference to them
    // could miss the end value by a last digit. The == checks below pass only if the end value
    // itself is set.
    rgba->setPosition(0.1f, 0.2f);
    rgba->setScale(0.3f);
    rgba->setRotation(10.1f);
    rgba->setSkewX(0.7f);
    rgba->setOpacity(7);
    rgba->setColor(Color3B(1, 2, 3));
    BezierConfig curve{Vec2(5.f, 90.f), Vec2(30.f, -40.f), Vec2(0.3f, 0.7f)};
    // 0.7 s is 42 frames whose float sum is not 0.7.
    run(Sequence::create(MoveTo::create(0.7f, Vec2(123.4f, 0.3f)), BezierTo::create(0.7f, curve),
                         JumpTo::create(0.7f, Vec2(-7.7f, 3.3f), 50.f, 3), nullptr),
        rgba);
    // This and the next four run side by side with the sequence, each on a property of its own.
    run(ScaleTo::create(0.7f, 1.7f, -0.9f), rgba);
    run(RotateTo::create(0.7f, 33.3f), rgba);
    run(SkewTo::create(0.7f, 15.f, -3.1f), rgba);
    run(FadeTo::create(0.7f, 201), rgba);
    run(TintTo::create(0.7f, 230, 192, 0), rgba);

    frames(42);
    EXPECT_EQ(rgba->getScaleX(), 1.7f);
    EXPECT_EQ(rgba->getScaleY(), -0.9f);
    EXPECT_EQ(rgba->getRotation(), 33.3f);
    EXPECT_EQ(rgba->getSkewX(), 15.f);
    EXPECT_EQ(rgba->getSkewY(), -3.1f);
    EXPECT_EQ(rgba->getOpacity(), 201);
    EXPECT_EQ(rgba->getColor(), Color3B(230, 192, 0));
    // Each step of the sequence ends on a multiple of 42 frames. In that frame the node must stand
    // exactly on the end point, with nothing yet added by the step that follows.
    EXPECT_EQ(rgba->getPosition(), Vec2(123.4f, 0.3f));
    frames(42);
    EXPECT_EQ(rgba->getPosition(), Vec2(0.3f, 0.7f));
    frames(42);
    EXPECT_EQ(rgba->getPosition(), Vec2(-7.7f, 3.3f));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(rgba), 0u);
}

// Nodes that trade places in passes, each pass a move to another node's point started where the last one
// ended, with uneven frames and a rotation beside the move: at the call that follows the last node's move,
// every node stands exactly on its target, so a point can be matched with ==.
TEST_F(ActionsTest, ChainedMovesLandExactlyOnTheirTargets) {
    const std::vector<Vec2> points = {Vec2(103.7f, 581.1f), Vec2(259.3f, 0.1f), Vec2(-0.3f, 333.3f),
                                      Vec2(414.9f, 432.7f)};
    std::vector<Node*> movers;
    for (const Vec2& point : points) {
        Node* mover = adopt(Node::create());
        mover->setPosition(point);
        movers.push_back(mover);
    }
    // pass[i] is the index of the point that mover i goes to. Each row names every index once, so
    // no two movers share a target.
    const std::vector<std::vector<size_t>> passes = {{2, 0, 3, 1}, {3, 2, 1, 0}, {1, 3, 0, 2}};
    const float uneven[] = {0.013f, 0.021f, 0.0167f, 0.034f, 0.0071f};
    int step = 0;
    for (const std::vector<size_t>& pass : passes) {
        bool called = false;
        bool allOnTarget = false;
        for (size_t i = 0; i < movers.size(); ++i) {
            const Vec2 target = points[pass[i]];
            // Ends 0.1 s before the move beside it, so the move finishes on its own with the turn
            // already taken out of the node's actions.
            run(RotateTo::create(0.4f, 517.3f), movers[i]);
            if (i + 1 < movers.size()) {
                run(MoveTo::create(0.5f, target), movers[i]);
                continue;
            }
            // The last mover also waits 0.2 s before it checks, by which time all the moves of 0.5
            // s have ended. pass is copied into the call and the rest captured by reference, which
            // holds because the frames that can run the call are all inside this round of the
            // loop.
            run(Sequence::create(MoveTo::create(0.5f, target), DelayTime::create(0.2f), CallFunc::create([&, pass] {
                                     called = true;
                                     allOnTarget = true;
                                     for (size_t k = 0; k < movers.size(); ++k) {
                                         allOnTarget = allOnTarget && movers[k]->getPosition() == points[pass[k]];
                                     }
                                 }),
                                 nullptr),
                movers[i]);
        }
        // step is not reset, so the uneven cycle carries on from pass to pass. The limit of 200
        // frames ends the loop when the call never comes.
        for (int n = 0; n < 200 && !called; ++n) frame(uneven[step++ % 5]);
        ASSERT_TRUE(called);
        EXPECT_TRUE(allOnTarget);
    }
}

TEST_F(ActionsTest, ByActionsAreRelativeToTheValueAtStart) {
    node->setPosition(10.f, 20.f);
    node->setScale(2.f, 3.f);
    node->setRotation(-30.f);
    run(MoveBy::create(1.f, Vec2(5.f, -5.f)));
    run(ScaleBy::create(1.f, 1.5f, 0.5f));
    run(RotateBy::create(1.f, 720.f));
    run(SkewBy::create(1.f, 10.f, 0.f));
    // Halfway, x is 10 + 2.5. Scale x goes from 2 to 2 * 1.5 = 3 and passes 2.5, and scale y goes
    // from 3 to 1.5 and passes 2.25. The rotation is -30 + 360 = 330, and must end at 690 without
    // being reduced to a single turn.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-4);
    EXPECT_NEAR(node->getScaleX(), 2.5f, 1e-5);
    EXPECT_NEAR(node->getScaleY(), 2.25f, 1e-5);
    EXPECT_NEAR(node->getRotation(), 330.f, 1e-3);
    EXPECT_NEAR(node->getSkewX(), 5.f, 1e-4);
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(15.f, 15.f));
    EXPECT_EQ(node->getScaleX(), 3.f);
    EXPECT_EQ(node->getScaleY(), 1.5f);
    EXPECT_EQ(node->getRotation(), 690.f);
}

TEST_F(ActionsTest, JumpsRiseTheirHeightAboveTheStraightPath) {
    // Two hops of 40 over a move of (100, 10): the crest of each hop is at a quarter and three quarters.
    Node* by = adopt(Node::create());
    by->setPosition(0.f, 0.f);
    run(JumpBy::create(1.f, Vec2(100.f, 10.f), 40.f, 2), by);
    Node* to = adopt(Node::create());
    to->setPosition(0.f, 0.f);
    run(JumpTo::create(1.f, Vec2(100.f, 10.f), 40.f, 2), to);
    frame(0.25f);
    // After a quarter of the time the straight path is at (25, 2.5) and the crest adds 40, hence
    // 42.5. At half time the first hop has landed and only the path's 5 is left. From the origin
    // both forms must give the same positions.
    for (Node* n : {by, to}) {
        EXPECT_NEAR(n->getPositionX(), 25.f, 1e-4);
        EXPECT_NEAR(n->getPositionY(), 42.5f, 1e-4);
    }
    frame(0.25f);
    for (Node* n : {by, to}) EXPECT_NEAR(n->getPositionY(), 5.f, 1e-4);
    frame(0.5f);
    for (Node* n : {by, to}) EXPECT_EQ(n->getPosition(), Vec2(100.f, 10.f));
}

TEST_F(ActionsTest, BezierFollowsTheCubicFromTheCurrentPosition) {
    node->setPosition(100.f, 100.f);
    Node* relative = adopt(Node::create());
    relative->setPosition(100.f, 100.f);
    // BezierTo takes its points as positions, BezierBy as offsets from the start. From (100, 100)
    // the offset (0, 100) is the point (100, 200), and so on, so both nodes follow one curve.
    run(BezierTo::create(1.f, {Vec2(100.f, 200.f), Vec2(300.f, 200.f), Vec2(300.f, 100.f)}));
    run(BezierBy::create(1.f, {Vec2(0.f, 100.f), Vec2(200.f, 100.f), Vec2(200.f, 0.f)}), relative);
    frame(0.5f);
    // B(0.5) = (p0 + 3 c1 + 3 c2 + p3) / 8
    for (Node* n : {node, relative}) {
        // In x that is (100 + 300 + 900 + 300) / 8 = 200, in y (100 + 600 + 600 + 100) / 8 = 175.
        EXPECT_NEAR(n->getPositionX(), 200.f, 1e-3);
        EXPECT_NEAR(n->getPositionY(), 175.f, 1e-3);
    }
    frame(0.25f);
    for (Node* n : {node, relative}) {
        // At t = 0.75, the end point has weight t^3 = 0.421875 and the second control point 3 t^2
        // (1 - t); these two are 200 to the right of the start. In y the two control points are
        // 100 up, and their weights add up to 3 t (1 - t).
        EXPECT_NEAR(n->getPositionX(), 100.f + 200.f * (0.421875f + 3 * 0.75f * 0.75f * 0.25f), 1e-3);
        EXPECT_NEAR(n->getPositionY(), 100.f + 100.f * 3 * 0.75f * 0.25f, 1e-3);
    }
}

// One row of the table. end is the rotation expected once the action is over and may differ from
// target by whole turns; midway is the rotation after half the time.
struct RotatePath {
    float start;
    float target;
    float end;
    float midway;
};

class RotateToPath : public ActionsTest, public ::testing::WithParamInterface<RotatePath> {};

TEST_P(RotateToPath, TurnsTheShortWayFromTheReducedStart) {
    // midway lies halfway between the reduced start and the end. From 170 to -170 the node passes
    // 180 on its way to 190, which is 20 degrees forward instead of 340 back.
    const RotatePath& p = GetParam();
    node->setRotation(p.start);
    run(RotateTo::create(1.f, p.target));
    frame(0.5f);
    EXPECT_NEAR(node->getRotation(), p.midway, 1e-3);
    frame(0.5f);
    EXPECT_EQ(node->getRotation(), p.end);
}

// The rows follow one rule: the start is reduced to its remainder within one turn, keeping its
// sign, and a difference of more than 180 either way is corrected by a single 360. So 363 to 360
// starts at 3, its difference of 357 becomes -3, and the node ends at 0. A difference of exactly
// 180 is kept as it is, in both directions.
INSTANTIATE_TEST_SUITE_P(Table, RotateToPath,
                         ::testing::Values(RotatePath{0.f, -7.f, -7.f, -3.5f},
                                           // wind back, one turn, settle: 370 degrees forward, then 3 back
                                           RotatePath{-7.f, 723.f, 363.f, 178.f}, RotatePath{363.f, 360.f, 0.f, 1.5f},
                                           // a long spin keeps its direction (one wrap only)
                                           RotatePath{0.f, -5400.f, -5040.f, -2520.f},
                                           RotatePath{-5040.f, -1485.f, -1125.f, -562.5f},
                                           RotatePath{-1125.f, -45.f, -45.f, -45.f},
                                           // across 180 the short way
                                           RotatePath{170.f, -170.f, 190.f, 180.f},
                                           RotatePath{-170.f, 170.f, -190.f, -180.f},
                                           RotatePath{0.f, 180.f, 180.f, 90.f}, RotatePath{0.f, -180.f, -180.f, -90.f},
                                           RotatePath{720.f, 10.f, 10.f, 5.f}, RotatePath{-725.f, 0.f, 0.f, -2.5f},
                                           RotatePath{0.f, 540.f, 180.f, 90.f}));

TEST_F(ActionsTest, FadeInAndOutStartFromTheCurrentOpacity) {
    NodeRGBA* in = adopt(NodeRGBA::create());
    // Neither this start nor the 200 below is an end of the range, so a fade that began from a
    // fixed 0 or 255 would give other values at half time.
    in->setOpacity(100);
    NodeRGBA* out = adopt(NodeRGBA::create());
    out->setOpacity(200);
    run(FadeIn::create(1.f), in);
    run(FadeOut::create(1.f), out);
    frame(0.5f);
    EXPECT_EQ(in->getOpacity(), 178);  // 100 + 155 / 2, rounded
    EXPECT_EQ(out->getOpacity(), 100);
    frame(0.5f);
    EXPECT_EQ(in->getOpacity(), 255);
    EXPECT_EQ(out->getOpacity(), 0);

    // Nodes without colour are left alone.
    run(FadeOut::create(0.1f));
    run(TintTo::create(0.1f, 1, 2, 3));
    // 0.1 s is six frames: with no colour to change, the actions still last their full time.
    EXPECT_EQ(framesUntilIdle(node, kFrame, 10), 6);
}

TEST_F(ActionsTest, TintByAddsToTheColourAtStartAndClamps) {
    NodeRGBA* n = adopt(NodeRGBA::create());
    n->setColor(Color3B(100, 250, 10));
    run(TintBy::create(1.f, 50, 20, -30), n);
    frame(0.5f);
    // At half time green would be 250 + 10 = 260 and is held at 255, and blue 10 - 15 is held at
    // 0. Only red, at 125, is within the range.
    EXPECT_EQ(n->getColor(), Color3B(125, 255, 0));
    frame(0.5f);
    EXPECT_EQ(n->getColor(), Color3B(150, 255, 0));
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresTheVisibilityItFound) {
    // Five blinks make five periods of 0.2 s, with the node hidden for about half of each. That is
    // near 30 of the 60 frames, and the tolerance of 2 covers frames that fall on a change.
    run(Blink::create(1.f, 5));
    int hiddenFrames = 0;
    // Leaves out frame 60, in which the action ends and sets the visibility back.
    for (int i = 0; i < 59; ++i) {
        frame();
        if (!node->isVisible()) ++hiddenFrames;
    }
    EXPECT_NEAR(hiddenFrames, 30, 2);
    frame();
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);

    Node* hidden = adopt(Node::create());
    // A node found hidden has to be hidden again at the end, so the action must restore the state
    // it met and not simply show the node.
    hidden->setVisible(false);
    run(Blink::create(1.f, 3), hidden);
    frames(60);
    EXPECT_FALSE(hidden->isVisible());
}

TEST_F(ActionsTest, StoppingACompositeStopsItsRunningChild) {
    // 0.05 s into a 5-blink second the node is hidden; stopping the sequence must show it again.
    Action* seq = run(Sequence::create(DelayTime::create(0.1f), Blink::create(1.f, 5), nullptr));
    // Nine frames are 0.15 s: the delay of 0.1 s and 0.05 s of the blink.
    frames(9);
    ASSERT_FALSE(node->isVisible());
    manager->removeAction(seq);
    EXPECT_TRUE(node->isVisible());

    // Here the stop has to pass through two layers, the RepeatForever and the Spawn, before it
    // reaches the blink.
    Action* forever = run(RepeatForever::create(Spawn::create(Blink::create(1.f, 5), nullptr)));
    frames(3);
    ASSERT_FALSE(node->isVisible());
    manager->removeAction(forever);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, OrbitCameraFlipsAsAHorizontalScale) {
    node->setScale(0.8f);
    const float cos65 = static_cast<float>(std::cos(65.0 * M_PI / 180.0));
    // The card flip: 0 by 65 degrees, new face, then on from 245 degrees (seen from behind) by 115.
    run(OrbitCamera::create(0.25f, 1.f, 0.f, 0.f, 65.f, 0.f, 0.f));
    // The orbit appears as the node's own scale times the cosine of the angle, in x only; scale y
    // stays at 0.8 to the end.
    frame(0.25f);
    EXPECT_NEAR(node->getScaleX(), 0.8f * cos65, 1e-6);
    // The first orbit has left scale x at 0.8 * cos 65, yet the values expected from this one are
    // again based on 0.8. An orbit must not take the narrowed width as its base, or the card would
    // shrink with each flip.
    run(OrbitCamera::create(0.5f, 1.f, 0.f, 245.f, 115.f, 0.f, 0.f));
    // A frame of no length applies the start angle without moving on. The cosine of 245 degrees is
    // that of 65 with its sign changed, which mirrors the node.
    frame(0.f);
    EXPECT_NEAR(node->getScaleX(), -0.8f * cos65, 1e-6) << "mirrored at the same width";
    frame(0.25f);
    // Half of 115 past 245 is 302.5 degrees. The whole turn of 115 ends at 360, where the scale is
    // 0.8 again.
    EXPECT_NEAR(node->getScaleX(), 0.8f * std::cos(302.5 * M_PI / 180.0), 1e-6);
    frame(0.25f);
    EXPECT_NEAR(node->getScaleX(), 0.8f, 1e-6);
    EXPECT_EQ(node->getScaleY(), 0.8f);

    // Instant quarter turns leave the node exactly edge-on, then exactly facing again.
    run(OrbitCamera::create(0.f, 1.f, 0.f, 0.f, 90.f, 0.f, 0.f));
    frame();
    // In floating point the cosine of 90 degrees comes out tiny but not 0, so this check needs
    // right angles to be exact. The next orbit must also find the full 0.8 again, although the
    // scale it starts from is 0.
    EXPECT_EQ(node->getScaleX(), 0.f);
    run(OrbitCamera::create(0.f, 1.f, 0.f, 270.f, 90.f, 0.f, 0.f));
    frame();
    EXPECT_EQ(node->getScaleX(), 0.8f);
}

// ---- call steps ---------------------------------------------------------------------------------------

class Listener : public Ref {
public:
    static Listener* create() { return createWith(new (std::nothrow) Listener()); }
    bool init() { return true; }
    // Virtual, so that a call through a member pointer can reach the override in LoudListener. The
    // two versions raise different counters, which shows which of them ran.
    virtual void onCall() { ++calls; }
    void onSender(Node* sender) { senders.push_back(sender); }
    void onSenderData(Node* sender, void* data) {
        senders.push_back(sender);
        datas.push_back(data);
    }
    void onObject(Ref* object) { objects.push_back(object); }

    int calls = 0;
    int overrideCalls = 0;
    std::vector<Node*> senders;
    std::vector<void*> datas;
    std::vector<Ref*> objects;
};

class LoudListener : public Listener {
public:
    static LoudListener* create() { return createWith(new (std::nothrow) LoudListener()); }
    void onCall() override { ++overrideCalls; }
};

TEST_F(ActionsTest, CallStepsReachTheirTargetWithSenderDataAndObject) {
    // Held as a Listener although it is a LoudListener, so naming Listener::onCall in the selector
    // must still lead to the override.
    RefPtr<Listener> listener(LoudListener::create());
    RefPtr<Listener> object(Listener::create());
    int data = 7;
    std::vector<Node*> lambdaSenders;
    run(Sequence::create(CallFunc::create(listener.get(), callfunc_selector(Listener::onCall)),
                         CallFuncN::create(listener.get(), callfuncN_selector(Listener::onSender)),
                         CallFuncND::create(listener.get(), callfuncND_selector(Listener::onSenderData), &data),
                         CallFuncO::create(listener.get(), callfuncO_selector(Listener::onObject), object.get()),
                         CallFuncN::create([&](Node* sender) { lambdaSenders.push_back(sender); }), nullptr));
    frame();
    EXPECT_EQ(listener->calls, 0);
    EXPECT_EQ(listener->overrideCalls, 1) << "a virtual member dispatches to the override";
    // onSender and onSenderData each log the sender, hence the node twice.
    EXPECT_EQ(listener->senders, (std::vector<Node*>{node, node}));
    EXPECT_EQ(listener->datas, (std::vector<void*>{&data}));
    EXPECT_EQ(listener->objects, (std::vector<Ref*>{object.get()}));
    EXPECT_EQ(lambdaSenders, (std::vector<Node*>{node}));
}

TEST_F(ActionsTest, CallStepsRetainTheirTargetAndObjectUntilDestroyed) {
    RefPtr<Listener> listener(Listener::create());
    RefPtr<Listener> object(Listener::create());
    // Empties the pool before the counts are taken. Otherwise the references from create() would
    // drop out in the middle of the test and upset the comparison.
    AutoreleasePool::getInstance()->clear();
    unsigned int listenerCount = listener->getReferenceCount();
    unsigned int objectCount = object->getReferenceCount();

    run(CallFuncO::create(listener.get(), callfuncO_selector(Listener::onObject), object.get()));
    // From here the manager is the only owner of the action, so the one extra count on each object
    // is the reference held by the action itself.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(listener->getReferenceCount(), listenerCount + 1);
    EXPECT_EQ(object->getReferenceCount(), objectCount + 1);
    frame();  // runs, ends, and the manager lets it go
    AutoreleasePool::getInstance()->clear();
    frame();
    EXPECT_EQ(listener->getReferenceCount(), listenerCount);
    EXPECT_EQ(object->getReferenceCount(), objectCount);
}

TEST_F(ActionsTest, AStoppedSequenceNeverRunsItsPendingCallsAndFreesTheirCaptures) {
    // Once token is reset below, the closure holds the only strong reference. The weak pointer
    // therefore expires when the last copy of the function is destroyed.
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    int calls = 0;
    Action* seq =
        run(Sequence::create(DelayTime::create(1.f), CallFunc::create([token, &calls]() { ++calls; }), nullptr));
    token.reset();
    // One frame short of the call due in frame 60. The 120 frames after the removal would reach it
    // if it were still pending.
    frames(59);
    manager->removeAction(seq);
    frames(120);
    EXPECT_EQ(calls, 0);
    // frame() leaves the pool alone, so until this drain the pool still holds the sequence, its
    // call step and the captures.
    AutoreleasePool::getInstance()->clear();
    frame();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ActionsTest, ACallStepMayStopItsOwnSequenceOrRemoveItsNode) {
    int later = 0;
    // Both calls are due in the same frame. When the first one returns, the sequence must notice
    // that it has been removed and not go on to the second.
    run(Sequence::create(CallFunc::create([&]() { manager->removeAllActionsFromTarget(node); }),
                         CallFunc::create([&]() { ++later; }), nullptr));
    frames(3);
    EXPECT_EQ(later, 0);

    // RemoveSelf takes the node out of its parent with clean-up: the sequence stops there.
    Node* parent = adopt(Node::create());
    // Not adopted, but the reference from create() stays in the pool, which is not drained here.
    // The child thus outlives its removal from the parent.
    Node* child = Node::create();
    child->setActionManager(manager);
    parent->addChild(child);
    run(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&]() { ++later; }), nullptr),
        child);
    // The removal comes at 0.1 s, in frame 6; the frames after it would give the last call time to
    // run.
    frames(10);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(later, 0);
}

// ---- copies and reverses ------------------------------------------------------------------------------

TEST_F(ActionsTest, ClonesAreDeepAndIndependent) {
    int calls = 0;
    Sequence* original =
        Sequence::create(MoveBy::create(0.5f, Vec2(10.f, 0.f)), CallFunc::create([&]() { ++calls; }), nullptr);
    original->setTag(12);
    run(original);
    // The copy is made with the original halfway through. 15 frames later the original ends at 10
    // while the copy, started from zero, is at 5.
    frames(15);
    Sequence* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTag(), 12);
    // Two runs with different progress cannot share their child actions, so the copy needs
    // children of its own.
    EXPECT_NE(copy->getActions()[0], original->getActions()[0]);
    Node* other = adopt(Node::create());
    run(copy, other);
    frames(15);
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_NEAR(other->getPositionX(), 5.f, 1e-4) << "a copy of a running action starts from the beginning";
    frames(15);
    EXPECT_EQ(other->getPositionX(), 10.f);
    EXPECT_EQ(calls, 2);

    Repeat* repeat = Repeat::create(Spawn::create(FadeIn::create(1.f), nullptr), 2);
    Repeat* repeatCopy = repeat->clone();
    EXPECT_NE(repeatCopy->getInnerAction(), repeat->getInnerAction());
    EXPECT_NE(static_cast<Spawn*>(repeatCopy->getInnerAction())->getActions()[0],
              static_cast<Spawn*>(repeat->getInnerAction())->getActions()[0]);
    // The concrete type survives the copy, even two levels down through a Repeat and a Spawn.
    EXPECT_NE(dynamic_cast<FadeIn*>(static_cast<Spawn*>(repeatCopy->getInnerAction())->getActions()[0]), nullptr);
}

TEST_F(ActionsTest, AStoppedActionCanBeRunAgain) {
    RefPtr<Sequence> seq(Sequence::create(MoveBy::create(1.f, Vec2(10.f, 0.f)), nullptr));
    run(seq.get());
    frames(30);
    manager->removeAction(seq.get());
    // The second run starts from time 0 again but from where the node now stands, at 5. It takes
    // the full 60 frames and ends at 15.
    run(seq.get());
    EXPECT_EQ(framesUntilIdle(node, kFrame, 100), 60);
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-4);
}

TEST_F(ActionsTest, ReversesUndoTheirAction) {
    node->setPosition(0.f, 0.f);
    Sequence* there = Sequence::create(MoveBy::create(1.f, Vec2(10.f, 0.f)), MoveBy::create(1.f, Vec2(0.f, 5.f)),
                                       JumpBy::create(1.f, Vec2(3.f, 3.f), 20.f, 2), nullptr);
    // Reversing a sequence turns round the order of the steps as well as each step. The node goes
    // from (13, 8) back to (10, 5), then (10, 0), then (0, 0); with the order kept, it would move
    // left first.
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    run(Sequence::create(there, back, nullptr));
    frames(180);
    EXPECT_EQ(node->getPosition(), Vec2(13.f, 8.f));
    frames(60);  // the jump back first
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 5.f, 1e-4);
    frames(60);  // then down before left
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0.f, 1e-4);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-4);

    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.f)->reverse()), nullptr);
    // A factor of 0 has no inverse, and a MoveTo holds no record of where it came from, so neither
    // can be reversed. One such step makes the reverse of its whole sequence null.
    EXPECT_EQ(ScaleBy::create(1.f, 0.f)->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(MoveTo::create(1.f, Vec2()), nullptr)->reverse(), nullptr);
}

TEST_F(ActionsTest, ReversedBezierWalksTheSameCurveBackwards) {
    BezierConfig curve{Vec2(0.f, 100.f), Vec2(200.f, 100.f), Vec2(200.f, 0.f)};
    Node* forward = adopt(Node::create());
    run(BezierBy::create(1.f, curve), forward);
    // The backward walk starts at the curve's end, so that both nodes cover the same points.
    node->setPosition(200.f, 0.f);
    run(BezierBy::create(1.f, curve)->reverse());
    frame(0.25f);
    // The backward node is now at 0.75 of the curve, which the forward node reaches after the next
    // 0.5 s.
    Vec2 backAtQuarter = node->getPosition();
    frame(0.5f);
    EXPECT_NEAR(forward->getPositionX(), backAtQuarter.x, 1e-3);
    EXPECT_NEAR(forward->getPositionY(), backAtQuarter.y, 1e-3);
}

TEST_F(ActionsTest, ReversedSpawnEndsAllItsActionsTogether) {
    Spawn* spawn = Spawn::create(MoveBy::create(1.f, Vec2(10.f, 0.f)), RotateBy::create(2.f, 90.f), nullptr);
    // The move ended after 1 s of the spawn's 2 s, so undoing it must wait for the second half.
    // After 60 frames the node is still at 10, while the turn is already halfway back at 45.
    Spawn* back = spawn->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDuration(), 2.f);
    node->setPosition(10.f, 0.f);
    node->setRotation(90.f);
    run(back);
    frames(60);
    EXPECT_EQ(node->getPositionX(), 10.f) << "the shorter action waits first";
    EXPECT_NEAR(node->getRotation(), 45.f, 1e-3);
    frames(60);
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(node->getRotation(), 0.f);
}

TEST_F(ActionsTest, ReverseTimePlaysTheActionBackwards) {
    node->setPosition(0.f, 0.f);
    // The inner move is given the progress counted down from 1, so after a quarter of the time it
    // stands at 0.75 of its way, which is 7.5. It ends where the move began.
    run(ReverseTime::create(MoveBy::create(1.f, Vec2(10.f, 0.f))));
    frame(0.25f);
    EXPECT_NEAR(node->getPositionX(), 7.5f, 1e-4);
    frame(0.75f);
    EXPECT_EQ(node->getPositionX(), 0.f);
}

// ---- other kinds -------------------------------------------------------------------------------------

class TweenNode : public Node, public ActionTweenDelegate {
public:
    static TweenNode* create() { return createWith(new (std::nothrow) TweenNode()); }
    // Logs each update, so the test sees how many there were as well as their values.
    void updateTweenAction(float value, const std::string& key) override {
        values.push_back(value);
        keys.push_back(key);
    }
    std::vector<float> values;
    std::vector<std::string> keys;
};

TEST_F(ActionsTest, ActionTweenFeedsTheDelegateTheValueAndKey) {
    TweenNode* service = adopt(TweenNode::create());
    ActionTween* tween = ActionTween::create(1.f, "backgroundMusicVolume", 0.f, 0.7f);
    run(tween, service);
    frames(2, 0.5f);
    EXPECT_EQ(service->values, (std::vector<float>{0.35f, 0.7f}));
    EXPECT_EQ(service->keys, (std::vector<std::string>(2, "backgroundMusicVolume")));
    // Runs from 0.7 back to 0. One frame as long as the action takes it straight to its end value.
    run(tween->reverse(), service);
    frame(1.f);
    EXPECT_EQ(service->values.back(), 0.f);

    run(ActionTween::create(0.1f, "x", 0.f, 1.f));  // a plain node only waits
    EXPECT_EQ(framesUntilIdle(node, kFrame, 10), 6);
}

// A node takes part in flips by deriving from Flippable as well. A plain Node does not, and the
// last part of the test shows that flip actions then have no effect on it.
class FlipNode : public Node, public Flippable {
public:
    static FlipNode* create() { return createWith(new (std::nothrow) FlipNode()); }
    void setFlipX(bool flip) override { _flipX = flip; }
    void setFlipY(bool flip) override { _flipY = flip; }
    bool isFlippedX() const override { return _flipX; }
    bool isFlippedY() const override { return _flipY; }

private:
    bool _flipX = false;
    bool _flipY = false;
};

TEST_F(ActionsTest, InstantVisibilityFlipAndPlace) {
    FlipNode* card = adopt(FlipNode::create());
    run(Sequence::create(Hide::create(), FlipX::create(true), FlipY::create(true), Place::create(Vec2(4.f, 5.f)),
                         nullptr),
        card);
    frame();
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(card->isFlippedX());
    EXPECT_TRUE(card->isFlippedY());
    EXPECT_EQ(card->getPosition(), Vec2(4.f, 5.f));
    // The toggle shows the card that Hide has hidden, and the reverse of a flip to true sets
    // false. Flip y is not touched by this second sequence.
    run(Sequence::create(ToggleVisibility::create(), FlipX::create(true)->reverse(), nullptr), card);
    frame();
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(card->isFlippedX());

    run(FlipX::create(true));  // a node that cannot flip is left alone
    frame();
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionsTest, SpeedScalesTime) {
    // Each frame counts double for the inner move, so its 1 s is over after 30 frames and it still
    // lands exactly on 10.
    Speed* fast = Speed::create(MoveBy::create(1.f, Vec2(10.f, 0.f)), 2.f);
    run(fast);
    EXPECT_EQ(framesUntilIdle(node, kFrame, 100), 30);
    EXPECT_EQ(node->getPositionX(), 10.f);
}

}  // namespace
}  // namespace qx
