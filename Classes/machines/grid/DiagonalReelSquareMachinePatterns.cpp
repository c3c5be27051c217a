// The diagonal machine's win patterns: the board's neighbour rule, the eleven shapes with all their
// placements, the search, the filter of shapes that lie inside another, the order and the values.
//
// A half of the board is named by its square (c, r), column 0 to 4 from the left and row 0 to 2 from the
// bottom, and by its side: L the lower half (legs on the left and bottom edges), U the upper half.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"

using namespace qx;

namespace {

// Treats the board as a set of half-squares, one bit each, and finds wins by testing whether a
// shape's bits lie within the bits of one symbol type. The shape table is built once on first use
// and indexed by anchor half. gatherMatchingSymbolsInPatterns and landingRoundWin each fill a
// board and a list of occupied halves, then share patternsOnBoard, which searches, drops contained
// shapes and sorts by value. The per-symbol methods answer the same questions from one starting
// symbol, without that filter. Values come from fixed tables and turn into coins through
// getBetInCoins when they are summed.
constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr int kHalfCount = kColumns * kRows * 2;

struct Half {
    int c;
    int r;
    bool upper;
};

// Numbers the halves 0 to 29, column by column, lower before upper: the lower half of (1, 0) is (1
// * 3 + 0) * 2 = 6 and the upper half of (4, 2) is 29. Ids below 32 let a set of halves fit one
// uint32_t.
constexpr int halfId(int c, int r, bool upper) {
    return (c * kRows + r) * 2 + (upper ? 1 : 0);
}

// Two opposite corners are cut off the board, the lower half of (0, 0) and the upper half of (4,
// 2), so 28 of the 30 ids are in use. These two gaps decide which anchors the shapes below can
// have.
bool exists(int c, int r, bool upper) {
    if (c < 0 || c >= kColumns || r < 0 || r >= kRows) return false;
    if (c == 0 && r == 0 && !upper) return false;
    if (c == kColumns - 1 && r == kRows - 1 && upper) return false;
    return true;
}

// The halves each reel holds on the board, row 0 first.
const std::vector<std::vector<Half>>& reelHalves() {
    // Each reel is a diagonal strip, and neighbouring reels run in opposite directions: reels 0, 2
    // and 4 climb to the left from row 0, while 1, 3 and 5 descend to the right. Along a strip the
    // sides alternate. Reels 0 to 2 have lower halves on even rows, reels 3 to 5 on odd rows. The
    // lengths 3, 5, 6, 6, 5 and 3 add up to the 28 existing halves.
    static const std::vector<std::vector<Half>> kHalves = {
        {{1, 0, false}, {0, 0, true}, {0, 1, false}},
        {{0, 2, false}, {0, 1, true}, {1, 1, false}, {1, 0, true}, {2, 0, false}},
        {{3, 0, false}, {2, 0, true}, {2, 1, false}, {1, 1, true}, {1, 2, false}, {0, 2, true}},
        {{1, 2, true}, {2, 2, false}, {2, 1, true}, {3, 1, false}, {3, 0, true}, {4, 0, false}},
        {{4, 0, true}, {4, 1, false}, {3, 1, true}, {3, 2, false}, {2, 2, true}},
        {{3, 2, true}, {4, 2, false}, {4, 1, true}},
    };
    return kHalves;
}

// One position of one shape on the board. The order of the halves matters to callers that list
// symbols, while the mask serves the fast subset tests; both must describe the same set.
struct Placement {
    int pattern;
    // Id of the half from which the search reaches this placement. A pattern has at most one
    // placement per anchor, which placementAt relies on.
    int anchor;
    // Every half of the shape, the anchor first, each once; and the same as a bit per half.
    std::vector<int> halves;
    uint32_t mask;
};

// Adds a half to a shape being built (once; a half that does not exist leaves the shape as it is, and the
// shape lists of the table never ask for one).
void put(std::vector<int>& shape, int c, int r, bool upper) {
    if (!exists(c, r, upper)) return;
    // The duplicate check lets the fill functions overlap freely: the cross, for example, adds its
    // centre square once with the row and once with the column, and still ends up with 10 halves.
    const int id = halfId(c, r, upper);
    if (std::find(shape.begin(), shape.end(), id) == shape.end()) shape.push_back(id);
}

void putSquare(std::vector<int>& shape, int c, int r) {
    put(shape, c, r, false);
    put(shape, c, r, true);
}

// Lists the positions where the pattern fits on the board in full. The anchors are chosen so that
// no shape needs a cut-off corner, because put would drop that half silently and leave a smaller
// shape that wins too easily. An unknown pattern gives an empty list.
std::vector<Placement> buildPlacements(int pattern) {
    std::vector<Placement> out;
    // Puts the anchor in before the fill runs, so it stays first in the list even when the fill
    // adds it again.
    auto add = [&out, pattern](int c, int r, bool upper, const std::function<void(std::vector<int>&)>& fill) {
        std::vector<int> shape;
        put(shape, c, r, upper);
        fill(shape);
        uint32_t mask = 0;
        // The unsigned 1u and ids of at most 29 keep the shift within the 32 bits.
        for (int half : shape) mask |= 1u << half;
        out.push_back({pattern, halfId(c, r, upper), shape, mask});
    };
    switch (pattern) {
        case PATTERN_FULL_BLOCK:
            // Three full columns, 18 halves. Columns 1 to 3 are the sole choice, since columns 0
            // and 4 each lack a corner half.
            add(1, 0, false, [](std::vector<int>& s) {
                for (int c = 1; c <= 3; ++c)
                    for (int r = 0; r < kRows; ++r) putSquare(s, c, r);
            });
            break;
        case PATTERN_DIAGONAL_BLOCK:
            // Three columns without the lower half at bottom left and the upper half at top right,
            // 16 halves. With a = 0 or a = 2 one of these omitted halves is a cut-off corner of
            // the board, so those positions fit too.
            for (int a = 0; a <= 2; ++a) {
                add(a, 0, true, [a](std::vector<int>& s) {
                    for (int c = a; c <= a + 2; ++c)
                        for (int r = 0; r < kRows; ++r) {
                            if (!(c == a && r == 0)) put(s, c, r, false);
                            if (!(c == a + 2 && r == 2)) put(s, c, r, true);
                        }
                });
            }
            break;
        case PATTERN_MIDDLE_ROW:
            add(0, 1, false, [](std::vector<int>& s) {
                for (int c = 0; c < kColumns; ++c) putSquare(s, c, 1);
            });
            break;
        case PATTERN_CHEVRON:
            // A triangle with legs three squares long and its right angle at the bottom left, 9
            // halves. Starting at a = 0 would need the missing lower half of (0, 0).
            for (int a : {1, 2}) {
                add(a, 0, false, [a](std::vector<int>& s) {
                    putSquare(s, a, 0);
                    putSquare(s, a, 1);
                    put(s, a, 2, false);
                    putSquare(s, a + 1, 0);
                    put(s, a + 2, 0, false);
                    put(s, a + 1, 1, false);
                });
            }
            // The same triangle turned by 180 degrees, with its right angle at the top right. It
            // reaches two columns to the left, so a must be at least 2, and a = 4 would need the
            // missing upper half of (4, 2).
            for (int a : {2, 3}) {
                add(a, 2, true, [a](std::vector<int>& s) {
                    putSquare(s, a, 2);
                    putSquare(s, a, 1);
                    put(s, a, 0, true);
                    putSquare(s, a - 1, 2);
                    put(s, a - 2, 2, true);
                    put(s, a - 1, 1, true);
                });
            }
            break;
        case PATTERN_TWO_BY_TWO: {
            // Bottom left squares of the blocks. Of the eight positions that fit the grid, (0, 0)
            // and (3, 1) are left out because each would cover a cut-off corner.
            const int anchors[][2] = {{0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}};
            for (const auto& a : anchors) {
                add(a[0], a[1], false, [a](std::vector<int>& s) {
                    for (int c = a[0]; c <= a[0] + 1; ++c)
                        for (int r = a[1]; r <= a[1] + 1; ++r) putSquare(s, c, r);
                });
            }
            break;
        }
        case PATTERN_COLUMN:
            for (int a = 1; a <= 3; ++a) {
                add(a, 0, false, [a](std::vector<int>& s) {
                    for (int r = 0; r < kRows; ++r) putSquare(s, a, r);
                });
            }
            break;
        case PATTERN_SMALL_DIAGONAL_BLOCK:
            // A two by two block without its lower left and upper right corner halves, 6 halves.
            // Those are the halves missing at the board's corners, so all eight positions are
            // valid, (0, 0) and (3, 1) included.
            for (int c = 0; c <= 3; ++c)
                for (int r = 0; r <= 1; ++r) {
                    add(c, r, true, [c, r](std::vector<int>& s) {
                        putSquare(s, c, r + 1);
                        putSquare(s, c + 1, r);
                        put(s, c + 1, r + 1, false);
                    });
                }
            break;
        case PATTERN_BIG_TRIANGLE:
            for (int c = 0; c <= 3; ++c)
                for (int r = 0; r <= 1; ++r) {
                    // Here the anchor itself would be the missing corner; without the skip a
                    // placement of three halves would be stored under an id that no symbol fills.
                    if (c == 0 && r == 0) continue;
                    add(c, r, false, [c, r](std::vector<int>& s) {
                        put(s, c, r, true);
                        put(s, c + 1, r, false);
                        put(s, c, r + 1, false);
                    });
                }
            // The turned form, anchored at its upper half and growing left and down. Together with
            // the lower form this gives 7 + 7 = 14 placements.
            for (int c = 1; c <= 4; ++c)
                for (int r = 1; r <= 2; ++r) {
                    if (c == 4 && r == 2) continue;
                    add(c, r, true, [c, r](std::vector<int>& s) {
                        put(s, c, r, false);
                        put(s, c - 1, r, true);
                        put(s, c, r - 1, true);
                    });
                }
            break;
        case PATTERN_SQUARE:
            for (int c = 0; c < kColumns; ++c)
                for (int r = 0; r < kRows; ++r) {
                    // Skips the two squares that have one half, which leaves 13 of 15.
                    if (!exists(c, r, false) || !exists(c, r, true)) continue;
                    add(c, r, false, [c, r](std::vector<int>& s) { put(s, c, r, true); });
                }
            break;
        case PATTERN_CROSS:
            // The anchor is the lower half of the left arm, so the centre column m is a + 1 and
            // runs from 1 to 3. The end columns cannot be the centre because they are incomplete.
            for (int a = 0; a <= 2; ++a) {
                add(a, 1, false, [a](std::vector<int>& s) {
                    const int m = a + 1;
                    for (int c = m - 1; c <= m + 1; ++c) putSquare(s, c, 1);
                    for (int r = 0; r < kRows; ++r) putSquare(s, m, r);
                });
            }
            break;
        case PATTERN_WINGED_COLUMN:
            // A full column with one half touching it on each side, at the bottom left and the top
            // right, 8 halves.
            for (int a = 1; a <= 3; ++a) {
                add(a, 0, false, [a](std::vector<int>& s) {
                    for (int r = 0; r < kRows; ++r) putSquare(s, a, r);
                    put(s, a - 1, 0, true);
                    put(s, a + 1, 2, false);
                });
            }
            break;
        default:
            break;
    }
    return out;
}

const std::array<std::vector<Placement>, DiagonalReelSquareMachine::kPatternCount>& placements() {
    // The function-local static is filled on the first call and then kept, so references and
    // pointers into it stay valid.
    static const auto kPlacements = [] {
        std::array<std::vector<Placement>, DiagonalReelSquareMachine::kPatternCount> all;
        for (int p = 0; p < DiagonalReelSquareMachine::kPatternCount; ++p) all[p] = buildPlacements(p);
        return all;
    }();
    return kPlacements;
}

// The placements anchored at each half, in pattern order.
const std::array<std::vector<const Placement*>, kHalfCount>& placementsByAnchor() {
    static const auto kByAnchor = [] {
        std::array<std::vector<const Placement*>, kHalfCount> byAnchor;
        for (int p = 0; p < DiagonalReelSquareMachine::kPatternCount; ++p) {
            // Binding by reference matters: the stored pointers must lead into the static table,
            // and a loop copy would leave them dangling.
            for (const Placement& placement : placements()[p]) byAnchor[placement.anchor].push_back(&placement);
        }
        return byAnchor;
    }();
    return kByAnchor;
}

// The placement of the pattern whose anchor is the half, or none.
const Placement* placementAt(int pattern, int anchor) {
    for (const Placement* placement : placementsByAnchor()[anchor]) {
        if (placement->pattern == pattern) return placement;
    }
    return nullptr;
}

using Board = std::array<DiagonalReelSymbol*, kHalfCount>;

// The half a result symbol fills, -1 for any other symbol.
int halfOfSymbol(const DiagonalReelSymbol* symbol) {
    // Inverts reelHalves into a table by reel and row. The second dimension can reuse kReelCount
    // because the longest reel also has six rows; places past a shorter reel's end hold -1.
    static const auto kHalves = [] {
        std::array<std::array<int, DiagonalReelSquareMachine::kReelCount>, DiagonalReelSquareMachine::kReelCount> ids{};
        for (int reel = 0; reel < DiagonalReelSquareMachine::kReelCount; ++reel) {
            ids[reel].fill(-1);
            for (size_t row = 0; row < reelHalves()[reel].size(); ++row) {
                const Half& h = reelHalves()[reel][row];
                ids[reel][row] = halfId(h.c, h.r, h.upper);
            }
        }
        return ids;
    }();
    // Has to come before the lookup, which does not check the symbol's reel and row itself.
    if (!DiagonalReelSquareMachine::isResultSymbol(symbol)) return -1;
    return kHalves[symbol->getReelIndex()][symbol->getRowIndex()];
}

// The board's result symbols by half.
Board boardByHalf(const DiagonalReelSquareMachine& machine) {
    // Starts with null in each place, so halves without a result symbol, and the two cut-off
    // corners, read as null.
    Board board{};
    for (int reel = 0; reel < DiagonalReelSquareMachine::kReelCount; ++reel) {
        for (int row = 0; row < DiagonalReelSquareMachine::getNumberOfResultSymbolsOnReel(reel); ++row) {
            DiagonalReelSymbol* s = machine.getSymbolOnReel(reel, row);
            const int half = halfOfSymbol(s);
            if (half >= 0) board[half] = s;
        }
    }
    return board;
}

// Per symbol type, highest first. The tables here are indexed directly by type and pattern, so a
// new type or pattern needs an entry in each: a missing trailing one would silently count as 0.
constexpr int kBaseValues[DiagonalReelSymbol::kTypeCount] = {100, 90, 70, 60, 50, 30};
constexpr int kPatternFactors[DiagonalReelSquareMachine::kPatternCount] = {18, 16, 10, 9, 6, 6, 6, 4, 2, 10, 8};
constexpr int kPatternBonus[DiagonalReelSymbol::kTypeCount][DiagonalReelSquareMachine::kPatternCount] = {
    {1000, 500, 300, 200, 150, 140, 120, 100, 25, 300, 300}, {800, 400, 200, 150, 140, 120, 100, 80, 20, 200, 200},
    {700, 350, 175, 140, 120, 100, 80, 60, 15, 175, 175},    {600, 300, 150, 120, 100, 80, 60, 40, 10, 150, 150},
    {500, 250, 120, 100, 80, 60, 40, 30, 5, 120, 120},       {400, 200, 100, 80, 60, 40, 20, 16, 0, 100, 100},
};

// One row of the neighbour rule: the reel and row a step leads to, from the symbol's row f.
struct Step {
    int reel;  // -1: none
    int base;  // row = base + sign * f
    // Steps along the same reel use +1 with a base of 1 or -1, and steps to another reel use -1,
    // since neighbouring reels run in opposite directions. Up from reel 1, row 2 uses {2, 5, -1}
    // and gives reel 2, row 5 - 2 = 3: from the lower half of (1, 1) to its upper half.
    int sign;
};

// [type][reel][odd f]; rows that are given for one row only are handled in neighbourStep.
constexpr Step kSteps[4][DiagonalReelSquareMachine::kReelCount][2] = {
    // up
    {{{1, 3, -1}, {0, 1, 1}},
     {{2, 5, -1}, {1, -1, 1}},
     {{3, 4, -1}, {2, 1, 1}},
     {{3, -1, 1}, {4, 5, -1}},
     {{4, 1, 1}, {5, 3, -1}},
     {{-1, 0, 0}, {-1, 0, 0}}},
    // right
    {{{1, 3, -1}, {0, -1, 1}},
     {{2, 5, -1}, {1, 1, 1}},
     {{3, 4, -1}, {2, -1, 1}},
     {{3, 1, 1}, {4, 5, -1}},
     {{4, -1, 1}, {5, 3, -1}},
     {{5, 1, 1}, {5, 1, 1}}},
    // down
    {{{-1, 0, 0}, {-1, 0, 0}},
     {{1, 1, 1}, {0, 3, -1}},
     {{2, -1, 1}, {1, 5, -1}},
     {{2, 4, -1}, {3, 1, 1}},
     {{3, 5, -1}, {4, -1, 1}},
     {{4, 3, -1}, {5, 1, 1}}},
    // left
    {{{0, 1, 1}, {0, 1, 1}},
     {{1, -1, 1}, {0, 3, -1}},
     {{2, 1, 1}, {1, 5, -1}},
     {{2, 4, -1}, {3, -1, 1}},
     {{3, 5, -1}, {4, 1, 1}},
     {{4, 3, -1}, {5, -1, 1}}},
};

}  // namespace

