// One spin of "casino" (20 lines) without sprites, reels or animation: the result grid drawn with the
// machine's odds (ReelSymbolGenerator, one special of each kind per reel) and put in place of the reels'
// result, then evaluated by the stage itself: processMatchingSymbols and repeatWinRemove, the calls a
// stopped spin makes. Counters: return to player of the line wins (their pay in line bets over the total
// bet of the run) and the hit rate (spins with a line win). The app package comes from $QX_PACKAGE_DIR,
// else the repository's "data" folder; the store lives in a temporary folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SymbolType.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "stage/BaseStage.h"
#include "stage/PaylineEvaluator.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/WeightedSymbolDraw.h"
#include "stage/WinInfo.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// The stage with the drawn grid in place of its reels' result.
class SpinBenchStage : public BaseStage {
public:
    static SpinBenchStage* create() { return qx::createWith(new (std::nothrow) SpinBenchStage()); }

    int grid[15] = {};
    void getResultGrid(int* out) override { std::copy(grid, grid + 15, out); }
    // Coins at the lowest bet: no jackpot symbol counts, as on most spins.
    void playLines(int lines) {
        m_nNumberOfBetLines = lines;
        m_nBetIndex = 0;
        m_eBetCurrencyType = 0;
    }
};

// The pay of the line wins left in the stage's win list, in line bets.
double lineWinScore(BaseStage* stage) {
    double score = 0.0;
    qx::Array* wins = stage->getWinInfoArray();
    if (!wins) return score;
    for (qx::Ref* object : *wins) {
        auto* win = static_cast<WinInfo*>(object);
        SymbolInfo* symbol = win->getSymInfo();
        const int type = symbol ? symbol->getNType() : RANDOM_SYMBOL;
        if (!symbol || (type >= SCATTER_SYMBOL && type <= MYSTERYBOX_SYMBOL)) continue;
        score += stage->getScoreFromWinInfo(symbol, PaylineEvaluator::scoreIndex(win->getNMatchNum()));
    }
    return score;
}

void BM_StageSpin20Lines(benchmark::State& state) {
    BenchGame game;
    if (!game.ready()) {
        state.SkipWithError("cannot make the bench folder");
        return;
    }
    RandomSource::clearScriptedSequence();
    g_sCurrentTheme = "casino";
    SpinBenchStage* stage = SpinBenchStage::create();
    SymbolRatesService* rates = stage ? stage->getSymbolRatesService() : nullptr;
    if (!stage || !rates) {
        state.SkipWithError("casino does not open");
    } else {
        stage->retain();
        constexpr int kLines = 20;
        stage->playLines(kLines);
        std::vector<int> types(16);
        std::vector<bool> jackpots(16, false);
        for (int type = 0; type < 16; ++type) {
            types[type] = type;
            jackpots[type] = type == JACKPOT_SYMBOL;
        }
        ReelSymbolGenerator generator;
        generator.setEntries(types, jackpots);
        generator.setWeights(WeightedSymbolDraw::weightsForSymbolTypes(rates, types), rates->returnRateTotalNum(),
                             state.range(0) != 0);
        qx::AutoreleasePool* pool = qx::AutoreleasePool::getInstance();
        pool->clear();
        double won = 0.0;
        int64_t hits = 0;
        for (auto _ : state) {
            generator.fillGrid(stage->grid);
            stage->processMatchingSymbols();
            stage->repeatWinRemove();
            const double win = lineWinScore(stage);
            won += win;
            hits += win > 0.0 ? 1 : 0;
            // The records of a spin live until the frame's pool is drained.
            pool->clear();
        }
        const double spins = static_cast<double>(state.iterations());
        state.SetItemsProcessed(state.iterations());
        state.counters["spins_per_s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
        // A line bet of 1 on every line: the total bet of a spin is the line count.
        state.counters["rtp"] = spins > 0 ? won / (spins * kLines) : 0.0;
        state.counters["hit_rate"] = spins > 0 ? static_cast<double>(hits) / spins : 0.0;
        stage->release();
    }
}
BENCHMARK(BM_StageSpin20Lines)->Arg(0)->Arg(1)->ArgNames({"network"});

}  // namespace
