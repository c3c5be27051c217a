// Key-value store: one write followed by flush(), as every setter of the game's settings does, with
// 1,000 and 10,000 other keys in the file. Each iteration is timed on its own; the counters give the
// median, the 99th percentile and the worst iteration in microseconds (a dropped frame comes from the
// worst case, not the mean), and the WAL's size at the end. max_us_unpreempted is the worst iteration in which
// the OS did not take the core away from the thread (no involuntary switch): on a shared machine the plain
// worst case is often the scheduler's, this one is what the store itself makes the caller wait.
//
// "paced" leaves 0.5 ms between writes (outside the timing), about what a busy game does. Unpaced, 100,000
// writes (20,000 beside 10,000 keys) come back to back: the burst that once grew the WAL without end.
// BM_RawSqlite* is the reference: SQLite alone with the same schema and settings (WAL, synchronous=NORMAL,
// its own checkpoints every 1,000 pages), one transaction per write, on the calling thread.
//
// BM_KeyValueCheckpoint*: what the caller pays to get a main file that holds everything after a burst of
// 2,000 1 KB writes: checkpointNow() waits for it, runWithCompleteFile() only asks for it (the game's way);
// the reference checkpoints (TRUNCATE) with SQLite alone.
//
// BM_KeyValueFlushAtSize/keys: one int write and flush() on a store of 1,000 to 100,000 keys that came in one
// batch (a first load: every row given its checksum, a rebuilt file), beside BM_RawSqliteCommitAtSize/keys, SQLite
// alone writing and committing the same int in a file of as many keys. A flush writes one key either way: its cost
// should not grow with the store.
//
// BM_KeyValueOpen: open() of a file of 1,000, 10,000 and 100,000 keys closed cleanly before (no log to
// replay): the hash of the main file and the read of the snapshot the close wrote. BM_KeyValueOpenWholeFile
// is the open of the same file without its snapshot (the open after a kill): the file's checks and the load of
// every row into memory. BM_RawSqliteOpenAndReadAll is the reference: SQLite alone opening the same file in
// WAL mode and copying every row's key and value out.
//
// The file lives under $QX_BENCH_DIR, else the system temporary folder (use a real disk, not tmpfs).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

std::string makeBenchDir() {
    const char* base = std::getenv("QX_BENCH_DIR");
    std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "qx-kvbench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Flushed every `batch` keys (the game's keys come a few at a time; a first load brings them all at once).
void fill(qx::KeyValueStore& store, int keys, int batch = 500) {
    const std::string text(64, 't');
    for (int i = 0; i < keys; ++i) {
        const std::string key = "key_" + std::to_string(i);
        switch (i % 3) {
            case 0:
                store.setIntegerForKey(key, i);
                break;
            case 1:
                store.setDoubleForKey(key, i * 0.5);
                break;
            default:
                store.setStringForKey(key, text);
                break;
        }
        if (i % batch == batch - 1) store.flush();
    }
    store.flush();
    store.checkpointNow();
}

void reportTimes(benchmark::State& state, std::vector<double>& us, const std::string& path) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
    state.counters["over_1ms"] = static_cast<double>(us.end() - std::upper_bound(us.begin(), us.end(), 1000.0));
    std::error_code ec;
    auto wal = fs::file_size(path + "-wal", ec);
    state.counters["wal_MB"] = ec ? 0.0 : static_cast<double>(wal) / 1e6;
}

void report(benchmark::State& state, std::vector<double>& us, qx::KeyValueStore& store, const std::string& path) {
    reportTimes(state, us, path);
    state.counters["bg_checkpoints"] = static_cast<double>(store.getBackgroundCheckpointCount());
}

