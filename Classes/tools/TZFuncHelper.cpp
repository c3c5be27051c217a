/*
 * Wraps a lambda in a TZBlock and makes the block's execute method the selector of an engine call
 * action; without a block the result is nullptr.
 */
#include "tools/TZFuncHelper.h"

#include <utility>

#include "actions/ActionsInstant.h"
#include "base/Selectors.h"
#include "data/TZBlock.h"

using namespace qx;

CallFunc* TZFuncHelper::create(std::function<void()> function) {
    using Block = TZBlock<void()>;
    Block* block = Block::create(std::move(function));
    if (!block) return nullptr;
    return CallFunc::create(block, callfunc_selector(Block::execute));
}

CallFuncN* TZFuncHelper::create(std::function<void(Node*)> function) {
    using Block = TZBlock<void(Node*)>;
    Block* block = Block::create(std::move(function));
    if (!block) return nullptr;
    // The N selector passes the running node on to the lambda.
    return CallFuncN::create(block, callfuncN_selector(Block::execute));
}