// Finds the half that borders the symbol's half in the given direction, or null at the board's
// edge. For a lower half, up and right both cross the slanted edge into the upper half of the same
// square; for an upper half, down and left do the same.
DiagonalReelSymbol* DiagonalReelSquareMachine::getNeighborForSymbol(const DiagonalReelSymbol* symbol, int type) const {
    if (!symbol || type < NEIGHBOR_UP || type > NEIGHBOR_LEFT) return nullptr;
    const int reel = symbol->getReelIndex();
    const int f = symbol->getRowIndex();
    if (reel < 0 || reel >= kReelCount || f < 0) return nullptr;
    // The row's parity tells which side of a square the half is on, and so which edges it has;
    // that is why the table has two columns.
    const bool odd = f % 2 != 0;
    // The rows the table gives for one row only.
    if (type == NEIGHBOR_UP && reel == 5) return !odd && f == 2 ? getSymbolOnReel(5, 1) : nullptr;
    // On reel 0 only row 2, the lower half of (0, 1), has something below it, the upper half of
    // (0, 0). Row 0 lies on the bottom edge and row 1 faces the cut-off corner.
    if (type == NEIGHBOR_DOWN && reel == 0) return !odd && f == 2 ? getSymbolOnReel(0, 1) : nullptr;
    // Row 1 of reel 5 is the lower half of (4, 2), whose right neighbour would be the cut-off
    // corner. The table's step would wrongly lead to row 2.
    if (type == NEIGHBOR_RIGHT && reel == 5 && f == 1) return nullptr;
    // The mirror case at the other corner: the upper half of (0, 0) has nothing to its left,
    // though the table's step would give row 2.
    if (type == NEIGHBOR_LEFT && reel == 0 && f == 1) return nullptr;
    const Step& step = kSteps[type][reel][odd ? 1 : 0];
    if (step.reel < 0) return nullptr;
    const int row = step.base + step.sign * f;
    // Catches steps that leave the board along a strip: up from reel 2, row 5 gives row 6, while
    // that strip ends at row 5.
    if (row < 0 || row >= getReelLength(step.reel)) return nullptr;
    return getSymbolOnReel(step.reel, row);
}

