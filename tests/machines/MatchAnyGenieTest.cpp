// The match-any machine's genie: which spins may get it, which cells it turns wild (never specials, wilds or two
// cells side by side), and the board searched again at once, also while spins are simulated.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "machines/MatchAnyFixture.h"
#include "stage/BaseStage.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"

namespace {

using Place = std::pair<int, int>;

using matchany::stillBoard;

class MatchAnyGenieTest : public matchany::MachineNetTest {
protected:
    void SetUp() override {
        MachineNetTest::SetUp();
        machine->setVisualMode(false);
        machine->setGridItems(stillBoard());
        g_nSpinCount = 1000;
        g_nSpinsCountOnGenie = 0;
        // Whatever experience earlier spins of the process left.
        machine->setLevelUpPending(false);
    }
    void put(int row, int column, int item, bool wild = false) {
        MatchGridCell* cell = machine->getCell(row, column);
        ASSERT_NE(cell, nullptr);
        cell->setCellType(item);
        cell->setIsWild(wild);
    }
    static std::vector<Place> places(const std::vector<MatchGridCell*>& cells) {
        std::vector<Place> found;
        for (const MatchGridCell* cell : cells) found.emplace_back(cell->getRow(), cell->getColumn());
        return found;
    }
    // No two of the cells side by side.
    static void expectApart(const std::vector<MatchGridCell*>& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            for (size_t j = i + 1; j < cells.size(); ++j) {
                const int distance = std::abs(cells[i]->getRow() - cells[j]->getRow()) +
                                     std::abs(cells[i]->getColumn() - cells[j]->getColumn());
                EXPECT_GT(distance, 1) << "cells " << i << " and " << j << " touch";
            }
        }
    }
};

