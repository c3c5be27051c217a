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
    std::atomic<bool> _started{false};
    std::atomic<bool> _resume{false};
    std::atomic<bool> _completed{false};
    TaskExecutor* _executor = nullptr;
    qx::Ref* _target = nullptr;
    qx::SEL_CallFuncO _selector = nullptr;
};
