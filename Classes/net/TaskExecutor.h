#pragma once
// Runs tasks on sixteen worker threads and, one per frame, on the game thread.
//
// Worker pools (the caller of runTaskOnAuxThread names one):
//   pool 0: queues 0..11   server requests (form posts, the file upload, the host check)
//   pool 1: queues 12..14  file and image downloads
//   pool 2: queue 15       analytics events, one at a time in the order raised
//   any other number: queues 0..15
// Worker i serves queue i alone, running its tasks one after the other in queue order. A task goes to
// the first empty queue of its pool, else to the lowest-numbered queue with the fewest tasks (tasks that
// have run but were not yet swept count too).
//
// Each queue, and the game-thread queue, has its own mutex; no code holds two of them, and none is held
// while a task runs. An idle worker waits on its queue for at most 10 ms before it looks again; a new
// task or the shutdown wakes it at once.
//
// A completed task leaves its queue at the next scan of that queue. Freeing it is left to the game
// thread (update, or shutdown): a task holds a reference to its target, and the last release of a game
// object must happen where the game objects live.
//
// Shutdown (game thread): sets the stop flag, wakes and joins the workers (the transfer tasks poll the
// flag and give up within about a second), then frees every task still queued without running it.
//
// Ordered hand-overs (the desktop host's replays; off on a device): with them on, every task queued takes the
// next count of the process (a hand-over that a worker's task makes while it runs takes that task's count and
// its place among the task's own), and the game-thread step runs, of the tasks queued there, the one first in
// that order among those that may go: a worker's hand-over once its task was queued before the last settle(),
// any other at once. Swept worker tasks are freed in the same order, once settled. The caller of settle() has
// waited for every worker's task to end, so a frame hands over the replies of the same requests, in the same
// order, however fast the workers ran; a worker's task that reports its progress has only its last report of
// a kind handed over (how many reports a transfer makes is the network's). Off, the step runs the first task
// queued, in the first frame after it came.
//
// Hand-overs: each time a worker gives the game thread something (a delivery queued on the game-thread
// queue, swept tasks to free) a process-wide count grows and its waiters wake. A thread with nothing to do
// until a reply comes (the host settling its requests, a test) blocks on it instead of polling, with a
// deadline that only a hung request reaches. The shutdown wakes them too.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

class Task;

class TaskExecutor {
public:
    static constexpr int kWorkerCount = 16;
    // Queue index of a task that waits on the game-thread queue.
    static constexpr int kMainQueueIndex = 17;
    // A queue this long is never preferred to the first queue of its pool.
    static constexpr size_t kMaxPreferredLength = 255;

    // Starts the sixteen workers; throws std::system_error when a thread cannot be started.
    TaskExecutor();
    // Shuts down when that was not done yet. Game thread.
    ~TaskExecutor();
    TaskExecutor(const TaskExecutor&) = delete;
    TaskExecutor& operator=(const TaskExecutor&) = delete;

    // Takes over the caller's reference. Any thread. A null task is ignored; after shutdown the task
    // is freed at once.
    void runTaskOnAuxThread(Task* task, int pool);
    void runTaskOnMainThread(Task* task);

    // The game-thread step: frees the tasks that are done and runs at most one queued task.
    void update();

    // Tasks in the sixteen worker queues and the game-thread queue, run-but-not-yet-swept ones included. On
    // the game thread, 0 means every task queued so far has ended and what it handed over has run.
    size_t getTaskCount() const;
    // Length of worker queue i, or of the game-thread queue for kMainQueueIndex.
    size_t getQueueLength(int queue) const;

    // The queue-choice rule, over lengths read one queue at a time.
    static void getPoolRange(int pool, int& first, int& last);
    static int selectQueue(int pool, const std::function<size_t(int)>& lengthOf);

    void auxThreadInit();
    void auxThreadMain(int index);
    // Runs one task by the rule of the loops: execute when not started, resume when started and asked.
    // An exception that escapes is swallowed and the task counts as completed.
    void auxThreadTaskRun(Task* task);
    void auxThreadCleanup();

    bool isStopping() const { return _stop.load(std::memory_order_acquire); }
    void shutdown();

    // Ordered hand-overs (above), for the whole process; set before the first task is queued.
    static void setOrderedHandOvers(bool on);
    static bool orderedHandOvers();
    // Every task queued so far has ended: with ordered hand-overs, what those tasks handed over may run from
    // the next step on. Game thread, between two steps.
    static void settle();

    // Hand-overs so far (any executor of the process). Any thread.
    static uint64_t getHandOverCount();
    // Blocks until the count has passed seen; false when the deadline came first. Any thread but one the
    // awaited hand-over depends on.
    static bool waitForHandOver(uint64_t seen, std::chrono::steady_clock::time_point deadline);
    // Counts one made outside the executor (a server thread that answered, a task that reached a point a
    // waiter waits for).
    static void noteHandOver();

private:
    struct WorkerQueue {
        std::mutex mutex;
        std::condition_variable wake;
        std::list<Task*> tasks;
        std::atomic<size_t> length{0};
    };

    // Scans a queue from its front: completed tasks move to `done`; returns the first task to run (or
    // nullptr), and whether it is a resume. The queue's lock is held by the caller.
    static Task* scan(std::list<Task*>& tasks, std::atomic<size_t>* length, std::vector<Task*>& done, bool& resume);
    // The same for the game-thread queue with ordered hand-overs: the task to run is the first in order of
    // those that may go, and only the settled swept tasks move from _retired to `done`. Under _mainMutex.
    Task* scanOrdered(std::vector<Task*>& done, bool& resume);
    // Hands swept tasks to the game thread for freeing.
    void retire(std::vector<Task*>& done);
    static void releaseAll(std::vector<Task*>& tasks);
    void freeLeftovers();

    std::array<WorkerQueue, kWorkerCount> _queues;
    mutable std::mutex _mainMutex;
    std::list<Task*> _mainQueue;
    std::vector<Task*> _retired;  // guarded by _mainMutex
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
    bool _shutDown = false;
};
