// The two grid machines' boards, headless, each beside a flat reference in the same run (GridReferences.h).
//
// BM_MatchAnyBoard: one match-any board ("dragon_match", visual mode off): the deal from the drop odds (or a
// deal without wins, with wilds on some), the run search, the explosions and the gravity until the board is
// still. BM_MatchAnyBoardReference: the same on 36 plain cells, the same draws in the same order. Goal: the
// machine within 4x of the reference.
//
// BM_DiagonalBoardPatterns: the diagonal machine's search of a board ("gears_of_fortune"), the filter of
// patterns lying inside another, their order and values. BM_DiagonalBoardPatternsReference: the same over the
// machine's placements as bit masks. The boards are drawn once before the loop, by the machine's odds. Goal:
// within 4x of the reference.
//
// Counters: return (the board's win over the total bet) and hit rate (boards with a win); machine and reference
// agree.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "BenchGame.h"
#include "GridReferences.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "nodes/Scene.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

constexpr uint32_t kSeed = 20261229;
constexpr int kBoards = 4096;

// A machine open in a scene of its own.
template <typename Machine>
class OpenGrid {
public:
    explicit OpenGrid(const char* tag) {
        if (!_game.ready()) return;
        qx::Director* director = qx::Director::getInstance();
        qx::Scene* scene = qx::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.f / 60.f);
        g_sCurrentTheme = tag;
        machine = Machine::create();
        if (machine) scene->addChild(machine);
    }
    ~OpenGrid() { qx::AutoreleasePool::getInstance()->clear(); }
    Machine* machine = nullptr;

private:
    BenchGame _game;
};

void countReturns(benchmark::State& state, double won, double hits, double boards, double totalBet) {
    state.counters["return"] = boards > 0 && totalBet > 0 ? won / (boards * totalBet) : 0.0;
    state.counters["hit_rate"] = boards > 0 ? hits / boards : 0.0;
}

void BM_MatchAnyBoard(benchmark::State& state) {
    OpenGrid<MatchAnyBoardMachine> open("dragon_match");
    MatchAnyBoardMachine* machine = open.machine;
    if (!machine) {
        state.SkipWithError("the match-any machine does not open");
        return;
    }
    machine->setVisualMode(false);
    machine->setBets(1.0, 36.0);
    RandomSource::seed(kSeed);
    double won = 0.0;
    double hits = 0.0;
    double boards = 0.0;
    for (auto _ : state) {
        const double win = machine->playBoard();
        won += win;
        hits += win > 0.0 ? 1.0 : 0.0;
        boards += 1.0;
    }
    countReturns(state, won, hits, boards, 36.0);
}
BENCHMARK(BM_MatchAnyBoard);

void BM_MatchAnyBoardReference(benchmark::State& state) {
    OpenGrid<MatchAnyBoardMachine> open("dragon_match");
    if (!open.machine) {
        state.SkipWithError("the match-any machine does not open");
        return;
    }
    open.machine->setBets(1.0, 36.0);
    MatchAnyReference reference;
    reference.copyOddsOf(*open.machine);
    RandomSource::seed(kSeed);
    double won = 0.0;
    double hits = 0.0;
    double boards = 0.0;
    for (auto _ : state) {
        const double win = reference.playBoard();
        benchmark::DoNotOptimize(reference.kind.data());
        won += win;
        hits += win > 0.0 ? 1.0 : 0.0;
        boards += 1.0;
    }
    countReturns(state, won, hits, boards, 36.0);
}
BENCHMARK(BM_MatchAnyBoardReference);

// Boards of the machine's own draws, one type per result symbol.
std::vector<std::array<int, DiagonalReference::kSymbols>> drawDiagonalBoards(DiagonalReelSquareMachine& machine) {
    RandomSource::seed(kSeed);
    std::vector<std::array<int, DiagonalReference::kSymbols>> boards(kBoards);
    for (auto& board : boards) {
        for (int& type : board) type = machine.generateItemWithOdds();
    }
    return boards;
}

void BM_DiagonalBoardPatterns(benchmark::State& state) {
    OpenGrid<DiagonalBoardMachine> open("gears_of_fortune");
    DiagonalBoardMachine* machine = open.machine;
    if (!machine) {
        state.SkipWithError("the diagonal machine does not open");
        return;
    }
    machine->useBoardAsResult();
    const std::vector<DiagonalReelSymbol*> symbols = DiagonalReference::resultSymbols(*machine);
    const auto boards = drawDiagonalBoards(*machine);
    double won = 0.0;
    double hits = 0.0;
    double played = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        const auto& board = boards[next++ % boards.size()];
        for (size_t i = 0; i < symbols.size(); ++i) symbols[i]->setSymbolType(board[i]);
        double win = 0.0;
        for (const auto& record : machine->gatherMatchingSymbolsInPatterns()) {
            win += DiagonalReelSquareMachine::getSymbolWinValueOnPattern(record->getWinPattern(),
                                                                         record->getAnchorSymbol()->getSymbolType());
        }
        won += win;
        hits += win > 0.0 ? 1.0 : 0.0;
        played += 1.0;
        if (next % 256 == 0) qx::AutoreleasePool::getInstance()->clear();
    }
    countReturns(state, won, hits, played, DiagonalReelSquareMachine::kLineCount);
}
BENCHMARK(BM_DiagonalBoardPatterns);

void BM_DiagonalBoardPatternsReference(benchmark::State& state) {
    OpenGrid<DiagonalBoardMachine> open("gears_of_fortune");
    if (!open.machine) {
        state.SkipWithError("the diagonal machine does not open");
        return;
    }
    open.machine->useBoardAsResult();
    DiagonalReference reference;
    reference.readPlacementsOf(*open.machine);
    const auto boards = drawDiagonalBoards(*open.machine);
    std::vector<DiagonalReference::Win> wins;
    double won = 0.0;
    double hits = 0.0;
    double played = 0.0;
    size_t next = 0;
    for (auto _ : state) {
        const double win = reference.evaluate(boards[next++ % boards.size()], wins);
        benchmark::DoNotOptimize(wins.data());
        won += win;
        hits += win > 0.0 ? 1.0 : 0.0;
        played += 1.0;
    }
    countReturns(state, won, hits, played, DiagonalReelSquareMachine::kLineCount);
}
BENCHMARK(BM_DiagonalBoardPatternsReference);

}  // namespace
