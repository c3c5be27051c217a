#pragma once
// One thread that writes files the game thread must not wait for: a synced replace costs milliseconds on a
// phone. Jobs run in the order they were posted; a job posted for a path whose previous job has not started
// replaces it (only the last content of a file matters).
//
// A write given with its content (writeContent) is visible before it reaches the disk: until its job has
// run, pendingContent answers it, and the file utilities' and the property-list reader's reads of that path
// return it, so a reader never sees an older file than the one last written. The engine waits for the
// queue when the app goes to the background, and stops the thread when the app closes (after what is queued),
// so nothing queued is lost there and no thread of it still runs when the process ends.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace qx {

class BackgroundFileWriter {
public:
    static BackgroundFileWriter* getInstance();

    // On the game thread the job is queued; elsewhere it runs at once (after what is queued), so a caller
    // off the game thread finds the file written on return.
    void write(const std::string& path, std::function<void()> job);
    // The same for a job that writes content to path (its argument): reads of path see content until the
    // job has run.
    void writeContent(const std::string& path, std::string content,
                      std::function<void(const std::string& content)> job);
    // The content of the last write of path that has not reached the disk yet.
    bool pendingContent(const std::string& path, std::string* content) const;
    // Drops a queued write of path and waits for one that is running: before a removal or a rename of the
    // file, which the queued write must not undo.
    void discard(const std::string& path);
    // Waits until every job posted so far has run.
    void waitUntilIdle();
    // Forgets every job not started yet, with its pending content, as a stop of the app loses them (tests: a
    // stop between a store commit and the file written after it). A job that is running finishes.
    void dropQueued();
    // Runs what is queued, then stops and joins the thread: at the app's close, before the process ends and its
    // static objects go. A later write starts a new thread.
    void shutdown();

private:
    BackgroundFileWriter() = default;
    void loop();
    // Under _mutex.
    void enqueueLocked(const std::string& path, std::function<void()> job);

    struct Job {
        std::string path;
        std::function<void()> run;
    };
    mutable std::mutex _mutex;
    std::condition_variable _cond;
    std::deque<Job> _jobs;
    // The content of each path whose write has not run yet; shared with the job, which clears its entry
    // only when no later write replaced it.
    std::unordered_map<std::string, std::shared_ptr<const std::string>> _pending;
    // Lets a read skip the lock when nothing is pending, which is nearly always.
    std::atomic<size_t> _pendingCount{0};
    std::string _runningPath;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace qx
