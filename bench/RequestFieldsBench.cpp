// The common fields every request carries (AppSettings::getDefaultServerParams: platform, versions, device,
// time, wallet, session), built once, as a spin's end builds them for its report. The reference beside it
// copies a map of the same thirteen fields already built: what any way of handing them over costs.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "BenchGame.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"

namespace {

void BM_CommonRequestFields(benchmark::State& state) {
    BenchGame game;
    if (!game.ready()) {
        state.SkipWithError("no bench folder");
        return;
    }
    BenchGame::registerDesktopAnswers();
    GameApplication* app = GameApplication::actionNode ? nullptr : new GameApplication();
    for (auto _ : state) {
        std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
        benchmark::DoNotOptimize(fields);
    }
    delete app;
}
BENCHMARK(BM_CommonRequestFields);

void BM_CommonRequestFieldsCopied(benchmark::State& state) {
    BenchGame game;
    if (!game.ready()) {
        state.SkipWithError("no bench folder");
        return;
    }
    BenchGame::registerDesktopAnswers();
    GameApplication* app = GameApplication::actionNode ? nullptr : new GameApplication();
    const std::map<std::string, std::string> built = AppSettings::getDefaultServerParams();
    for (auto _ : state) {
        std::map<std::string, std::string> fields = built;
        benchmark::DoNotOptimize(fields);
    }
    delete app;
}
BENCHMARK(BM_CommonRequestFieldsCopied);

}  // namespace