// Takes two steps in turn, and gives null as soon as the first one leaves the board.
DiagonalReelSymbol* DiagonalReelSquareMachine::getSecondNeighborForSymbol(const DiagonalReelSymbol* symbol, int first,
                                                                          int second) const {
    DiagonalReelSymbol* next = getNeighborForSymbol(symbol, first);
    return next ? getNeighborForSymbol(next, second) : nullptr;
}

// Collects the symbols under the shape anchored at this symbol, anchor first, whatever their
// types. The result is complete or empty: no placement at this anchor, or one unfilled half, gives
// an empty list.
std::vector<DiagonalReelSymbol*> DiagonalReelSquareMachine::getAllRelevantSymbolsForPattern(
    int pattern, const DiagonalReelSymbol* symbol) const {
    if (pattern < 0 || pattern >= kPatternCount) return {};
    const int anchor = halfOfSymbol(symbol);
    if (anchor < 0) return {};
    const Placement* placement = placementAt(pattern, anchor);
    if (!placement) return {};
    const Board board = boardByHalf(*this);
    std::vector<DiagonalReelSymbol*> symbols;
    for (int half : placement->halves) {
        if (!board[half]) return {};
        symbols.push_back(board[half]);
    }
    return symbols;
}

// Narrows the list above to a win: one symbol of another type empties it. So a non-empty result
// means the whole shape shows the type of the starting symbol.
std::vector<DiagonalReelSymbol*> DiagonalReelSquareMachine::getSpeficifPatternStartsOnSymbol(
    const DiagonalReelSymbol* symbol, int pattern) const {
    std::vector<DiagonalReelSymbol*> symbols = getAllRelevantSymbolsForPattern(pattern, symbol);
    for (const DiagonalReelSymbol* s : symbols) {
        if (s->getSymbolType() != symbol->getSymbolType()) return {};
    }
    return symbols;
}

