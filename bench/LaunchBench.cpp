// The launch: from the call of applicationDidFinishLaunching to its return, headless and offline (the
// Java half's connectivity answer is false, the requests the launch queues go to the build's closed
// default address and are not waited for). Two cases: a returning player (the store already holds the
// wallet) and the first run of an installation (an empty store: the first-run defaults are written).
//
// Only the launch is timed; making the application, and tearing down the director, the request workers
// and the store between iterations, are not. The store file lives under $QX_BENCH_DIR, else the system
// temporary folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/Log.h"
#include "net/TaskManager.h"
#include "platform/EngineEntries.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"

namespace {

namespace fs = std::filesystem;

std::string makeBenchDir() {
    const char* base = std::getenv("QX_BENCH_DIR");
    std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "qx-launchbench-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

void tearDown(GameApplication* app) {
    delete app;
    TaskManager::purgeTaskManager();
    qx::Director::getInstance()->reset();
    qx::engine::resetEntries();
}

void runLaunches(benchmark::State& state, bool firstRun) {
    const std::string dir = makeBenchDir();
    if (dir.empty()) {
        state.SkipWithError("cannot make the bench folder");
        return;
    }
    const qx::LogSink previous = qx::setLogSink([](const std::string&) {});
    BenchGame::registerDesktopAnswers();
    qx::FileUtils::getInstance()->setWritablePath(dir);
    const std::string storePath = dir + "UserDefault.sqlite";
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->open(storePath);

    for (auto _ : state) {
        state.PauseTiming();
        if (firstRun) {
            store->close();
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(storePath + suffix, ec);
            store->open(storePath);
        }
        qx::Director::getInstance()->setFrameSize(1920.f, 1080.f);
        GameApplication* app = new GameApplication();
        state.ResumeTiming();

        benchmark::DoNotOptimize(app->applicationDidFinishLaunching());

        state.PauseTiming();
        tearDown(app);
        state.ResumeTiming();
    }

    store->close();
    qx::JniHelper::clearStandIns();
    qx::setLogSink(previous);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void BM_LaunchReturningPlayer(benchmark::State& state) {
    runLaunches(state, false);
}

void BM_LaunchFirstRun(benchmark::State& state) {
    runLaunches(state, true);
}

BENCHMARK(BM_LaunchReturningPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaunchFirstRun)->Unit(benchmark::kMicrosecond);

}  // namespace
