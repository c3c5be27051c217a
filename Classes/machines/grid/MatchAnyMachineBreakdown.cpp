// The match-any machine's diagnostics: the board and the cells to explode as text, and the breakdown of a win
// into streaks of like items, for a developer reading the log; no play depends on them.

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/SmartLogger.h"
#include "machines/grid/MatchAnyMachine.h"
#include "tools/RandomSource.h"

namespace {

// Caps the loop in breakWinAmountIntoElements, which draws items at random and might otherwise go
// on forever when no streak fits what is left of the win.
constexpr int kBreakAttempts = 1000;
constexpr int kLongestStreak = 6;
constexpr int kShortestStreak = 3;
// One try for each length from 6 down to 3. With fewer tries the walk would stop before the
// threes, and as set it reaches them with a single try left, so an attempt takes one three at
// most.
constexpr int kStreakTries = 4;
// What may be left over, in bets in coins: less than the shortest streak of the cheapest item pays.
constexpr double kLeftOverBets = 3.0;

}  // namespace

void MatchAnyMachine::printVisualGrid() {
    const std::string rule(37, '=');
    SmartLogger::log("%s", rule.c_str());
    for (int row = 0; row < kGridSize; ++row) {
        std::string line;
        for (int column = 0; column < kGridSize; ++column) {
            if (const MatchGridCell* cell = getCell(row, column)) line += " " + std::to_string(cell->getCellType());
        }
        SmartLogger::log("%s", line.c_str());
    }
    SmartLogger::log("%s", rule.c_str());
}

void MatchAnyMachine::printCellsToExplode() {
    for (int row = 0; row < kGridSize; ++row) {
        std::string line;
        for (int column = 0; column < kGridSize; ++column) {
            MatchGridCell* cell = getCell(row, column);
            if (!cell) continue;
            // Cells are matched by address, so the list must hold the same cell objects that
            // getCell hands out.
            const bool exploding =
                std::find(m_vCellsToExplode.begin(), m_vCellsToExplode.end(), cell) != m_vCellsToExplode.end();
            if (!exploding) {
                line += " ";
            } else if (cell->getIsWild()) {
                line += "W";
            } else {
                line += std::to_string(cell->getCellType());
            }
        }
        SmartLogger::log("%s", line.c_str());
    }
}

// Empties the streaks but keeps a slot for each item. Without this call, a new breakdown would be
// added to the last one.
void MatchAnyMachine::resetSpinResultBreakdown() {
    for (std::vector<MatchGridShapeLine>& streaks : m_spinResultBreakdown) streaks.clear();
}

void MatchAnyMachine::addElementsToCurrentSpinBreakdown(int item, int count) {
    // Checked before the cast to size_t, which would turn -1 into a huge index.
    if (item < 0 || item >= MatchGridCell::kKindCount) {
        SmartLogger::log("MatchAnyMachine::addElementsToCurrentSpinBreakdown - %d is not an item", item);
        return;
    }
    m_spinResultBreakdown[static_cast<size_t>(item)].push_back(MatchGridShapeLine::createWithSize(count));
}

void MatchAnyMachine::breakWinAmountIntoElements(double amount) {
    const double leftOver = kLeftOverBets * getBetInCoins();
    for (int attempt = 0; attempt < kBreakAttempts; ++attempt) {
        const int item = MatchGridCell::generateRandomItemType();
        const int value = static_cast<int>(getSingleItemValue(item));
        // Captures amount by reference, so the next fit test sees what is left: five cells at 2
        // coins lower it by 10.
        const auto take = [&](int count) {
            addElementsToCurrentSpinBreakdown(item, count);
            amount -= count * value;
        };
        int count = kLongestStreak;
        for (int tries = kStreakTries; tries > 0;) {
            const bool fits = canMakeAStreakOfElements(count, value, amount);
            // Threes are taken as long as they fit and tries remain; a longer streak now and then ends the attempt.
            if (count == kShortestStreak) {
                if (!fits) break;
                take(count);
                --tries;
                continue;
            }
            // When every length fits and the draws are even, an attempt takes a six with chance
            // 1/6, a five with 5/18, a four with 5/27 and a three with 10/27.
            const uint32_t oneIn = count == kLongestStreak ? 6 : 3;
            if (fits && RandomSource::nextModulo(oneIn) == 0) {
                take(count);
                break;
            }
            --tries;
            --count;
        }
        // With a bet of 20 coins, the breakdown is done once 60 or less is left.
        if (amount <= leftOver) return;
    }
    SmartLogger::log("Could not break score to the bet factor, remaining score : %f", amount);
}

void MatchAnyMachine::printBreakDownResults() {
    double score = 0.0;
    for (int item = 0; item < MatchGridCell::kKindCount; ++item) {
        int cells = 0;
        std::string lengths;
        for (const MatchGridShapeLine& streak : m_spinResultBreakdown[static_cast<size_t>(item)]) {
            cells += streak.getNumberOfCells();
            lengths += " " + std::to_string(streak.getNumberOfCells());
        }
        // Items count from 1 here, while printVisualGrid prints the bare type: type 0 on the board
        // is item 1 in this list.
        SmartLogger::log("item: %d   total blocks: %d    broken as : %s", item + 1, cells, lengths.c_str());
        score += getSingleItemValue(item) * cells;
    }
    SmartLogger::log("Actual score: %f", score);
}
