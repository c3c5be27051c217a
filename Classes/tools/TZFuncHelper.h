#pragma once
// Turns a lambda into an engine call-function action that can stand anywhere in an action sequence:
//
//   node->runAction(qx::Sequence::create(qx::DelayTime::create(1.f),
//                                         TZFuncHelper::create([this] { onLanded(); }), nullptr));
//
// The action's target is a TZBlock holding the lambda. The action retains its target, so the lambda lives
// exactly as long as the action (and its copies, which share the block): when the node stops its actions or
// is removed before the call step, the lambda never runs and its captures are freed with the action.

#include <functional>

namespace qx {
class CallFunc;
class CallFuncN;
class Node;
}  // namespace qx

class TZFuncHelper {
public:
    TZFuncHelper() = delete;

    // Runs the lambda when the sequence reaches the step (once per repetition in a repeating sequence).
    static qx::CallFunc* create(std::function<void()> function);
    // The same, the lambda receiving the node that runs the action.
    static qx::CallFuncN* create(std::function<void(qx::Node*)> function);
};
