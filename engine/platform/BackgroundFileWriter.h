#pragma once
// One thread that writes files the game thread must not wait for: a synced replace costs milliseconds on a
// phone. Jobs run in the order they were posted; a job posted for a path whose previous job has not started
// replaces it (only the last content of a file matters).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qx {

class BackgroundFileWriter {
public:
    static BackgroundFileWriter* getInstance();

    // On the game thread the job is queued; elsewhere it runs at once (after what is queued), so a caller
    // off the game thread finds the file written on return.
    void write(const std::string& path, std::function<void()> job);
    // Waits until every job posted so far has run.
    void waitUntilIdle();

private:
    BackgroundFileWriter() = default;
    void loop();

    struct Job {
        std::string path;
        std::function<void()> run;
    };
    std::mutex _mutex;
    std::condition_variable _cond;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _started = false;
};

}  // namespace qx
