// One spin of "casino" (20 lines) without sprites, reels or animation, in both odds modes.
//
// BM_StageSpin20Lines: the stage's own result: its reel fill's draw table and result-row rule drawing the
// grid (fillResultGrid) from the live random source, then its evaluator's line walk and one-win-per-line
// rule. BM_ReferenceSpin20Lines: an independent plain loop with the same table, weights, paylines and rules
// and a generator of its own (xoshiro256**), to compare with: the returns of the two agree within noise,
// which checks the stage's evaluation, and the ratio of their rates is the stage's overhead.
//
// Counters: return to player of the line wins (their pay in line bets over the total bet of the run) and the
// hit rate (spins with a line win). The app package comes from $QX_PACKAGE_DIR, else the repository's "data"
// folder; the store lives in a temporary folder.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "data/Array.h"
#include "data/SymbolType.h"
#include "stage/BaseStage.h"
#include "stage/LineSystemInfo.h"
#include "stage/PaylineEvaluator.h"
#include "stage/ReelSymbolGenerator.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/WeightedSymbolDraw.h"
#include "stage/WinInfo.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <bsd/stdlib.h>
#else
#include <stdlib.h>
#endif

namespace {

constexpr int kLines = 20;

// The stage with the odds mode of the run.
class SpinBenchStage : public BaseStage {
public:
    static SpinBenchStage* create() { return qx::createWith(new (std::nothrow) SpinBenchStage()); }

    bool network = false;
    bool isUsingSlotNetworkOdds() override { return network; }
    // Coins at the lowest bet: no jackpot symbol counts, as on most spins.
    void playLines(int lines) {
        m_nNumberOfBetLines = lines;
        m_nBetIndex = 0;
        m_eBetCurrencyType = 0;
    }
    // The fill's and the evaluator's tables, read once: they do not change during the run.
    void prepareSpins() {
        beginHeadlessSpins();
        prepareLineEvaluator();
    }

