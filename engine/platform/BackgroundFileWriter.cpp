#include "platform/BackgroundFileWriter.h"

#include "platform/SyncCounters.h"

namespace qx {

BackgroundFileWriter* BackgroundFileWriter::getInstance() {
    // Never destroyed, and its thread never joined: a static destructor at exit must not wait for a disk.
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
        bool replaced = false;
        for (Job& queued : _jobs) {
            if (queued.path == path) {
                queued.run = std::move(job);
                replaced = true;
                break;
            }
        }
        if (!replaced) _jobs.push_back(Job{path, std::move(job)});
        if (!_started) {
            _started = true;
            std::thread(&BackgroundFileWriter::loop, this).detach();
        }
    }
    _cond.notify_all();
}

void BackgroundFileWriter::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _cond.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void BackgroundFileWriter::loop() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _cond.wait(lock, [this] { return !_jobs.empty(); });
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        job.run();
        lock.lock();
        _busy = false;
        _cond.notify_all();
    }
}

}  // namespace qx
