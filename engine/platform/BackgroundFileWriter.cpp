/*
 * The game thread queues jobs and one worker thread runs them, while a caller on another thread
 * waits for the queue and runs its job itself. One mutex guards the queue, the pending contents
 * and the state of the running job. One condition variable serves both the worker waiting for jobs
 * and the callers waiting for jobs to end. The first queued job starts the worker; shutdown ends
 * it.
 */
#include "platform/BackgroundFileWriter.h"

#include "platform/SyncCounters.h"

namespace qx {

BackgroundFileWriter* BackgroundFileWriter::getInstance() {
    // Never destroyed: a static destructor at exit must not wait for a disk. The app's close stops its thread.
    static BackgroundFileWriter* instance = new BackgroundFileWriter();
    return instance;
}

void BackgroundFileWriter::write(const std::string& path, std::function<void()> job) {
    if (!job) return;
    if (!SyncCounters::isGameThread()) {
        waitUntilIdle();
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        enqueueLocked(path, std::move(job));
    }
    // Worker and waiting callers share the condition, so waking just one could wake a caller and
    // leave the worker asleep.
    _cond.notify_all();
}

void BackgroundFileWriter::writeContent(const std::string& path, std::string content,
                                        std::function<void(const std::string& content)> job) {
    if (!job) return;
    if (!SyncCounters::isGameThread()) {
        discard(path);
        waitUntilIdle();
        job(content);
        return;
    }
    auto shared = std::make_shared<const std::string>(std::move(content));
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The count rises only for a new path, so it matches the number of entries: two writes of
        // one path count once.
        if (_pending.insert_or_assign(path, shared).second) _pendingCount.fetch_add(1);
        enqueueLocked(path, [this, path, shared, job = std::move(job)] {
            job(*shared);
            std::lock_guard<std::mutex> done(_mutex);
            auto found = _pending.find(path);
            // Pointers are compared, not texts, so a later write of equal content still keeps its
            // own entry.
            if (found != _pending.end() && found->second == shared) {
                _pending.erase(found);
                _pendingCount.fetch_sub(1);
            }
        });
    }
    _cond.notify_all();
}

bool BackgroundFileWriter::pendingContent(const std::string& path, std::string* content) const {
    if (_pendingCount.load() == 0) return false;
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _pending.find(path);
    if (found == _pending.end()) return false;
    if (content) *content = *found->second;
    return true;
}

void BackgroundFileWriter::discard(const std::string& path) {
    std::unique_lock<std::mutex> lock(_mutex);
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        it = it->path == path ? _jobs.erase(it) : it + 1;
    }
    if (_pending.erase(path) > 0) _pendingCount.fetch_sub(1);
    _cond.wait(lock, [this, &path] { return !_busy || _runningPath != path; });
}

void BackgroundFileWriter::enqueueLocked(const std::string& path, std::function<void()> job) {
    bool replaced = false;
    // A replacement keeps the old job's place: A, B and then A again runs the new A before B.
    for (Job& queued : _jobs) {
        if (queued.path == path) {
            queued.run = std::move(job);
            replaced = true;
            break;
        }
    }
    if (!replaced) _jobs.push_back(Job{path, std::move(job)});
    if (!_thread.joinable()) _thread = std::thread(&BackgroundFileWriter::loop, this);
}

// A job must not call this, since it would wait for its own end.
void BackgroundFileWriter::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _cond.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void BackgroundFileWriter::dropQueued() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.clear();
        // A running job may lose its entry here; it then finds none and leaves the count alone, so
        // the count cannot go below zero.
        _pending.clear();
        _pendingCount.store(0);
    }
    _cond.notify_all();
}

void BackgroundFileWriter::shutdown() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_thread.joinable()) return;
        _stopping = true;
        // The thread is moved out so that the join happens without the mutex, which the loop needs
        // to finish.
        thread = std::move(_thread);
    }
    _cond.notify_all();
    thread.join();
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = false;
}

void BackgroundFileWriter::loop() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _cond.wait(lock, [this] { return !_jobs.empty() || _stopping; });
        // Stopping ends the loop only once the queue is empty, so queued jobs still run.
        if (_jobs.empty()) return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // Set under the same lock as the removal, so no waiter takes an empty queue for idle while
        // this job is in hand.
        _busy = true;
        _runningPath = job.path;
        // The job runs unlocked: the game thread can go on queueing, and a content job takes the
        // mutex itself to clear its entry.
        lock.unlock();
        job.run();
        lock.lock();
        _busy = false;
        _runningPath.clear();
        _cond.notify_all();
    }
}

}  // namespace qx
