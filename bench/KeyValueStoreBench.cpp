// Key-value store: one write followed by flush(), as every setter of the game's settings does, with
// 1,000 and 10,000 other keys in the file. Each iteration is timed on its own; the counters give the
// median, the 99th percentile and the worst iteration in microseconds (a dropped frame comes from the
// worst case, not the mean).
//
// "paced" leaves 0.5 ms between writes (outside the timing), about what a busy game does; the background
// checkpoint then keeps up and the WAL is reused. Unpaced, writes come back to back and the WAL grows
// until the writer pauses.
//
// The file lives under $QX_BENCH_DIR, else the system temporary folder (use a real disk, not tmpfs).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

void fill(qx::KeyValueStore& store, int keys) {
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
        if (i % 500 == 499) store.flush();
    }
    store.flush();
    store.checkpointNow();
}

void report(benchmark::State& state, std::vector<double>& us, qx::KeyValueStore& store, const std::string& path) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["max_us"] = us.back();
    state.counters["bg_checkpoints"] = static_cast<double>(store.getBackgroundCheckpointCount());
    std::error_code ec;
    auto wal = fs::file_size(path + "-wal", ec);
    state.counters["wal_MB"] = ec ? 0.0 : static_cast<double>(wal) / 1e6;
}

void writeFlush(benchmark::State& state, bool text) {
    const int keys = static_cast<int>(state.range(0));
    const bool paced = state.range(1) != 0;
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
        fill(store, keys);
        std::string value(1024, 'v');
        us.reserve(static_cast<size_t>(state.max_iterations));
        int counter = 0;
        for (auto _ : state) {
            ++counter;
            if (text) std::snprintf(&value[0], 12, "%011d", counter);  // a different 1 KB text every time
            const auto start = std::chrono::steady_clock::now();
            if (text) {
                store.setStringForKey("bench_text", value);
            } else {
                store.setIntegerForKey("bench_int", counter);
            }
            const bool ok = store.flush();
            const auto end = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            us.push_back(seconds * 1e6);
            if (!ok) {
                state.SkipWithError("flush failed");
                break;
            }
            if (paced) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        report(state, us, store, path);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_KeyValueWriteFlushInt(benchmark::State& state) {
    writeFlush(state, false);
}
void BM_KeyValueWriteFlushText1K(benchmark::State& state) {
    writeFlush(state, true);
}

}  // namespace

BENCHMARK(BM_KeyValueWriteFlushInt)
    ->ArgNames({"keys", "paced"})
    ->Args({1000, 0})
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
