// Lambdas as engine actions and as retained targets: when they run on the deterministic clock, and that
// their captures live exactly as long as the action or block that owns them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/AutoreleasePool.h"
#include "base/Selectors.h"
#include "data/TZBlock.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "support/EngineTest.h"
#include "tools/TZFuncHelper.h"

namespace {

class LambdaCallbacksTest : public qxtest::EngineTest {
protected:
    // A node in the running scene, so its actions advance.
    qx::Node* runningNode() {
        qx::Scene* scene = runScene();
        qx::Node* node = qx::Node::create();
        scene->addChild(node);
        return node;
    }
};

TEST_F(LambdaCallbacksTest, CallStepRunsInTheFrameItsDelayEnds) {
    qx::Node* node = runningNode();
    int calls = 0;
    node->runAction(
        qx::Sequence::create(qx::DelayTime::create(1.f), TZFuncHelper::create([&calls] { ++calls; }), nullptr));
    runFrames(3, 0.25f);
    EXPECT_EQ(calls, 0) << "0.75 s into a 1 s delay";
    advance(0.25f);
    EXPECT_EQ(calls, 1) << "the frame that completes the delay runs the call";
    runFrames(8, 0.25f);
    EXPECT_EQ(calls, 1) << "once";
}

TEST_F(LambdaCallbacksTest, CapturesAreFreedWithoutRunningWhenTheActionStops) {
    struct StopCase {
        const char* what;
        void (*stop)(qx::Node* node);
    };
    const StopCase cases[] = {
        {"stopAllActions", [](qx::Node* node) { node->stopAllActions(); }},
        {"removed with clean-up", [](qx::Node* node) { node->removeFromParentAndCleanup(true); }},
    };
    qx::Scene* scene = runScene();
    for (const StopCase& c : cases) {
        qx::Node* node = qx::Node::create();
        scene->addChild(node);
        auto token = std::make_shared<int>(7);
        std::weak_ptr<int> watch = token;
        bool ran = false;
        node->runAction(qx::Sequence::create(qx::DelayTime::create(1.f),
                                             TZFuncHelper::create([token, &ran] { ran = *token == 7; }), nullptr));
        token.reset();
        advance(0.5f);
        ASSERT_FALSE(watch.expired()) << c.what << ": the action holds the lambda while it runs";
        c.stop(node);
        advance(0.5f);  // the frame's pool drain frees the action, its block and the lambda
        EXPECT_TRUE(watch.expired()) << c.what;
        runFrames(4, 0.5f);
        EXPECT_FALSE(ran) << c.what;
    }
}

TEST_F(LambdaCallbacksTest, RepeatingSequenceRunsTheSameLambdaEveryTime) {
    qx::Node* node = runningNode();
    auto seen = std::make_shared<std::vector<int>>();
    // The lambda's own counter proves that every repetition calls the same captured state.
    node->runAction(qx::Repeat::create(
        qx::Sequence::create(qx::DelayTime::create(0.5f),
                             TZFuncHelper::create([seen, n = 0]() mutable { seen->push_back(n++); }), nullptr),
        3));
    runFrames(8, 0.25f);
    EXPECT_EQ(*seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(LambdaCallbacksTest, NodeFormReceivesTheNodeThatRunsTheAction) {
    qx::Node* node = runningNode();
    qx::Node* received = nullptr;
    node->runAction(qx::Sequence::create(qx::DelayTime::create(0.25f),
                                         TZFuncHelper::create([&received](qx::Node* sender) { received = sender; }),
                                         nullptr));
    runFrames(2, 0.25f);
    EXPECT_EQ(received, node);
}

TEST_F(LambdaCallbacksTest, TheBlockIsTheActionTargetAndCopiesShareIt) {
    qx::CallFunc* action = TZFuncHelper::create([] {});
    auto* block = dynamic_cast<TZBlock<void()>*>(action->getTargetCallback());
    ASSERT_NE(block, nullptr);
    qx::CallFunc* copy = action->clone();
    EXPECT_EQ(copy->getTargetCallback(), block);

    // Running the copy alone still works after the original is gone.
    qx::Node* node = runningNode();
    int calls = 0;
    qx::CallFunc* counted = TZFuncHelper::create([&calls] { ++calls; });
    node->runAction(qx::Sequence::create(qx::DelayTime::create(0.25f), counted->clone(), nullptr));
    advance(0.f);  // drains the pool: the original action and its first reference go
    runFrames(2, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(LambdaCallbacksTest, RetainedBlockFiresOnceAndIsFreedRightAfter) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    std::vector<qx::Ref*> received;
    using Block = TZBlock<void(qx::Ref*)>;
    Block* block = Block::createRetained([token, &received](qx::Ref* reply) { received.push_back(reply); });
    token.reset();
    EXPECT_EQ(block->getReferenceCount(), 1u);
    EXPECT_FALSE(qx::AutoreleasePool::getInstance()->contains(block)) << "the one reference is the caller's";
    advance();
    ASSERT_FALSE(watch.expired()) << "a retained block outlives the frame";

    // As a target and selector, the way a request or a transition layer calls it back.
    qx::Ref* target = block;
    qx::SEL_CallFuncO selector = callfuncO_selector(Block::executeAndRelease);
    qx::Ref* reply = qx::Node::create();
    (target->*selector)(reply);
    EXPECT_EQ(received, std::vector<qx::Ref*>{reply});
    EXPECT_TRUE(watch.expired()) << "the block and the lambda's captures are freed right after the call";
}

TEST_F(LambdaCallbacksTest, RetainedBlockStaysWhenSomethingElseStillHoldsIt) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    using Block = TZBlock<void()>;
    Block* block = Block::createRetained([token] {});
    token.reset();
    block->retain();  // a task that still holds its target
    block->executeAndRelease();
    EXPECT_FALSE(watch.expired());
    block->release();
    EXPECT_TRUE(watch.expired());
}

TEST_F(LambdaCallbacksTest, SenderBlockRunsOnEveryTapAndStaysAlive) {
    using Block = TZBlock<void(qx::Ref*)>;
    std::vector<qx::Ref*> senders;
    Block* block = Block::createRetained([&senders](qx::Ref* sender) { senders.push_back(sender); });
    qx::Node* item = qx::Node::create();
    // What a menu item does with its target and selector on each tap.
    qx::Ref* target = block;
    qx::SEL_MenuHandler selector = menu_selector(Block::execute);
    (target->*selector)(item);
    advance();
    (target->*selector)(item);
    EXPECT_EQ(senders, (std::vector<qx::Ref*>{item, item}));
    EXPECT_EQ(block->getReferenceCount(), 1u);
    block->release();
}

TEST_F(LambdaCallbacksTest, CreatedBlockIsAutoreleasedAndTakesTheCallableAway) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    std::function<void()> callable = [token] {};
    token.reset();
    using Block = TZBlock<void()>;
    Block* block = Block::create(callable);
    EXPECT_FALSE(callable) << "the callable is moved into the block, not copied";
    EXPECT_TRUE(qx::AutoreleasePool::getInstance()->contains(block));
    EXPECT_FALSE(watch.expired());
    advance();
    EXPECT_TRUE(watch.expired()) << "nothing retained it: gone with the frame";
}

}  // namespace
