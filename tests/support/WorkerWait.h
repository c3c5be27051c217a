#pragma once
// The one way a test waits for what the workers and the local server do on their own threads: it blocks on
// the executor's hand-overs (TaskExecutor::waitForHandOver) rather than sleeping and looking again. The
// local server counts a hand-over too when it takes a request or answers one.
//
// The bound is a failure, never a timing: a healthy run reaches done() long before it, and a test that
// hits it has a request that hung (or waits for something no thread will ever do).
//
//   ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return delivered; }, [this] { advance(); }));
//   ASSERT_TRUE(qxtest::waitForHandOvers([&] { return server.requestCount("slow.php") == 3; }));

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "support/LocalGameServer.h"

namespace qxtest {

constexpr double kHandOverBoundSeconds = 30.0;

namespace workerwait {

inline std::chrono::steady_clock::time_point deadlineIn(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// Requests run on the workers while the game thread has none of their deliveries queued: the next frame
// could only go round, the next progress is a worker's.
inline bool onlyWorkersCanProgress() {
    TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
    if (!executor || executor->getQueueLength(TaskExecutor::kMainQueueIndex) > 0) return false;
    for (int queue = 0; queue < TaskExecutor::kWorkerCount; ++queue) {
        if (executor->getQueueLength(queue) > 0) return true;
    }
    return false;
}

}  // namespace workerwait

// Runs frame() until done() holds. While requests are in flight and nothing of theirs waits for a frame, it
// blocks until a worker hands something over; with no request in flight the frames alone go on. Game thread.
// False when the bound passed first.
inline bool advanceUntilHandedOver(const std::function<bool()>& done, const std::function<void()>& frame,
                                   double boundSeconds = kHandOverBoundSeconds) {
    LocalGameServer::setActivityListener(&TaskExecutor::noteHandOver);
    const auto deadline = workerwait::deadlineIn(boundSeconds);
    for (;;) {
        if (done()) return true;
        // Taken before the frame: a hand-over during it makes the wait below return at once.
        const uint64_t seen = TaskExecutor::getHandOverCount();
        frame();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (workerwait::onlyWorkersCanProgress() && !TaskExecutor::waitForHandOver(seen, deadline)) return done();
    }
}

// Without frames: blocks until done() holds, looking again at each hand-over. Any thread that none of the
// awaited work depends on.
inline bool waitForHandOvers(const std::function<bool()>& done, double boundSeconds = kHandOverBoundSeconds) {
    LocalGameServer::setActivityListener(&TaskExecutor::noteHandOver);
    const auto deadline = workerwait::deadlineIn(boundSeconds);
    for (;;) {
        const uint64_t seen = TaskExecutor::getHandOverCount();
        if (done()) return true;
        if (!TaskExecutor::waitForHandOver(seen, deadline)) return done();
    }
}

// Frames until every task of the executor is done and its delivery stepped (a one-shot reply target whose
// request is dropped at shutdown would never be freed).
inline bool drainTasks(const std::function<void()>& frame, double boundSeconds = kHandOverBoundSeconds) {
    return advanceUntilHandedOver(
        [] {
            TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
            return !executor || executor->getTaskCount() == 0;
        },
        frame, boundSeconds);
}

}  // namespace qxtest
