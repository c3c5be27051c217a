// One headless spin of the retro three-reel machine ("red_yellow_blue", 5 lines): the stage's grid fill
// from its odds, the three blank-stop draws, and the machine's own line and pattern evaluation (win records
// read as plain values), beside BM_StageSpin20Lines of the five-reel stage in the same run.
//
// Counters: return to player (the spin's pay in line bets over the lines played), hit rate (spins with a
// win) and volatility (the standard deviation of the per-spin return, in total bets).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "data/Array.h"
#include "machines/reels/RetroStyleMachineWinInfo.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "stage/PaylineEvaluator.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class RetroBenchMachine : public RetroStyleSlotMachine {
public:
    static RetroBenchMachine* create() { return qx::createWith(new (std::nothrow) RetroBenchMachine()); }

    // The pays are read once, as the five-reel benchmark reads its tables: they do not change during the run.
    void prepareSpins() {
        m_nNumberOfBetLines = getMaxLines();
        m_nBetIndex = 0;
        m_eBetCurrencyType = 0;
        beginHeadlessSpins();
        for (int symbol = 0; symbol < kRetroSymbols; ++symbol) {
            SymbolInfo* info = symbolAtArrayIndex(symbol);
            _threeOfAKind[symbol] = info ? getScoreFromWinInfo(info, PaylineEvaluator::scoreIndex(3)) : 0.0;
        }
        for (int pattern = 0; pattern < 4; ++pattern) {
            _patternPay[pattern] = getSymbolRatesService()->getSpecialMachineWinForPattern(pattern);
        }
    }

    // The spin's pay in line bets.
    double spin(int* grid) {
        fillResultGrid(grid);
        for (int reel = 0; reel < kRetroReels; ++reel) {
            setIsReelShouldStopOnNonSymbol(generateIsReelShouldStopOnNonSymbol(reel), reel);
            commitReelStop(reel);
        }
        evaluateLineWins(grid, _wins);
        double pay = 0.0;
        for (const RetroLineWin& win : _wins) {
            pay += win.pattern == RETRO_PATTERN_NONE ? _threeOfAKind[win.symbolIdx] : _patternPay[win.pattern];
        }
        return pay;
    }

private:
    std::vector<RetroLineWin> _wins;
    double _threeOfAKind[kRetroSymbols] = {};
    double _patternPay[4] = {};
};

void BM_RetroSpin3Reels(benchmark::State& state) {
    BenchGame game;
    RandomSource::clearScriptedSequence();
    RandomSource::useSystemSource();
    g_sCurrentTheme = "red_yellow_blue";
    RetroBenchMachine* machine = game.ready() ? RetroBenchMachine::create() : nullptr;
    if (!machine || !machine->getSymbolRatesService() || machine->getMaxLines() <= 0) {
        state.SkipWithError("red_yellow_blue does not open");
        return;
    }
    machine->retain();
    machine->prepareSpins();
    const double lines = machine->getMaxLines();
    qx::AutoreleasePool::getInstance()->clear();
    int grid[15];
    double sum = 0.0;
    double squares = 0.0;
    int64_t hits = 0;
    for (auto _ : state) {
        const double r = machine->spin(grid) / lines;
        sum += r;
        squares += r * r;
        hits += r > 0.0 ? 1 : 0;
    }
    const double spins = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["spins_per_s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
    const double mean = spins > 0 ? sum / spins : 0.0;
    state.counters["rtp"] = mean;
    state.counters["hit_rate"] = spins > 0 ? static_cast<double>(hits) / spins : 0.0;
    state.counters["volatility"] = spins > 1 ? std::sqrt(std::max(0.0, squares / spins - mean * mean)) : 0.0;
    machine->release();
    qx::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_RetroSpin3Reels);

}  // namespace