// Returns the matches in pattern order, unsorted, and keeps shapes that lie inside larger ones;
// patternsOnBoard is where those are dropped.
std::vector<RefPtr<DiagonalReelsPatternWin>> DiagonalReelSquareMachine::getAllPatternsStartingAtSymbol(
    const DiagonalReelSymbol* symbol) const {
    std::vector<RefPtr<DiagonalReelsPatternWin>> records;
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        std::vector<DiagonalReelSymbol*> symbols = getSpeficifPatternStartsOnSymbol(symbol, pattern);
        if (symbols.empty()) continue;
        auto* record = new DiagonalReelsPatternWin();
        // Hands the creation reference to the autorelease pool; the RefPtr in the list keeps the
        // record alive after that.
        record->autorelease();
        record->setWinPattern(pattern);
        record->setSymbols(symbols);
        records.emplace_back(record);
    }
    return records;
}

// Compares symbols by identity, not by type. An empty a counts as contained, and two lists with
// the same symbols contain each other.
bool DiagonalReelSquareMachine::isPatternContainedInPattern(const std::vector<DiagonalReelSymbol*>& a,
                                                            const std::vector<DiagonalReelSymbol*>& b) {
    for (DiagonalReelSymbol* symbol : a) {
        if (std::find(b.begin(), b.end(), symbol) == b.end()) return false;
    }
    return true;
}

