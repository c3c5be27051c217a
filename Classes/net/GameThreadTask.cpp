#include "net/GameThreadTask.h"

#include <utility>

GameThreadTask::GameThreadTask(std::function<void()> work, const char* reportKind)
    : _work(std::move(work)), _reportKind(reportKind) {}

void GameThreadTask::onExecute() {
    // Released here, on the game thread, with whatever the work captured.
    std::function<void()> work = std::move(_work);
    _work = nullptr;
    if (work) work();
    markTaskCompleted();
}
