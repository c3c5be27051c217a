// The player-data facade on a store that already holds 5,000 keys: reading a flag, writing one (each
// write is flushed, as every setter does), the balance (beside the store's own int write and flush, its
// reference), and the first-run defaults on a fresh store.
//
// BM_BackupUserData: what the player-data backup costs its caller, on the game thread (the store's writer
// makes the file; the frame only asks) and, as the reference, off it (the checkpoint, the copy and the
// scramble on the caller, as the game thread once did).
//
// The file lives under $QX_BENCH_DIR, else the system temporary folder (use a real disk, not tmpfs).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/Wallet.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "platform/jni/JniHelper.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOtherKeys = 5000;

std::string makeBenchDir() {
    const char* base = std::getenv("QX_BENCH_DIR");
    std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "qx-asbench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// A store with kOtherKeys flags of machines beside the one measured, opened as the game's store.
class FilledStore {
public:
    explicit FilledStore(int keys) : _dir(makeBenchDir()), _previous(qx::setLogSink([](const std::string&) {})) {
        if (_dir.empty()) return;
        qx::FileUtils::getInstance()->setWritablePath(_dir);
        _ok = store()->open(_dir + "UserDefault.sqlite");
        for (int i = 0; _ok && i < keys; ++i) {
            store()->setBoolForKey("didEnterStage_machine_" + std::to_string(i), (i % 2) != 0);
            if (i % 500 == 499) store()->flush();
        }
        if (_ok) {
            store()->flush();
            store()->checkpointNow();
        }
    }
    ~FilledStore() {
        store()->close();
        qx::setLogSink(_previous);
        std::error_code ec;
        if (!_dir.empty()) fs::remove_all(_dir, ec);
    }
    bool ok() const { return _ok; }
    const std::string& dir() const { return _dir; }
    static qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }

private:
    std::string _dir;
    qx::LogSink _previous;
    bool _ok = false;
};

void BM_FlagGetterWith5000Keys(benchmark::State& state) {
    FilledStore filled(kOtherKeys);
    if (!filled.ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    AppSettings::setSeenFlyingSack(true);
    for (auto _ : state) benchmark::DoNotOptimize(AppSettings::getSeenFlyingSack());
}

void BM_FlagSetterWith5000Keys(benchmark::State& state) {
    FilledStore filled(kOtherKeys);
    if (!filled.ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    bool seen = false;
    for (auto _ : state) {
        seen = !seen;
        AppSettings::setSeenFlyingSack(seen);
    }
}

// Median and worst single call, in microseconds.
template <typename Write>
void timeEach(benchmark::State& state, Write write) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    int counter = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write(++counter);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["max_us"] = us.back();
}

void BM_SetBalanceWith5000Keys(benchmark::State& state) {
    FilledStore filled(kOtherKeys);
    if (!filled.ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    timeEach(state, [](int i) { AppSettings::setBalance(1000.0 + i); });
}

void BM_StoreIntWriteFlushWith5000Keys(benchmark::State& state) {
    FilledStore filled(kOtherKeys);
    if (!filled.ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    timeEach(state, [](int i) {
        FilledStore::store()->setIntegerForKey("bench_int", i);
        FilledStore::store()->flush();
    });
}

// The Java half as the backup relies on it: both paths, the copy, and the level record.
void registerBackupJavaHalf(const std::string& backupPath) {
    using qx::JniHelper;
    using qx::JniValue;
    const char* tools = "com/kestrova/quorvex/utils/Tools";
    const char* backup = BackupManager::kJavaClass;
    JniHelper::registerStandIn(
        tools, "getSharedPreferencesFilePath", "()Ljava/lang/String;",
        [](const std::vector<JniValue>&) { return JniValue(FilledStore::store()->getFilePath()); });
    JniHelper::registerStandIn(tools, "getExtStorageDefaultsBackupFilePath", "()Ljava/lang/String;",
                               [backupPath](const std::vector<JniValue>&) { return JniValue(backupPath); });
    JniHelper::registerStandIn(
        tools, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z", [](const std::vector<JniValue>& args) {
            std::error_code ec;
            fs::copy_file(args.at(0).asString(), args.at(1).asString(), fs::copy_options::overwrite_existing, ec);
            return JniValue(!ec);
        });
    JniHelper::registerStandIn(backup, "isExternalStorageAccessible", "()Z",
                               [](const std::vector<JniValue>&) { return JniValue(true); });
    JniHelper::registerStandIn(backup, "getLevelFromBackup", "()I",
                               [](const std::vector<JniValue>&) { return JniValue(1); });
    JniHelper::registerStandIn(backup, "saveLevelToBackup", "(I)Z",
                               [](const std::vector<JniValue>&) { return JniValue(true); });
}

void backupUserData(benchmark::State& state, bool onGameThread) {
    FilledStore filled(kOtherKeys);
    if (!filled.ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    registerBackupJavaHalf(filled.dir() + "user.backup");
    BackupManager* manager = BackupManager::sharedManager();
    if (!manager) {
        state.SkipWithError("no backup manager");
        return;
    }
    if (onGameThread) qx::SyncCounters::setGameThread();
    const std::string text(1024, 'b');
    int counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Some flushes since the last backup, as a session makes them.
        for (int i = 0; i < 200; ++i) {
            FilledStore::store()->setStringForKey("session_" + std::to_string(i % 20),
                                                  text + std::to_string(++counter));
            FilledStore::store()->flush();
        }
        state.ResumeTiming();
        manager->backupUserData("bench", false);
        state.PauseTiming();
        // The next frame takes the result.
        FilledStore::store()->waitUntilWritten();
        qx::Director::getInstance()->getScheduler()->drainGameThreadQueue();
        state.ResumeTiming();
    }
    qx::SyncCounters::clearGameThread();
    BackupManager::purgeSharedManager();
}

void BM_BackupUserDataOnTheGameThread(benchmark::State& state) {
    backupUserData(state, true);
}

void BM_BackupUserDataOffTheGameThread(benchmark::State& state) {
    backupUserData(state, false);
}

void BM_DefineUserDefaultsOnAFreshStore(benchmark::State& state) {
    FilledStore filled(0);
    if (!filled.ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::string path = filled.dir() + "UserDefault.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        FilledStore::store()->close();
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ec);
        // The first super card's list file goes with the store, as on a new installation.
        fs::remove(filled.dir() + "SUPER_CARDS_COLLECTION.json", ec);
        FilledStore::store()->open(path);
        state.ResumeTiming();
        AppSettings::defineUserDefaults();
    }
}

BENCHMARK(BM_FlagGetterWith5000Keys);
BENCHMARK(BM_FlagSetterWith5000Keys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DefineUserDefaultsOnAFreshStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetBalanceWith5000Keys)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreIntWriteFlushWith5000Keys)->Iterations(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackupUserDataOnTheGameThread)->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackupUserDataOffTheGameThread)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
