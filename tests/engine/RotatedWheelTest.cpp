// What the adventure map's wheel asks of nodes: a child far out on a rotated parent is found in world space where
// the rotation puts it (clockwise for a positive angle) and a touch there maps back onto it; a chapter taken out
// and put back keeps the z order it is given among the others; a chapter removed with clean-up runs none of the
// calls it had pending.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"

namespace {

class RotatedWheelTest : public qxtest::EngineTest {};

TEST_F(RotatedWheelTest, AChildFarOutOnARotatedParentIsWhereTheRotationPutsIt) {
    qx::Scene* scene = runScene();
    qx::Node* wheel = qx::Node::create();
    qx::Node* stage = qx::Node::create();
    ASSERT_TRUE(wheel && stage);
    // The wheel's centre well below the window, a stage 1979 points out from it.
    wheel->setPosition(qx::Vec2(568.f, -1352.f));
    scene->addChild(wheel);
    stage->setPosition(qx::Vec2(0.f, 1979.f));
    wheel->addChild(stage);
    const struct { float degrees; } cases[] = {{0.f}, {1.f}, {-1.f}, {15.f}, {-40.f}, {90.f}, {180.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees");
        wheel->setRotation(c.degrees);
        const double radians = c.degrees * M_PI / 180.0;
        const qx::Vec2 world = stage->convertToWorldSpace(qx::Vec2::ZERO);
        EXPECT_NEAR(world.x, 568.0 + 1979.0 * std::sin(radians), 0.05);
        EXPECT_NEAR(world.y, -1352.0 + 1979.0 * std::cos(radians), 0.05);
        // A touch on that point lands on the stage's origin.
        const qx::Vec2 back = stage->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, 0.0, 0.05);
        EXPECT_NEAR(back.y, 0.0, 0.05);
    }
}

TEST_F(RotatedWheelTest, AChapterPutBackKeepsTheZOrderItIsGiven) {
    qx::Scene* scene = runScene();
    qx::Node* wheel = qx::Node::create();
    ASSERT_NE(wheel, nullptr);
    scene->addChild(wheel);
    qx::Node* chapters[3] = {qx::Node::create(), qx::Node::create(), qx::Node::create()};
    for (int i = 0; i < 3; ++i) wheel->addChild(chapters[i], 10 - i);  // the first chapter on top
    advanceSeconds(1.0 / 60);

    // The top chapter freed and built again later goes back under its own z order, not last on top.
    chapters[0]->retain();
    chapters[0]->removeFromParentAndCleanup(false);
    wheel->addChild(chapters[0], 10);
    chapters[0]->release();
    qx::Node* low = qx::Node::create();
    wheel->addChild(low, 1);
    wheel->sortAllChildren();
    const std::vector<qx::Node*>& order = wheel->getChildren();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], low);
    EXPECT_EQ(order[1], chapters[2]);
    EXPECT_EQ(order[2], chapters[1]);
    EXPECT_EQ(order[3], chapters[0]);
    EXPECT_EQ(chapters[0]->getZOrder(), 10);
}

TEST_F(RotatedWheelTest, AChapterRemovedWithCleanUpRunsNoneOfItsPendingCalls) {
    qx::Scene* scene = runScene();
    qx::Node* chapter = qx::Node::create();
    ASSERT_NE(chapter, nullptr);
    scene->addChild(chapter);
    int scheduled = 0;
    int sequenced = 0;
    chapter->scheduleOnce([&scheduled](float) { ++scheduled; }, 0.5f, "chapter-build");
    chapter->runAction(qx::Sequence::create(qx::DelayTime::create(0.5f),
                                            qx::CallFunc::create([&sequenced] { ++sequenced; }), nullptr));
    advanceSeconds(0.25);
    chapter->removeFromParentAndCleanup(true);
    advanceSeconds(1.0);
    EXPECT_EQ(scheduled, 0);
    EXPECT_EQ(sequenced, 0);
}

}  // namespace
