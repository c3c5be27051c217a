#pragma once
// Flat references of the two grid machines' boards, for their benchmarks and for the test that pins them to the
// machines spin by spin.
//
// MatchAnyReference deals and cascades a match-any board as the machine does headless (visual mode off): the
// same drop and wild odds, the same rules for boards dealt without wins, runs, wilds, values and gravity, and the
// same draws from RandomSource in the same order, on 36 plain cells. MatchAnyBoardMachine is the machine cut at
// the same place: its deal and cascades, stopped when the board is still (no flying object, no side experience,
// no end of spin).
//
// DiagonalReference finds, filters, orders and values the patterns of a diagonal board as the machine does, with
// each of the machine's placements as a bit mask over its 28 result symbols (read once off the machine).

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "actions/Action.h"
#include "base/Ref.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/DiagonalReelSymbol.h"
#include "machines/grid/DiagonalReelsPatternWin.h"
#include "machines/grid/MatchAnyMachine.h"
#include "machines/grid/MatchGridCell.h"
#include "tools/RandomSource.h"

// ---- match-any -------------------------------------------------------------------------------------------------

class MatchAnyBoardMachine : public MatchAnyMachine {
public:
    static MatchAnyBoardMachine* create() { return qx::createWith(new (std::nothrow) MatchAnyBoardMachine()); }

    // A new board dealt and cascaded until still; returns what its runs paid.
    double playBoard() {
        for (int item : {MATCH_ITEM_BONUS, MATCH_ITEM_SCATTER, MATCH_ITEM_JACKPOT}) setCollectedSpecialItems(item, 0);
        m_dCurrentWin = 0.0;
        m_nCascadesThisSpin = 0;
        cleanGridAndDropNewItems();
        return m_dCurrentWin;
    }

protected:
    void onNoMoreExplosionsThisSpin() override {}
    // The flying objects a board without wins may bring are not the board's.
    bool shouldDisplayFlyingSack() override { return false; }
    bool shouldDisplayFlyingDiamond() override { return false; }
};

class MatchAnyReference {
public:
    static constexpr int kSide = MatchAnyMachine::kGridSize;
    static constexpr int kCells = kSide * kSide;

    // The machine's odds and bet in force.
    void copyOddsOf(const MatchAnyMachine& machine) {
        weights = MatchAnyMachine::dropWeights();
        nonWinDropRate = machine.getNonWinDropRate();
        shouldGenerateWilds = machine.getShouldGenerateWilds();
        wildDropRate = machine.getWildDropRate();
        wildOdds = machine.getWildOdds();
        betInCoins = machine.getBetInCoins();
        doubled = machine.getFreeSpinsRemaining() > 0;
        specialsOnCascade = machine.areSpecialSymbolsAllowedOnCascade();
    }

    // A new board dealt and cascaded until still; returns what its runs paid.
    double playBoard() {
        placed = {{0, 0, 0}};
        cascades = 0;
        std::fill(wild.begin(), wild.end(), false);
        const auto r = static_cast<double>(RandomSource::nextModulo(100));
        if (nonWinDropRate > r) {
            dealWithoutWins();
        } else {
            for (int i = 0; i < kCells; ++i) place(i, drawKind(false));
            if (shouldGenerateWilds &&
                (wildDropRate == 0 ? RandomSource::next() : RandomSource::nextModulo(wildDropRate)) == 0) {
                dropWilds(MatchAnyMachine::pickWildCount(wildOdds));
            }
        }
        double won = 0.0;
        std::array<bool, kCells> exploding{};
        while (search(exploding)) {
            ++cascades;
            for (int i = 0; i < kCells; ++i) {
                if (exploding[i]) won += value(i);
            }
            fall(exploding);
        }
        return won;
    }

    std::array<int, MatchGridCell::kKindCount> weights{};
    double nonWinDropRate = MatchAnyMachine::kDefaultNonWinDropRate;
    bool shouldGenerateWilds = true;
    unsigned wildDropRate = MatchAnyMachine::kDefaultWildDropRate;
    std::vector<int> wildOdds;
    double betInCoins = 1.0;
    bool doubled = false;
    bool specialsOnCascade = true;

    std::array<int, kCells> kind{};
    std::array<bool, kCells> wild{};
    std::array<int, 3> placed{};
    int cascades = 0;

private:
    static constexpr int kSpecialLimit = 5;
    static constexpr double kFactors[6] = {2.0, 5.0, 8.0, 10.0, 20.0, 30.0};

