// Nodes taken out of the tree by the walks over it: a node's action step or draw that removes the node
// itself, a sibling the walk has not reached yet, or the node's parent. The walks hold no reference of
// their own to what they reach, so each removed node must stay valid until the walk is over (the
// sanitizer build catches a use after free) and be freed once the frame ends, with nothing else holding it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"

namespace {

// A node that counts its destruction and runs a hook once, at its first draw.
class WalkedNode : public qx::Node {
public:
    static WalkedNode* create(int* deaths) {
        auto* node = new (std::nothrow) WalkedNode();
        node->_deaths = deaths;
        return qx::createWith(node);
    }
    ~WalkedNode() override { ++*_deaths; }
    void draw() override {
        if (!onDraw) return;
        std::function<void()> hook = std::move(onDraw);
        onDraw = nullptr;
        hook();
    }
    std::function<void()> onDraw;

private:
    int* _deaths = nullptr;
};

enum class Removed { Self, NextSibling, Parent };

struct RemovalCase {
    const char* name;
    Removed removed;
    bool duringDraw;  // else during an action step
    bool cleanup;
};

class TreeWalkRemovalTest : public qxtest::EngineTest, public ::testing::WithParamInterface<RemovalCase> {
protected:
    // The nodes still in the scene count their deaths at the tear-down, after the test's own frame is gone:
    // the count lives as long as the fixture.
    int deaths = 0;
};

TEST_P(TreeWalkRemovalTest, TheRemovedNodeOutlivesTheWalkAndIsFreedAfterTheFrame) {
    const RemovalCase& c = GetParam();
    qx::Scene* scene = runScene();
    WalkedNode* group = WalkedNode::create(&deaths);
    WalkedNode* first = WalkedNode::create(&deaths);
    WalkedNode* second = WalkedNode::create(&deaths);
    scene->addChild(group);
    group->addChild(first, 0);
    group->addChild(second, 1);
    // The sibling moves every frame too: a pass that reaches it after its removal steps a live node.
    second->runAction(qx::RepeatForever::create(qx::MoveBy::create(1.f, {10.f, 0.f})));
    // The frame lets go of the nodes' creation references: the tree holds them alone.
    advance();

    qx::Node* removed = c.removed == Removed::Self ? first : c.removed == Removed::NextSibling ? second : group;
    auto removal = [removed, c]() { removed->removeFromParentAndCleanup(c.cleanup); };
    if (c.duringDraw) {
        first->onDraw = removal;
    } else {
        // The sequence goes on touching its node after the call has removed it.
        first->runAction(qx::Sequence::create(
            {qx::CallFunc::create(removal), qx::MoveBy::create(1.f, {0.f, 5.f}), qx::MoveBy::create(1.f, {5.f, 0.f})}));
    }
    advance();
    advance();
    const int expectedDeaths = c.removed == Removed::Parent ? 3 : 1;
    EXPECT_EQ(deaths, expectedDeaths) << "freed with the frame that removed it";
    EXPECT_EQ(scene->getChildrenCount(), c.removed == Removed::Parent ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Walks, TreeWalkRemovalTest,
                         ::testing::Values(RemovalCase{"StepRemovesItself", Removed::Self, false, true},
                                           RemovalCase{"StepRemovesItselfWithoutCleanup", Removed::Self, false, false},
                                           RemovalCase{"StepRemovesTheNextSibling", Removed::NextSibling, false, true},
                                           RemovalCase{"StepRemovesItsParent", Removed::Parent, false, false},
                                           RemovalCase{"DrawRemovesItself", Removed::Self, true, true},
                                           RemovalCase{"DrawRemovesTheNextSibling", Removed::NextSibling, true, false},
                                           RemovalCase{"DrawRemovesItsParent", Removed::Parent, true, true}),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
