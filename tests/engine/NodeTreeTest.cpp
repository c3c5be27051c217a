// The node tree: lifecycle hook order, child order, tags, timers and actions across removal, and the
// transform maths the screens' hit tests and layouts depend on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "nodes/Layer.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"

namespace qx {
namespace {

using HookLog = std::vector<std::string>;

// A binary fraction, so that frame sums hit action durations exactly.
constexpr float kStep = 1.f / 64.f;

// A node of kind Base that writes "<name>:<hook>" for every lifecycle hook and draw.
template <typename Base>
class Recorder : public Base {
public:
    static Recorder* create(const std::string& name, HookLog* log) {
        auto* node = new (std::nothrow) Recorder();
        node->_name = name;
        // The hooks write through this pointer, so it must be set before createWith or a tree can
        // call one. The log has to outlive the node.
        node->_log = log;
        return createWith(node);
    }
    // The line is written before Base passes the call on to the children; the other way round, the
    // log would show children ahead of their parent. Leaving out the Base call would keep the
    // children from entering at all. The other lifecycle hooks follow the same pattern.
    void onEnter() override {
        _log->push_back(_name + ":enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        _log->push_back(_name + ":finish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        _log->push_back(_name + ":exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back(_name + ":exit");
        Base::onExit();
    }
    void cleanup() override {
        _log->push_back(_name + ":cleanup");
        Base::cleanup();
    }
    // Takes the place of Base's drawing, so a visit leaves nothing but its order in the log.
    void draw() override { _log->push_back(_name + ":draw"); }

private:
    Recorder() = default;
    std::string _name;
    HookLog* _log = nullptr;
};
using RecNode = Recorder<Node>;
using RecScene = Recorder<Scene>;

// The director is a singleton shared by the tests, so it is reset on both sides of each one. Tests
// build a small tree, drive it by direct calls or by frames(), and then compare the hook log, the
// tick counts or converted points with values worked out by hand.
class NodeTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        Director::getInstance()->setFrameSize(1136, 640);
        Director::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::SHOW_ALL);
    }
    // Runs before the fixture's members are destroyed, so hooks set off by the reset still have a
    // log to write to.
    void TearDown() override { Director::getInstance()->reset(); }

    // dt is in seconds. Tests that expect an action exactly halfway or just finished pass kStep,
    // since 32 x 1/64 is exactly 0.5, while sums of 1/60 are rounded.
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(dt);
    }

    // A running scene to hang nodes on.
    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        return scene;
    }

    HookLog log;
};

// Returns a copy, so a later reorder does not alter a list already taken. The tests expect it in
// drawing order without a visit first.
std::vector<Node*> childrenOf(Node* parent) {
    return parent->getChildren();
}

// Children are added against their z order (a2 before a1, b before a), so a walk in order of
// arrival would fail. The whole tree must have entered before the first finish hook runs.
TEST_F(NodeTreeTest, EnterAndFinishGoParentFirstThenChildrenInChildOrder) {
    RecScene* scene = RecScene::create("scene", &log);
    RecNode* a = RecNode::create("a", &log);
    RecNode* a1 = RecNode::create("a1", &log);
    RecNode* a2 = RecNode::create("a2", &log);
    RecNode* b = RecNode::create("b", &log);
    a->addChild(a2, 2);
    a->addChild(a1, 1);
    scene->addChild(b, 1);
    scene->addChild(a, 0);

    // The log is checked right after this call with no frame in between: entering does not wait
    // for the main loop.
    Director::getInstance()->runWithScene(scene);

    EXPECT_EQ(log, (HookLog{"scene:enter", "a:enter", "a1:enter", "a2:enter", "b:enter", "scene:finish", "a:finish",
                            "a1:finish", "a2:finish", "b:finish"}));
    EXPECT_TRUE(a2->isRunning());
}

