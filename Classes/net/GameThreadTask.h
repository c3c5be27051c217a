#pragma once
// Runs a piece of work on the game thread: the hand-over of TaskManager::runOnGameThread, through which the
// Java half's callbacks move their work off the Java threads. The work is made (and its values copied) on
// the calling thread and runs once, in a later frame; the task has no target. A progress report names its kind
// (Task::reportKind): a later report of that kind from the same worker's task makes it stale.

#include <functional>

#include "net/Task.h"

class GameThreadTask : public Task {
public:
    explicit GameThreadTask(std::function<void()> work, const char* reportKind = nullptr);

    void onExecute() override;
    const char* reportKind() const override { return _reportKind; }

private:
    std::function<void()> _work;
    const char* _reportKind = nullptr;
};
