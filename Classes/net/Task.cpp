/*
 * Runs a task's work through its virtual hooks and passes the result to the target, either
 * directly or as a CallbackTask on the executor's game-thread queue.
 */
#include "net/Task.h"

#include "net/CallbackTask.h"
#include "net/TaskExecutor.h"

Task::Task(qx::Ref* target, qx::SEL_CallFuncO selector) : _target(target), _selector(selector) {
    QX_SAFE_RETAIN(_target);
}

Task::~Task() {
    QX_SAFE_RELEASE(_target);
}

void Task::execute() {
    onExecute();
}

void Task::resume() {
    _started.store(false, std::memory_order_release);
    _resume.store(false, std::memory_order_release);
    onResume();
}

void Task::askForResume() {
    _resume.store(true, std::memory_order_release);
}

void Task::markTaskCompleted() {
    _completed.store(true, std::memory_order_release);
}

void Task::notifyCompletion(qx::Ref* result) {
    // If the selector throws, the mark below is skipped and TaskExecutor::auxThreadTaskRun sets it
    // instead.
    if (hasCompletionHandler()) {
        (_target->*_selector)(result);
    }
    markTaskCompleted();
}

void Task::setQueue(TaskExecutor* executor, int queueIndex) {
    _executor = executor;
    _queueIndex = queueIndex;
}

void Task::notifyCompletionOnMainThread(qx::Ref* result) {
    if (hasCompletionHandler() && _executor) {
        _executor->runTaskOnMainThread(new CallbackTask(_target, _selector, result));
    }
    // Marked only after the hand-over: the worker's queue drops completed tasks, and getTaskCount
    // must find the delivery in one queue or the other.
    markTaskCompleted();
}

bool Task::isExecutorStopping() const {
    // A task not yet queued has no executor and reads as not stopping.
    return _executor && _executor->isStopping();
}