TEST_F(MatchAnyGenieTest, OnlyALosingPlainSpinLongAfterTheLastGenieMayGetIt) {
    struct Case {
        const char* name;
        bool levelUp;
        int scatters;
        bool wild;
        double win;
        int spinsSinceLast;
        uint32_t draw;
        bool genie;
    };
    const Case cases[] = {
        {"81 spins after the last, a draw divisible by 200", false, 0, false, 0.0, 81, 400, true},
        {"a draw not divisible by 200", false, 0, false, 0.0, 81, 401, false},
        {"80 spins after the last are too few", false, 0, false, 0.0, 80, 0, false},
        {"a level-up pending", true, 0, false, 0.0, 500, 0, false},
        {"three scatter items", false, 3, false, 0.0, 500, 0, false},
        {"two scatter items are no obstacle", false, 2, false, 0.0, 500, 0, true},
        {"a wild on the board", false, 0, true, 0.0, 500, 0, false},
        {"a win of any size", false, 0, false, 0.5, 500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->setLevelUpPending(c.levelUp);
        machine->setCollectedSpecialItems(MATCH_ITEM_SCATTER, c.scatters);
        put(2, 2, 4, c.wild);
        machine->addWinAmountToRoundwin(c.win - machine->getCurrentWin());
        g_nSpinsCountOnGenie = g_nSpinCount - c.spinsSinceLast;
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(machine->shouldDisplayGenie(), c.genie);
    }
    // A flying object on screen keeps it away too.
    machine->setLevelUpPending(false);
    machine->setCollectedSpecialItems(MATCH_ITEM_SCATTER, 0);
    put(2, 2, 4, false);
    machine->addWinAmountToRoundwin(-machine->getCurrentWin());
    machine->setVisualMode(true);
    machine->dispFlyingSackLayer();
    ASSERT_TRUE(machine->isFlyingObjectShowing());
    RandomSource::setScriptedSequence({0});
    EXPECT_FALSE(machine->shouldDisplayGenie());
}

TEST_F(MatchAnyGenieTest, TheChosenCellsArePlainItemsApartInTheOrderDrawn) {
    struct Case {
        const char* name;
        std::vector<std::pair<Place, int>> changes;  // a kind, or -1 for a wild
        int wanted;
        std::vector<uint32_t> draws;
        std::vector<Place> chosen;
    };
    const Case cases[] = {
        {"each first candidate left: every other cell of the top row", {}, 3, {0}, {{0, 0}, {0, 2}, {0, 4}}},
        {"specials and wilds are passed over",
         {{{0, 0}, MATCH_ITEM_BONUS}, {{0, 2}, MATCH_ITEM_SCATTER}, {{0, 4}, MATCH_ITEM_JACKPOT}, {{1, 1}, -1}},
         3,
         {0},
         {{0, 1}, {0, 3}, {0, 5}}},
        {"a draw picks among the candidates left", {}, 2, {5, 30}, {{0, 5}, {5, 3}}},
        {"none wanted", {}, 0, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine->setGridItems(stillBoard());
        for (int i = 0; i < 36; ++i) machine->getCell(i / 6, i % 6)->setIsWild(false);
        for (const auto& [place, kind] : c.changes) {
            if (kind < 0) {
                put(place.first, place.second, 0, true);
            } else {
                put(place.first, place.second, kind);
            }
        }
        RandomSource::setScriptedSequence(c.draws);
        EXPECT_EQ(places(machine->getItemsToBecomeWildWithNumberOfWilds(c.wanted)), c.chosen);
    }

    // Fewer free cells than wanted: fewer wilds. Only two plain cells, side by side: one.
    std::vector<int> specials(36, MATCH_ITEM_BONUS);
    specials[0] = 1;
    specials[1] = 2;
    machine->setGridItems(specials);
    RandomSource::setScriptedSequence({0});
    EXPECT_EQ(places(machine->getItemsToBecomeWildWithNumberOfWilds(6)), (std::vector<Place>{{0, 0}}));

    // Whatever the draws, twelve wanted on a plain board are apart.
    machine->setGridItems(stillBoard());
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        RandomSource::seed(seed);
        const std::vector<MatchGridCell*> chosen = machine->getItemsToBecomeWildWithNumberOfWilds(12);
        EXPECT_LE(chosen.size(), 12u);
        expectApart(chosen);
        for (const MatchGridCell* cell : chosen) EXPECT_TRUE(MatchGridCell::isRegularItem(cell->getCellType()));
    }
}

// The drawn number of wilds is reported; the cells turn wild (at once with the visual mode off, through the
// theme's show with it on) and the board is searched again, so the end of the spin runs a second time: with the
// visual mode off too, a run of simulated spins does not stop there.
TEST_F(MatchAnyGenieTest, TheWildsComeAtOnceAndTheSpinEndsAgain) {
    struct Case {
        bool visual;
        uint32_t wildsDraw;
        int reported;
    };
    const Case cases[] = {{false, 0, 6}, {false, 1, 9}, {true, 2, 12}};
    size_t genies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        machine->setVisualMode(c.visual);
        machine->setGridItems(stillBoard());
        for (int i = 0; i < 36; ++i) machine->getCell(i / 6, i % 6)->setIsWild(false);
        machine->addWinAmountToRoundwin(-machine->getCurrentWin());
        machine->setCollectedSpecialItems(MATCH_ITEM_SCATTER, 0);
        g_nSpinsCountOnGenie = g_nSpinCount - 100;
        // The chance (0 is divisible by 200), the number of wilds, then the cells.
        // The rest scattered, so that the genie's cascades come to an end.
        std::vector<uint32_t> draws = {0, c.wildsDraw};
        uint32_t value = 12345u + c.wildsDraw;
        for (int i = 0; i < 5000; ++i) draws.push_back(value = value * 1664525u + 1013904223u);
        RandomSource::setScriptedSequence(draws);
        const size_t stepsBefore = machine->getEndOfSpinSteps().size();
        const size_t ends = postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START");
        machine->checkIfPostEndOfSpinEventShouldfire();
        RandomSource::clearScriptedSequence();
        // The dragon's show: its groups from 8 s, 4.5 s each, then the closing search.
        for (int frame = 0; frame < 60 * 60 && machine->getActionByTag(MatchAnyMachine::kGenieShowActionTag); ++frame) {
            advance();
        }
        // The cascades' outlines, explosions and falls take their time: until the hand-over or a celebration.
        const auto handedOver = [&] {
            return postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START") > ends ||
                   machine->getChildByTag(MatchAnyMachine::kWinCelebrationTag) != nullptr;
        };
        for (int frame = 0; frame < 300 && !handedOver(); ++frame) advanceSeconds(0.1);
        advanceSeconds(1.0);
        // A big win of the genie's wilds is celebrated first; its close goes on.
        if (machine->getChildByTag(MatchAnyMachine::kWinCelebrationTag)) {
            machine->onWinScreenClosed();
            advanceSeconds(1.0);
        }
        ++genies;
        EXPECT_EQ(g_nSpinsCountOnGenie, g_nSpinCount);
        const std::vector<MatchGridCell*>& chosen = machine->getGenieChosenCells();
        ASSERT_FALSE(chosen.empty());
        EXPECT_LE(static_cast<int>(chosen.size()), c.reported);
        expectApart(chosen);
        std::vector<std::string> steps = machine->getEndOfSpinSteps();
        ASSERT_GT(steps.size(), stepsBefore);
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(stepsBefore));
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "genie"), 1);
        EXPECT_EQ(steps.back(), "next");
        EXPECT_EQ(postCount("NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"), ends + 1)
            << "the spin hands over once, after the genie's search";
        EXPECT_EQ(machine->simulationLabelTexts()[12], "Genie appears every - spins") << "a genie, no spin counted";
        machine->resetSessionCounters();
    }
    const std::vector<std::string> reports = reportedEvents("GENIE", genies);
    ASSERT_EQ(reports.size(), genies);
    for (size_t i = 0; i < genies; ++i) {
        EXPECT_NE(reports[i].find("\"genieWilds\":" + std::to_string(cases[i].reported)), std::string::npos)
            << reports[i];
    }
}

TEST_F(MatchAnyGenieTest, TheDarkeningIsReplacedAndClearedWithOrWithoutAFade) {
    const auto overlays = [this] {
        int found = 0;
        for (qx::Node* child : machine->getChildren()) found += dynamic_cast<CShadowLayer*>(child) != nullptr;
        return found;
    };
    machine->darkenScreen(true, 3.0f);
    qx::Node* first = machine->getDarkeningOverlay();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), 2);
    machine->darkenScreen(true, 3.0f);
    EXPECT_NE(machine->getDarkeningOverlay(), nullptr);
    EXPECT_EQ(overlays(), 1) << "the second replaces the first";
    machine->darkenScreen(false, 0.f);
    EXPECT_EQ(machine->getDarkeningOverlay(), nullptr);
    EXPECT_EQ(overlays(), 0) << "a zero duration removes it at once";

    machine->darkenScreen(true, 1.0f);
    machine->darkenScreen(false, 3.0f);
    advanceSeconds(2.9);
    EXPECT_EQ(overlays(), 1) << "still fading";
    advanceSeconds(0.2);
    EXPECT_EQ(overlays(), 0);
    machine->darkenScreen(false, 3.0f);
    EXPECT_EQ(overlays(), 0) << "nothing to clear";
}

}  // namespace