// Removal makes three passes over the subtree, not three hooks per node: a2 has its exitStart
// before a has its exit.
TEST_F(NodeTreeTest, RemovalRunsExitStartThenExitThenCleanupEachParentFirst) {
    Scene* scene = runScene();
    RecNode* a = RecNode::create("a", &log);
    a->addChild(RecNode::create("a1", &log));
    a->addChild(RecNode::create("a2", &log));
    scene->addChild(a);
    // Adding to the running scene has already logged the enter and finish hooks; only the removal
    // is of interest.
    log.clear();

    scene->removeChild(a, true);

    EXPECT_EQ(log, (HookLog{"a:exitStart", "a1:exitStart", "a2:exitStart", "a:exit", "a1:exit", "a2:exit", "a:cleanup",
                            "a1:cleanup", "a2:cleanup"}));
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupOnlyExits) {
    Scene* scene = runScene();
    RecNode* a = RecNode::create("a", &log);
    scene->addChild(a);
    log.clear();

    // The node is still inspected after the scene has given up its reference, so the test holds
    // its own.
    a->retain();
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (HookLog{"a:exitStart", "a:exit"}));
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->getParent(), nullptr);
    a->release();
}

TEST_F(NodeTreeTest, ChildAddedToARunningParentEntersAtOnce) {
    Scene* scene = runScene();
    RecNode* a = RecNode::create("a", &log);
    // The parent is not running yet, so this logs nothing; a1 enters together with a on the next
    // line.
    a->addChild(RecNode::create("a1", &log));
    scene->addChild(a);
    EXPECT_EQ(log, (HookLog{"a:enter", "a1:enter", "a:finish", "a1:finish"}));
}

TEST_F(NodeTreeTest, ChildrenAreOrderedByZThenArrivalAndVisitedNegativeZFirst) {
    RecNode* parent = RecNode::create("p", &log);
    RecNode* c1 = RecNode::create("c1", &log);
    RecNode* c2 = RecNode::create("c2", &log);
    RecNode* c3 = RecNode::create("c3", &log);
    RecNode* c4 = RecNode::create("c4", &log);
    parent->addChild(c1, 1);
    parent->addChild(c2, 0);
    parent->addChild(c3, 1);
    parent->addChild(c4, -1);
    // The z values are -1, 0, 1, 1; c1 stands before c3 because it arrived first.
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{c4, c2, c1, c3}));

    // The parent was never put in a scene: visiting needs no running node, and the log holds draw
    // lines only. The parent draws itself between its children of negative z and the rest.
    parent->visit();
    EXPECT_EQ(log, (HookLog{"c4:draw", "p:draw", "c2:draw", "c1:draw", "c3:draw"}));

    // Reordering to the same z makes the child the newest of its z.
    parent->reorderChild(c1, 1);
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{c4, c2, c3, c1}));
    // A change of z through the child itself has to re-sort the parent's list too, and puts c2
    // behind the others that have z 1.
    c2->setZOrder(1);
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*>{c4, c3, c1, c2}));

    // An invisible node hides its whole subtree, its own draw included.
    log.clear();
    // c3 is not running, so adding a child to it logs no hook.
    c3->addChild(RecNode::create("c3a", &log));
    c3->setVisible(false);
    parent->visit();
    EXPECT_EQ(log, (HookLog{"c4:draw", "p:draw", "c1:draw", "c2:draw"}));
}

// Tag 0 is a real tag, distinct from a node that was given none. Two children share it: "early"
// was added last, but its z of -5 puts it first in child order, so it is the one found.
TEST_F(NodeTreeTest, GetChildByTagFindsTagZeroAndTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* untagged = Node::create();
    Node* late = Node::create();
    Node* early = Node::create();
    parent->addChild(untagged);
    parent->addChild(late, 5, 0);
    parent->addChild(early, -5, 0);

    EXPECT_EQ(untagged->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(parent->getChildByTag(0), early);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // Removes just the first match, which leaves "late" to be found and two children in all.
    parent->removeChildByTag(0);
    EXPECT_EQ(parent->getChildByTag(0), late);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTreeTest, RemovedWithoutCleanupKeepsTimersAndActionsAndResumesThemOnReadd) {
    Scene* scene = runScene();
    Node* node = Node::create();
    // Frames run while the node has no parent, so this reference has to carry it over that time.
    node->retain();
    scene->addChild(node);
    // The timer holds a reference to this local, so no frame may run after the test body has
    // ended.
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, "tick");
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));

    frames(32, kStep);  // half of the move
    EXPECT_EQ(ticks, 32);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);

    node->removeFromParentAndCleanup(false);
    // Another half second passes outside the tree. It must count neither for the timer nor for the
    // move.
    frames(32, kStep);
    EXPECT_EQ(ticks, 32);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
    EXPECT_TRUE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    // 32 further frames bring the move's own time to exactly 1 s: 64 ticks, the end at 100 and no
    // action left. Had the time outside counted, the move would have ended too early.
    frames(32, kStep);
    EXPECT_EQ(ticks, 64);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    node->release();
}