void DiagonalReelSquareMachine::sortPatterns(std::vector<RefPtr<DiagonalReelsPatternWin>>& records) {
    auto value = [](const RefPtr<DiagonalReelsPatternWin>& record) {
        const DiagonalReelSymbol* anchor = record->getAnchorSymbol();
        // A record without an anchor gets the out-of-range type kTypeCount, which is worth 0, so
        // it sorts to the front instead of being dereferenced.
        return getSymbolWinValueOnPattern(record->getWinPattern(),
                                          anchor ? anchor->getSymbolType() : DiagonalReelSymbol::kTypeCount);
    };
    std::stable_sort(records.begin(), records.end(),
                     [&value](const RefPtr<DiagonalReelsPatternWin>& a, const RefPtr<DiagonalReelsPatternWin>& b) {
                         return value(a) < value(b);
                     });
}

namespace {

// The winning patterns of a board whose halves hold the anchors given, by value, lowest first.
std::vector<RefPtr<DiagonalReelsPatternWin>> patternsOnBoard(const Board& board,
                                                             const std::array<int, kHalfCount>& anchors,
                                                             size_t anchorCount) {
    // Each placement found as the halves it covers, a bit each: the board is read once and a record is made
    // only for what the filter keeps.
    struct Found {
        int pattern;
        const Placement* placement;
        uint32_t mask;
    };
    // No more than every placement of the board.
    constexpr size_t kMostFound = 64;
    // The halves of each type, a bit each.
    std::array<uint32_t, DiagonalReelSymbol::kTypeCount> ofType{};
    for (size_t a = 0; a < anchorCount; ++a) {
        // Requires a symbol on the board for each listed anchor; there is no null check here. Both
        // callers set the board's half before they list it.
        const int type = board[anchors[a]]->getSymbolType();
        if (type >= 0 && type < DiagonalReelSymbol::kTypeCount) ofType[type] |= 1u << anchors[a];
    }
    // The capacity is enough for distinct anchors: the placements per pattern number 1 + 3 + 1 + 4
    // + 6 + 3 + 8 + 14 + 13 + 3 + 3 = 59.
    std::array<Found, kMostFound> candidates;
    size_t found = 0;
    for (size_t a = 0; a < anchorCount; ++a) {
        const int type = board[anchors[a]]->getSymbolType();
        if (type < 0 || type >= DiagonalReelSymbol::kTypeCount) continue;
        for (const Placement* placement : placementsByAnchor()[anchors[a]]) {
            // No bit of the shape may fall outside the halves of the anchor's type. A square at
            // (1, 0) has bits 6 and 7, mask 0xC0, and matches when both are set in ofType.
            if ((placement->mask & ~ofType[type]) == 0 && found < kMostFound) {
                candidates[found++] = {placement->pattern, placement, placement->mask};
            }
        }
    }
    std::array<const Found*, kMostFound> kept;
    size_t keptCount = 0;
    for (size_t i = 0; i < found; ++i) {
        bool inside = false;
        // A special pattern is kept even inside a larger shape, yet it can still push out ordinary
        // shapes that lie within it.
        if (!DiagonalReelSquareMachine::isSpecialWinPattern(candidates[i].pattern)) {
            for (size_t j = 0; j < found && !inside; ++j) {
                // A full column 1 has bits 6 to 11, mask 0xFC0, and contains the squares 0xC0,
                // 0x300 and 0xC00. Skipping j == i is needed because a mask always contains
                // itself. Two placements with equal masks would remove each other, so the shape
                // table must not hold the same set of halves twice.
                inside = j != i && (candidates[i].mask & ~candidates[j].mask) == 0;
            }
        }
        if (!inside) kept[keptCount++] = &candidates[i];
    }
    // By value, lowest first; equal values keep the order found.
    const auto value = [&board](const Found* found) {
        return DiagonalReelSquareMachine::getSymbolWinValueOnPattern(found->pattern,
                                                                     board[found->placement->anchor]->getSymbolType());
    };
    // Sorts just the filled front part; the pointers after keptCount are not initialised.
    std::stable_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(keptCount),
                     [&value](const Found* a, const Found* b) { return value(a) < value(b); });
    std::vector<RefPtr<DiagonalReelsPatternWin>> records;
    records.reserve(keptCount);
    for (size_t k = 0; k < keptCount; ++k) {
        const Found* found = kept[k];
        std::vector<DiagonalReelSymbol*> symbols;
        symbols.reserve(found->placement->halves.size());
        // Keeps the placement's order, so the anchor is the record's first symbol.
        for (int half : found->placement->halves) symbols.push_back(board[half]);
        auto* record = new DiagonalReelsPatternWin();
        record->setWinPattern(found->pattern);
        record->setSymbols(std::move(symbols));
        records.emplace_back(record);
        // The list holds it.
        record->release();
    }
    return records;
}

}  // namespace

