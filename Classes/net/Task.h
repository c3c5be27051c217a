#pragma once
// One unit of background work: a reference-counted object with one operation to run (onExecute) and a
// target and selector to hear of its end.
//
// Life of a task: made on the game thread (or by a worker, for the deliveries it queues), handed to the
// TaskExecutor (the maker keeps no reference of its own), run once on the thread that serves its queue,
// marked completed by itself, and freed by the executor after its queue's next scan. Freeing always
// happens on the game thread: the task holds a reference to its target from construction to
// destruction, and the last release of a game object (a node, a screen) must not run on a worker.
//
// Flags are written by the thread that runs the task and read by the consumer of its queue, hence
// atomic. Everything else is set before the task is queued and only read afterwards.

#include <atomic>
#include <cstdint>

#include "base/Ref.h"
#include "base/Selectors.h"

class TaskExecutor;

class Task : public qx::Ref {
public:
    // The task keeps the target alive until it is freed; either may be empty.
    explicit Task(qx::Ref* target = nullptr, qx::SEL_CallFuncO selector = nullptr);
    ~Task() override;

    // The work. Every task kind ends it with the task marked completed (notifyCompletion,
    // markTaskCompleted or notifyCompletionOnMainThread).
    virtual void onExecute() = 0;
    // Nothing in the game asks for a resume; kept for kinds that would run in steps.
    virtual void onResume() {}

    void execute();
    void resume();
    void askForResume();
    void markTaskCompleted();
    // Calls the target's selector with result on the calling thread (when both are set), then marks
    // the task completed in any case.
    void notifyCompletion(qx::Ref* result);

    bool isStarted() const { return _started.load(std::memory_order_acquire); }
    bool isResumeAsked() const { return _resume.load(std::memory_order_acquire); }
    bool isCompleted() const { return _completed.load(std::memory_order_acquire); }

    // 0 until queued; 0..15 on a worker queue; TaskExecutor::kMainQueueIndex on the game-thread queue.
    int getQueueIndex() const { return _queueIndex; }
    TaskExecutor* getExecutor() const { return _executor; }
    qx::Ref* getTarget() const { return _target; }
    qx::SEL_CallFuncO getSelector() const { return _selector; }
    bool hasCompletionHandler() const { return _target != nullptr && _selector != nullptr; }

    // Set by the executor, under the lock of the queue that takes the task.
    void setQueue(TaskExecutor* executor, int queueIndex);

    // The task's place in the executor's ordered hand-overs (TaskExecutor::setOrderedHandOvers): the count
    // given when it was queued or, for a hand-over a worker's task made while it ran, that task's count and the
    // hand-over's place among its own (from 1). Set by the executor before the task is queued.
    struct Order {
        uint64_t count = 0;
        uint32_t place = 0;
        bool operator<(const Order& o) const { return count != o.count ? count < o.count : place < o.place; }
    };
    const Order& getOrder() const { return _order; }
    void setOrder(const Order& order) { _order = order; }
    // The place of the next hand-over this task makes while it runs (its worker alone asks).
    uint32_t takeHandOverPlace() { return ++_handOversMade; }
    // The kind of a report that a later one of the same kind makes stale (a download's progress): while
    // hand-overs are ordered, a worker's task has only its last report of a kind reach the game thread. Null
    // for every other task.
    virtual const char* reportKind() const { return nullptr; }

protected:
    // The delivery step of the worker task kinds: when the task has a target and a selector, queues a
    // CallbackTask(target, selector, result) on the game-thread queue, so the target hears of the result
    // in a later frame on the game thread; then marks the task completed. The caller keeps its own
    // reference to result and releases it afterwards (the CallbackTask takes one of its own).
    void notifyCompletionOnMainThread(qx::Ref* result);

    // True once the executor is shutting down; long transfers poll it to give up early.
    bool isExecutorStopping() const;

private:
    int _queueIndex = 0;
    Order _order;
    uint32_t _handOversMade = 0;
    std::atomic<bool> _started{false};
    std::atomic<bool> _resume{false};
    std::atomic<bool> _completed{false};
    TaskExecutor* _executor = nullptr;
    qx::Ref* _target = nullptr;
    qx::SEL_CallFuncO _selector = nullptr;
};
