#include "net/TaskExecutor.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "net/Task.h"

namespace {
constexpr std::chrono::milliseconds kIdleWait(10);

// Process-wide: a waiter outlives the executor a purge replaces.
std::mutex g_handOverMutex;
std::condition_variable g_handOverCond;
uint64_t g_handOvers = 0;

// Ordered hand-overs: the last count given, and the first count whose task may not have ended yet.
std::atomic<bool> g_ordered{false};
std::atomic<uint64_t> g_orderCount{0};
std::atomic<uint64_t> g_settledBelow{1};
// The task a worker runs, whose hand-overs take its count.
thread_local Task* t_workerTask = nullptr;

Task::Order nextOrder() {
    return {g_orderCount.fetch_add(1, std::memory_order_relaxed) + 1, 0};
}

bool isSettled(const Task* task) {
    return task->getOrder().count < g_settledBelow.load(std::memory_order_acquire);
}

bool sameKind(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}
}  // namespace

void TaskExecutor::setOrderedHandOvers(bool on) {
    g_ordered.store(on, std::memory_order_release);
}

bool TaskExecutor::orderedHandOvers() {
    return g_ordered.load(std::memory_order_acquire);
}

void TaskExecutor::settle() {
    g_settledBelow.store(g_orderCount.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

uint64_t TaskExecutor::getHandOverCount() {
    std::lock_guard<std::mutex> lock(g_handOverMutex);
    return g_handOvers;
}

bool TaskExecutor::waitForHandOver(uint64_t seen, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(g_handOverMutex);
    return g_handOverCond.wait_until(lock, deadline, [seen] { return g_handOvers != seen; });
}

void TaskExecutor::noteHandOver() {
    {
        std::lock_guard<std::mutex> lock(g_handOverMutex);
        ++g_handOvers;
    }
    g_handOverCond.notify_all();
}

TaskExecutor::TaskExecutor() {
    auxThreadInit();
}

TaskExecutor::~TaskExecutor() {
    shutdown();
    // Tasks handed over while the workers were being joined.
    freeLeftovers();
}

void TaskExecutor::auxThreadInit() {
    _threads.reserve(kWorkerCount);
    try {
        for (int i = 0; i < kWorkerCount; ++i) {
            _threads.emplace_back(&TaskExecutor::auxThreadMain, this, i);
        }
    } catch (...) {
        // The workers already running are stopped and joined, so that the construction fails with
        // the thread-creation error itself rather than ending the process.
        shutdown();
        throw;
    }
}

void TaskExecutor::auxThreadCleanup() {
    _stop.store(true, std::memory_order_release);
}

void TaskExecutor::getPoolRange(int pool, int& first, int& last) {
    switch (pool) {
        case 0:
            first = 0;
            last = 11;
            break;
        case 1:
            first = 12;
            last = 14;
            break;
        case 2:
            first = 15;
            last = 15;
            break;
        default:
            first = 0;
            last = kWorkerCount - 1;
            break;
    }
}

int TaskExecutor::selectQueue(int pool, const std::function<size_t(int)>& lengthOf) {
    int first = 0;
    int last = 0;
    getPoolRange(pool, first, last);
    int best = first;
    size_t bestCount = kMaxPreferredLength;
    for (int i = first; i <= last; ++i) {
        size_t count = lengthOf(i);
        if (count < bestCount) {
            best = i;
            if (count == 0) break;
            bestCount = count;
        }
    }
    return best;
}

void TaskExecutor::runTaskOnAuxThread(Task* task, int pool) {
    if (!task) return;
    if (isStopping()) {
        // Nobody would ever run or sweep it.
        std::vector<Task*> dropped{task};
        retire(dropped);
        return;
    }
    if (orderedHandOvers()) task->setOrder(nextOrder());
    int index = selectQueue(pool, [this](int i) { return _queues[i].length.load(std::memory_order_relaxed); });
    WorkerQueue& queue = _queues[index];
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        task->setQueue(this, index);
        queue.tasks.push_back(task);
        queue.length.fetch_add(1, std::memory_order_relaxed);
    }
    queue.wake.notify_one();
}

void TaskExecutor::runTaskOnMainThread(Task* task) {
    if (!task) return;
    const bool ordered = orderedHandOvers();
    Task* maker = ordered ? t_workerTask : nullptr;
    if (ordered) task->setOrder(maker ? Task::Order{maker->getOrder().count, maker->takeHandOverPlace()} : nextOrder());
    {
        std::lock_guard<std::mutex> lock(_mainMutex);
        task->setQueue(this, kMainQueueIndex);
        // Once stopping, nothing more is delivered: a reply that arrives while the workers are joined
        // is freed with the rest instead of reaching a target after the game has closed.
        if (isStopping()) {
            _retired.push_back(task);
        } else {
            auto stale = _mainQueue.end();
            if (maker && task->reportKind()) {
                stale = std::find_if(_mainQueue.begin(), _mainQueue.end(), [task](const Task* queued) {
                    return queued->getOrder().count == task->getOrder().count && queued->getOrder().place > 0 &&
                           !queued->isStarted() && sameKind(queued->reportKind(), task->reportKind());
                });
            }
            if (stale != _mainQueue.end()) {
                // The later report takes the place of the one it makes stale.
                task->setOrder((*stale)->getOrder());
                _retired.push_back(*stale);
                *stale = task;
            } else {
                _mainQueue.push_back(task);
            }
        }
    }
    noteHandOver();
}

Task* TaskExecutor::scan(std::list<Task*>& tasks, std::atomic<size_t>* length, std::vector<Task*>& done, bool& resume) {
    resume = false;
    for (auto it = tasks.begin(); it != tasks.end();) {
        Task* task = *it;
        if (task->isCompleted()) {
            done.push_back(task);
            it = tasks.erase(it);
            // Release: whoever reads the shorter queue sees what the task handed over before it ended.
            if (length) length->fetch_sub(1, std::memory_order_release);
            continue;
        }
        if (!task->isStarted()) return task;
        if (task->isResumeAsked()) {
            resume = true;
            return task;
        }
        ++it;
    }
    return nullptr;
}

Task* TaskExecutor::scanOrdered(std::vector<Task*>& done, bool& resume) {
    // A swept worker's task still holds its target: freed when settled, in order, the target's last release
    // comes at the same step on every run.
    auto unsettled = std::stable_partition(_retired.begin(), _retired.end(), [](const Task* task) {
        return task->getQueueIndex() == kMainQueueIndex || isSettled(task);
    });
    std::vector<Task*> settled(_retired.begin(), unsettled);
    _retired.erase(_retired.begin(), unsettled);
    std::stable_sort(settled.begin(), settled.end(),
                     [](const Task* a, const Task* b) { return a->getOrder() < b->getOrder(); });
    done.insert(done.end(), settled.begin(), settled.end());

    resume = false;
    auto first = _mainQueue.end();
    for (auto it = _mainQueue.begin(); it != _mainQueue.end();) {
        Task* task = *it;
        if (task->isCompleted()) {
            done.push_back(task);
            it = _mainQueue.erase(it);
            continue;
        }
        const bool runnable = !task->isStarted() || task->isResumeAsked();
        // A worker's hand-over waits until its task has settled.
        const bool mayGo = task->getOrder().place == 0 || isSettled(task);
        if (runnable && mayGo && (first == _mainQueue.end() || task->getOrder() < (*first)->getOrder())) first = it;
        ++it;
    }
    if (first == _mainQueue.end()) return nullptr;
    resume = (*first)->isStarted();
    return *first;
}

void TaskExecutor::retire(std::vector<Task*>& done) {
    if (done.empty()) return;
    {
        std::lock_guard<std::mutex> lock(_mainMutex);
        _retired.insert(_retired.end(), done.begin(), done.end());
        done.clear();
    }
    noteHandOver();
}

void TaskExecutor::releaseAll(std::vector<Task*>& tasks) {
    for (Task* task : tasks) task->release();
    tasks.clear();
}

void TaskExecutor::auxThreadTaskRun(Task* task) {
    if (!task) return;
    try {
        if (!task->isStarted()) {
            task->execute();
        } else if (task->isResumeAsked()) {
            task->resume();
        }
    } catch (...) {
        // A task reports its own failures through its result; whatever escapes is dropped here so
        // that one bad task cannot take its worker (or the frame loop) down. It counts as done: left
        // runnable, it would run again at every scan and hold up every task queued behind it.
        task->markTaskCompleted();
    }
}

void TaskExecutor::auxThreadMain(int index) {
    if (isStopping()) return;
    WorkerQueue& queue = _queues[index];
    std::vector<Task*> done;
    for (;;) {
        Task* next = nullptr;
        bool resume = false;
        {
            std::unique_lock<std::mutex> lock(queue.mutex);
            while (queue.tasks.empty()) {
                if (isStopping()) return;
                queue.wake.wait_for(lock, kIdleWait);
            }
            next = scan(queue.tasks, &queue.length, done, resume);
            if (!next && done.empty() && !isStopping()) {
                // Only started tasks wait here: look again after the idle wait. Swept tasks are handed over
                // first, so whoever waits for their end hears of it at once, not an idle wait later.
                queue.wake.wait_for(lock, kIdleWait);
            }
        }
        retire(done);
        if (next) {
            t_workerTask = next;
            auxThreadTaskRun(next);
            t_workerTask = nullptr;
        }
        if (isStopping()) return;
    }
}

void TaskExecutor::update() {
    std::vector<Task*> done;
    Task* next = nullptr;
    bool resume = false;
    {
        std::lock_guard<std::mutex> lock(_mainMutex);
        if (orderedHandOvers()) {
            next = scanOrdered(done, resume);
        } else {
            done.swap(_retired);
            next = scan(_mainQueue, nullptr, done, resume);
        }
    }
    // Outside the lock: freeing a task may free its target, whose destructor may queue new tasks.
    releaseAll(done);
    if (next) auxThreadTaskRun(next);
}

size_t TaskExecutor::getQueueLength(int queue) const {
    if (queue == kMainQueueIndex) {
        std::lock_guard<std::mutex> lock(_mainMutex);
        return _mainQueue.size();
    }
    if (queue < 0 || queue >= kWorkerCount) return 0;
    return _queues[queue].length.load(std::memory_order_acquire);
}

size_t TaskExecutor::getTaskCount() const {
    // The workers' queues first: a worker's task hands its delivery to the game-thread queue before it leaves
    // its own, so a delivery on its way is in one or the other of the two reads. Read the other way round, the
    // task could be queued, answered and swept between them, and a reply not yet delivered counted as none.
    size_t count = 0;
    for (int i = 0; i < kWorkerCount; ++i) count += getQueueLength(i);
    return count + getQueueLength(kMainQueueIndex);
}

void TaskExecutor::shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    auxThreadCleanup();
    // Nothing more will be handed over: a waiter looks again now.
    noteHandOver();
    for (WorkerQueue& queue : _queues) {
        // Taking the lock orders the stop flag before a worker's next wait.
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.wake.notify_all();
    }
    for (std::thread& thread : _threads) {
        if (thread.joinable()) thread.join();
    }
    _threads.clear();

    freeLeftovers();
}

void TaskExecutor::freeLeftovers() {
    std::vector<Task*> left;
    for (WorkerQueue& queue : _queues) {
        std::lock_guard<std::mutex> lock(queue.mutex);
        left.insert(left.end(), queue.tasks.begin(), queue.tasks.end());
        queue.tasks.clear();
        queue.length.store(0, std::memory_order_relaxed);
    }
    {
        std::lock_guard<std::mutex> lock(_mainMutex);
        left.insert(left.end(), _retired.begin(), _retired.end());
        left.insert(left.end(), _mainQueue.begin(), _mainQueue.end());
        _retired.clear();
        _mainQueue.clear();
    }
    releaseAll(left);
}