std::vector<RefPtr<DiagonalReelsPatternWin>> DiagonalReelSquareMachine::gatherMatchingSymbolsInPatterns() const {
    Board board{};
    std::array<int, kHalfCount> anchors{};
    size_t anchorCount = 0;
    // Goes reel by reel and row by row, which sets the order in which equal values appear in the
    // result.
    for (int reel = 0; reel < kReelCount && reel < static_cast<int>(m_vResultSymbols.size()); ++reel) {
        for (DiagonalReelSymbol* symbol : m_vResultSymbols[reel]) {
            const int half = halfOfSymbol(symbol);
            if (half < 0) continue;
            // The place comes from the symbol's own reel and row index, so this needs indexes that
            // are already settled; landingRoundWin goes by position in the list instead.
            board[half] = symbol;
            if (anchorCount < anchors.size()) anchors[anchorCount++] = half;
        }
    }
    return patternsOnBoard(board, anchors, anchorCount);
}

// Computes the win the current result symbols will bring without changing the round's win or the
// label, so it can be asked before the reels have stopped.
double DiagonalReelSquareMachine::landingRoundWin() const {
    // The result symbols fill the board's rows in their order once the slide has stopped: the k-th of a reel
    // lands on its row k.
    Board board{};
    std::array<int, kHalfCount> anchors{};
    size_t anchorCount = 0;
    for (int reel = 0; reel < kReelCount && reel < static_cast<int>(m_vResultSymbols.size()); ++reel) {
        const std::vector<Half>& halves = reelHalves()[reel];
        for (size_t row = 0; row < m_vResultSymbols[reel].size() && row < halves.size(); ++row) {
            DiagonalReelSymbol* symbol = m_vResultSymbols[reel][row];
            // A symbol that names another reel is passed over and its half stays empty, so no
            // shape covering that half can match.
            if (!symbol || symbol->getReelIndex() != reel) continue;
            const int half = halfId(halves[row].c, halves[row].r, halves[row].upper);
            board[half] = symbol;
            if (anchorCount < anchors.size()) anchors[anchorCount++] = half;
        }
    }
    // Summed as the stop adds them to the round's win, pattern by pattern from nothing.
    double win = 0.0;
    for (const auto& record : patternsOnBoard(board, anchors, anchorCount)) {
        if (const DiagonalReelSymbol* anchor = record->getAnchorSymbol())
            win += getSymbolWinValueOnPattern(record->getWinPattern(), anchor->getSymbolType()) * getBetInCoins();
    }
    return win;
}