TEST_F(NodeTreeTest, RemovedWithCleanupLosesTimersAndActionsForGood) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->retain();
    Node* child = Node::create();
    node->addChild(child);
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, "tick");
    // Interval 0 ticks once a frame, like the form without an interval, so one frame gives 2
    // ticks: one from the node, one from its child.
    child->schedule([&ticks](float) { ++ticks; }, 0.f, "child");
    child->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    frames(1);
    EXPECT_EQ(ticks, 2);

    // Clean-up reaches the whole subtree: the child was not removed from its own parent, yet it
    // loses its timer and its move as well.
    node->removeFromParentAndCleanup(true);
    // Entering again would resume anything merely paused, so ten frames without a tick show that
    // the timers are gone.
    scene->addChild(node);
    frames(10);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(child->isScheduled("child"));
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(NodeTreeTest, TimersOfANodeOutsideTheSceneWaitUntilItEnters) {
    runScene();
    Node* orphan = Node::create();
    // No parent holds this node, and the frames below let go of the pool's reference.
    orphan->retain();
    int ticks = 0;
    orphan->schedule([&ticks](float) { ++ticks; }, "tick");
    orphan->runAction(MoveBy::create(0.5f, Vec2(0.f, 10.f)));
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(orphan->getPositionY(), 0.f);

    // Kept active without a parent: its own timers and actions run.
    orphan->onEnter();
    // Exactly the 0.5 s of the move; the ten frames before onEnter must not have used up any of
    // it.
    frames(32, kStep);
    EXPECT_EQ(ticks, 32);
    EXPECT_FLOAT_EQ(orphan->getPositionY(), 10.f);

    // Pairs with the onEnter made by hand, and pauses the timer again without removing it.
    orphan->onExit();
    frames(5);
    EXPECT_EQ(ticks, 32);
    orphan->release();
}

TEST_F(NodeTreeTest, DestroyedParentReleasesItsChildrenAndClearsTheirParent) {
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    child->retain();
    parent->addChild(child);
    EXPECT_EQ(child->getParent(), parent);

    // The pool still holds a reference to the parent, so it is not destroyed until the next frame.
    parent->release();
    frames(1);  // the pool's reference of the parent goes too
    EXPECT_EQ(child->getParent(), nullptr);
    // What is left is the test's own retain: the pool's reference and the destroyed parent's are
    // both gone.
    EXPECT_EQ(child->getReferenceCount(), 1u);

    Node* other = Node::create();
    // The child can be adopted again because its parent pointer was cleared; a stale one would
    // point at a destroyed node.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), other);
    child->release();
}

TEST_F(NodeTreeTest, WorldAndNodeSpaceComposeNestedRightAngleRotationsExactly) {
    // No content size is set on either node, so anchors shift nothing, and the results come from
    // position, turn and scale alone.
    Node* root = Node::create();
    root->setPosition(100.f, 50.f);
    root->setRotation(90.f);
    root->setScale(2.f);
    Node* child = Node::create();
    child->setPosition(10.f, 0.f);
    child->setRotation(90.f);
    child->setScale(0.5f);
    root->addChild(child);

    // In the child: (4, 0) -> scale 0.5 -> (2, 0) -> 90 clockwise -> (0, -2) -> at (10, 0) -> (10, -2).
    // In the root: scale 2 -> (20, -4) -> 90 clockwise -> (-4, -20) -> at (100, 50) -> (96, 30).
    Vec2 world = child->convertToWorldSpace(Vec2(4.f, 0.f));
    EXPECT_EQ(world, Vec2(96.f, 30.f));
    EXPECT_EQ(child->convertToNodeSpace(Vec2(96.f, 30.f)), Vec2(4.f, 0.f));

    // A further 180 degrees on the child: (4, 0) ends at (10, 2) in the root, (104, 30) in the world.
    child->setRotation(270.f);
    // From (10, 2) in the root: scale 2 -> (20, 4) -> 90 clockwise -> (4, -20) -> at (100, 50) ->
    // (104, 30).
    EXPECT_EQ(child->convertToWorldSpace(Vec2(4.f, 0.f)), Vec2(104.f, 30.f));
}

