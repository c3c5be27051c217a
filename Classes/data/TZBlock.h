#pragma once
// An engine object that owns one callable, so that a lambda can stand where the engine expects a target
// and a selector: a call-function action, a menu item, a request's reply target.
//
// The block owns the lambda and everything it captured by value; it retains none of the engine objects the
// lambda captured (keeping those alive is the lambda author's business). Destroying the block destroys the
// lambda and its captures.
//
// Three signatures are in use: no arguments (action sequences, one-shot completion callbacks), one engine
// object (a menu item or a reply passes itself) and one node (the node that runs the action):
//
//   // a request's reply target: the request (then its delivery) keeps the block, so it goes with them,
//   // answered or not (a reference of the caller's own, given up only by an answer, would outlive a
//   // request that the close ends first)
//   TZBlock<void(qx::Ref*)>* block = TZBlock<void(qx::Ref*)>::createRetained([](qx::Ref* reply) { ... });
//   TaskManager::getTaskManager()->postURL(url, body, tag, block,
//       callfuncO_selector(TZBlock<void(qx::Ref*)>::execute), 0);
//   block->release();
//
// Game thread only.

#include <functional>
#include <new>
#include <utility>

#include "base/Ref.h"

template <typename Signature>
class TZBlock;

template <typename... Args>
class TZBlock<void(Args...)> : public qx::Ref {
public:
    using Function = std::function<void(Args...)>;

    // Autoreleased: gone at the end of the frame unless something (an action) retains it. The callable is
    // moved in; an lvalue argument is left empty.
    static TZBlock* create(Function&& function) {
        TZBlock* block = createRetained(std::move(function));
        if (block) block->autorelease();
        return block;
    }
    static TZBlock* create(Function& function) {
        Function taken;
        taken.swap(function);
        return create(std::move(taken));
    }

    // Holding exactly one reference, which belongs to the caller (given up by executeAndRelease).
    static TZBlock* createRetained(Function&& function) { return new (std::nothrow) TZBlock(std::move(function)); }
    static TZBlock* createRetained(Function& function) {
        Function taken;
        taken.swap(function);
        return createRetained(std::move(taken));
    }

    // The block stays alive.
    void execute(Args... args) {
        if (_function) _function(args...);
    }

    // Runs the callable, then gives up the caller's reference of createRetained: the callback that fires
    // once. The block (and the lambda's captures) is freed here unless something else still retains it.
    void executeAndRelease(Args... args) {
        // The reference is given up even when the callable releases things that held the block.
        execute(args...);
        release();
    }

    ~TZBlock() override = default;

private:
    explicit TZBlock(Function function) : _function(std::move(function)) {}

    Function _function;
};
