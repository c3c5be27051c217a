// The player-data facade on a store that already holds 5,000 keys: reading a flag, writing one (each
// write is flushed, as every setter does), and the first-run defaults on a fresh store.
//
// The file lives under $QX_BENCH_DIR, else the system temporary folder (use a real disk, not tmpfs).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Log.h"
#include "data/AppSettings.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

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

}  // namespace
