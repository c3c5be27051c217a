// The grid machines' boards against the flat references their benchmarks measure them by: board by board over
// seeded runs, the same wins, cascades and final cells (match-any), the same patterns kept, in the same order,
// with the same values (diagonal).

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../../bench/GridReferences.h"
#include "base/AutoreleasePool.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "nodes/Scene.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

// Boards per run. The match-any test plays this many twice for each of its cases, once on the
// machine and once on the reference.
constexpr int kBoards = 10000;

class GridReferencesTest : public qxtest::GameTest {};

TEST_F(GridReferencesTest, MatchAnyBoardsCascadeAsTheReferenceDoes) {
    struct Case {
        const char* name;
        double nonWinDropRate;
        unsigned wildDropRate;
        double bet;
    };
    const Case cases[] = {
        {"the built-in odds", MatchAnyMachine::kDefaultNonWinDropRate, MatchAnyMachine::kDefaultWildDropRate, 1.0},
        // Every board dealt freely, with wilds on each: long cascades, wild runs and crossings.
        {"wilds on every deal", 0.0, 1, 250.0},
    };
    g_sCurrentTheme = "dragon_match";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchAnyBoardMachine* machine = MatchAnyBoardMachine::create();
        ASSERT_NE(machine, nullptr);
        runScene()->addChild(machine);
        machine->setVisualMode(false);
        machine->setBets(c.bet, c.bet * 36.0);
        // The odds go in through the machine's own reply handler, and the reference copies them
        // from the machine afterwards. std::to_string keeps six decimals, so finer odds would be
        // rounded, but both sides would then play by the same rounded values.
        const std::string reply = "{\"non_win_drop_rate\": " + std::to_string(c.nonWinDropRate) +
                                  ", \"wild_drop_rate\": " + std::to_string(c.wildDropRate) + "}";
        machine->getGameOddsResponse(HttpResponse::create(200, reply, MatchAnyMachine::kOddsNotification));
        MatchAnyReference reference;
        reference.copyOddsOf(*machine);

        // Both sides draw from the one shared generator, so they cannot take turns: the machine
        // plays its whole run first and its results are stored, then the same seed starts the
        // reference's run. Both have to draw the same numbers in the same order; one draw more or
        // less would shift every later board.
        RandomSource::seed(7);
        std::vector<double> machineWins;
        std::vector<int> machineCascades;
        std::vector<std::array<int, 36>> machineBoards;
        for (int board = 0; board < kBoards; ++board) {
            machineWins.push_back(machine->playBoard());
            machineCascades.push_back(machine->getCascadesThisSpin());
            std::array<int, 36> cells{};
            for (int i = 0; i < 36; ++i) {
                const MatchGridCell* cell = machine->getCell(i / 6, i % 6);
                // Type and wild flag packed in one number, so that one comparison covers both:
                // type 3 gives 6 when plain and 7 when wild.
                cells[i] = cell->getCellType() * 2 + (cell->getIsWild() ? 1 : 0);
            }
            machineBoards.push_back(cells);
        }
        RandomSource::seed(7);
        double machineTotal = 0.0;
        double referenceTotal = 0.0;
        int cascadedBoards = 0;
        for (int board = 0; board < kBoards; ++board) {
            const double won = reference.playBoard();
            // The checks in this loop are fatal because once a board differs the two runs may be
            // out of step in their draws, and the boards after it would tell nothing.
            ASSERT_DOUBLE_EQ(won, machineWins[board]) << "board " << board;
            ASSERT_EQ(reference.cascades, machineCascades[board]) << "board " << board;
            for (int i = 0; i < 36; ++i) {
                ASSERT_EQ(reference.kind[i] * 2 + (reference.wild[i] ? 1 : 0), machineBoards[board][i])
                    << "board " << board << " cell " << i;
            }
            machineTotal += machineWins[board];
            referenceTotal += won;
            if (reference.cascades > 1) ++cascadedBoards;
        }
        EXPECT_DOUBLE_EQ(machineTotal, referenceTotal);
        // The run reaches the cases it is there for.
        EXPECT_GT(cascadedBoards, 0);
        machine->removeFromParent();
    }
}

TEST_F(GridReferencesTest, DiagonalBoardsKeepOrderAndValueThePatternsAsTheReferenceDoes) {
    g_sCurrentTheme = "gears_of_fortune";
    DiagonalBoardMachine* machine = DiagonalBoardMachine::create();
    ASSERT_NE(machine, nullptr);
    runScene()->addChild(machine);
    machine->useBoardAsResult();
    DiagonalReference reference;
    reference.readPlacementsOf(*machine);
    // Fatal, since the loop below writes through symbols by index.
    ASSERT_EQ(reference.symbols.size(), 28u);
    // The eleven shapes' placements on the board.
    EXPECT_EQ(reference.placements.size(), 59u);

    RandomSource::seed(11);
    std::vector<DiagonalReference::Win> wins;
    int boardsWithSpecials = 0;
    for (int board = 0; board < kBoards; ++board) {
        std::array<int, DiagonalReference::kSymbols> types{};
        // Every fourth board of few types, so that the big shapes and the filter are reached.
        const uint32_t spread = board % 4 == 0 ? 2u : 6u;
        for (int i = 0; i < DiagonalReference::kSymbols; ++i) {
            types[i] = static_cast<int>(RandomSource::nextModulo(spread));
            // The reference's symbols are the machine's own nodes, so this sets the board the
            // machine will search, while evaluate gets the same types as a plain array.
            reference.symbols[i]->setSymbolType(types[i]);
        }
        const double value = reference.evaluate(types, wins);
        const auto records = machine->gatherMatchingSymbolsInPatterns();
        ASSERT_EQ(records.size(), wins.size()) << "board " << board;
        double machineValue = 0.0;
        for (size_t k = 0; k < records.size(); ++k) {
            const DiagonalReelSymbol* anchor = records[k]->getSymbols().front();
            ASSERT_EQ(records[k]->getWinPattern(), wins[k].pattern) << "board " << board << " win " << k;
            // Compared by address: the record's first symbol has to be the very node the reference
            // names as anchor, not just one of the same type.
            ASSERT_EQ(anchor, reference.symbols[wins[k].anchor]) << "board " << board << " win " << k;
            machineValue += DiagonalReelSquareMachine::getSymbolWinValueOnPattern(records[k]->getWinPattern(),
                                                                                  anchor->getSymbolType());
            if (DiagonalReelSquareMachine::isSpecialWinPattern(wins[k].pattern)) ++boardsWithSpecials;
        }
        ASSERT_DOUBLE_EQ(machineValue, value) << "board " << board;
        // The loop runs no frames, so whatever the boards autorelease would pile up over the whole
        // run. The clear comes last in the pass, when this board's records are no longer read.
        if (board % 256 == 0) qx::AutoreleasePool::getInstance()->clear();
    }
    // Without a special pattern on at least one board, the comparisons above would pass without
    // having tested those patterns.
    EXPECT_GT(boardsWithSpecials, 0);
}

}  // namespace