// Base value times factor plus a bonus for the pair, before the bet is applied. Type 0 on pattern
// 0 gives 100 * 18 + 1000 = 2800, and type 5 on pattern 8 gives 30 * 2 + 0 = 60. An index out of
// range gives 0.
double DiagonalReelSquareMachine::getSymbolWinValueOnPattern(int pattern, int type) {
    if (pattern < 0 || pattern >= kPatternCount || type < 0 || type >= DiagonalReelSymbol::kTypeCount) return 0.0;
    return static_cast<double>(kBaseValues[type] * kPatternFactors[pattern] + kPatternBonus[type][pattern]);
}

// The multiplier shared by addToRoundWin and landingRoundWin, so that the forecast and the running
// total use the same bet.
double DiagonalReelSquareMachine::getBetInCoins() const {
    return GridMachineRewards::betInCoins(m_dBet, m_nBetCurrency, m_nLineCount);
}

// Adds one record's coins to the running total. Calling it twice with the same record counts it
// twice; a null record or one without an anchor adds nothing.
void DiagonalReelSquareMachine::addToRoundWin(const DiagonalReelsPatternWin* record) {
    const DiagonalReelSymbol* anchor = record ? record->getAnchorSymbol() : nullptr;
    if (anchor) {
        m_dRoundWin += getSymbolWinValueOnPattern(record->getWinPattern(), anchor->getSymbolType()) * getBetInCoins();
    }
    // The label follows every pattern as it is added, also one that adds nothing.
    refreshWinLabel();
}

// Filters the stored winning patterns and keeps their order. The returned list shares the records
// with m_vWinningPatterns, so a change to one shows in both.
std::vector<RefPtr<DiagonalReelsPatternWin>> DiagonalReelSquareMachine::getAllMatchingPatterns(int pattern) const {
    std::vector<RefPtr<DiagonalReelsPatternWin>> records;
    for (const auto& record : m_vWinningPatterns) {
        if (record->getWinPattern() == pattern) records.push_back(record);
    }
    return records;
}
