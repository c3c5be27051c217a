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
//
// BM_FrameOfDroppingMatchAnyMachine: one frame of the match-any machine ("dragon_match", visual mode on, a total bet of
// 100,800, so the total bet shows in thousands beside its big-number sign) while a whole board falls in: 36 moving
// items, a poof under each bottom item as it is dealt and a comet outline round every row. A new board is dealt
// (untimed) when the last item has landed. BM_FrameOfSpinningMachine, the reference: one frame of "casino", a reel
// machine, during the first half second of a spin pressed on its spin button (the reels turning). Goal: the match-any
// frame within 1.5x of the reel machine's.

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "GridReferences.h"
#include "MachineBench.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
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

// The match-any machine with its drop restartable: the end of the drop only says so.
class DropFrameMachine : public MatchAnyMachine {
public:
    static DropFrameMachine* create() { return qx::createWith(new (std::nothrow) DropFrameMachine()); }
    void onFinalItemDropAnimationEnded() override { landed = true; }
    void dealAndDrop() {
        landed = false;
        for (int kind = MATCH_ITEM_BONUS; kind <= MATCH_ITEM_JACKPOT; ++kind) setCollectedSpecialItems(kind, 0);
        cleanGridFromCurrentCells();
        fillGridWithNewCells();
        dropAllVisualItemsOnGrid();
        const float half = kItemSize / 2.f;
        for (int row = 0; row < kGridSize; ++row) {
            const qx::Vec2 left = m_pGrid->getPosition() + getItemPositionAtGridwithIndex(qx::Vec2(float(row), 0.f));
            const qx::Vec2 right =
                m_pGrid->getPosition() + getItemPositionAtGridwithIndex(qx::Vec2(float(row), float(kGridSize - 1)));
            drawHighLightParticleRectangle(left + qx::Vec2(-half, half), right + qx::Vec2(half, half),
                                           right + qx::Vec2(half, -half), left + qx::Vec2(-half, -half));
        }
        for (int column = 0; column < kGridSize; ++column) {
            if (qx::Sprite* sprite = getCell(kGridSize - 1, column)->getSprite()) addPoofAt(sprite);
        }
    }
    int countEmitters() const {
        int count = 0;
        for (qx::Node* child : getChildren()) count += dynamic_cast<qx::ParticleSystemQuad*>(child) ? 1 : 0;
        return count;
    }
    bool landed = true;

protected:
    DropFrameMachine() = default;
};

// The theme is a downloaded package: its comet goes where the download would have put it.
void installCometOfDragonMatch() {
    const std::string folder = Tools::getAssetsPathByStage("dragon_match");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const char* suffix : {"", "-hd"}) {
        const std::string file = std::string("particle_commet_dragon_match") + suffix + ".plist";
        std::filesystem::copy_file(BenchGame::packageRoot() + "/Images/Big/Stage/Dragon_match/" + file, folder + file,
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
}

void BM_FrameOfDroppingMatchAnyMachine(benchmark::State& state) {
    OpenGrid<DropFrameMachine> open("dragon_match");
    DropFrameMachine* machine = open.machine;
    if (!machine) {
        state.SkipWithError("the match-any machine does not open");
        return;
    }
    installCometOfDragonMatch();
    Wallet::putBalance(machinebench::kBenchBalance, "bench");
    machine->setBets(2800.0, 100800.0);
    qx::Director* director = qx::Director::getInstance();
    RandomSource::seed(kSeed);
    int boards = 0;
    int emitters = 0;
    for (auto _ : state) {
        if (machine->landed) {
            state.PauseTiming();
            machine->dealAndDrop();
            emitters = machine->countEmitters();
            ++boards;
            state.ResumeTiming();
        }
        director->mainLoop(machinebench::kFrame);
    }
    state.counters["boards"] = boards;
    // Particle systems on the machine as a board starts falling (its comets, poofs and the level bar's).
    state.counters["emitters"] = emitters;
}
BENCHMARK(BM_FrameOfDroppingMatchAnyMachine)->Unit(benchmark::kMicrosecond);

void BM_FrameOfSpinningMachine(benchmark::State& state) {
    machinebench::MachineBench bench;
    BaseStage* stage = bench.stage();
    if (!stage || !bench.waitUntilIdle()) {
        state.SkipWithError("casino does not open or stays busy");
        return;
    }
    // The reels turn for the first half second of a spin.
    constexpr int kTurningFrames = 30;
    qx::Director* director = qx::Director::getInstance();
    int frames = kTurningFrames;
    for (auto _ : state) {
        if (frames >= kTurningFrames) {
            state.PauseTiming();
            const bool idle = bench.waitUntilIdle();
            bench.resetPlayer();
            qx::MenuItem* button = stage->getSpinButton();
            if (!idle || !button) {
                state.ResumeTiming();
                state.SkipWithError("the machine does not become idle");
                break;
            }
            bench.timedTap(stage->getGlobalPositionForNode(button));
            frames = 0;
            state.ResumeTiming();
        }
        director->mainLoop(machinebench::kFrame);
        ++frames;
    }
}
BENCHMARK(BM_FrameOfSpinningMachine)->Unit(benchmark::kMicrosecond);

}  // namespace