// Markers on plates that stand on two rings turning about one centre: a plate's centre reaches the world
// through the plate's own turn and anchor, its ring's turn and the centre's place.
TEST_F(NodeTreeTest, WorldPositionsOfMarkersUnderTwoTurningRings) {
    Node* hub = Node::create();
    hub->setPosition(300.f, 200.f);
    Node* outer = Node::create();
    hub->addChild(outer);
    Node* inner = Node::create();
    outer->addChild(inner);
    struct Case {
        float outerTurn, innerTurn, plateTurn;
        Vec2 anchor;
    };
    // The turns cover opposite signs that cancel and a sum beyond a full circle: 400 - 17.5 + 330
    // is 712.5 degrees, which must place the plate as -7.5 does.
    const Case cases[] = {
        {0.f, 0.f, 0.f, Vec2(0.5f, -1.f)},       {30.f, 0.f, 0.f, Vec2(0.5f, -1.f)},
        {30.f, -45.f, 90.f, Vec2(0.5f, -2.5f)},  {400.f, -17.5f, 330.f, Vec2(0.5f, -1.29f)},
        {-90.f, 90.f, 180.f, Vec2(0.5f, -2.5f)},
    };
    for (const Case& c : cases) {
        outer->setRotation(c.outerTurn);
        inner->setRotation(c.innerTurn);
        Node* plate = Node::create();
        plate->setContentSize(Size(20.f, 10.f));
        plate->setAnchorPoint(c.anchor);
        plate->setRotation(c.plateTurn);
        inner->addChild(plate);
        Node* marker = Node::create();
        // The middle of the 20 x 10 plate, given in the plate's own space, which starts at its
        // lower-left corner and not at its anchor.
        marker->setPosition(10.f, 5.f);
        plate->addChild(marker);

        // The plate's centre lies (0.5 - ax) x 20, (0.5 - ay) x 10 from its anchor, then the three turns
        // (clockwise) carry it about the hub.
        const float dx = (0.5f - c.anchor.x) * 20.f;
        const float dy = (0.5f - c.anchor.y) * 10.f;
        // The angles simply add up because the rings sit unscaled at the hub's origin. In the
        // second case dy is (0.5 + 1) x 10 = 15 and the turn 30, so the centre belongs at about
        // (307.5, 213).
        const float turn = (c.outerTurn + c.innerTurn + c.plateTurn) * 3.14159265f / 180.f;
        const Vec2 want(300.f + dx * std::cos(turn) + dy * std::sin(turn),
                        200.f - dx * std::sin(turn) + dy * std::cos(turn));
        const Vec2 world = marker->getParent()->convertToWorldSpace(marker->getPosition());
        EXPECT_NEAR(world.x, want.x, 1e-3f) << c.outerTurn << " " << c.innerTurn << " " << c.plateTurn;
        EXPECT_NEAR(world.y, want.y, 1e-3f) << c.outerTurn << " " << c.innerTurn << " " << c.plateTurn;
        const Vec2 back = plate->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, 10.f, 1e-3f);
        EXPECT_NEAR(back.y, 5.f, 1e-3f);
        // Leaves the ring empty for the next case, which builds a plate of its own.
        plate->removeFromParent();
    }
}