    static bool special(int item) { return item >= MATCH_ITEM_BONUS; }

    int drawKind(bool onCascade) const {
        for (;;) {
            const int item = MatchAnyMachine::pickDropKind(weights);
            if (!special(item)) return item;
            if (onCascade && !specialsOnCascade) continue;
            if (placed[static_cast<size_t>(item - MATCH_ITEM_BONUS)] < kSpecialLimit) return item;
        }
    }

    void place(int i, int item) {
        kind[static_cast<size_t>(i)] = item;
        wild[static_cast<size_t>(i)] = false;
        if (special(item)) ++placed[static_cast<size_t>(item - MATCH_ITEM_BONUS)];
    }

    void dealWithoutWins() {
        for (int i = 0; i < kCells; ++i) {
            const int row = i / kSide;
            const int column = i % kSide;
            const int left = column >= 2 && kind[i - 1] == kind[i - 2] ? kind[i - 1] : -1;
            const int up = row >= 2 && kind[i - kSide] == kind[i - 2 * kSide] ? kind[i - kSide] : -1;
            int item = drawKind(false);
            for (int rejected = 0; rejected < 100 && i != 0; ++rejected) {
                const bool featureReached = (item == MATCH_ITEM_BONUS && placed[0] == 2) ||
                                            (item == MATCH_ITEM_SCATTER && placed[1] == 2) ||
                                            (item == MATCH_ITEM_JACKPOT && placed[2] == 3);
                if (!featureReached && item != left && item != up) break;
                item = drawKind(false);
            }
            place(i, item);
        }
    }

    void dropWilds(int count) {
        std::vector<int> candidates;
        for (int i = 0; i < kCells; ++i) {
            if (!special(kind[i]) && !wild[i]) candidates.push_back(i);
        }
        // No two wilds side by side: a chosen cell's four neighbours leave the candidates.
        while (count-- > 0 && !candidates.empty()) {
            const size_t index = RandomSource::nextModulo(static_cast<uint32_t>(candidates.size()));
            const int cell = candidates[index];
            wild[static_cast<size_t>(cell)] = true;
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [cell](int other) {
                                                const bool sameRow = other / kSide == cell / kSide;
                                                return other == cell - kSide || other == cell + kSide ||
                                                       (sameRow && (other == cell - 1 || other == cell + 1));
                                            }),
                             candidates.end());
        }
    }

    // Marks every cell of a run of three or more from any start: rightwards and downwards, a wild start taking
    // its neighbour's kind. False when nothing is marked.
    bool search(std::array<bool, kCells>& exploding) const {
        exploding.fill(false);
        bool found = false;
        for (int i = 0; i < kCells; ++i) {
            if (special(kind[i])) continue;
            const int row = i / kSide;
            const int column = i % kSide;
            for (int step : {1, kSide}) {
                const bool inside = step == 1 ? column + 1 < kSide : row + 1 < kSide;
                int item = kind[i];
                if (wild[i]) {
                    if (!inside || special(kind[i + step])) continue;
                    item = kind[i + step];
                }
                int length = 1;
                for (int at = i + step;; at += step) {
                    const bool onBoard = step == 1 ? at / kSide == row : at < kCells;
                    if (!onBoard || !(kind[at] == item || wild[at])) break;
                    ++length;
                }
                if (length < 3) continue;
                found = true;
                for (int k = 0; k < length; ++k) exploding[static_cast<size_t>(i + k * step)] = true;
            }
        }
        return found;
    }

    double value(int i) const {
        if (wild[i]) return 40.0 * betInCoins;
        return kFactors[kind[i]] * betInCoins * (doubled ? 2.0 : 1.0);
    }

    // Each column keeps its standing items in order at the bottom; new ones are drawn from the lowest hole up.
    void fall(const std::array<bool, kCells>& exploding) {
        for (int column = 0; column < kSide; ++column) {
            int write = kSide - 1;
            for (int row = kSide - 1; row >= 0; --row) {
                const int from = row * kSide + column;
                if (exploding[from]) continue;
                const int to = write * kSide + column;
                kind[to] = kind[from];
                wild[to] = wild[from];
                --write;
            }
            for (; write >= 0; --write) {
                const int to = write * kSide + column;
                kind[to] = drawKind(true);
                wild[to] = false;
            }
        }
    }
};

// ---- diagonal --------------------------------------------------------------------------------------------------

