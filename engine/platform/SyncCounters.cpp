/*
 * Keeps four running totals and picks one for each event by two questions: is the caller the
 * registered game thread, and is a LaunchWork alive on it. Events from other threads are dropped.
 * Nothing here resets a total, so a caller measures a stretch of work by the difference between
 * two readings.
 */
#include "platform/SyncCounters.h"

#include <unistd.h>

#include <atomic>

namespace qx {
namespace {

// A default id names no thread.
std::atomic<std::thread::id> s_gameThread{std::thread::id()};
std::atomic<uint64_t> s_fileSyncs{0};
std::atomic<uint64_t> s_checkpoints{0};
std::atomic<uint64_t> s_launchSyncs{0};
std::atomic<uint64_t> s_launchCheckpoints{0};
// A depth, not a flag: two nested LaunchWork objects take it through 1, 2, 1, 0, and frame
// counting resumes only at 0.
thread_local int t_launchWork = 0;

}  // namespace

void SyncCounters::setGameThread(std::thread::id id) {
    s_gameThread.store(id);
}

void SyncCounters::clearGameThread() {
    s_gameThread.store(std::thread::id());
}

bool SyncCounters::isGameThread() {
    const std::thread::id game = s_gameThread.load();
    return game != std::thread::id() && game == std::this_thread::get_id();
}

int SyncCounters::syncFile(int fd) {
    countFileSync();
    return ::fsync(fd);
}

void SyncCounters::countFileSync() {
    if (isGameThread()) (t_launchWork > 0 ? s_launchSyncs : s_fileSyncs).fetch_add(1);
}

void SyncCounters::countCheckpoint() {
    if (isGameThread()) (t_launchWork > 0 ? s_launchCheckpoints : s_checkpoints).fetch_add(1);
}

uint64_t SyncCounters::gameThreadFileSyncs() {
    return s_fileSyncs.load();
}

uint64_t SyncCounters::gameThreadCheckpoints() {
    return s_checkpoints.load();
}

uint64_t SyncCounters::launchFileSyncs() {
    return s_launchSyncs.load();
}

uint64_t SyncCounters::launchCheckpoints() {
    return s_launchCheckpoints.load();
}

SyncCounters::LaunchWork::LaunchWork() {
    ++t_launchWork;
}

SyncCounters::LaunchWork::~LaunchWork() {
    --t_launchWork;
}

}  // namespace qx
