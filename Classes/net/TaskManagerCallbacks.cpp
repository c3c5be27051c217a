/*
 * Carries work from callers to the main thread through the shared hub. Both public hand-over
 * methods use one helper, which logs and returns false while there is no hub, and otherwise wraps
 * the work in a task for the executor. True means only that a hub was there: an empty function is
 * dropped silently.
 */
#include <utility>

#include "data/SmartLogger.h"
#include "net/GameThreadTask.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"

TaskManager* TaskManager::getExistingTaskManager() {
    return s_sharedTaskManager.load(std::memory_order_acquire);
}

void TaskManager::runOnGameThread(std::function<void()> work, const char* reportKind) {
    if (!work) return;
    _executor->runTaskOnMainThread(new GameThreadTask(std::move(work), reportKind));
}

namespace {

bool handOver(const char* caller, std::function<void()> work, const char* reportKind) {
    TaskManager* hub = TaskManager::getExistingTaskManager();
    if (!hub) {
        SmartLogger::log("%s - the game has not started: the call is dropped", caller ? caller : "TaskManager");
        return false;
    }
    hub->runOnGameThread(std::move(work), reportKind);
    return true;
}

}  // namespace

bool TaskManager::handOverToGameThread(const char* caller, std::function<void()> work) {
    return handOver(caller, std::move(work), nullptr);
}

// Here the caller's name doubles as the report kind; the plain hand-over passes null.
bool TaskManager::handOverProgress(const char* caller, std::function<void()> work) {
    return handOver(caller, std::move(work), caller);
}