    // The pay of the grid's line wins in line bets, one win per line.
    double lineWin(const int* grid) { return headlessLinePay(grid); }
};

// The machine's tables as plain values, for the reference loop.
struct PlainMachine {
    std::vector<int> types;
    std::vector<int> minimumRuns;
    std::vector<std::array<float, 4>> scores;
    std::vector<int> weights;
    // The odds service's total, and the values a draw falls below: the total (network) or 100 (classic).
    int rateTotal = 0;
    int values = 0;
    std::vector<std::array<int, 5>> lines;
};

PlainMachine plainMachine(BaseStage* stage, bool network) {
    PlainMachine m;
    qx::Array* table = stage->getSymbolInfoArray();
    for (qx::Ref* object : *table) {
        auto* symbol = static_cast<SymbolInfo*>(object);
        m.types.push_back(symbol->getNType());
        m.minimumRuns.push_back(6 - symbol->getNMatch());
        m.scores.push_back({symbol->returnScoreInfo(0), symbol->returnScoreInfo(1), symbol->returnScoreInfo(2),
                            symbol->returnScoreInfo(3)});
    }
    m.weights = WeightedSymbolDraw::weightsForSymbolTypes(stage->getSymbolRatesService(), m.types);
    m.rateTotal = stage->getSymbolRatesService()->returnRateTotalNum();
    m.values = network ? m.rateTotal : 100;
    qx::Array* lines = stage->getLineSystemInfoArray();
    for (size_t l = 0; l < lines->count() && static_cast<int>(l) < kLines; ++l) {
        auto* line = static_cast<LineSystemInfo*>(lines->objectAtIndex(l));
        std::array<int, 5> cells{};
        for (int reel = 0; reel < 5; ++reel) cells[reel] = line->getLineSystemInfo(reel) - 1;
        m.lines.push_back(cells);
    }
    return m;
}

// xoshiro256** (Blackman and Vigna), seeded from arc4random.
class Xoshiro {
public:
    Xoshiro() { arc4random_buf(_s, sizeof _s); }
    uint64_t next() {
        const uint64_t result = rotl(_s[1] * 5, 7) * 9;
        const uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = rotl(_s[3], 45);
        return result;
    }
    // Lemire's unbiased multiply-and-reject below the bound.
    uint32_t below(uint32_t bound) {
        uint64_t product = (next() >> 32) * bound;
        if (static_cast<uint32_t>(product) < bound) {
            const uint32_t floor = (0u - bound) % bound;
            while (static_cast<uint32_t>(product) < floor) product = (next() >> 32) * bound;
        }
        return static_cast<uint32_t>(product >> 32);
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t _s[4];
};

// The counters of a spin benchmark. A line bet of 1 on every line: the total bet of a spin is the line count.
void reportSpins(benchmark::State& state, double won, int64_t hits) {
    const double spins = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["spins_per_s"] = benchmark::Counter(spins, benchmark::Counter::kIsRate);
    state.counters["rtp"] = spins > 0 ? won / (spins * kLines) : 0.0;
    state.counters["hit_rate"] = spins > 0 ? static_cast<double>(hits) / spins : 0.0;
}

void BM_ReferenceSpin20Lines(benchmark::State& state) {
    BenchGame game;
    g_sCurrentTheme = "casino";
    SpinBenchStage* stage = game.ready() ? SpinBenchStage::create() : nullptr;
    if (!stage || !stage->getSymbolRatesService() || !stage->getSymbolInfoArray() || !stage->getLineSystemInfoArray()) {
        state.SkipWithError("casino does not open");
        return;
    }
    stage->retain();
    const bool network = state.range(0) != 0;
    const PlainMachine m = plainMachine(stage, network);
    stage->release();
    qx::AutoreleasePool::getInstance()->clear();
    const int entries = static_cast<int>(m.types.size());

    // The entry of each value below the total: network odds the first running sum above it, classic odds
    // the first percentage share (float bounds, both ends inclusive) holding it, else the last entry.
    std::vector<uint8_t> entryOf(static_cast<size_t>(m.values), 0);
    for (int v = 0; v < m.values; ++v) {
        if (network) {
            int sum = 0;
            for (int i = 0; i < entries; ++i) {
                sum += m.weights[i];
                if (sum > v) {
                    entryOf[v] = static_cast<uint8_t>(i);
                    break;
                }
            }
        } else {
            float lower = 0.f;
            entryOf[v] = static_cast<uint8_t>(entries - 1);
            for (int i = 0; i < entries; ++i) {
                const float upper =
                    lower + (100.f / static_cast<float>(m.rateTotal)) * static_cast<float>(m.weights[i]);
                if (lower <= static_cast<float>(v) && static_cast<float>(v) <= upper) {
                    entryOf[v] = static_cast<uint8_t>(i);
                    break;
                }
                lower = upper;
            }
        }
    }
    auto isSpecial = [](int type) { return type >= SCATTER_SYMBOL && type <= MYSTERYBOX_SYMBOL; };

    Xoshiro random;
    double won = 0.0;
    int64_t hits = 0;
    for (auto _ : state) {
        int grid[15];
        for (int reel = 0; reel < 5; ++reel) {
            // At most one random special of each type among a reel's rows: a second one is drawn again until
            // the draw is not of a type already there (which is then kept, not marked).
            bool present[16] = {};
            for (int row = 2; row >= 0; --row) {
                int entry = entryOf[random.below(static_cast<uint32_t>(m.values))];
                const int type = m.types[entry];
                if (isSpecial(type)) {
                    if (!present[type]) {
                        present[type] = true;
                    } else {
                        for (int tries = 0; tries < ReelSymbolGenerator::kMaxRedraws && present[m.types[entry]];
                             ++tries) {
                            entry = entryOf[random.below(static_cast<uint32_t>(m.values))];
                        }
                    }
                }
                grid[row * 5 + reel] = entry;
            }
        }
        double pay = 0.0;
        for (const std::array<int, 5>& line : m.lines) {
            // Leading wilds stand for the symbol after them; a special symbol ends the line (and, before any
            // other symbol, pays nothing). A wild run and the symbol run may both pay: the better one stays,
            // a tie keeps the wild run.
            int wilds = 0;
            int wild = -1;
            int symbol = -1;
            int length = 5;
            bool broken = false;
            for (int p = 0; p < 5; ++p) {
                const int entry = grid[line[p]];
                const int type = m.types[entry];
                if (symbol < 0) {
                    if (type == WILD_SYMBOL) {
                        ++wilds;
                        wild = entry;
                    } else if (isSpecial(type)) {
                        broken = true;
                        break;
                    } else {
                        symbol = entry;
                    }
                } else if (type != WILD_SYMBOL && entry != symbol) {
                    length = p;
                    break;
                }
            }
            if (broken) continue;
            // Pays for 5, 4, 3 and 2 of a kind; 4 line bets for a shorter run that pays.
            auto scoreOf = [&](int entry, int count) {
                return count >= 2 ? static_cast<double>(m.scores[entry][5 - count]) : 4.0;
            };
            if (symbol < 0) symbol = wild;
            if (length == 5) {
                pay += scoreOf(symbol, 5);
                continue;
            }
            double best = -1.0;
            if (wilds > 0 && wilds >= m.minimumRuns[wild]) best = scoreOf(wild, wilds);
            if (length >= m.minimumRuns[symbol]) {
                const double run = scoreOf(symbol, length);
                if (best < 0.0 || run > best) best = run;
            }
            if (best >= 0.0) pay += best;
        }
        won += pay;
        hits += pay > 0.0 ? 1 : 0;
    }
    reportSpins(state, won, hits);
}
BENCHMARK(BM_ReferenceSpin20Lines)->Arg(0)->Arg(1)->ArgNames({"network"});

void BM_StageSpin20Lines(benchmark::State& state) {
    BenchGame game;
    RandomSource::clearScriptedSequence();
    RandomSource::useSystemSource();
    g_sCurrentTheme = "casino";
    SpinBenchStage* stage = game.ready() ? SpinBenchStage::create() : nullptr;
    if (!stage || !stage->getSymbolRatesService()) {
        state.SkipWithError("casino does not open");
        return;
    }
    stage->retain();
    stage->network = state.range(0) != 0;
    stage->playLines(kLines);
    stage->prepareSpins();
    qx::AutoreleasePool::getInstance()->clear();
    int grid[15];
    double won = 0.0;
    int64_t hits = 0;
    for (auto _ : state) {
        stage->fillResultGrid(grid);
        const double win = stage->lineWin(grid);
        won += win;
        hits += win > 0.0 ? 1 : 0;
    }
    reportSpins(state, won, hits);
    stage->release();
    qx::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_StageSpin20Lines)->Arg(0)->Arg(1)->ArgNames({"network"});

}  // namespace
