// One spin of a 20-line machine without sprites or animation: the result grid drawn with the default odds
// (ReelSymbolGenerator, one special of each kind per reel) and evaluated on the standard 20 paylines with
// the default pay values (PaylineEvaluator), the way the stage does it. Counters: return to player of the
// line wins (win / total bet over the run) and the hit rate (spins with a line win).

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "data/SymbolType.h"
#include "stage/PayValueTable.h"
#include "stage/PaylineEvaluator.h"
#include "stage/RandomSource.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/SymbolRatesService.h"
#include "stage/WeightedSymbolDraw.h"
#include "tools/Tools.h"

namespace {

// The standard 20-line set (cells 1 to 15, row by row from the top left).
const std::vector<std::array<int, 5>> kTwentyLines = {
    {6, 7, 8, 9, 10},  {1, 2, 3, 4, 5},   {11, 12, 13, 14, 15}, {1, 7, 13, 9, 5},    {11, 7, 3, 9, 15},
    {1, 2, 8, 14, 15}, {11, 12, 8, 4, 5}, {6, 12, 8, 4, 10},    {6, 2, 8, 14, 10},   {6, 12, 13, 14, 10},
    {6, 2, 3, 4, 10},  {1, 7, 8, 9, 5},   {11, 7, 8, 9, 15},    {1, 7, 3, 9, 5},     {11, 7, 13, 9, 15},
    {6, 7, 3, 9, 10},  {6, 7, 13, 9, 10}, {1, 2, 13, 4, 5},     {11, 12, 3, 14, 15}, {1, 12, 13, 14, 5},
};

// The machine definition's run lengths of the 16 symbols (jackpot 2: four jackpot symbols).
const int kMatch[16] = {4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 0, 3, 3, 2, 3, 4};

void BM_HeadlessSpin20Lines(benchmark::State& state) {
    RandomSource::clearScriptedSequence();
    g_sCurrentTheme = "casino";
    SymbolRatesService* rates = SymbolRatesService::createWithOddsType(ODDS_TYPE_DEFAULT);

    std::vector<int> types(16);
    std::vector<bool> jackpots(16, false);
    std::vector<EvaluatedSymbol> table(16);
    for (int type = 0; type < 16; ++type) {
        types[type] = type;
        jackpots[type] = type == JACKPOT_SYMBOL;
        table[type].type = type;
        table[type].match = kMatch[type];
        table[type].behavesLikeJackpot = type == JACKPOT_SYMBOL;
        for (int j = 0; j < kMatch[type] && j < 4; ++j) {
            table[type].score[j] = PayValueTable::matchingValue(ODDS_TYPE_DEFAULT, type, type, j);
        }
    }
    ReelSymbolGenerator generator;
    generator.setEntries(types, jackpots);
    generator.setWeights(WeightedSymbolDraw::weightsForSymbolTypes(rates, types), rates->returnRateTotalNum(),
                         state.range(0) != 0);
    PaylineEvaluator evaluator;
    evaluator.setSymbols(table);
    evaluator.setPaylines(kTwentyLines);

    const int lines = static_cast<int>(kTwentyLines.size());
    std::vector<GridWin> wins;
    wins.reserve(64);
    int grid[PaylineEvaluator::kCells];
    double won = 0.0;
    int64_t hits = 0;
    for (auto _ : state) {
        generator.fillGrid(grid);
        evaluator.evaluate(grid, lines, false, wins);
        evaluator.removeRepeatedLineWins(wins);
        const double win = evaluator.lineWinScore(wins);
        won += win;
        hits += win > 0.0 ? 1 : 0;
        benchmark::DoNotOptimize(grid);
    }
    const double spins = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["spins_per_s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
    // A line bet of 1 on every line: the total bet of a spin is the line count.
    state.counters["rtp"] = spins > 0 ? won / (spins * lines) : 0.0;
    state.counters["hit_rate"] = spins > 0 ? static_cast<double>(hits) / spins : 0.0;
    rates->release();
}
BENCHMARK(BM_HeadlessSpin20Lines)->Arg(0)->Arg(1)->ArgNames({"network"});

}  // namespace