// The diagonal machine whose search walks the symbols standing on its board (rows 0 to the result count of each
// strip), as it does once a spin has slid them there.
class DiagonalBoardMachine : public DiagonalReelSquareMachine {
public:
    static DiagonalBoardMachine* create() { return qx::createWith(new (std::nothrow) DiagonalBoardMachine()); }

    void useBoardAsResult() {
        m_vResultSymbols.assign(kReelCount, {});
        for (int reel = 0; reel < kReelCount; ++reel) {
            for (int row = 0; row < getNumberOfResultSymbolsOnReel(reel); ++row) {
                if (DiagonalReelSymbol* symbol = getSymbolOnReel(reel, row)) m_vResultSymbols[reel].push_back(symbol);
            }
        }
    }
};

class DiagonalReference {
public:
    static constexpr int kSymbols = 28;

    struct Placement {
        int pattern;
        int anchor;
        uint32_t mask;
    };
    struct Win {
        int pattern;
        int anchor;
        int type;
    };

    // Every placement of every pattern the machine finds on its result symbols (numbered reel by reel, row by row).
    void readPlacementsOf(const DiagonalReelSquareMachine& machine) {
        symbols = resultSymbols(machine);
        placements.clear();
        for (int anchor = 0; anchor < static_cast<int>(symbols.size()); ++anchor) {
            for (int pattern = 0; pattern < DiagonalReelSquareMachine::kPatternCount; ++pattern) {
                uint32_t mask = 0;
                for (DiagonalReelSymbol* s : machine.getAllRelevantSymbolsForPattern(pattern, symbols[anchor])) {
                    mask |= 1u << indexOf(s);
                }
                if (mask) placements.push_back({pattern, anchor, mask});
            }
        }
        for (int pattern = 0; pattern < DiagonalReelSquareMachine::kPatternCount; ++pattern) {
            for (int type = 0; type < DiagonalReelSymbol::kTypeCount; ++type) {
                values[pattern][type] = DiagonalReelSquareMachine::getSymbolWinValueOnPattern(pattern, type);
            }
        }
    }

    // The machine's result symbols in the order its search walks them.
    static std::vector<DiagonalReelSymbol*> resultSymbols(const DiagonalReelSquareMachine& machine) {
        std::vector<DiagonalReelSymbol*> out;
        for (int reel = 0; reel < DiagonalReelSquareMachine::kReelCount; ++reel) {
            for (DiagonalReelSymbol* s : machine.getResultSymbolsForReel(reel)) out.push_back(s);
        }
        return out;
    }

    // The board's wins, kept and ordered as the machine orders them, and their value in units of the bet.
    double evaluate(const std::array<int, kSymbols>& types, std::vector<Win>& wins) const {
        std::array<uint32_t, DiagonalReelSymbol::kTypeCount> ofType{};
        for (int i = 0; i < kSymbols; ++i) {
            if (types[i] >= 0 && types[i] < DiagonalReelSymbol::kTypeCount) ofType[types[i]] |= 1u << i;
        }
        candidates.clear();
        for (const Placement& p : placements) {
            const int type = types[p.anchor];
            if (type < 0 || type >= DiagonalReelSymbol::kTypeCount) continue;
            if ((p.mask & ~ofType[type]) == 0) candidates.push_back(&p);
        }
        wins.clear();
        for (size_t i = 0; i < candidates.size(); ++i) {
            const Placement& p = *candidates[i];
            bool inside = false;
            if (!DiagonalReelSquareMachine::isSpecialWinPattern(p.pattern)) {
                for (size_t j = 0; j < candidates.size() && !inside; ++j) {
                    inside = j != i && (p.mask & ~candidates[j]->mask) == 0;
                }
            }
            if (!inside) wins.push_back({p.pattern, p.anchor, types[p.anchor]});
        }
        std::stable_sort(wins.begin(), wins.end(), [this](const Win& a, const Win& b) {
            return values[a.pattern][a.type] < values[b.pattern][b.type];
        });
        double total = 0.0;
        for (const Win& win : wins) total += values[win.pattern][win.type];
        return total;
    }

    std::vector<DiagonalReelSymbol*> symbols;
    std::vector<Placement> placements;

private:
    int indexOf(const DiagonalReelSymbol* s) const {
        return static_cast<int>(std::find(symbols.begin(), symbols.end(), s) - symbols.begin());
    }

    double values[DiagonalReelSquareMachine::kPatternCount][DiagonalReelSymbol::kTypeCount] = {};
    mutable std::vector<const Placement*> candidates;
};
