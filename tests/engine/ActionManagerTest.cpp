/*
 * Checks how ActionManager steps, removes, pauses and releases the actions of nodes, using test
 * actions that log the step lengths and stops they receive. The fixture gives a test a fresh
 * manager and one active node; the test adds actions and drives time by hand through frame(),
 * which updates the manager and then drains the autorelease pool. The expectations read the logs,
 * the stop counts and the flags that destructors set. Objects from create() belong to the pool at
 * first, so a RefPtr keeps an action readable across frames, while the tests of release leave the
 * manager as its last owner.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Ref.h"
#include "nodes/Node.h"

namespace qx {
namespace {

// An interval action that records what the manager does to it.
class Recorder : public ActionInterval {
public:
    // Writes false through destroyed here, so the flag turns true only when the destructor runs.
    // The bool must outlive the action, since the destructor writes through the pointer. The
    // action is returned owned by the pool alone, and outlives a drain only if something has
    // retained it by then.
    static Recorder* create(float duration, bool* destroyed = nullptr) {
        auto* a = new Recorder();
        a->initWithDuration(duration);
        a->_destroyed = destroyed;
        if (destroyed) *destroyed = false;
        a->autorelease();
        return a;
    }
    ~Recorder() override {
        if (_destroyed) *_destroyed = true;
    }
    // The copy gets the duration only. The hook, the log and the destroyed flag stay with the
    // original, so the death of a clone is not reported as that of the original.
    Recorder* clone() const override { return create(_duration); }
    // dt is logged before the base class advances the action and the hook runs after it, so a hook
    // that asks isDone() gets the answer for the step just made.
    void step(float dt) override {
        dts.push_back(dt);
        ActionInterval::step(dt);
        // The hook stays last because it may remove this very action from the manager; no member
        // is touched after it returns.
        if (onStep) onStep(this);
    }
    // A count and not a flag, so that a second stop of the same run shows up as 2.
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }

    std::vector<float> dts;
    int stops = 0;
    std::function<void(Recorder*)> onStep;

private:
    bool* _destroyed = nullptr;
};

// An instant action running a function, as a call step does.
class Call : public ActionInstant {
public:
    // The function receives the Call itself, which lets a step remove its own action by pointer.
    static Call* create(std::function<void(Call*)> fn) {
        auto* a = new Call();
        a->_fn = std::move(fn);
        a->autorelease();
        return a;
    }
    Call* clone() const override { return create(_fn); }
    void update(float) override {
        // Counted before the function runs, so the run is on record even when the function removes
        // this action.
        ++runs;
        _fn(this);
    }
    void stop() override {
        ++stops;
        ActionInstant::stop();
    }
    int runs = 0;
    int stops = 0;

private:
    std::function<void(Call*)> _fn;
};

class TrackedNode : public Node {
public:
    // The constructor sets the flag and the destructor clears it, so *alive follows the object's
    // lifetime, whatever its reference count. The bool must outlive the node.
    static TrackedNode* create(bool* alive) { return createWith(new (std::nothrow) TrackedNode(alive)); }
    ~TrackedNode() override { *_alive = false; }

private:
    explicit TrackedNode(bool* alive) : _alive(alive) { *_alive = true; }
    bool* _alive;
};

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = new ActionManager();
        node = adopt(Node::create());
    }
    // The manager goes last: a node destroyed with actions still running has them removed from the
    // manager, which must exist at that point. The pool is drained before that, as it may hold the
    // last reference to a node or action made since the last frame.
    void TearDown() override {
        for (Node* n : owned) n->release();
        AutoreleasePool::getInstance()->clear();
        manager->release();
    }

    // Keeps the node, runs its actions through this test's manager, and makes it active.
    template <typename T>
    T* adopt(T* n) {
        // Keeps the node through the pool drain of each frame; the release in TearDown balances
        // it.
        n->retain();
        owned.push_back(n);
        n->setActionManager(manager);
        // An action started with runAction() waits until its node has entered, so without this
        // call such tests would see no steps at all.
        n->onEnter();
        return n;
    }

    // One frame as the director runs it: the actions, then the pool drain.
    void frame(float dt) {
        manager->update(dt);
        AutoreleasePool::getInstance()->clear();
    }
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) frame(dt);
    }

    ActionManager* manager = nullptr;
    Node* node = nullptr;
    std::vector<Node*> owned;
};

// ---- timing ---------------------------------------------------------------------------------------

TEST_F(ActionManagerTest, FirstStepComesNextFrameWithThatFramesDt) {
    // Held by the test so that the log can still be read after the manager has let the finished
    // action go.
    RefPtr<Recorder> a(Recorder::create(1.f));
    manager->addAction(a.get(), node, false);
    EXPECT_TRUE(a->dts.empty()) << "starting never steps";
    EXPECT_EQ(a->getTarget(), node);
    frame(0.25f);
    EXPECT_EQ(a->dts, std::vector<float>{0.25f});
    // 0.25 is exact in binary, so four steps add up to exactly 1 and the action ends in the fourth
    // frame. The fifth frame below must not reach it.
    frames(3, 0.25f);
    EXPECT_EQ(a->dts.size(), 4u);
    EXPECT_EQ(a->stops, 1) << "a finished action is stopped once";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    frame(0.25f);
    EXPECT_EQ(a->dts.size(), 4u);
}

// Thirty steps of 1/60 equal 0.5 only up to float rounding. The end must still come in frame 30:
// after 29 frames (about 0.483 s) the action runs, after one more it is gone.
TEST_F(ActionManagerTest, CompletesInTheFirstFrameWhoseClockReachesTheDuration) {
    RefPtr<Recorder> a(Recorder::create(0.5f));
    manager->addAction(a.get(), node, false);
    frames(29, 1.f / 60);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    frame(1.f / 60);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(a->stops, 1);
}

TEST_F(ActionManagerTest, FinishedActionIsReleased) {
    bool destroyed = false;
    // No RefPtr on purpose: after the first drain the manager holds the only reference, so the
    // flag turns true in the frame that ends the action.
    manager->addAction(Recorder::create(0.1f, &destroyed), node, false);
    frame(0.05f);
    EXPECT_FALSE(destroyed);
    frame(0.05f);
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, ActionsOfANodeStepInStartOrder) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) {
        // At 0.1 s a frame all three end in the eighth frame, each logging its index when it finds
        // itself done. This shows the order inside one frame, and that taking out a finished
        // action does not make the walk skip the next one.
        Recorder* a = Recorder::create(0.8f);
        a->onStep = [&order, i](Recorder* self) {
            if (self->isDone()) order.push_back(i);
        };
        manager->addAction(a, node, false);
    }
    frames(8, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// The call adds one action to the node being stepped and one to a node that has none yet. The
// second frame is 0.2 s long instead of 0.1, so the logged value tells which frame gave the first
// step.
TEST_F(ActionManagerTest, ActionAddedDuringAStepWaitsForTheNextFrame) {
    Node* other = adopt(Node::create());
    RefPtr<Recorder> sameNode(Recorder::create(1.f));
    RefPtr<Recorder> otherNode(Recorder::create(1.f));
    manager->addAction(Call::create([&](Call*) {
                           manager->addAction(sameNode.get(), node, false);
                           other->runAction(otherNode.get());
                       }),
                       node, false);
    frame(0.1f);
    EXPECT_TRUE(sameNode->dts.empty());
    EXPECT_TRUE(otherNode->dts.empty());
    frame(0.2f);
    EXPECT_EQ(sameNode->dts, std::vector<float>{0.2f});
    EXPECT_EQ(otherNode->dts, std::vector<float>{0.2f});
}

TEST_F(ActionManagerTest, ActionsStartedOnTheSameNodeDuringAStepKeepTheWalkAndTheOrder) {
    // The step of the first action starts three more on its own node, more than its record holds in
    // place: the second action still steps in this frame, the new ones from the next, all in start order.
    std::vector<int> order;
    std::vector<RefPtr<Recorder>> added;
    // id is copied into each hook while order is shared by reference, so the hooks made in the
    // loop below keep their own ids 2, 3 and 4.
    auto log = [&order](int id) { return [&order, id](Recorder*) { order.push_back(id); }; };
    RefPtr<Recorder> second(Recorder::create(1.f));
    second->onStep = log(1);
    manager->addAction(Call::create([&](Call*) {
                           for (int id = 2; id < 5; ++id) {
                               added.emplace_back(Recorder::create(1.f));
                               added.back()->onStep = log(id);
                               manager->addAction(added.back().get(), node, false);
                           }
                       }),
                       node, false);
    manager->addAction(second.get(), node, false);
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    order.clear();
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    // The Call ended in the first frame, which leaves second and the three added actions.
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 4u);
}

TEST_F(ActionManagerTest, TargetsLeftAfterMostAreFreedStillStepInStartOrder) {
    // Freeing most records closes up the walk's slots: the rest keep their order, a new target comes last,
    // and each target's removal afterwards removes its own actions only.
    std::vector<int> order;
    std::vector<Node*> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(adopt(Node::create()));
        // Far longer than the two frames run here, so actions leave only through stopAllActions().
        Recorder* a = Recorder::create(10.f);
        a->onStep = [&order, i](Recorder*) { order.push_back(i); };
        nodes.back()->runAction(a);
    }
    for (int i = 0; i < 40; ++i) {
        // Spares the indices with remainder 3 when divided by 8, which are 3, 11, 19, 27 and 35;
        // the other 35 nodes are emptied.
        if (i % 8 != 3) nodes[i]->stopAllActions();
    }
    Node* late = adopt(Node::create());
    Recorder* lateAction = Recorder::create(10.f);
    lateAction->onStep = [&order](Recorder*) { order.push_back(100); };
    late->runAction(lateAction);
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{3, 11, 19, 27, 35, 100}));
    // Node 19 lies in the middle of the survivors. If its record were looked up at an outdated
    // position, another node's action would be missing from the next frame's order.
    nodes[19]->stopAllActions();
    order.clear();
    frame(0.1f);
    EXPECT_EQ(order, (std::vector<int>{3, 11, 27, 35, 100}));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(nodes[27]), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(nodes[19]), 0u);
}

// ---- removing from inside steps -------------------------------------------------------------------

TEST_F(ActionManagerTest, ActionCanStopItselfFromItsOwnStep) {
    RefPtr<Recorder> a(Recorder::create(1.f));
    a->onStep = [&](Recorder* self) { node->stopAction(self); };
    // A Call is done once it has run, so this one is both removed and finished within a single
    // step. The first action goes through the node instead, and is removed long before its
    // duration is over.
    RefPtr<Call> c(Call::create([&](Call* self) { manager->removeAction(self); }));
    manager->addAction(a.get(), node, false);
    manager->addAction(c.get(), node, false);
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(a->dts.size(), 1u);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(c->runs, 1);
    EXPECT_EQ(c->stops, 1) << "removed in its step, then not stopped a second time as finished";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 0u);
}

// The call sits between an action that has stepped and one that has not. Both are stopped once,
// but only the first has a logged step. The replacement starts after the stop in the same call, so
// it must survive that stop and wait for the next frame.
TEST_F(ActionManagerTest, StoppingAllActionsFromAStepSkipsTheRestOfTheFrame) {
    RefPtr<Recorder> before(Recorder::create(1.f));
    RefPtr<Recorder> after(Recorder::create(1.f));
    RefPtr<Recorder> replacement(Recorder::create(1.f));
    manager->addAction(before.get(), node, false);
    manager->addAction(Call::create([&](Call*) {
                           node->stopAllActions();
                           node->runAction(replacement.get());
                       }),
                       node, false);
    manager->addAction(after.get(), node, false);
    frame(0.1f);
    EXPECT_EQ(before->dts.size(), 1u);
    EXPECT_TRUE(after->dts.empty());
    EXPECT_EQ(before->stops, 1);
    EXPECT_EQ(after->stops, 1);
    EXPECT_TRUE(replacement->dts.empty());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u);
    frame(0.1f);
    EXPECT_EQ(replacement->dts.size(), 1u);
    EXPECT_TRUE(after->dts.empty());
}

TEST_F(ActionManagerTest, TargetRemovedAndFreedInsideItsStepLivesUntilItsStepsEnd) {
    bool alive = false;
    Node* parent = adopt(Node::create());
    TrackedNode* child = TrackedNode::create(&alive);
    parent->addChild(child);  // the parent holds the only reference
    // Adding to a running parent makes the child run too. The child is not adopted, because the
    // extra retain would keep it alive and defeat the test.
    ASSERT_TRUE(child->isRunning());
    child->setActionManager(manager);

    RefPtr<Recorder> later(Recorder::create(1.f));
    Call* remove = Call::create([&](Call*) {
        child->removeFromParentAndCleanup(true);
        EXPECT_TRUE(alive) << "the manager holds the node through its steps";
        child->setPosition(1.f, 2.f);
    });
    child->runAction(remove);
    child->runAction(later.get());
    // Drops the references left from create(), so that outside the step nothing but the parent
    // holds the child.
    AutoreleasePool::getInstance()->clear();
    frame(0.1f);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(later->dts.empty()) << "clean-up stopped it before its turn";
    EXPECT_EQ(later->stops, 1);
    // One more frame after the node is gone, to show that the manager no longer walks to it.
    frame(0.1f);
}

TEST_F(ActionManagerTest, NodeDestroyedWithRunningActionsReleasesThemWithoutStop) {
    // A node freed without clean-up: its destructor removes its actions, but stop() must not reach
    // back into the half-destroyed node.
    bool alive = false;
    bool destroyed = false;
    // Not adopted, so the pool has the only reference and the drain below destroys the node with
    // both actions in place. The node dying there also shows that a manager does not keep a target
    // alive outside its steps.
    TrackedNode* doomed = TrackedNode::create(&alive);
    doomed->setActionManager(manager);
    Recorder* a = Recorder::create(1.f, &destroyed);
    RefPtr<Recorder> kept(Recorder::create(1.f));
    manager->addAction(a, doomed, false);
    manager->addAction(kept.get(), doomed, false);
    AutoreleasePool::getInstance()->clear();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(kept->stops, 0);
    // This action lives on through its RefPtr, so its target has to be cleared or it would point
    // at a destroyed node.
    EXPECT_EQ(kept->getTarget(), nullptr);
    frame(0.1f);
    EXPECT_TRUE(kept->dts.empty());
}

TEST_F(ActionManagerTest, RemovalOutsideAFrameStopsAndReleases) {
    bool destroyed = false;
    Recorder* a = Recorder::create(1.f, &destroyed);
    manager->addAction(a, node, false);
    // Set after the action was added: the removal by tag goes by the tag the action has at that
    // time.
    a->setTag(3);
    AutoreleasePool::getInstance()->clear();
    frame(0.1f);
    // Taken just before the removal, so the action can be examined after it. When the RefPtr then
    // lets go, destroyed can only turn true if the manager has given up its own reference.
    RefPtr<Recorder> watch(a);
    manager->removeActionByTag(3, node);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(a->getTarget(), nullptr);
    watch.reset();
    EXPECT_TRUE(destroyed);
}

// ---- tags, counts, reuse --------------------------------------------------------------------------

TEST_F(ActionManagerTest, TagLookupFindsTheFirstLiveMatchAndZeroIsATag) {
    // Keeps the default tag, which therefore has to be something other than 0 for the lookups
    // below to pass over it.
    RefPtr<Recorder> untagged(Recorder::create(1.f));
    RefPtr<Recorder> zeroA(Recorder::create(1.f));
    RefPtr<Recorder> zeroB(Recorder::create(1.f));
    zeroA->setTag(0);
    zeroB->setTag(0);
    manager->addAction(untagged.get(), node, false);
    manager->addAction(zeroA.get(), node, false);
    manager->addAction(zeroB.get(), node, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 3u);
    EXPECT_EQ(manager->getActionByTag(0, node), zeroA.get());
    EXPECT_EQ(manager->getActionByTag(7, node), nullptr);

    node->stopActionByTag(0);  // the first match only
    EXPECT_EQ(zeroA->stops, 1);
    EXPECT_EQ(zeroB->stops, 0);
    EXPECT_EQ(manager->getActionByTag(0, node), zeroB.get());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 2u);
    EXPECT_EQ(untagged->stops, 0);
}

TEST_F(ActionManagerTest, TagLookupIgnoresActionsRemovedEarlierInTheFrame) {
    RefPtr<Recorder> tagged(Recorder::create(1.f));
    tagged->setTag(5);
    // Starts as the action itself, so the null expected later must come from the lookup and not
    // from a call that never ran.
    Action* seen = tagged.get();
    manager->addAction(Call::create([&](Call*) {
                           node->stopActionByTag(5);
                           seen = node->getActionByTag(5);
                       }),
                       node, false);
    manager->addAction(tagged.get(), node, false);
    frame(0.1f);
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(tagged->dts.empty());
}

TEST_F(ActionManagerTest, StoppingOneNodeLeavesOtherNodesActions) {
    Node* other = adopt(Node::create());
    RefPtr<Recorder> mine(Recorder::create(1.f));
    RefPtr<Recorder> theirs(Recorder::create(1.f));
    manager->addAction(mine.get(), node, false);
    manager->addAction(theirs.get(), other, false);
    node->stopAllActions();
    frame(0.1f);
    EXPECT_EQ(mine->stops, 1);
    EXPECT_EQ(theirs->dts.size(), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(other), 1u);
}

TEST_F(ActionManagerTest, StoppedActionCanRunAgain) {
    RefPtr<Recorder> a(Recorder::create(0.2f));
    manager->addAction(a.get(), node, false);
    frames(2, 0.1f);
    ASSERT_EQ(a->stops, 1);
    Node* other = adopt(Node::create());
    manager->addAction(a.get(), other, false);
    EXPECT_EQ(a->getTarget(), other);
    // Adding the action again restarts its clock, while the log and the stop count run on: two
    // steps and one stop from each run.
    EXPECT_EQ(a->getElapsed(), 0.f);
    frames(2, 0.1f);
    EXPECT_EQ(a->stops, 2);
    EXPECT_EQ(a->dts.size(), 4u);
}

TEST_F(ActionManagerTest, RunningActionIsRefusedOnASecondTarget) {
    Node* other = adopt(Node::create());
    RefPtr<Recorder> a(Recorder::create(1.f));
    manager->addAction(a.get(), node, false);
#ifdef NDEBUG
    // With NDEBUG the assert is compiled out, so the manager must refuse the action itself and
    // leave the first run as it was.
    manager->addAction(a.get(), other, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(other), 0u);
    EXPECT_EQ(a->getTarget(), node);
#else
    // With asserts on, the second add ends the process. EXPECT_DEATH runs the statement in a child
    // process and matches the message, so the test program itself goes on.
    EXPECT_DEATH(manager->addAction(a.get(), other, false), "one target at a time");
#endif
}

// ---- pausing --------------------------------------------------------------------------------------

TEST_F(ActionManagerTest, PausedActionsWaitAndDoNotCatchUp) {
    RefPtr<Recorder> a(Recorder::create(1.f));
    manager->addAction(a.get(), node, true);
    frames(10, 0.1f);
    EXPECT_TRUE(a->dts.empty());
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(node), 1u) << "paused actions are kept";
    EXPECT_TRUE(manager->isTargetPaused(node));
    manager->resumeTarget(node);
    frame(0.1f);
    EXPECT_EQ(a->dts, std::vector<float>{0.1f});
    manager->pauseTarget(node);
    frames(10, 0.1f);
    manager->resumeTarget(node);
    frame(0.1f);
    // Only two of the 22 frames reached the action; the paused time is not made up on resume.
    EXPECT_FLOAT_EQ(a->getElapsed(), 0.2f);
}

TEST_F(ActionManagerTest, PauseMarkIsRememberedUntilResumeOrRemoveAll) {
    RefPtr<Recorder> a(Recorder::create(1.f));
    // Marked before the node has any action, so the manager must remember the pause without one.
    manager->pauseTarget(node);
    manager->addAction(a.get(), node, false);
    frame(0.1f);
    EXPECT_TRUE(a->dts.empty()) << "a marked target's new actions start paused";
    manager->resumeTarget(node);
    frame(0.1f);
    EXPECT_EQ(a->dts.size(), 1u);

    RefPtr<Recorder> b(Recorder::create(1.f));
    manager->pauseTarget(node);
    // Removing all actions also forgets the pause, so b steps below without a resume.
    manager->removeAllActionsFromTarget(node);
    EXPECT_FALSE(manager->isTargetPaused(node));
    manager->addAction(b.get(), node, false);
    frame(0.1f);
    EXPECT_EQ(b->dts.size(), 1u);
}

TEST_F(ActionManagerTest, NodeActionsWaitUntilTheNodeEnters) {
    // Does what adopt() does except for onEnter(), so the node is kept and has its manager but is
    // not active yet.
    Node* orphan = Node::create();
    orphan->retain();
    owned.push_back(orphan);
    orphan->setActionManager(manager);
    RefPtr<Recorder> a(Recorder::create(1.f));
    orphan->runAction(a.get());
    frames(5, 0.1f);
    EXPECT_TRUE(a->dts.empty());
    orphan->onEnter();
    frame(0.1f);
    EXPECT_EQ(a->dts.size(), 1u);
    orphan->onExit();
    frame(0.1f);
    EXPECT_EQ(a->dts.size(), 1u);
}

}  // namespace
}  // namespace qx
