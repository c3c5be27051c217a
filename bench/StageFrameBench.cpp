// One frame of a spinning machine at 60 fps: "casino" open on a running scene, all five reels in their run
// (each with its scheduled step moving every symbol of the reel and switching its visibility), the symbols'
// per-frame push onto their pictures, and the rest of the frame. Headless: the frame is drawn into the
// engine's software target.
//
// Only frames with all five reels still running are timed; starting the next spin and letting the last one
// stop happen with the timer paused. The app package comes from $QX_PACKAGE_DIR, else the repository's
// "data" folder; the store lives in a temporary folder.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

std::string packageRoot() {
    if (const char* dir = std::getenv("QX_PACKAGE_DIR"); dir && *dir) return dir;
#ifdef QX_SOURCE_DIR
    return std::string(QX_SOURCE_DIR) + "/data";
#else
    return "data";
#endif
}

bool allReelsRunning(const BaseStage* stage) {
    for (int reel = 0; reel < kReelCount; ++reel) {
        if (!stage->isReelScheduled(reel)) return false;
    }
    return true;
}

void BM_FrameOfSpinningMachine(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "qx-stageframe-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make the bench folder");
        return;
    }
    const std::string dir = pattern + "/";
    const qx::LogSink previous = qx::setLogSink([](const std::string&) {});
    qx::FileUtils* files = qx::FileUtils::getInstance();
    files->setPackageRoot(packageRoot());
    files->setWritablePath(dir);
    files->setPlaceholderMode(true);
    qx::KeyValueStore::getInstance()->open(dir + "UserDefault.sqlite");
    const std::string savedUrl = g_baseApiUrl;
    g_baseApiUrl = "http://127.0.0.1:1/mobile/";

    qx::Director* director = qx::Director::getInstance();
    director->reset();
    director->setFrameSize(1136.f, 640.f);
    director->setDesignResolutionSize(1136.f, 640.f, qx::ResolutionPolicy::SHOW_ALL);
    qx::Scene* scene = qx::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kFrame);

    g_sCurrentTheme = "casino";
    g_nLevel = 400;
    g_rMyBalance = 1e15;
    BaseStage* stage = BaseStage::create();
    if (!stage) {
        state.SkipWithError("casino does not open");
    } else {
        scene->addChild(stage);
        director->mainLoop(kFrame);
        int frames = 0;
        for (auto _ : state) {
            if (!allReelsRunning(stage)) {
                state.PauseTiming();
                for (int i = 0; i < 60 * 30 && !stage->isContinueProcess(); ++i) director->mainLoop(kFrame);
                g_rMyBalance = 1e15;
                stage->onSpinPressed(nullptr);
                state.ResumeTiming();
            }
            director->mainLoop(kFrame);
            ++frames;
        }
        state.counters["frames"] = frames;
    }

    director->reset();
    qx::AutoreleasePool::getInstance()->clear();
    TaskManager::purgeTaskManager();
    qx::KeyValueStore::getInstance()->close();
    g_baseApiUrl = savedUrl;
    qx::setLogSink(previous);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_FrameOfSpinningMachine)->Unit(benchmark::kMicrosecond);

}  // namespace
