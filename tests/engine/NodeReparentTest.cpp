// Moving a node from one parent to another, as features that lay a picture on a reel symbol do: taken out
// without clean-up it keeps its running actions under the new parent; re-parented through world space it
// shows where it showed before, whatever the new parent's position, scale and anchor.

#include <gtest/gtest.h>

#include "actions/ActionsInterval.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace {

// The first test moves sprites between two parents in the middle of an action and checks by
// position and action count whether the move carries on. The second does the arithmetic of a move
// that must not show: world point out of the old parent, the same point into the new one. Both
// hold a reference of their own while the node has no parent.
class NodeReparentTest : public qxtest::EngineTest {};

TEST_F(NodeReparentTest, ANodeTakenOutWithoutCleanUpKeepsItsActionsUnderItsNewParent) {
    qx::Scene* scene = runScene();
    qx::Sprite* from = qx::Sprite::create();
    qx::Sprite* to = qx::Sprite::create();
    qx::Sprite* moved = qx::Sprite::create();
    ASSERT_TRUE(from && to && moved);
    scene->addChild(from);
    scene->addChild(to);
    from->addChild(moved);
    moved->runAction(qx::MoveBy::create(1.f, qx::Vec2(100.f, 0.f)));
    advanceSeconds(0.5);
    const float halfway = moved->getPositionX();
    // The tolerance allows for the last frame not ending exactly on half a second; 2 points are
    // 0.02 s of this move.
    EXPECT_NEAR(halfway, 50.f, 2.f);

    // Removal gives up the old parent's reference, so this one keeps the node alive until the new
    // parent holds it.
    moved->retain();
    moved->removeFromParentAndCleanup(false);
    to->addChild(moved);
    moved->release();
    EXPECT_EQ(moved->getNumberOfRunningActions(), 1u);
    advanceSeconds(0.6);
    // 0.5 s and 0.6 s add up to more than the 1 s duration, so the move has ended, and its end is
    // exact.
    EXPECT_FLOAT_EQ(moved->getPositionX(), 100.f) << "the move went on to its end under the new parent";
    EXPECT_EQ(moved->getNumberOfRunningActions(), 0u);

    // With clean-up, the same move stops where it is.
    qx::Sprite* cleaned = qx::Sprite::create();
    from->addChild(cleaned);
    cleaned->runAction(qx::MoveBy::create(1.f, qx::Vec2(100.f, 0.f)));
    advanceSeconds(0.5);
    cleaned->retain();
    cleaned->removeFromParentAndCleanup(true);
    to->addChild(cleaned);
    cleaned->release();
    // Read after the node has entered the new parent, so a move that resumed there would show as a
    // difference 0.6 s later.
    const float stopped = cleaned->getPositionX();
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(cleaned->getPositionX(), stopped);
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeReparentTest, ANodeReparentedThroughWorldSpaceShowsWhereItShowed) {
    struct Case {
        const char* name;
        qx::Vec2 fromPosition;
        float fromScale;
        qx::Vec2 toPosition;
        float toScale;
        qx::Vec2 toAnchor;
        float toRotation;
    };
    const Case cases[] = {
        {"plain offsets", {100.f, 50.f}, 1.f, {300.f, 200.f}, 1.f, {0.f, 0.f}, 0.f},
        {"scaled parents", {100.f, 50.f}, 2.f, {300.f, 200.f}, 0.5f, {0.f, 0.f}, 0.f},
        {"an anchored, sized parent", {0.f, 0.f}, 1.f, {568.f, 320.f}, 1.f, {0.5f, 0.5f}, 0.f},
        {"a rotated parent", {10.f, 10.f}, 1.f, {400.f, 300.f}, 1.5f, {0.5f, 0.5f}, 30.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::Scene* scene = runScene();
        qx::Node* from = qx::Node::create();
        qx::Node* to = qx::Node::create();
        qx::Node* moved = qx::Node::create();
        from->setPosition(c.fromPosition);
        from->setScale(c.fromScale);
        to->setContentSize(qx::Size(150.f, 150.f));
        to->setAnchorPoint(c.toAnchor);
        to->setPosition(c.toPosition);
        to->setScale(c.toScale);
        to->setRotation(c.toRotation);
        scene->addChild(from);
        scene->addChild(to);
        from->addChild(moved);
        moved->setPosition(qx::Vec2(37.f, -12.f));
        const qx::Vec2 before = from->convertToWorldSpace(moved->getPosition());

        // A position is in the parent's space, so it has to be converted before the removal, while
        // getParent() still gives the old parent. For "scaled parents", (37, -12) x 2 + (100, 50)
        // gives (174, 26).
        const qx::Vec2 world = moved->getParent()->convertToWorldSpace(moved->getPosition());
        moved->retain();
        moved->removeFromParentAndCleanup(false);
        // For the same case, ((174, 26) - (300, 200)) / 0.5 gives (-252, -348). The new parent
        // must already have its final place, scale and turn here.
        moved->setPosition(to->convertToNodeSpace(world));
        to->addChild(moved);
        moved->release();

        const qx::Vec2 after = to->convertToWorldSpace(moved->getPosition());
        EXPECT_NEAR(after.x, before.x, 1e-3f);
        EXPECT_NEAR(after.y, before.y, 1e-3f);
        EXPECT_EQ(moved->getParent(), to);
    }
}

}  // namespace