// A child far out on a turning parent (a wheel 1979 points in radius whose centre lies below the screen):
// its world place keeps the radius and the turn to a twentieth of a point, and converts back.
TEST_F(NodeTreeTest, AChildFarOutOnATurnedParentKeepsItsWorldPlace) {
    Node* wheel = Node::create();
    wheel->setPosition(832.f, 320.f - 1979.f);
    Node* rim = Node::create();
    rim->setPosition(-264.f, 1979.f);
    wheel->addChild(rim);
    // With no turn the rim point is at (832 - 264, 320), that is (568, 320), and -360 has to bring
    // it back there.
    for (float turn : {0.f, -1.f, -40.f, -123.5f, -360.f, 17.25f}) {
        wheel->setRotation(turn);
        const float radians = turn * 3.14159265f / 180.f;
        const Vec2 want(832.f - 264.f * std::cos(radians) + 1979.f * std::sin(radians),
                        320.f - 1979.f + 264.f * std::sin(radians) + 1979.f * std::cos(radians));
        const Vec2 world = wheel->convertToWorldSpace(rim->getPosition());
        // The point is almost 2000 from the wheel's centre, so an angle error of 0.00001 radians
        // already moves it by 0.02. That is why the tolerance is wider than for the rings.
        EXPECT_NEAR(world.x, want.x, 0.05f) << turn;
        EXPECT_NEAR(world.y, want.y, 0.05f) << turn;
        const Vec2 back = wheel->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, -264.f, 0.05f) << turn;
        EXPECT_NEAR(back.y, 1979.f, 0.05f) << turn;
    }
}

TEST_F(NodeTreeTest, AnchorRelativeConversionsAndLayerPivot) {
    Node* node = Node::create();
    node->setContentSize(Size(100.f, 40.f));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200.f, 100.f);
    // The plain conversion measures from the lower-left corner: (200, 100) less half of 100 x 40
    // is (150, 80). The AR forms measure from the anchor, which lies at the node's position.
    EXPECT_EQ(node->convertToWorldSpace(Vec2::ZERO), Vec2(150.f, 80.f));
    EXPECT_EQ(node->convertToWorldSpaceAR(Vec2::ZERO), Vec2(200.f, 100.f));
    EXPECT_EQ(node->convertToNodeSpaceAR(Vec2(210.f, 100.f)), Vec2(10.f, 0.f));

    // A layer is placed by its lower-left corner but scales about its centre.
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1136.f, 640.f));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // An ordinary node with this anchor and size at (0, 0) would have its corner at (-568, -320);
    // the layer's anchor does not shift it.
    EXPECT_EQ(layer->convertToWorldSpace(Vec2::ZERO), Vec2::ZERO);
    layer->setScale(2.f);
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(568.f, 320.f)), Vec2(568.f, 320.f));
    // The centre stays put while the corner moves twice as far from it: 568 - 2 x 568 = -568 and
    // 320 - 2 x 320 = -320.
    EXPECT_EQ(layer->convertToWorldSpace(Vec2::ZERO), Vec2(-568.f, -320.f));
}

// Each box is centred on (200, 100), as the anchor is the middle. The 90 degree turn swaps the
// sides to 40 x 100, so its corner is (200 - 20, 100 - 50) = (180, 50). Scales of 2 and 0.5 give
// 200 x 20 from (100, 90).
TEST_F(NodeTreeTest, BoundingBoxIsTheTransformedContentRectInParentSpace) {
    struct Case {
        float rotation, scaleX, scaleY;
        Rect expected;
    };
    const Case cases[] = {
        {0.f, 1.f, 1.f, Rect(150.f, 80.f, 100.f, 40.f)},
        {90.f, 1.f, 1.f, Rect(180.f, 50.f, 40.f, 100.f)},
        {0.f, -1.f, 1.f, Rect(150.f, 80.f, 100.f, 40.f)},  // mirrored: still a positive box
        {0.f, 2.f, 0.5f, Rect(100.f, 90.f, 200.f, 20.f)},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setContentSize(Size(100.f, 40.f));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(200.f, 100.f);
        node->setRotation(c.rotation);
        node->setScale(c.scaleX, c.scaleY);
        // The node has no parent here; the box is in the space in which its position is given.
        Rect box = node->boundingBox();
        EXPECT_EQ(box, c.expected) << "rotation " << c.rotation << " scale " << c.scaleX << "," << c.scaleY << " -> "
                                   << box.origin.x << "," << box.origin.y << " " << box.size.width << "x"
                                   << box.size.height;
    }
}

}  // namespace
}  // namespace qx
