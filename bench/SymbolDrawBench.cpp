// The game's random source and the weighted symbol draw: the draws a spin makes are the hot path of
// headless spins, so the source alone and a full five-reel fill are measured, the latter both by the walk
// over the weights and by the reel fill's draw table.

#include <benchmark/benchmark.h>

#include <vector>

#include "data/SymbolType.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/SymbolRatesService.h"
#include "stage/WeightedSymbolDraw.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

void BM_RandomSourceNext(benchmark::State& state) {
    RandomSource::clearScriptedSequence();
    for (auto _ : state) benchmark::DoNotOptimize(RandomSource::next());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomSourceNext);

// One spin's worth of reel positions (five reels of 30) drawn from a ten-symbol table with specials.
void BM_WeightedDrawOneSpin(benchmark::State& state) {
    RandomSource::clearScriptedSequence();
    g_sCurrentTheme = "casino";
    SymbolRatesService* rates = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    const std::vector<int> types = {
        0, 1, 2, 3, 4, 5, 6, 7, SCATTER_SYMBOL, BONUS_SYMBOL, JACKPOT_SYMBOL, MYSTERYBOX_SYMBOL, WILD_SYMBOL};
    const std::vector<int> weights = WeightedSymbolDraw::weightsForSymbolTypes(rates, types);
    const int total = rates->returnRateTotalNum();
    const bool network = state.range(0) != 0;
    constexpr int kPositions = 5 * 30;
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kPositions; ++i)
            sum += network ? WeightedSymbolDraw::drawNetwork(weights, total)
                           : WeightedSymbolDraw::drawClassic(weights, total);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
    rates->release();
}
BENCHMARK(BM_WeightedDrawOneSpin)->Arg(1)->Arg(0)->ArgNames({"network"});

// The same positions through the draw table the stage's reel fill keeps.
void BM_TableDrawOneSpin(benchmark::State& state) {
    RandomSource::clearScriptedSequence();
    g_sCurrentTheme = "casino";
    SymbolRatesService* rates = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);
    const std::vector<int> types = {
        0, 1, 2, 3, 4, 5, 6, 7, SCATTER_SYMBOL, BONUS_SYMBOL, JACKPOT_SYMBOL, MYSTERYBOX_SYMBOL, WILD_SYMBOL};
    ReelSymbolGenerator generator;
    generator.setEntries(types, std::vector<bool>(types.size(), false));
    generator.setWeights(WeightedSymbolDraw::weightsForSymbolTypes(rates, types), rates->returnRateTotalNum(),
                         state.range(0) != 0);
    constexpr int kPositions = 5 * 30;
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kPositions; ++i) sum += generator.draw();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
    rates->release();
}
BENCHMARK(BM_TableDrawOneSpin)->Arg(1)->Arg(0)->ArgNames({"network"});

}  // namespace
