// One frame of "underwater_mystery" with its sticky wild in step 3 (the octopus, the three-column frame and its
// title, the full bar with its particles, the blinking alarm and the average-bet box) beside one frame of the
// plain "casino", both waiting between spins, in the same run. The goal: the underwater frame within 1.3 times
// the casino frame.
//
// The two machines cannot share the running scene, and leaving it unregisters the side experiences, so the
// casino's frames are timed first (in a scene of their own) and an iteration is a run of underwater frames. Frames are
// timed in the thread's processor time, headless (no picture target bound). Counters: casino_us and underwater_us (the
// mean frame of each) and ratio (underwater over casino).
//
// The machine's package is put where a download puts it, from $QX_PACKAGE_DIR, else the repository's "data"
// folder; the store lives in a temporary folder.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperience.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
// Frames are timed in runs of kRun, the same for both machines, so the clock's own cost weighs alike.
constexpr int kRun = 7;
constexpr int kCasinoRuns = 400;
constexpr const char* kTheme = "underwater_mystery";

double threadMicroseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void frames(int count) {
    qx::Director* director = qx::Director::getInstance();
    for (int i = 0; i < count; ++i) director->mainLoop(kFrame);
}

// The package's files where the download of its required version puts them; false when there is none.
bool installPackage() {
    const std::string from = BenchGame::packageRoot() + "/Images/Big/Stage/Underwater_mystery";
    const std::string to = qx::FileUtils::getInstance()->getWritablePath() + "themeAssets" + Tools::getDeviceSuffix() +
                           "/" + kTheme + "/" + AppSettings::getRequiredVersionOfThemeAssets(kTheme) + "/";
    std::error_code error;
    std::filesystem::create_directories(to, error);
    std::filesystem::copy(
        from, to, std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive, error);
    return !error;
}

// A machine of the tag in a new running scene, waited on until it is idle.
template <typename Stage>
Stage* openMachine(const char* tag) {
    qx::Director* director = qx::Director::getInstance();
    qx::Scene* scene = qx::Scene::create();
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    frames(2);
    g_sCurrentTheme = tag;
    g_nLevel = 400;
    Wallet::putBalance(1e15, "bench");
    Stage* stage = Stage::create();
    if (!stage) return nullptr;
    scene->addChild(stage);
    frames(120);
    return stage;
}

void BM_FrameOfUnderwaterMysteryInStepThreeBesideCasino(benchmark::State& state) {
    BenchGame game;
    if (!game.ready() || !installPackage()) {
        state.SkipWithError("no package for underwater_mystery");
        return;
    }
    BenchGame::registerDesktopAnswers();
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(kTheme, true);
    AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(kTheme, true);

    if (!openMachine<BaseStage>("casino")) {
        state.SkipWithError("casino does not open");
        return;
    }
    double casino = 0.0;
    for (int run = 0; run < kCasinoRuns; ++run) {
        const double start = threadMicroseconds();
        frames(kRun);
        casino += threadMicroseconds() - start;
    }
    casino /= static_cast<double>(kCasinoRuns * kRun);

    auto* host = openMachine<BaseStageWithSideExperienceEntryPoints>(kTheme);
    MultiStepCentralStickyWildSideExperience* wild = nullptr;
    for (SideExperience* experience : host ? host->getSideExperiences() : std::vector<SideExperience*>()) {
        if (auto* found = dynamic_cast<MultiStepCentralStickyWildSideExperience*>(experience)) wild = found;
    }
    if (!wild || !wild->getCharacter()) {
        state.SkipWithError("underwater_mystery opens without its sticky wild or its octopus");
        return;
    }
    // Two moves up: the column, then the three columns (each lands 1.4 s after it starts).
    for (int step = 0; step < 2; ++step) {
        wild->transitToNextState();
        frames(120);
    }
    if (wild->getState() != MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) {
        state.SkipWithError("the sticky wild did not reach step 3");
        return;
    }
    wild->updateBar();
    wild->setShouldDisplayThirdStateIndicator(true);
    frames(150);

    double underwater = 0.0;
    for (auto _ : state) {
        const double start = threadMicroseconds();
        frames(kRun);
        underwater += threadMicroseconds() - start;
    }
    if (state.iterations() == 0 || casino <= 0.0) return;
    const double mean = underwater / static_cast<double>(state.iterations() * kRun);
    state.counters["casino_us"] = casino;
    state.counters["underwater_us"] = mean;
    state.counters["ratio"] = mean / casino;
}
BENCHMARK(BM_FrameOfUnderwaterMysteryInStepThreeBesideCasino)->Unit(benchmark::kMicrosecond);

}  // namespace