// SQLite alone, as the store uses it: same table, WAL, synchronous=NORMAL, one transaction per write.
class RawSqlite {
public:
    explicit RawSqlite(const std::string& path) {
        _ok = sqlite3_open(path.c_str(), &_db) == SQLITE_OK && exec("PRAGMA journal_mode=WAL") &&
              exec("PRAGMA synchronous=NORMAL") && exec("PRAGMA journal_size_limit=8388608") &&
              exec(
                  "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, "
                  "sum INTEGER) WITHOUT ROWID") &&
              sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO kv (key, type, value, sum) VALUES (?1, ?2, ?3, ?4)", -1,
                                 &_upsert, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(_db, "BEGIN IMMEDIATE", -1, &_begin, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(_db, "COMMIT", -1, &_commit, nullptr) == SQLITE_OK;
    }
    ~RawSqlite() {
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_begin);
        sqlite3_finalize(_commit);
        sqlite3_close(_db);
    }
    bool ok() const { return _ok; }
    bool writeInt(const std::string& key, int value) { return write(key, 2, &value, nullptr); }
    bool writeText(const std::string& key, const std::string& value) { return write(key, 6, nullptr, &value); }
    bool checkpoint() {
        return sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    }

private:
    bool exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool step(sqlite3_stmt* stmt) {
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        return done;
    }
    bool write(const std::string& key, int type, const int* number, const std::string* text) {
        if (!step(_begin)) return false;
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_upsert, 2, type);
        if (number) {
            sqlite3_bind_int64(_upsert, 3, *number);
        } else {
            sqlite3_bind_text(_upsert, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        }
        // The store's checksum costs the same whatever the value; any number stands for it here.
        sqlite3_bind_int64(_upsert, 4, static_cast<int64_t>(key.size()));
        const bool ok = step(_upsert);
        sqlite3_clear_bindings(_upsert);
        return ok && step(_commit);
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    bool _ok = false;
};

void writeFlush(benchmark::State& state, bool text, bool paced, bool keysInOneBatch = false) {
    const int keys = static_cast<int>(state.range(0));
    const std::string dir = makeBenchDir();
    if (dir.empty()) {
        state.SkipWithError("cannot make the benchmark folder");
        return;
    }
    const std::string path = dir + "/UserDefault.sqlite";
    std::vector<double> us;
    {
        qx::KeyValueStore store;
        if (!store.open(path)) {
            state.SkipWithError("cannot open the store");
            return;
        }
        fill(store, keys, keysInOneBatch ? std::max(keys, 1) : 500);
        std::string value(1024, 'v');
        us.reserve(static_cast<size_t>(state.max_iterations));
        std::vector<double> notPreempted;
        notPreempted.reserve(static_cast<size_t>(state.max_iterations));
        int counter = 0;
        for (auto _ : state) {
            ++counter;
            if (text) std::snprintf(&value[0], 12, "%011d", counter);  // a different 1 KB text every time
            rusage before;
            getrusage(RUSAGE_THREAD, &before);
            const auto start = std::chrono::steady_clock::now();
            if (text) {
                store.setStringForKey("bench_text", value);
            } else {
                store.setIntegerForKey("bench_int", counter);
            }
            const bool ok = store.flush();
            const auto end = std::chrono::steady_clock::now();
            rusage after;
            getrusage(RUSAGE_THREAD, &after);
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            us.push_back(seconds * 1e6);
            // The OS taking the core away (involuntary switch) is the shared machine's; waiting is the store's.
            if (after.ru_nivcsw == before.ru_nivcsw) notPreempted.push_back(seconds * 1e6);
            if (!ok) {
                state.SkipWithError("flush failed");
                break;
            }
            if (paced) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        report(state, us, store, path);
        if (!notPreempted.empty()) {
            state.counters["max_us_unpreempted"] = *std::max_element(notPreempted.begin(), notPreempted.end());
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void rawWriteCommit(benchmark::State& state, bool text) {
    const int keys = static_cast<int>(state.range(0));
    const std::string dir = makeBenchDir();
    if (dir.empty()) {
        state.SkipWithError("cannot make the benchmark folder");
        return;
    }
    const std::string path = dir + "/Raw.sqlite";
    std::vector<double> us;
    {
        RawSqlite raw(path);
        if (!raw.ok()) {
            state.SkipWithError("cannot open SQLite");
            return;
        }
        const std::string filler(64, 't');
        for (int i = 0; i < keys; ++i) raw.writeText("key_" + std::to_string(i), filler);
        raw.checkpoint();
        std::string value(1024, 'v');
        us.reserve(static_cast<size_t>(state.max_iterations));
        int counter = 0;
        for (auto _ : state) {
            ++counter;
            if (text) std::snprintf(&value[0], 12, "%011d", counter);
            const auto start = std::chrono::steady_clock::now();
            const bool ok = text ? raw.writeText("bench_text", value) : raw.writeInt("bench_int", counter);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            us.push_back(seconds * 1e6);
            if (!ok) {
                state.SkipWithError("write failed");
                break;
            }
        }
        reportTimes(state, us, path);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A burst of 1 KB writes, then the way to a complete main file (see the top).
enum class Completion { CHECKPOINT_NOW, RUN_WITH_COMPLETE_FILE, RAW_SQLITE };

void checkpointAfterBurst(benchmark::State& state, Completion how) {
    constexpr int kBurst = 2000;
    const std::string dir = makeBenchDir();
    if (dir.empty()) {
        state.SkipWithError("cannot make the benchmark folder");
        return;
    }
    const std::string path = dir + "/UserDefault.sqlite";
    {
        qx::KeyValueStore store;
        RawSqlite* raw = nullptr;
        if (how == Completion::RAW_SQLITE) {
            raw = new RawSqlite(path);
        } else if (!store.open(path)) {
            state.SkipWithError("cannot open the store");
            return;
        }
        std::string value(1024, 'v');
        int counter = 0;
        for (auto _ : state) {
            for (int i = 0; i < kBurst; ++i) {
                std::snprintf(&value[0], 12, "%011d", ++counter);
                if (raw) {
                    raw->writeText("bench_text_" + std::to_string(i % 50), value);
                } else {
                    store.setStringForKey("bench_text_" + std::to_string(i % 50), value);
                    store.flush();
                }
            }
            // The writer catches up first, so that only the checkpoint is timed.
            if (!raw) store.waitUntilWritten();
            const auto start = std::chrono::steady_clock::now();
            std::mutex mutex;
            std::condition_variable cond;
            bool done = false;
            switch (how) {
                case Completion::CHECKPOINT_NOW:
                    benchmark::DoNotOptimize(store.checkpointNow());
                    break;
                case Completion::RUN_WITH_COMPLETE_FILE:
                    store.runWithCompleteFile([&](bool) {
                        std::lock_guard<std::mutex> lock(mutex);
                        done = true;
                        cond.notify_all();
                    });
                    break;
                case Completion::RAW_SQLITE:
                    benchmark::DoNotOptimize(raw->checkpoint());
                    break;
            }
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (how == Completion::RUN_WITH_COMPLETE_FILE) {
                std::unique_lock<std::mutex> lock(mutex);
                cond.wait(lock, [&] { return done; });
            }
        }
        delete raw;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A file of `keys` keys written by the store and closed, for the open benchmarks.
std::string makeClosedFile(benchmark::State& state, int keys, std::string& dir) {
    dir = makeBenchDir();
    if (dir.empty()) {
        state.SkipWithError("cannot make the benchmark folder");
        return std::string();
    }
    const std::string path = dir + "/UserDefault.sqlite";
    qx::KeyValueStore store;
    if (!store.open(path)) {
        state.SkipWithError("cannot open the store");
        return std::string();
    }
    fill(store, keys);
    store.close();
    return path;
}

void openClosedFile(benchmark::State& state, bool withSnapshot) {
    const int keys = static_cast<int>(state.range(0));
    std::string dir;
    const std::string path = makeClosedFile(state, keys, dir);
    if (path.empty()) return;
    {
        qx::KeyValueStore store;
        for (auto _ : state) {
            // Each close writes the snapshot again.
            if (!withSnapshot) ::unlink((path + "-snapshot").c_str());
            const auto start = std::chrono::steady_clock::now();
            const bool ok = store.open(path);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!ok || store.getKeyCount() != static_cast<size_t>(keys)) {
                state.SkipWithError("the open lost keys");
                break;
            }
            if (store.openedFromSnapshot() != withSnapshot) {
                state.SkipWithError(withSnapshot ? "the snapshot was not used" : "a snapshot was used");
                break;
            }
            store.close();
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_KeyValueOpen(benchmark::State& state) {
    openClosedFile(state, true);
}

void BM_KeyValueOpenWholeFile(benchmark::State& state) {
    openClosedFile(state, false);
}

void BM_RawSqliteOpenAndReadAll(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::string dir;
    const std::string path = makeClosedFile(state, keys, dir);
    if (path.empty()) return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3* db = nullptr;
        std::vector<std::pair<std::string, std::string>> rows;
        bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* select = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "SELECT key, type, value, sum FROM kv", -1, &select, nullptr) == SQLITE_OK;
        while (ok && sqlite3_step(select) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const char* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            rows.emplace_back(std::string(key, static_cast<size_t>(sqlite3_column_bytes(select, 0))),
                              std::string(value ? value : "", static_cast<size_t>(sqlite3_column_bytes(select, 2))));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok || rows.size() != static_cast<size_t>(keys)) {
            state.SkipWithError("the read lost rows");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_KeyValueWriteFlushInt(benchmark::State& state) {
    writeFlush(state, false, state.range(1) != 0);
}
void BM_KeyValueWriteFlushText1K(benchmark::State& state) {
    writeFlush(state, true, state.range(1) != 0);
}
void BM_KeyValueFlushAtSize(benchmark::State& state) {
    writeFlush(state, false, false, true);
}
void BM_RawSqliteCommitAtSize(benchmark::State& state) {
    rawWriteCommit(state, false);
}
void BM_RawSqliteWriteCommitInt(benchmark::State& state) {
    rawWriteCommit(state, false);
}
void BM_RawSqliteWriteCommitText1K(benchmark::State& state) {
    rawWriteCommit(state, true);
}
void BM_KeyValueCheckpointNowAfterBurst(benchmark::State& state) {
    checkpointAfterBurst(state, Completion::CHECKPOINT_NOW);
}
void BM_KeyValueRunWithCompleteFileAfterBurst(benchmark::State& state) {
    checkpointAfterBurst(state, Completion::RUN_WITH_COMPLETE_FILE);
}
void BM_RawSqliteCheckpointAfterBurst(benchmark::State& state) {
    checkpointAfterBurst(state, Completion::RAW_SQLITE);
}

}  // namespace

BENCHMARK(BM_KeyValueWriteFlushInt)
    ->ArgNames({"keys", "paced"})
    ->Args({1000, 0})
    ->Iterations(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyValueWriteFlushInt)
    ->ArgNames({"keys", "paced"})
    ->Args({10000, 0})
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyValueWriteFlushInt)
    ->ArgNames({"keys", "paced"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Iterations(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyValueWriteFlushText1K)
    ->ArgNames({"keys", "paced"})
    ->Args({1000, 0})
    ->Iterations(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyValueWriteFlushText1K)
    ->ArgNames({"keys", "paced"})
    ->Args({10000, 0})
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyValueWriteFlushText1K)
    ->ArgNames({"keys", "paced"})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Iterations(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// The reference runs fewer writes: its median and worst case settle well before 20,000.
BENCHMARK(BM_RawSqliteWriteCommitInt)
    ->ArgNames({"keys"})
    ->Arg(1000)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteWriteCommitText1K)
    ->ArgNames({"keys"})
    ->Arg(1000)
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyValueCheckpointNowAfterBurst)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyValueRunWithCompleteFileAfterBurst)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqliteCheckpointAfterBurst)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The flush beside the store's size: 1,000 to 100,000 keys.
static void flushedStoreSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_KeyValueFlushAtSize)->Apply(flushedStoreSizes);
BENCHMARK(BM_RawSqliteCommitAtSize)->Apply(flushedStoreSizes);
// The opens are measured at 1,000, 10,000 and 100,000 keys.
static void openedStoreSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"keys"})->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_KeyValueOpen)->Apply(openedStoreSizes);
BENCHMARK(BM_KeyValueOpenWholeFile)->Apply(openedStoreSizes);
BENCHMARK(BM_RawSqliteOpenAndReadAll)->Apply(openedStoreSizes);
