// The letters of one "scrabble" spin beside the payline evaluation of one spin, in the same run: the letter draw
// (placed words included) and the word check against the machine's full dictionary (Debian's word list, about
// 64,000 words) and its excluded words, which must cost less than the evaluation of the spin's 20 lines
// ("casino", headless). The check reads one table entry per start (the first three letters) and tests a bit for
// a three- or four-letter run; only a five-letter run reads a small bucket. Nothing walks a list.
//
// Counters: BM_ScrabbleSpinLetters reports the share of spins with a word. The app package comes from
// $QX_PACKAGE_DIR, else the repository's "data" folder.

#include <benchmark/benchmark.h>

#include <new>
#include <string>

#include "BenchGame.h"
#include "base/AutoreleasePool.h"
#include "platform/FileUtils.h"
#include "side_experiences/ScrabbleSideExperience.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

class ScrabbleBenchStage : public BaseStage {
public:
    static ScrabbleBenchStage* create() { return qx::createWith(new (std::nothrow) ScrabbleBenchStage()); }
    void prepare(int lines) {
        m_nNumberOfBetLines = lines;
        m_nBetIndex = 0;
        m_eBetCurrencyType = 0;
        beginHeadlessSpins();
        prepareLineEvaluator();
    }
    double lineWin(const int* grid) { return headlessLinePay(grid); }
};

std::string packageFile(const std::string& name) {
    return qx::FileUtils::getInstance()->getStringFromFile(BenchGame::packageRoot() + "/Images/Big/Stage/Scrabble/" +
                                                           name);
}

void BM_ScrabbleSpinLetters(benchmark::State& state) {
    BenchGame game;
    RandomSource::clearScriptedSequence();
    RandomSource::useSystemSource();
    ScrabbleSideExperience* scrabble = game.ready() ? ScrabbleSideExperience::create() : nullptr;
    const std::string words = packageFile(ScrabbleSideExperience::kDictionaryFile);
    if (!scrabble || words.empty()) {
        state.SkipWithError("no scrabble dictionary in the package");
        return;
    }
    scrabble->retain();
    scrabble->loadDictionaryFromText(words);
    scrabble->loadObsceneWordsFromText(packageFile(ScrabbleSideExperience::kObsceneWordsFile));
    qx::AutoreleasePool::getInstance()->clear();
    int64_t matches = 0;
    for (auto _ : state) {
        const std::string letters = scrabble->drawLettersAndCheck();
        benchmark::DoNotOptimize(letters.data());
        if (scrabble->getFirstMatchedSymbol() != -1) ++matches;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["word_rate"] =
        state.iterations() > 0 ? static_cast<double>(matches) / static_cast<double>(state.iterations()) : 0.0;
    scrabble->release();
}
BENCHMARK(BM_ScrabbleSpinLetters);

void BM_ScrabbleBesidePaylineEvaluation20Lines(benchmark::State& state) {
    BenchGame game;
    RandomSource::clearScriptedSequence();
    RandomSource::useSystemSource();
    g_sCurrentTheme = "casino";
    ScrabbleBenchStage* stage = game.ready() ? ScrabbleBenchStage::create() : nullptr;
    if (!stage || !stage->getSymbolRatesService()) {
        state.SkipWithError("casino does not open");
        return;
    }
    stage->retain();
    stage->prepare(20);
    qx::AutoreleasePool::getInstance()->clear();
    // Grids drawn beforehand, so the loop times the evaluation alone.
    constexpr int kGrids = 256;
    static int grids[kGrids][15];
    for (auto& grid : grids) stage->fillResultGrid(grid);
    size_t next = 0;
    double won = 0.0;
    for (auto _ : state) {
        won += stage->lineWin(grids[next]);
        next = (next + 1) % kGrids;
    }
    benchmark::DoNotOptimize(won);
    state.SetItemsProcessed(state.iterations());
    stage->release();
    qx::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_ScrabbleBesidePaylineEvaluation20Lines);

}  // namespace
