#pragma once
// Counts the file syncs and store checkpoints made on the game thread. Either costs milliseconds on a phone
// (a flash write and a cache flush), so none belongs in a frame: the store and the file utilities count
// theirs here, and a test of a game path asserts that the path made none.
//
// The app names its game thread once at launch (setGameThread); until it does, no thread is the game
// thread and nothing is counted. Code that would sync on the game thread hands the work to a background
// thread instead (isGameThread tells it when).
//
// The launch's own work before the first frame (the engine's start opens the key-value store, which rebuilds
// a damaged file and syncs it before the game runs on it) is no frame's: while a LaunchWork lives on the game
// thread, that thread's syncs and checkpoints are counted as the launch's instead (launchFileSyncs).

#include <cstdint>
#include <thread>

namespace qx {

class SyncCounters {
public:
    static void setGameThread(std::thread::id id = std::this_thread::get_id());
    // Back to no game thread (tests).
    static void clearGameThread();
    static bool isGameThread();

    // fsync(2) of fd, counted when called on the game thread.
    static int syncFile(int fd);
    // A sync made elsewhere (SQLite's own, through CountingSqliteVfs), counted when called on the game thread.
    static void countFileSync();
    static void countCheckpoint();

    static uint64_t gameThreadFileSyncs();
    static uint64_t gameThreadCheckpoints();
    static uint64_t launchFileSyncs();
    static uint64_t launchCheckpoints();

    // The calling thread's syncs count as the launch's while it lives (nested ones too).
    class LaunchWork {
    public:
        LaunchWork();
        ~LaunchWork();
        LaunchWork(const LaunchWork&) = delete;
        LaunchWork& operator=(const LaunchWork&) = delete;
    };
};

}  // namespace qx
